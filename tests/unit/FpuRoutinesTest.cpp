#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "app/FpuRoutines.h"
#include "gui/Exceptions.h"

namespace {

constexpr uint16_t kProgramDefaultWord = 0x1332;
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
// Exception flags, stack fault and the error-summary bit of the status word.
constexpr uint16_t kStatusFlags = 0x00FF;

// Loads a control word into the processor without touching DefaultFpuControlWord.
void LoadProcessorWord(uint16_t word) {
  asm volatile(
      "fnclex\n\t"
      "fldcw %0"
      :
      : "m"(word)
      : "memory");
}

long double FromBits(bool negative, uint16_t exponent, uint64_t significand) {
  long double value = 0;
  std::memset(&value, 0, sizeof value);
  const uint16_t signAndExponent = static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent);
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signAndExponent,
              sizeof signAndExponent);
  return value;
}

std::string Describe(long double value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value, sizeof bytes);
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "bits ";
  for (int i = 9; i >= 0; --i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0xF];
    if (i == 8) text += ':';
  }
  return text;
}

// What the processor itself makes of a conversion rounding up, with every exception masked:
// an invalid operation then only sets its flag and stores the integer indefinite.
struct HardwareVerdict {
  bool invalid;
  int64_t value;
};

HardwareVerdict ConvertMaskedRoundingUp(long double value) {
  const uint16_t roundUpMasked = 0x0B7F;
  const uint16_t before = CurrentFpuControlWord();
  int64_t result = 0;
  uint16_t status = 0;
  asm volatile(
      "fnclex\n\t"
      "fldcw %2\n\t"
      "fldt %3\n\t"
      "fistpll %0\n\t"
      "fnstsw %1\n\t"
      "fnclex\n\t"
      "fldcw %4"
      : "=m"(result), "=m"(status)
      : "m"(roundUpMasked), "m"(value), "m"(before)
      : "st", "memory");
  return {(status & 1) != 0, result};
}

struct CallOutcome {
  bool threw;
  std::string message;
  int64_t value;
  uint16_t controlWord;  // processor word right after the call
  uint16_t statusWord;   // processor status right after the call
};

CallOutcome Call(long double value) {
  CallOutcome outcome{false, "", 0, 0, 0};
  try {
    outcome.value = RoundUpToInt64(value);
    outcome.statusWord = CurrentFpuStatusWord();
    outcome.controlWord = CurrentFpuControlWord();
  } catch (const gui::EInvalidOp& e) {
    outcome.statusWord = CurrentFpuStatusWord();
    outcome.controlWord = CurrentFpuControlWord();
    outcome.threw = true;
    outcome.message = e.Message();
  }
  return outcome;
}

// Each test may leave invalid-operation, zero-divide and overflow unmasked in the processor,
// which would turn a later NaN or infinity anywhere in the test program into a trap. Put back
// the word the test found, and the default word too.
class FpuRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    hostWord_ = CurrentFpuControlWord();
    defaultWord_ = DefaultFpuControlWord;
  }
  void TearDown() override {
    DefaultFpuControlWord = defaultWord_;
    LoadProcessorWord(hostWord_);
  }
  uint16_t hostWord_ = 0;
  uint16_t defaultWord_ = 0;
};

struct RoundCase {
  long double value;
  bool fails;
  int64_t ceiling;  // only meaningful when the call succeeds
};

const RoundCase kRoundCases[] = {
    {0.0L, false, 0},
    {-0.0L, false, 0},
    {0.5L, false, 1},
    {1.0L, false, 1},
    {1.5L, false, 2},
    {2.0L, false, 2},
    {2.5L, false, 3},
    {0.25L, false, 1},
    {-0.25L, false, 0},
    {-0.5L, false, 0},
    {-1.0L, false, -1},
    {-1.5L, false, -1},
    {-2.5L, false, -2},
    {std::numeric_limits<long double>::denorm_min(), false, 1},
    {-std::numeric_limits<long double>::denorm_min(), false, 0},
    {std::numeric_limits<long double>::min(), false, 1},
    {-std::numeric_limits<long double>::min(), false, 0},
    {1000000000000000000.5L, false, 1000000000000000001},
    {4611686018427387903.75L, false, 4611686018427387904},  // 2^62 - 0.25
    {4611686018427387904.5L, false, 4611686018427387905},   // 2^62 + 0.5
    {9223372036854775806.5L, false, kInt64Max},
    {9223372036854775807.0L, false, kInt64Max},
    {-9223372036854775807.5L, false, -kInt64Max},
    {-9223372036854775808.0L, false, kInt64Min},
    // The ceiling leaves the int64_t range, or there is no number at all.
    {9223372036854775807.5L, true, 0},  // 2^63 - 0.5, exact with 64 significand bits
    {9223372036854775808.0L, true, 0},
    {18446744073709551616.0L, true, 0},
    {-9223372036854775809.0L, true, 0},  // -2^63 - 1, the next value below -2^63
    {-18446744073709551616.0L, true, 0},
    {1e300L, true, 0},
    {std::numeric_limits<long double>::max(), true, 0},
    {std::numeric_limits<long double>::lowest(), true, 0},
    {std::numeric_limits<long double>::infinity(), true, 0},
    {-std::numeric_limits<long double>::infinity(), true, 0},
    {std::numeric_limits<long double>::quiet_NaN(), true, 0},
    {-std::numeric_limits<long double>::quiet_NaN(), true, 0},
    {std::numeric_limits<long double>::signaling_NaN(), true, 0},
    // Encodings only the 80-bit format has.
    {FromBits(false, 0x7FFF, 0), true, 0},                  // pseudo-infinity
    {FromBits(false, 0x7FFF, 1), true, 0},                  // pseudo-NaN
    {FromBits(false, 0x3FFF, uint64_t{1} << 62), true, 0},  // unnormal
    {FromBits(true, 0x3FFF, 0), true, 0},                   // unnormal zero
    {FromBits(false, 0, uint64_t{1} << 63), false, 1},      // pseudo-denormal
    {FromBits(true, 0, uint64_t{1} << 63), false, 0},       // negative pseudo-denormal
};

TEST_F(FpuRoutines, AfterARoundingTheProcessorStillAddsHalfSecondsFarIntoARun) {
  // A rounding leaves the processor at the default word the program starts with, and the next
  // tick adds its half second under that word. A default with the 53-bit significand of a
  // double would lose the half second once the count passes 2^53.
  LoadProcessorWord(hostWord_);
  EXPECT_EQ(RoundUpToInt64(0.5L), 1);
  volatile long double farIntoARun = 0x1p60L, half = 0.5L;
  const long double sum = farIntoARun + half;
  EXPECT_EQ(sum - farIntoARun, 0.5L);
}

TEST_F(FpuRoutines, RoundsUpToTheCeilingOrFailsWithInvalidOp) {
  for (const RoundCase& c : kRoundCases) {
    SCOPED_TRACE(Describe(c.value));
    DefaultFpuControlWord = kProgramDefaultWord;
    LoadDefaultFpuControlWord();
    const CallOutcome outcome = Call(c.value);
    EXPECT_EQ(outcome.threw, c.fails);
    if (c.fails) {
      EXPECT_EQ(outcome.message, "Invalid floating point operation");
    } else {
      EXPECT_EQ(outcome.value, c.ceiling);
    }
    EXPECT_EQ(outcome.controlWord, kProgramDefaultWord);
    EXPECT_EQ(outcome.statusWord & kStatusFlags, 0);
    EXPECT_EQ(DefaultFpuControlWord, kProgramDefaultWord);
  }
}

TEST_F(FpuRoutines, EndsWithTheDefaultWordWhateverTheProcessorHeldBefore) {
  // Processor words on entry: all masked (the usual host word), 53-bit precision, rounding up,
  // toward zero, and the program's default itself.
  const uint16_t entryWords[] = {0x037F, 0x137F, 0x027F, 0x1B32, 0x0F7F, 0x1332};
  // Default words: the program's, and another, to show that it is the default that comes
  // back and not a fixed value.
  const uint16_t defaultWords[] = {kProgramDefaultWord, 0x033F, 0x1B32, 0x0232};
  for (uint16_t defaultWord : defaultWords) {
    for (uint16_t entryWord : entryWords) {
      for (const RoundCase& c : kRoundCases) {
        SCOPED_TRACE(testing::Message() << "default " << std::hex << defaultWord << ", entry "
                                        << entryWord << ", " << Describe(c.value));
        DefaultFpuControlWord = defaultWord;
        LoadProcessorWord(entryWord);
        const CallOutcome outcome = Call(c.value);
        EXPECT_EQ(outcome.threw, c.fails);
        // The result is the ceiling whatever rounding the processor had on entry.
        if (!c.fails) {
          EXPECT_EQ(outcome.value, c.ceiling);
        }
        EXPECT_EQ(outcome.controlWord, defaultWord);
        EXPECT_EQ(DefaultFpuControlWord, defaultWord);
        EXPECT_EQ(outcome.statusWord & kStatusFlags, 0);
      }
    }
  }
}

TEST_F(FpuRoutines, DwellValuesShowAsWholeSecondsRoundedUp) {
  const struct {
    long double dwell;
    int64_t shown;
  } cases[] = {{0.5L, 1}, {1.0L, 1}, {1.5L, 2}, {2.0L, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.dwell));
    EXPECT_EQ(RoundUpToInt64(c.dwell), c.shown);
  }
  // Any count of ticks: k half seconds show as ceil(k / 2).
  for (int64_t ticks = 1; ticks <= 5000; ++ticks) {
    ASSERT_EQ(RoundUpToInt64(0.5L * static_cast<long double>(ticks)), (ticks + 1) / 2) << ticks;
  }
}

// The failure test is made before the conversion, so that no trap can happen; it must still
// give exactly the processor's own verdict. Random encodings of every kind, weighted toward
// exponents near the int64_t limits, are checked against the processor with all exceptions
// masked, and finite ones also against the ceiling from the C library.
TEST_F(FpuRoutines, FailsExactlyWhereTheProcessorSignalsInvalid) {
  std::mt19937_64 random(20240607);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    const bool negative = (bits & 1) != 0;
    uint16_t exponent;
    switch ((bits >> 1) & 3) {
      case 0:
        exponent = static_cast<uint16_t>(16383 + 60 + (bits >> 3) % 6);  // 2^60 .. 2^65
        break;
      case 1:
        exponent = static_cast<uint16_t>(16383 - 70 + (bits >> 3) % 140);
        break;
      case 2:
        exponent = static_cast<uint16_t>((bits >> 3) & 0x7FFF);
        break;
      default:
        exponent = (bits >> 3) & 1 ? 0x7FFF : 0;
        break;
    }
    uint64_t significand = random();
    // Mostly valid normals; now and then the integer bit is left clear, or the low bits are
    // set all to one, the pattern nearest the limits.
    const uint64_t shape = random() % 8;
    if (shape != 0) significand |= uint64_t{1} << 63;
    if (shape == 1) significand = ~uint64_t{0};
    if (shape == 2) significand = uint64_t{1} << 63;
    const long double value = FromBits(negative, exponent, significand);

    LoadProcessorWord(hostWord_);
    const HardwareVerdict verdict = ConvertMaskedRoundingUp(value);
    DefaultFpuControlWord = kProgramDefaultWord;
    const CallOutcome outcome = Call(value);
    ASSERT_EQ(outcome.threw, verdict.invalid) << Describe(value);
    if (!outcome.threw) {
      ASSERT_EQ(outcome.value, verdict.value) << Describe(value);
      LoadProcessorWord(hostWord_);
      ASSERT_EQ(static_cast<long double>(outcome.value), std::ceil(value)) << Describe(value);
    }
  }
}

TEST_F(FpuRoutines, FiniteValuesFailExactlyOutsideTheBounds) {
  // The rule as comparisons: the ceiling is above INT64_MAX exactly when the value is, and
  // below INT64_MIN exactly when the value is at or below -2^63 - 1. Both bounds are exact in
  // extended precision.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<long double> spread(-2.0e19L, 2.0e19L);
  for (int i = 0; i < 100000; ++i) {
    LoadProcessorWord(hostWord_);
    const long double value = spread(random);
    const bool expectFailure = value > 9223372036854775807.0L || value <= -9223372036854775809.0L;
    const long double expected = std::ceil(value);
    DefaultFpuControlWord = kProgramDefaultWord;
    const CallOutcome outcome = Call(value);
    ASSERT_EQ(outcome.threw, expectFailure) << Describe(value);
    if (!expectFailure) {
      ASSERT_EQ(static_cast<long double>(outcome.value), expected) << Describe(value);
    }
  }
}

TEST_F(FpuRoutines, SetFpuControlWordMakesTheWordDefaultAndCurrent) {
  const struct {
    uint16_t first;
    uint16_t second;
  } cases[] = {{0x1B32, 0x1332}, {0x1332, 0x1B32}, {0x033F, 0x1332}, {0x1332, 0x033F}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
    SetFpuControlWord(c.first);
    EXPECT_EQ(DefaultFpuControlWord, c.first);
    EXPECT_EQ(CurrentFpuControlWord(), c.first);
    SetFpuControlWord(c.second);
    EXPECT_EQ(CurrentFpuStatusWord() & kStatusFlags, 0);
    EXPECT_EQ(DefaultFpuControlWord, c.second);
    EXPECT_EQ(CurrentFpuControlWord(), c.second);
  }
}

TEST_F(FpuRoutines, SetFpuControlWordClearsFlagsBeforeUnmasking) {
  // A zero-divide flag raised under the masked host word must not become pending once the
  // new word unmasks zero-divide: the next floating-point instruction would trap.
  LoadProcessorWord(0x037F);
  volatile long double zero = 0.0L;
  volatile long double quotient = 1.0L / zero;
  (void)quotient;
  ASSERT_NE(CurrentFpuStatusWord() & 0x04, 0);
  SetFpuControlWord(kProgramDefaultWord);
  EXPECT_EQ(CurrentFpuStatusWord() & kStatusFlags, 0);
  volatile long double sum = zero + 1.0L;  // would trap if the flag had survived
  EXPECT_EQ(sum, 1.0L);
}

TEST_F(FpuRoutines, LoadDefaultFpuControlWordLoadsTheDefaultAndClearsFlags) {
  for (uint16_t defaultWord : {kProgramDefaultWord, uint16_t{0x033F}, uint16_t{0x1B32}}) {
    SCOPED_TRACE(testing::Message() << std::hex << defaultWord);
    LoadProcessorWord(0x037F);
    volatile long double zero = 0.0L;
    volatile long double quotient = 1.0L / zero;
    (void)quotient;
    DefaultFpuControlWord = defaultWord;
    LoadDefaultFpuControlWord();
    EXPECT_EQ(CurrentFpuControlWord(), defaultWord);
    EXPECT_EQ(CurrentFpuStatusWord() & kStatusFlags, 0);
    EXPECT_EQ(DefaultFpuControlWord, defaultWord);
  }
}

TEST_F(FpuRoutines, CurrentControlWordLeavesOutTheReservedBits) {
  const struct {
    uint16_t loaded;
    uint16_t read;
  } cases[] = {
      {0x1332, 0x1332}, {0x1372, 0x1332}, {0x13F2, 0x1332}, {0xF332, 0x1332},
      {0x037F, 0x033F}, {0x1B32, 0x1B32}, {0x0F3F, 0x0F3F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.loaded);
    LoadProcessorWord(c.loaded);
    EXPECT_EQ(CurrentFpuControlWord(), c.read);
  }
}

}  // namespace
