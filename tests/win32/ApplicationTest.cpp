// The application object as the rest of the program relies on it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "gui/Application.h"

namespace {

std::string Caption(HWND hwnd) {
  char text[64] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

TEST(Application, HasAHiddenUnownedWindowThatTakesTheTitleItIsGiven) {
  // An application object of the test's own, beside the one the tests run with.
  gui::TApplication* const running = gui::Application;
  HWND hwnd = nullptr;
  {
    gui::TApplication application;
    ASSERT_EQ(&application, gui::Application);
    hwnd = application.Handle();
    ASSERT_TRUE(IsWindow(hwnd));
    char className[64] = {};
    GetClassNameA(hwnd, className, sizeof className);
    EXPECT_STREQ("TApplication", className);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(nullptr, GetWindow(hwnd, GW_OWNER));
    // Made with the title that the name of this executable, win32_tests.exe, gives...
    EXPECT_EQ("win32_tests", Caption(hwnd));
    // ...and retitled as the program retitles it at start.
    application.SetTitle("Dabrelle");
    EXPECT_EQ("Dabrelle", Caption(hwnd));
    EXPECT_EQ("Dabrelle", application.Title());
  }
  // Its window goes with it, and the one that was running is back.
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(running, gui::Application);
}

}  // namespace
