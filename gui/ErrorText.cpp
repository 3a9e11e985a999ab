#include "gui/ErrorText.h"

#include "gui/FileNames.h"

namespace gui {

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part.data(), part.size());
  return text;
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The comparison is on the character code, so a message ending in a letter, a digit, '/',
  // '?' or any byte above 0x7F gets the stop, while one ending in '.', '!', ')', ',' or a blank
  // does not.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

std::string InitialApplicationTitle(std::string_view exePath) {
  std::string title = ExtractFileName(exePath);
  const size_t dot = title.find('.');
  if (dot != std::string::npos) title.erase(dot);
  // ASCII only: the executable's name is the program's own, and a byte above 0x7F is kept as
  // it is rather than guessed at in some code page.
  for (size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

std::string LastChanceText(std::string_view className, std::string_view moduleName,
                           uint32_t address, std::string_view message) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  char addressText[8];
  for (int i = 7; i >= 0; --i) {
    addressText[i] = kHexDigits[address & 0xF];
    address >>= 4;
  }

  std::string text = "Exception ";
  text.append(className);
  text.append(" in module ");
  text.append(ExtractFileName(moduleName));
  text.append(" at ");
  text.append(addressText, sizeof addressText);
  text.append(".\r\n");
  text.append(message);
  if (message.empty() || message.back() != '.') text += '.';
  text.append("\r\n");
  return text;
}

}  // namespace gui
