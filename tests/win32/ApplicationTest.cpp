// The application object as the rest of the program relies on it.
#include <windows.h>

#include <gtest/gtest.h>

#include "gui/Application.h"

TEST(Application, HasAHiddenApplicationWindowTitledDabrelle) {
  HWND app = gui::Application->Handle();
  char className[64] = {}, text[64] = {};
  GetClassNameA(app, className, sizeof className);
  GetWindowTextA(app, text, sizeof text);
  EXPECT_STREQ("TApplication", className);
  EXPECT_STREQ("Dabrelle", text);
  EXPECT_FALSE(IsWindowVisible(app));
  EXPECT_EQ(nullptr, GetWindow(app, GW_OWNER));
}
