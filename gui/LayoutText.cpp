#include "gui/LayoutText.h"

#include <cctype>

#include "gui/ErrorText.h"
#include "gui/Exceptions.h"

namespace gui {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  LayoutNode ParseRoot() {
    SkipBlank();
    LayoutNode root = ParseObject();
    SkipBlank();
    if (pos_ < text_.size()) Fail("text after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EReadError(Join({"Error reading layout, line ", std::to_string(line_), ": ", what}));
  }

  void SkipBlank() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      // Line ends are stepped over here and nowhere else, which keeps line_ right; a comment stops
      // before its line end for the same reason.
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  static bool IsWordChar(char c) {
    // The dot makes Font.Style one word. The cast is needed because isalnum is undefined for
    // negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  }

  std::string Word() {
    SkipBlank();
    size_t start = pos_;
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
    if (start == pos_) Fail("a name was expected");
    return std::string(text_.substr(start, pos_ - start));
  }

  void Expect(char c) {
    SkipBlank();
    if (pos_ >= text_.size() || text_[pos_] != c) Fail(std::string("'") + c + "' was expected");
    ++pos_;
  }

  // Skips blanks but leaves the word itself unread. It must match as a whole, so a key such as
  // endColor is not taken for 'end'.
  bool PeekWord(std::string_view w) {
    SkipBlank();
    if (text_.substr(pos_, w.size()) != w) return false;
    size_t after = pos_ + w.size();
    return after >= text_.size() || !IsWordChar(text_[after]);
  }

  LayoutNode ParseObject() {
    if (Word() != "object") Fail("'object' was expected");
    LayoutNode node;
    node.name = Word();
    Expect(':');
    node.className = Word();
    for (;;) {
      SkipBlank();
      if (pos_ >= text_.size()) Fail("'end' is missing");
      if (PeekWord("end")) {
        pos_ += 3;
        return node;
      }
      if (PeekWord("object")) {
        node.children.push_back(ParseObject());
        continue;
      }
      std::string key = Word();
      Expect('=');
      // Settings keep their stored order, and a key given twice stays in the list twice.
      node.properties.emplace_back(std::move(key), ParseValue());
    }
  }

  LayoutValue ParseValue() {
    SkipBlank();
    if (pos_ >= text_.size()) Fail("a value was expected");
    LayoutValue v;
    char c = text_[pos_];
    if (c == '\'' || c == '#') {
      v.kind = LayoutValue::Kind::String;
      v.text = ParseString();
    } else if (c == '[') {
      v.kind = LayoutValue::Kind::Set;
      ++pos_;
      SkipBlank();
      // The empty set is handled apart because Word fails on ']'. That also makes [fsBold,] an
      // error.
      if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        return v;
      }
      for (;;) {
        v.items.push_back(Word());
        SkipBlank();
        if (pos_ < text_.size() && text_[pos_] == ',') {
          ++pos_;
          continue;
        }
        Expect(']');
        break;
      }
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      v.kind = LayoutValue::Kind::Integer;
      bool negative = c == '-';
      if (negative) ++pos_;
      size_t start = pos_;
      int64_t n = 0;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
        n = n * 10 + (text_[pos_] - '0');
        // Testing after each digit keeps n small enough that the next multiplication by ten cannot
        // overflow 64 bits. Values above 32 bits still pass, up to 2 to the power of 40.
        if (n > (int64_t{1} << 40)) Fail("number out of range");
        ++pos_;
      }
      if (start == pos_) Fail("digits were expected");
      v.integer = negative ? -n : n;
    } else {
      v.kind = LayoutValue::Kind::Identifier;
      v.text = Word();
    }
    return v;
  }

  // 'quoted' parts ('' is a quote) and #nn character codes, side by side.
  std::string ParseString() {
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) break;
      char c = text_[pos_];
      if (c == '\'') {
        ++pos_;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated text");
          // A doubled quote stands for one, so 'it''s' gives it's; a single one closes this part.
          if (text_[pos_] == '\'') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              out += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out += text_[pos_++];
        }
      } else if (c == '#') {
        ++pos_;
        int code = 0;
        size_t start = pos_;
        // Digits are taken as far as they go: #130 is one code, while a carriage return followed
        // by a zero is written #13'0'.
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
          code = code * 10 + (text_[pos_] - '0');
          if (code > 255) Fail("character code out of range");
          ++pos_;
        }
        if (start == pos_) Fail("a character code was expected");
        out += static_cast<char>(code);
      } else {
        // Parts must touch. A blank after a closing quote ends the whole text.
        break;
      }
    }
    return out;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

LayoutNode ParseLayout(std::string_view text) {
  return Parser(text).ParseRoot();
}

}  // namespace gui
