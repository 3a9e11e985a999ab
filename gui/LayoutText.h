// The text form of a stored layout: nested objects with their settings in stored order.
//
//   object Form1: TForm1
//     Caption = 'Dabrelle'
//     Width = 257
//     Font.Style = [fsBold]
//     OnCreate = FormCreate
//     object Label1: TLabel
//       Caption = 'Line one'#13#10'line two'
//     end
//   end
//
// Values are whole numbers, quoted texts (joined with #nn character codes), identifiers
// (enumerations, component and handler names, True/False) and sets in brackets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gui {

struct LayoutValue {
  enum class Kind { Integer, String, Identifier, Set };
  Kind kind = Kind::Integer;
  int64_t integer = 0;
  std::string text;                // String and Identifier
  std::vector<std::string> items;  // Set
};

struct LayoutNode {
  std::string name;
  std::string className;
  std::vector<std::pair<std::string, LayoutValue>> properties;
  std::vector<LayoutNode> children;
};

// Throws gui::EReadError with the line number on malformed text.
LayoutNode ParseLayout(std::string_view text);

}  // namespace gui
