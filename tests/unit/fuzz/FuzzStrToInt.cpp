// Feeds arbitrary bytes to the integer conversion and checks every answer against a reference
// written separately, the plainest way: prefixes matched as whole strings, digit runs checked
// first, leading zeros stripped and the width limit taken from the digit count. Any
// disagreement aborts, which libFuzzer reports as a crash with the input saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/StrToInt.h"

namespace {

// An empty string passes, so callers must test for one themselves. A NUL byte fails.
bool AllOf(const std::string& s, const char* allowed) {
  for (char c : s) {
    if (c == '\0' || std::string(allowed).find(c) == std::string::npos) return false;
  }
  return true;
}

// A text of zeros only becomes empty, and the digit loops below then leave their result at 0.
std::string StripLeadingZeros(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == '0') ++i;
  return s.substr(i);
}

// Writes out only on success, so the caller can compare it with its sentinel after a refusal.
bool ReferenceStrToInt(const std::string& input, int32_t& out) {
  size_t start = 0;
  while (start < input.size() && input[start] == ' ') ++start;
  std::string rest = input.substr(start);
  if (rest.empty()) return false;

  // No prefix is the beginning of another, so their order does not matter. Once one matches, the
  // text is accepted or refused here and never tried as decimal. A sign before a prefix, as in
  // "-$5", matches none and fails the decimal digit check.
  for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
    const std::string p = prefix;
    if (rest.compare(0, p.size(), p) != 0) continue;
    const std::string digits = rest.substr(p.size());
    if (digits.empty() || !AllOf(digits, "0123456789abcdefABCDEF")) return false;
    const std::string significant = StripLeadingZeros(digits);
    // Eight hexadecimal digits fill 32 bits. The limit also keeps the sum below within int64_t.
    if (significant.size() > 8) return false;
    int64_t pattern = 0;
    for (char c : significant) {
      const std::string lower = "0123456789abcdef";
      const char folded = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
      pattern = pattern * 16 + static_cast<int64_t>(lower.find(folded));
    }
    // The upper half of the patterns stands for negative numbers: FFFFFFFF is 4294967295, less
    // 4294967296 gives -1.
    out = static_cast<int32_t>(pattern >= 0x80000000LL ? pattern - 0x100000000LL : pattern);
    return true;
  }

  bool negative = false;
  if (rest[0] == '+' || rest[0] == '-') {
    negative = rest[0] == '-';
    rest = rest.substr(1);
  }
  if (rest.empty() || !AllOf(rest, "0123456789")) return false;
  const std::string significant = StripLeadingZeros(rest);
  // Ten digits reach at most 9999999999, which fits int64_t, so the exact range can be tested
  // after the sum. It must be tested with the sign applied, as 2147483648 is valid only when
  // negative.
  if (significant.size() > 10) return false;
  int64_t magnitude = 0;
  for (char c : significant) magnitude = magnitude * 10 + (c - '0');
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < -2147483648LL || value > 2147483647LL) return false;
  out = static_cast<int32_t>(value);
  return true;
}

[[noreturn]] void Disagree(const std::string& input, const char* what) {
  std::fprintf(stderr, "TryStrToInt disagrees with the reference (%s) on \"", what);
  // Unsigned, so that bytes from 0x80 up print as two hexadecimal digits and not as sign-extended
  // values.
  for (unsigned char c : input) {
    if (c >= 32 && c < 127) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", c);
    }
  }
  std::fprintf(stderr, "\"\n");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The explicit size keeps NUL bytes and whatever follows them.
  const std::string input(reinterpret_cast<const char*>(data), size);

  constexpr int32_t kSentinel = 0x5A5A5A5A;
  int32_t value = kSentinel;
  int32_t expected = kSentinel;
  const bool ok = gui::TryStrToInt(input, value);
  const bool expectedOk = ReferenceStrToInt(input, expected);
  if (ok != expectedOk) Disagree(input, "success flag");
  // Both values start from the same sentinel, so after a shared refusal this also shows whether
  // TryStrToInt wrote to its output.
  if (value != expected) Disagree(input, ok ? "value" : "value touched on failure");

  const int32_t fallback = -1234567;
  if (gui::StrToIntDef(input, fallback) != (ok ? value : fallback)) Disagree(input, "StrToIntDef");

  if (ok) {
    // The decimal text of any result reads back as the same number.
    const std::string text = gui::IntToStr(value);
    char printed[32];
    // The C library serves as a second formatter, because the round trip alone would accept other
    // spellings, such as "+7" for 7.
    std::snprintf(printed, sizeof printed, "%lld", static_cast<long long>(value));
    if (text != printed) Disagree(input, "IntToStr");
    int32_t again = 0;
    if (!gui::TryStrToInt(text, again) || again != value) Disagree(input, "round trip");
  }
  return 0;
}
