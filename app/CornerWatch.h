// The corner rule and the dwell count of the corner watch, without the window and the timer
// that drive them.
#pragma once

#include <cstdint>
#include <string>

// True when the point lies in the corner region: both coordinates at most cornerSensitivity,
// compared as signed numbers, so a point left of or above the primary screen counts too. X is
// tested first.
bool InCornerRegion(int32_t x, int32_t y, int32_t cornerSensitivity);

// What one tick of the corner watch makes of the dwell time.
struct DwellStep {
  long double dwell;  // the new dwell time in seconds: 0, or a whole multiple of 0.5
  bool inside;        // the pointer was in the corner region
  bool delayReached;  // inside, and the new dwell time is at least the delay
  std::string label;  // the dwell time rounded up to whole seconds, as the status label shows it
};

// One tick: outside the corner region the dwell time drops to 0 and the label reads "0";
// inside it grows by 0.5 and the label shows RoundUpToInt64 of the new value. A delay of 0 or
// below is reached at the first tick inside. May throw what RoundUpToInt64 throws, and leaves
// the processor's control word at DefaultFpuControlWord when the pointer is inside.
DwellStep AdvanceDwell(long double dwell, int32_t x, int32_t y, int32_t cornerSensitivity,
                       int32_t saverDelaySeconds);
