#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "gui/StrToInt.h"

namespace {

struct ConversionCase {
  std::string text;
  bool ok;
  int32_t value;  // only meaningful when ok
};

// The texts are std::string so that a case may hold a NUL byte.
const ConversionCase kConversions[] = {
    // Decimal.
    {"0", true, 0},
    {"-0", true, 0},
    {"+0", true, 0},
    {"7", true, 7},
    {"+7", true, 7},
    {"-7", true, -7},
    {"007", true, 7},
    {"-007", true, -7},
    {"  12", true, 12},
    {" -12", true, -12},
    {"2147483647", true, 2147483647},
    {"+2147483647", true, 2147483647},
    {"-2147483648", true, std::numeric_limits<int32_t>::min()},
    {"0000000000002147483647", true, 2147483647},
    {"-00000000002147483648", true, std::numeric_limits<int32_t>::min()},
    // Hexadecimal, every prefix.
    {"0x1F", true, 31},
    {"0X1f", true, 31},
    {"$1f", true, 31},
    {"$1F", true, 31},
    {"x10", true, 16},
    {"X10", true, 16},
    {"0x0", true, 0},
    {"$0", true, 0},
    {"x0", true, 0},
    {"0x00", true, 0},
    {"  $10", true, 16},
    {"  0x10", true, 16},
    {"$aBcDeF", true, 0xABCDEF},
    {"$7FFFFFFF", true, 2147483647},
    {"$80000000", true, std::numeric_limits<int32_t>::min()},
    {"$FFFFFFFF", true, -1},
    {"0xffffffff", true, -1},
    {"$FFFFFFFE", true, -2},
    {"$0000000000FFFFFFFF", true, -1},  // leading zeros do not count against the 32 bits

    // Empty and blank.
    {"", false, 0},
    {" ", false, 0},
    {"   ", false, 0},
    // Out of range.
    {"2147483648", false, 0},
    {"+2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999", false, 0},
    {"18446744073709551616", false, 0},  // would wrap a 64-bit accumulator to 0
    {"0x100000000", false, 0},
    {"$100000000", false, 0},
    {"$FFFFFFFFF", false, 0},
    {"$10000000000000000", false, 0},  // would wrap a 64-bit accumulator to 0
    // Something after the digits, or only a blank of another kind before them.
    {"12abc", false, 0},
    {"3.5", false, 0},
    {"1e3", false, 0},
    {"1,000", false, 0},
    {"12 34", false, 0},
    {" 7 ", false, 0},
    {"7 ", false, 0},
    {"\t7", false, 0},
    {"7\t", false, 0},
    {"\n7", false, 0},
    {"7\n", false, 0},
    {std::string("7\0", 2), false, 0},
    {std::string("\0"
                 "7",
                 2),
     false, 0},
    {"$1g", false, 0},
    {"0x1G", false, 0},
    // A prefix or sign with nothing after it.
    {"0x", false, 0},
    {"0X", false, 0},
    {"$", false, 0},
    {"x", false, 0},
    {"X", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    // Signs and prefixes in the wrong place or twice.
    {"-$5", false, 0},
    {"+$5", false, 0},
    {"-0x5", false, 0},
    {"+0x5", false, 0},
    {"-x5", false, 0},
    {"+-1", false, 0},
    {"--1", false, 0},
    {"$-5", false, 0},
    {"$+5", false, 0},
    {"00x5", false, 0},
    {"0$5", false, 0},
    {"$$5", false, 0},
    {"0xx5", false, 0},
    {"0x$5", false, 0},
    {"- 5", false, 0},
    {"$ 5", false, 0},
    {"0x 5", false, 0},
    {"5-", false, 0},
    // Digits of other scripts are not digits.
    {"\xEF\xBC\x91", false, 0},  // FULLWIDTH DIGIT ONE in UTF-8
    {"\xB9", false, 0},          // superscript one in Windows-1252
};

std::string Printable(const std::string& text) {
  std::string shown = "\"";
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      shown += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xF];
    }
  }
  return shown + "\"";
}

TEST(StrToInt, ConvertsOrRefusesEachText) {
  for (const ConversionCase& c : kConversions) {
    SCOPED_TRACE(Printable(c.text));
    constexpr int32_t kUntouched = 0x5A5A5A5A;
    int32_t value = kUntouched;
    EXPECT_EQ(gui::TryStrToInt(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : kUntouched);
  }
}

TEST(StrToInt, DefaultStandsInForEveryRefusedText) {
  for (const ConversionCase& c : kConversions) {
    SCOPED_TRACE(Printable(c.text));
    for (int32_t fallback : {20, 3, 0, -1, std::numeric_limits<int32_t>::min()}) {
      EXPECT_EQ(gui::StrToIntDef(c.text, fallback), c.ok ? c.value : fallback);
    }
  }
}

TEST(StrToInt, ReadsOnlyTheViewNotPastIt) {
  // A view into a longer buffer ends where the view ends.
  const std::string buffer = "123456";
  int32_t value = 0;
  ASSERT_TRUE(gui::TryStrToInt(std::string_view(buffer).substr(0, 3), value));
  EXPECT_EQ(value, 123);
}

struct IntToStrCase {
  int64_t value;
  const char* text;
};

TEST(IntToStr, WritesPlainSignedDecimal) {
  const IntToStrCase cases[] = {
      {0, "0"},
      {1, "1"},
      {-1, "-1"},
      {10, "10"},
      {2147483647, "2147483647"},
      {2147483648LL, "2147483648"},
      {-2147483648LL, "-2147483648"},
      {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const IntToStrCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(gui::IntToStr(c.value), c.text);
  }
}

TEST(IntToStr, EveryInt32TextReadsBack) {
  for (int64_t v : {int64_t{0}, int64_t{-1}, int64_t{31}, int64_t{2147483647},
                    int64_t{-2147483648LL}, int64_t{-123456789}}) {
    int32_t back = 0;
    ASSERT_TRUE(gui::TryStrToInt(gui::IntToStr(v), back));
    EXPECT_EQ(back, v);
  }
}

}  // namespace
