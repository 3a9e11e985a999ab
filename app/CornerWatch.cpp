#include "app/CornerWatch.h"

#include <utility>

#include "app/FpuRoutines.h"
#include "gui/StrToInt.h"

bool InCornerRegion(int32_t x, int32_t y, int32_t cornerSensitivity) {
  if (x > cornerSensitivity) return false;
  if (y > cornerSensitivity) return false;
  return true;
}

DwellStep AdvanceDwell(long double dwell, int32_t x, int32_t y, int32_t cornerSensitivity,
                       int32_t saverDelaySeconds) {
  if (!InCornerRegion(x, y, cornerSensitivity)) {
    // +0.0 on purpose: the count starts afresh from a whole zero, never from a negative one.
    return DwellStep{0.0L, false, false, "0"};
  }
  // Adding 0.5 to a multiple of 0.5 is exact in extended precision for any count of ticks a
  // run can reach, so the value never drifts off the half-second grid.
  const long double newDwell = dwell + 0.5L;
  std::string label = gui::IntToStr(RoundUpToInt64(newDwell));
  // Equal counts as reached; every int32_t converts exactly to extended.
  const bool delayReached = newDwell >= static_cast<long double>(saverDelaySeconds);
  return DwellStep{newDwell, true, delayReached, std::move(label)};
}
