// The spin box's value rules, apart from its windows: the box keeps no value of its own, only
// its text, so every read converts the text and every write clamps and formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace components {

// minValue when v is below it, else maxValue when v is above it, else v. The lower bound is
// tested first, which decides the result should the range ever be inverted.
int32_t Clamp(int64_t v, int32_t minValue, int32_t maxValue);

// The arrow buttons' enabled flags for a write of v. They follow the value as written, before
// clamping: writing 99 into 0..50 disables up and enables down.
bool UpEnabled(int64_t v, int32_t maxValue);    // v < maxValue
bool DownEnabled(int64_t v, int32_t minValue);  // v > minValue

// The value that a box's text reads as: the integer conversion of the text, or minValue when
// the text is not an integer (the empty text included).
int32_t ValueFromText(std::string_view text, int32_t minValue);

// The text that a write of v shows: the signed decimal text of the clamped value.
std::string TextForValue(int64_t v, int32_t minValue, int32_t maxValue);

// Whether a value read from the text lies in MinValue..MaxValue; leaving the box writes back
// one that does not.
bool InRange(int64_t v, int32_t minValue, int32_t maxValue);

// Whether a typed character is refused with a beep: every code from the space up, Backspace
// and Enter. The other control characters (copy, undo and the like) reach the edit field.
bool RefusesTypedCharacter(uint32_t code);

}  // namespace components
