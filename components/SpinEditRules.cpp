/*
 * Pure functions that turn a spin box's text into a number and back, keeping no state between
 * calls.
 */
#include "components/SpinEditRules.h"

#include "gui/StrToInt.h"

namespace components {

// The comparisons run in 64 bits before the cast, so a step past the int32_t limit, such as
// 2147483648, yields maxValue instead of wrapping negative.
int32_t Clamp(int64_t v, int32_t minValue, int32_t maxValue) {
  if (v < minValue) return minValue;
  if (v > maxValue) return maxValue;
  return static_cast<int32_t>(v);
}

bool UpEnabled(int64_t v, int32_t maxValue) {
  return v < maxValue;
}

bool DownEnabled(int64_t v, int32_t minValue) {
  return v > minValue;
}

int32_t ValueFromText(std::string_view text, int32_t minValue) {
  return gui::StrToIntDef(text, minValue);
}

std::string TextForValue(int64_t v, int32_t minValue, int32_t maxValue) {
  return gui::IntToStr(Clamp(v, minValue, maxValue));
}

bool InRange(int64_t v, int32_t minValue, int32_t maxValue) {
  return v >= minValue && v <= maxValue;
}

bool RefusesTypedCharacter(uint32_t code) {
  return code >= 32 || code == 8 || code == 13;
}

}  // namespace components
