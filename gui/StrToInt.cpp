#include "gui/StrToInt.h"

#include <charconv>

namespace gui {
namespace {

constexpr uint64_t kMaxHexValue = 0xFFFFFFFFu;
constexpr uint64_t kMaxPositive = 2147483647u;
constexpr uint64_t kMaxNegativeMagnitude = 2147483648u;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits to the 32-bit pattern they spell. Leading zeros do not count against the
// width, so the limit is checked on the value after each digit; it stays far below
// uint64_t's range.
bool ParseHexDigits(std::string_view digits, int32_t& value) {
  if (digits.empty()) return false;
  uint64_t pattern = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    pattern = pattern * 16 + static_cast<uint64_t>(digit);
    if (pattern > kMaxHexValue) return false;
  }
  // Patterns from 80000000 up are the negative numbers of two's complement.
  const int64_t asSigned = pattern > kMaxPositive
                               ? static_cast<int64_t>(pattern) - (int64_t{1} << 32)
                               : static_cast<int64_t>(pattern);
  value = static_cast<int32_t>(asSigned);
  return true;
}

bool ParseDecimal(std::string_view text, int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  const uint64_t limit = negative ? kMaxNegativeMagnitude : kMaxPositive;
  uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    if (magnitude > limit) return false;
  }
  const int64_t signedValue =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  value = static_cast<int32_t>(signedValue);
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);

  // "0x" is tried before the decimal form, which would otherwise take its "0" as a digit and
  // then fail on the "x". A sign in front of any prefix makes the text decimal, and so fails.
  if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
    return ParseHexDigits(text.substr(1), value);
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseHexDigits(text.substr(2), value);
  }
  return ParseDecimal(text, value);
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  int32_t value = fallback;
  TryStrToInt(text, value);
  return value;
}

std::string IntToStr(int64_t v) {
  char buffer[24];  // 19 digits of INT64_MIN, its sign, and room to spare
  const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end.ptr);
}

}  // namespace gui
