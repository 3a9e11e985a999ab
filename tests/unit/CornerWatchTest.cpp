#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/CornerWatch.h"
#include "app/FpuRoutines.h"

namespace {

// The ends of the range catch a comparison done by subtraction: kMin - 20 would wrap round to
// 2147483628 and put a point far to the left outside.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct RegionCase {
  int32_t x;
  int32_t y;
  int32_t sensitivity;
  bool inside;
};

// Negative coordinates catch an unsigned comparison, in which -500 would count as a huge number
// and fall outside.
TEST(InCornerRegion, BothCoordinatesAtMostTheSensitivitySigned) {
  const RegionCase cases[] = {
      // The stored sensitivity, 20: a 21 x 21 square at the top-left.
      {0, 0, 20, true},
      {20, 20, 20, true},
      {21, 20, 20, false},
      {20, 21, 20, false},
      {21, 21, 20, false},
      {20, 0, 20, true},
      {0, 20, 20, true},
      {1023, 767, 20, false},
      // Screens left of or above the primary one give negative coordinates, which are inside.
      {-500, 10, 20, true},
      {10, -500, 20, true},
      {-1, -1, 20, true},
      {kMin, kMin, 20, true},
      {-500, 21, 20, false},
      {21, -500, 20, false},
      {kMax, 0, 20, false},
      {0, kMax, 20, false},
      // Sensitivity 0: the single corner pixel, and all that lies beyond it.
      {0, 0, 0, true},
      {1, 0, 0, false},
      {0, 1, 0, false},
      {-1, -1, 0, true},
      // A negative sensitivity: inside only when both coordinates are at or below it.
      {-5, -5, -5, true},
      {-6, -100, -5, true},
      {-4, -5, -5, false},
      {-5, -4, -5, false},
      {0, 0, -5, false},
      {-5, 0, -5, false},
      // The extremes of the range.
      {kMax, kMax, kMax, true},
      {kMin, kMin, kMin, true},
      {kMin + 1, kMin, kMin, false},
      {kMin, kMin + 1, kMin, false},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.x << ", " << c.y << ") sensitivity " << c.sensitivity);
    EXPECT_EQ(InCornerRegion(c.x, c.y, c.sensitivity), c.inside);
  }
}

// A tick inside leaves the processor at the default control word, with invalid-operation,
// zero-divide and overflow unmasked; put back what the test found.
class DwellCount : public ::testing::Test {
 protected:
  // Must be read before the first tick, since a tick inside replaces the word.
  void SetUp() override { hostWord_ = CurrentFpuControlWord(); }
  void TearDown() override {
    // The exception flags are cleared first, by the form that does not wait: fldcw checks for
    // pending exceptions, so a flag left set and unmasked would raise its fault here.
    asm volatile(
        "fnclex\n\t"
        "fldcw %0"
        :
        : "m"(hostWord_)
        : "memory");
  }
  uint16_t hostWord_ = 0;
};

// One call of AdvanceDwell: the inputs apart from the dwell, which comes from the tick before,
// then the label and the delayReached expected of it.
struct Tick {
  int32_t x;
  int32_t y;
  int32_t sensitivity;
  int32_t delay;
  const char* label;
  bool reached;
};

struct Scenario {
  const char* name;
  std::vector<Tick> ticks;
};

// The label is the dwell rounded up to whole seconds, and the delay is reached once the dwell is
// at least the delay. With delay 2 the third tick has 1.5, shown as "2" but not yet enough; the
// fourth has 2.0, also shown as "2", and acts. The table is built at the first call and shared
// afterwards.
const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"delay 2: the fourth tick inside acts and so does every later one",
       {{0, 0, 20, 2, "1", false},
        {0, 0, 20, 2, "1", false},
        {0, 0, 20, 2, "2", false},
        {0, 0, 20, 2, "2", true},
        {0, 0, 20, 2, "3", true}}},
      {"delay 3: the sixth tick acts",
       {{5, 5, 20, 3, "1", false},
        {5, 5, 20, 3, "1", false},
        {5, 5, 20, 3, "2", false},
        {5, 5, 20, 3, "2", false},
        {5, 5, 20, 3, "3", false},
        {5, 5, 20, 3, "3", true}}},
      {"delay 1: the second tick acts",
       {{0, 0, 20, 1, "1", false}, {0, 0, 20, 1, "1", true}, {0, 0, 20, 1, "2", true}}},
      {"delay 0: the first tick inside acts", {{0, 0, 20, 0, "1", true}, {0, 0, 20, 0, "1", true}}},
      {"negative delay: the first tick inside acts",
       {{0, 0, 20, -3, "1", true}, {0, 0, 20, -3, "1", true}}},
      {"outside never acts, not even with delay 0",
       {{21, 0, 20, 0, "0", false}, {0, 21, 20, 0, "0", false}, {500, 500, 20, -1, "0", false}}},
      {"one tick outside resets the count",
       {{0, 0, 20, 2, "1", false},
        {0, 0, 20, 2, "1", false},
        {0, 0, 20, 2, "2", false},
        {21, 0, 20, 2, "0", false},
        {0, 0, 20, 2, "1", false},
        {0, 0, 20, 2, "1", false},
        {0, 0, 20, 2, "2", false},
        {0, 0, 20, 2, "2", true}}},
      {"the boundary in X: at the sensitivity inside, one past it outside",
       {{20, 0, 20, 2, "1", false}, {21, 0, 20, 2, "0", false}, {20, 20, 20, 2, "1", false}}},
      {"the boundary in Y",
       {{0, 20, 20, 2, "1", false}, {0, 21, 20, 2, "0", false}, {20, 20, 20, 2, "1", false}}},
      {"left of the primary screen counts as inside",
       {{-500, 10, 20, 2, "1", false}, {-500, 10, 20, 2, "1", false}}},
      {"sensitivity 0: only the corner pixel and beyond",
       {{0, 0, 0, 2, "1", false}, {1, 0, 0, 2, "0", false}, {-3, -3, 0, 2, "1", false}}},
      {"negative sensitivity: both coordinates at or below it",
       {{-5, -5, -5, 2, "1", false},
        {-4, -5, -5, 2, "0", false},
        {-6, -7, -5, 2, "1", false},
        {-5, -4, -5, 2, "0", false}}},
      {"a delay lowered below the dwell acts at the next tick without a reset",
       {{0, 0, 20, 6, "1", false},
        {0, 0, 20, 6, "1", false},
        {0, 0, 20, 6, "2", false},
        {0, 0, 20, 1, "2", true}}},
      {"a sensitivity changed between ticks takes effect at once",
       {{15, 15, 20, 2, "1", false}, {15, 15, 10, 2, "0", false}, {15, 15, 15, 2, "1", false}}},
  };
  return scenarios;
}

TEST_F(DwellCount, EachScenarioShowsItsLabelsAndActsOnItsTicks) {
  for (const Scenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.name);
    // Each scenario starts afresh, so no dwell leaks in from the one before.
    long double dwell = 0.0L;
    int insideRun = 0;
    for (size_t i = 0; i < scenario.ticks.size(); ++i) {
      const Tick& t = scenario.ticks[i];
      SCOPED_TRACE(testing::Message() << "tick " << i + 1);
      const DwellStep step = AdvanceDwell(dwell, t.x, t.y, t.sensitivity, t.delay);
      const bool inside = InCornerRegion(t.x, t.y, t.sensitivity);
      // A second count kept in whole ticks, independent of the dwell, so that an error in the
      // running sum cannot hide itself.
      insideRun = inside ? insideRun + 1 : 0;
      EXPECT_EQ(step.inside, inside);
      EXPECT_EQ(step.label, t.label);
      EXPECT_EQ(step.delayReached, t.reached);
      // Always 0.5 times the ticks inside since the last one outside, exactly.
      EXPECT_EQ(step.dwell, 0.5L * insideRun);
      // Handing the result to the next tick is what makes the count run on; without it each tick
      // inside would give 0.5.
      dwell = step.dwell;
    }
  }
}

TEST_F(DwellCount, TwentyTicksInTheCornerShowTen) {
  long double dwell = 0.0L;
  for (int tick = 1; tick <= 20; ++tick) {
    const DwellStep step = AdvanceDwell(dwell, 0, 0, 20, 2);
    // The integer division rounds up to the label: ticks 1 and 2 give 1, ticks 19 and 20 give 10.
    EXPECT_EQ(step.label, std::to_string((tick + 1) / 2)) << "tick " << tick;
    // Four ticks of 0.5 make the delay of 2, and every later tick stays past it.
    EXPECT_EQ(step.delayReached, tick >= 4) << "tick " << tick;
    dwell = step.dwell;
  }
  EXPECT_EQ(dwell, 10.0L);
}

TEST_F(DwellCount, OutsideResetsToPositiveZeroFromAnyDwell) {
  // The dwells lie below, between and far above the delays, so the reset cannot depend on whether
  // the delay had been reached.
  for (long double dwell : {0.0L, 0.5L, 3.5L, 100000.0L}) {
    for (int32_t delay : {0, 2, -1}) {
      SCOPED_TRACE(testing::Message()
                   << "dwell " << static_cast<double>(dwell) << " delay " << delay);
      // X is 21 against a sensitivity of 20, the nearest column outside.
      const DwellStep step = AdvanceDwell(dwell, 21, 0, 20, delay);
      EXPECT_FALSE(step.inside);
      EXPECT_FALSE(step.delayReached);
      EXPECT_EQ(step.label, "0");
      EXPECT_EQ(step.dwell, 0.0L);
      // Negative zero compares equal to 0.0, so the equality above would let it through; only the
      // sign bit tells them apart.
      EXPECT_FALSE(std::signbit(step.dwell));
    }
  }
}

TEST_F(DwellCount, AHeldPointerKeepsCountingExactly) {
  // The count has no upper bound; it stays on the half-second grid however long it runs.
  // Far into a run only the 64-bit significand of the extended type still holds the half
  // second: from 2^60 on, doubles lie 256 apart, and adding 0.5 to one would change nothing.
  const struct {
    const char* what;
    long double start;
    long double dwell;  // after three ticks
    const char* label;  // shown by the third
  } cases[] = {
      {"from 2^60", 0x1p60L, 0x1p60L + 1.5L, "1152921504606846978"},
      {"across 2^62", 0x1p62L - 1.0L, 0x1p62L + 0.5L, "4611686018427387905"},
      {"up to the largest whole value shown", 0x1p63L - 2.5L, 0x1p63L - 1.0L,
       "9223372036854775807"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    long double dwell = c.start;
    DwellStep step{};
    for (int tick = 1; tick <= 3; ++tick) {
      step = AdvanceDwell(dwell, 0, 0, 20, 6);
      // Every tick moves the count by exactly half a second.
      EXPECT_EQ(step.dwell - dwell, 0.5L) << "tick " << tick;
      dwell = step.dwell;
    }
    EXPECT_EQ(dwell, c.dwell);
    EXPECT_EQ(step.label, c.label);
    EXPECT_TRUE(step.delayReached);
  }
}

}  // namespace
