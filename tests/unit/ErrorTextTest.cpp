/*
 * Checks three texts made for the user: the message in an error box, the title derived from the
 * program's path, and the report of an exception that nothing else handled. Each test walks a
 * table of inputs with the exact bytes expected. The first and the last both end a message with a
 * stop, but by different rules.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gui/ErrorText.h"

namespace {

struct BoxCase {
  std::string message;
  std::string shown;
};

// The rule compares the last byte with '.', 0x2E, and adds a stop only when that byte is greater;
// an empty message has no last byte and stays empty. The row with a zero byte gives its length, 4,
// because a string built from the bare literal would end before that byte.
TEST(ErrorBoxText, AddsAStopAfterACharacterThatSortsAfterIt) {
  const BoxCase cases[] = {
      {"Unable to write to C:\\Apps\\watch.ini", "Unable to write to C:\\Apps\\watch.ini."},
      {"Not enough timers available", "Not enough timers available."},
      {"Invalid floating point operation", "Invalid floating point operation."},
      {"Already ended.", "Already ended."},
      {"", ""},
      {"x", "x."},
      {".", "."},
      // '/' and '0' are the first codes after '.'; '-' and ',' the last before it.
      {"a/", "a/."},
      {"code 0", "code 0."},
      {"a-", "a-"},
      {"a,", "a,"},
      {"Really?", "Really?."},     // '?' is 0x3F, above '.'
      {"Stop!", "Stop!"},          // '!' is 0x21, below '.'
      {"(see log)", "(see log)"},  // ')' is 0x29, below '.'
      {"[see log]", "[see log]."},
      {"ends in a blank ", "ends in a blank "},
      {"ends in a line break\n", "ends in a line break\n"},
      {"caf\xE9", "caf\xE9."},  // a byte above 0x7F counts as unsigned
      {std::string("nul\0", 4), std::string("nul\0", 4)},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(gui::ErrorBoxText(c.message), c.shown);
  }
}

struct TitleCase {
  const char* exePath;
  const char* title;
};

// The name starts after the last backslash or colon, so the stop in "My.Apps" does not cut it. Its
// first character keeps its case: "WATCH.BETA.EXE" gives "Watch", but "dabrelle" stays as it is.
TEST(InitialApplicationTitle, IsTheFileNameUpToItsFirstStopWithTheRestLowered) {
  const TitleCase cases[] = {
      {"C:\\x\\Dabrelle.exe", "Dabrelle"},
      {"C:\\x\\DABRELLE.EXE", "Dabrelle"},
      {"DABRELLE.EXE", "Dabrelle"},
      {"C:\\Apps\\watch.beta.exe", "watch"},
      {"C:\\Apps\\WATCH.BETA.EXE", "Watch"},
      {"C:\\My.Apps\\MyTool", "Mytool"},
      {"C:Tool.exe", "Tool"},
      {"dabrelle", "dabrelle"},
      {"C:\\x\\.exe", ""},
      {"", ""},
      {"C:\\x\\", ""},
      {"C:\\x\\A1B2-C3.exe", "A1b2-c3"},
      {"C:\\x\\\xC9TUDE.EXE", "\xC9tude"},  // only ASCII letters change case
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.exePath);
    EXPECT_EQ(gui::InitialApplicationTitle(c.exePath), c.title);
  }
}

struct LastChanceCase {
  const char* className;
  const char* moduleName;
  uint32_t address;
  std::string message;
  std::string text;
};

// Here a stop follows unless the message already ends in one, so an empty message becomes "." and
// "error!" becomes "error!.", both of which ErrorBoxText would leave alone. The module loses its
// directory, and the address is padded to eight upper-case hex digits: 0xabc is shown as 00000ABC.
TEST(LastChanceText, FillsTheFormatWithClassModuleAddressAndMessage) {
  const LastChanceCase cases[] = {
      {"EInvalidOp", "Dabrelle.exe", 0x0001A2B4, "Invalid floating point operation",
       "Exception EInvalidOp in module Dabrelle.exe at 0001A2B4.\r\n"
       "Invalid floating point operation.\r\n"},
      {"EResNotFound", "C:\\Apps\\Dabrelle.exe", 0xDEADBEEF, "Resource TFORM1 not found.",
       "Exception EResNotFound in module Dabrelle.exe at DEADBEEF.\r\n"
       "Resource TFORM1 not found.\r\n"},
      {"Exception", "Dabrelle.exe", 0, "",
       "Exception Exception in module Dabrelle.exe at 00000000.\r\n.\r\n"},
      {"EReadError", "Dabrelle.exe", 0xFFFFFFFF, "Stream read error!",
       "Exception EReadError in module Dabrelle.exe at FFFFFFFF.\r\nStream read error!.\r\n"},
      {"EOutOfResources", "KERNEL32.DLL", 0x00000abc, "Out of system resources",
       "Exception EOutOfResources in module KERNEL32.DLL at 00000ABC.\r\n"
       "Out of system resources.\r\n"},
  };
  for (const LastChanceCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(gui::LastChanceText(c.className, c.moduleName, c.address, c.message), c.text);
  }
}

}  // namespace
