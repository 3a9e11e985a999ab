#include "app/FpuRoutines.h"

#include <cstring>
#include <limits>

#include "gui/Exceptions.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended type");

extern "C++" {

uint16_t DefaultFpuControlWord = 0x1332;

namespace {

constexpr uint16_t kRoundUpControlWord = 0x1B32;  // the default word with rounding toward +inf
constexpr uint16_t kDefinedControlBits = 0x1F3F;  // masks, precision, rounding and infinity

// True when FISTP of value to a 64-bit integer, rounding toward plus infinity, would signal an
// invalid operation. Under MinGW an unmasked x87 trap never becomes a C++ exception (and
// natively it is SIGFPE), so the conversion must not be tried on these values at all. The test
// is made on the bits rather than with comparisons: an x87 compare of a NaN or of an unsupported
// encoding would itself signal an invalid operation, and the compiler is free to schedule a
// compare wherever it likes.
bool CeilingOutsideInt64(long double value) {
  uint64_t significand;  // the 64-bit significand, integer bit included (bit 63)
  uint16_t signAndExponent;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof signAndExponent);
  const int exponent = signAndExponent & 0x7FFF;
  const bool negative = (signAndExponent & 0x8000) != 0;
  const bool integerBit = (significand >> 63) != 0;

  if (exponent == 0x7FFF) return true;  // infinities and NaNs, also their pseudo forms
  if (exponent == 0) return false;      // zeros and (pseudo-)denormals: the ceiling is 0 or 1
  if (!integerBit) return true;         // an unnormal: not an operand the x87 accepts

  // value = significand * 2^(power - 63), with the significand in [2^63, 2^64).
  const int power = exponent - 16383;
  if (power < 62) return false;  // |value| < 2^62
  if (power == 62) {
    // |value| in [2^62, 2^63): only 2^63 - 0.5, the largest such value, has the ceiling 2^63.
    return !negative && significand == std::numeric_limits<uint64_t>::max();
  }
  if (power == 63) {
    // A whole number in [2^63, 2^64): of these only -2^63 fits.
    return !negative || significand != (uint64_t{1} << 63);
  }
  return true;
}

}  // namespace

void SetFpuControlWord(uint16_t word) {
  DefaultFpuControlWord = word;
  // The flags go first: with a flag still set, loading a word that unmasks its exception
  // would leave that exception pending for the next waiting instruction.
  asm volatile(
      "fnclex\n\t"
      "fldcw %0"
      :
      : "m"(DefaultFpuControlWord)
      : "memory");
}

int64_t RoundUpToInt64(long double value) {
  // The default word is what is saved and put back, not the processor's current word.
  const uint16_t saved = DefaultFpuControlWord;
  SetFpuControlWord(kRoundUpControlWord);
  const bool invalid = CeilingOutsideInt64(value);
  int64_t result = 0;
  if (!invalid) {
    // The "st" clobber reserves the register-stack slot that the load pushes into.
    asm volatile(
        "fldt %1\n\t"
        "fistpll %0\n\t"
        "fwait"
        : "=m"(result)
        : "m"(value)
        : "st", "memory");
  }
  // Nothing between the two SetFpuControlWord calls can throw, so this is the finally step of
  // both paths: the saved word is back before the failure leaves the routine.
  SetFpuControlWord(saved);
  if (invalid) throw gui::EInvalidOp("Invalid floating point operation");
  return result;
}

uint16_t CurrentFpuControlWord() {
  uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return static_cast<uint16_t>(word & kDefinedControlBits);
}

uint16_t CurrentFpuStatusWord() {
  uint16_t word;
  asm volatile("fnstsw %0" : "=m"(word));
  return word;
}

void LoadDefaultFpuControlWord() {
  asm volatile(
      "fnclex\n\t"
      "fldcw %0"
      :
      : "m"(DefaultFpuControlWord)
      : "memory");
}

}  // extern "C++"
