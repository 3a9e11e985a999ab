// The integer conversion of the settings file and the spin boxes, and its inverse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gui {

// Converts text to a signed 32-bit integer. Accepted, after any leading blanks (the space
// character only): an optional "+" or "-" and decimal digits within -2147483648..2147483647,
// or one of the prefixes "$", "x", "X", "0x", "0X" and hexadecimal digits whose value fits in
// 32 bits, that bit pattern taken as signed. Nothing may follow the digits. On failure returns
// false and leaves value as it was.
bool TryStrToInt(std::string_view text, int32_t& value);

// TryStrToInt's result, or fallback when the text is not an integer.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

// Signed decimal text: plain digits, a leading '-' when negative.
std::string IntToStr(int64_t v);

}  // namespace gui
