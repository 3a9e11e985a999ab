/*
 * Checks that the command line is a fixed rundll32 prefix followed by the applet name byte for
 * byte: no quoting, no trimming, and an empty name leaves the prefix alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ControlPanelCommand.h"

namespace {

TEST(ControlPanelCommandLine, AppendsTheAppletNameUnchanged) {
  const struct {
    std::string applet;
    std::string commandLine;
  } cases[] = {
      {"Desk.cpl", "rundll32.exe shell32.dll,Control_RunDLL Desk.cpl"},
      {"", "rundll32.exe shell32.dll,Control_RunDLL "},
      {"My Applet.cpl", "rundll32.exe shell32.dll,Control_RunDLL My Applet.cpl"},
      {" padded.cpl ", "rundll32.exe shell32.dll,Control_RunDLL  padded.cpl "},
      {"\"quoted.cpl\"", "rundll32.exe shell32.dll,Control_RunDLL \"quoted.cpl\""},
      {"C:\\Windows\\System32\\main.cpl,@1",
       "rundll32.exe shell32.dll,Control_RunDLL C:\\Windows\\System32\\main.cpl,@1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.applet);
    EXPECT_EQ(ControlPanelCommandLine(c.applet), c.commandLine);
  }
}

// The forty are 12 for rundll32.exe, a blank, 11 for shell32.dll, a comma, 14 for Control_RunDLL
// and the last blank.
TEST(ControlPanelCommandLine, TheCommandBeforeTheNameIsFortyCharactersEndingInABlank) {
  const std::string bare = ControlPanelCommandLine("");
  EXPECT_EQ(bare.size(), 40u);
  EXPECT_EQ(bare.back(), ' ');
}

}  // namespace
