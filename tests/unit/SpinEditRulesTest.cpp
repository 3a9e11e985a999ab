#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "components/SpinEditRules.h"

namespace {

struct WriteCase {
  // Wider than the bounds, so that a step past either int32_t limit arrives here without
  // overflowing.
  int64_t written;
  int32_t minValue;
  int32_t maxValue;
  const char* text;
  bool upEnabled;
  bool downEnabled;
};

TEST(SpinEditRules, AWriteShowsTheClampedValueAndSetsTheArrowsFromTheWrittenOne) {
  const WriteCase cases[] = {
      // The sensitivity box, 0..50.
      {20, 0, 50, "20", true, true},
      {99, 0, 50, "50", false, true},
      {50, 0, 50, "50", false, true},
      {51, 0, 50, "50", false, true},
      {49, 0, 50, "49", true, true},
      {0, 0, 50, "0", true, false},
      {1, 0, 50, "1", true, true},
      // The delay box, 0..6.
      {3, 0, 6, "3", true, true},
      {6, 0, 6, "6", false, true},
      {7, 0, 6, "6", false, true},
      {9, 0, 6, "6", false, true},
      {-1, 0, 6, "0", true, false},  // $FFFFFFFF read from the file
      {std::numeric_limits<int32_t>::min(), 0, 6, "0", true, false},
      // A value stepped one past the int32_t range still clamps.
      {int64_t{2147483647} + 1, 0, 6, "6", false, true},
      {int64_t{-2147483648LL} - 1, 0, 6, "0", true, false},
      // Negative ranges.
      {-3, -10, -1, "-3", true, true},
      {0, -10, -1, "-1", false, true},
      {-11, -10, -1, "-10", true, false},
      // A range of one value: neither arrow is enabled on it.
      {5, 5, 5, "5", false, false},
      {4, 5, 5, "5", true, false},
      {6, 5, 5, "5", false, true},
      // Never the case for the program's boxes, but the lower bound is tested first, which
      // fixes the answer for an inverted range.
      {5, 10, 0, "10", false, false},
      {20, 10, 0, "0", false, true},
      {10, 10, 0, "0", false, false},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.written << " into " << c.minValue << ".." << c.maxValue);
    EXPECT_EQ(components::TextForValue(c.written, c.minValue, c.maxValue), c.text);
    EXPECT_EQ(components::UpEnabled(c.written, c.maxValue), c.upEnabled);
    EXPECT_EQ(components::DownEnabled(c.written, c.minValue), c.downEnabled);
  }
}

struct ReadCase {
  const char* text;
  int32_t minValue;
  int32_t value;
};

TEST(SpinEditRules, TheTextReadsAsAnIntegerOrAsTheMinimum) {
  const ReadCase cases[] = {
      {"20", 0, 20},   {"", 0, 0},    {"", 5, 5},      {"$1f", 0, 31},
      {"0x1F", 0, 31}, {"abc", 0, 0}, {"abc", -7, -7}, {"99", 0, 99},  // reading does not clamp
      {"-1", 0, -1},   {" 4", 0, 4},  {"4 ", 3, 3},    {"2147483648", 1, 1},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(components::ValueFromText(c.text, c.minValue), c.value);
  }
}

TEST(SpinEditRules, AWrittenTextReadsBackAsTheClampedValue) {
  for (int64_t v = -3; v <= 60; ++v) {
    const std::string text = components::TextForValue(v, 0, 50);
    EXPECT_EQ(components::ValueFromText(text, 0), components::Clamp(v, 0, 50)) << v;
  }
}

}  // namespace
