// The main window as the user meets it: its fixed size, its greyed Close command and
// missing maximize box, its menus; and the system routine that reads the screen-saving
// setting.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "app/SystemRoutines.h"
#include "gui/Application.h"
#include "gui/StdCtrls.h"

namespace {

class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::RemoveSettingsFile();
    testsupport::SetScreenSaving(true);
    testsupport::MakeMainWindow();
    ASSERT_NE(nullptr, Form1);
  }
  void TearDown() override {
    testsupport::FreeForm(Form1);
    testsupport::RemoveSettingsFile();
  }

  // Width and height with the frame included, taken from screen coordinates: left 100 and right
  // 354 give 254.
  static SIZE OuterSize(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  // A missing command yields -1, which has every bit set and so would pass for greyed; it is ruled
  // out before the flag is tested. FALSE asks for the window's present system menu instead of
  // resetting it.
  static bool CloseGreyed(HWND hwnd) {
    UINT state = GetMenuState(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_GRAYED);
  }
};

TEST_F(MainWindow, StaysAt254By537WhateverTriesToResizeIt) {
  HWND hwnd = Form1->Handle();
  EXPECT_EQ(254, OuterSize(hwnd).cx);
  EXPECT_EQ(537, OuterSize(hwnd).cy);

  struct Attempt {
    int width, height;
  };
  // Sizes too large and too small in both directions, then ones wrong in height only or width
  // only, so that each dimension is shown to be held by itself.
  const Attempt attempts[] = {{400, 600}, {100, 100}, {254, 900}, {300, 537}, {1, 1}};
  for (const Attempt& a : attempts) {
    // The zeros are no position: SWP_NOMOVE leaves the window where it is, and only the size is
    // asked for.
    SetWindowPos(hwnd, nullptr, 0, 0, a.width, a.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(254, OuterSize(hwnd).cx) << a.width << " x " << a.height;
    EXPECT_EQ(537, OuterSize(hwnd).cy) << a.width << " x " << a.height;
  }
  MoveWindow(hwnd, 10, 10, 500, 500, FALSE);
  EXPECT_EQ(254, OuterSize(hwnd).cx);
  EXPECT_EQ(537, OuterSize(hwnd).cy);

  // Dragging the frame: the system asks for the tracking limits before it sizes the window.
  MINMAXINFO info{};
  // Starting values that differ from every expected one. Limits the window failed to fill in would
  // come back as 1 or 5000, and 1111 by 2222 shows that the maximized size was passed through.
  info.ptMinTrackSize = POINT{1, 1};
  info.ptMaxTrackSize = POINT{5000, 5000};
  info.ptMaxSize = POINT{1111, 2222};
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(254, info.ptMinTrackSize.x);
  EXPECT_EQ(537, info.ptMinTrackSize.y);
  EXPECT_EQ(254, info.ptMaxTrackSize.x);
  EXPECT_EQ(537, info.ptMaxTrackSize.y);
  // The maximized size stays the system's.
  EXPECT_EQ(1111, info.ptMaxSize.x);
  EXPECT_EQ(2222, info.ptMaxSize.y);
}

TEST_F(MainWindow, HasAGreyedCloseCommandAlsoAfterItsWindowIsMadeAnew) {
  const LONG style = GetWindowLongA(Form1->Handle(), GWL_STYLE);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);

  struct Remake {
    const char* what;
    std::function<void()> remake;
  };
  // The steps build on each other: every one acts on the window the step before it left. The first
  // changes nothing, so the window from SetUp goes through the same checks.
  const Remake remakes[] = {
      {"as created", [] {}},
      {"handle re-created", [] { Form1->RecreateHandle(); }},
      {"single frame", [] { Form1->SetBorderStyle(gui::TBorderStyle::Single); }},
      {"sizing frame again", [] { Form1->SetBorderStyle(gui::TBorderStyle::Sizeable); }},
      {"handle re-created again", [] { Form1->RecreateHandle(); }},
  };
  HWND previous = nullptr;
  for (const Remake& r : remakes) {
    r.remake();
    HWND hwnd = Form1->Handle();
    ASSERT_TRUE(IsWindow(hwnd)) << r.what;
    // From the second step on, the old handle must be dead. Otherwise the checks below would prove
    // nothing about a newly made window.
    if (previous) {
      EXPECT_FALSE(IsWindow(previous)) << r.what;
    }
    previous = hwnd;
    EXPECT_TRUE(CloseGreyed(hwnd)) << r.what;
    EXPECT_EQ(254, OuterSize(hwnd).cx) << r.what;
    EXPECT_EQ(537, OuterSize(hwnd).cy) << r.what;
    // The menu bar and the controls come along to the new window.
    EXPECT_NE(nullptr, GetMenu(hwnd)) << r.what;
    EXPECT_EQ(hwnd, GetParent(Form1->Label15->Handle())) << r.what;
  }
}

TEST_F(MainWindow, FileAndHelpMenusEachShowOneCommand) {
  struct MenuCase {
    int position;
    const char* caption;
    std::vector<std::string> items;
  };
  // Captions include the ampersand that marks the access key, as the menu stores them.
  const MenuCase menus[] = {
      {0, "&File", {"E&xit"}},
      {1, "&Utilities", {"Control Panel - &Desktop Setup", "&Start Automatically with Windows"}},
      {2, "&Help", {"&About..."}},
  };
  HMENU bar = GetMenu(Form1->Handle());
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(3, GetMenuItemCount(bar));
  for (const MenuCase& m : menus) {
    char text[128] = {};
    GetMenuStringA(bar, m.position, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(m.caption, text);
    HMENU sub = GetSubMenu(bar, m.position);
    ASSERT_NE(nullptr, sub) << m.caption;
    std::vector<std::string> shown;
    for (int i = 0; i < GetMenuItemCount(sub); ++i) {
      EXPECT_FALSE(GetMenuState(sub, i, MF_BYPOSITION) & MF_SEPARATOR) << m.caption << " " << i;
      GetMenuStringA(sub, i, text, sizeof text, MF_BYPOSITION);
      shown.push_back(text);
    }
    // Comparing whole lists catches a missing, additional or reordered command alike.
    EXPECT_EQ(m.items, shown) << m.caption;
  }
}

TEST_F(MainWindow, ShowsTheScreenResolutionFromCreation) {
  EXPECT_EQ(std::to_string(GetSystemMetrics(SM_CXSCREEN)),
            testsupport::WindowText(Form1->Label1->Handle()));
  EXPECT_EQ(std::to_string(GetSystemMetrics(SM_CYSCREEN)),
            testsupport::WindowText(Form1->Label2->Handle()));
  // The values in force before a settings file supplies others. The delay is 2 here, while a file
  // without a Delay entry gives 3.
  EXPECT_EQ(20, CornerSensitivity);
  EXPECT_EQ(2, SaverDelaySeconds);
  EXPECT_EQ(0.0L, CornerDwellSeconds);
}

TEST_F(MainWindow, ALabelSetToTheTextItShowsIsNeitherRewrittenNorRepainted) {
  Form1->Show();
  gui::TLabel* label = Form1->Label1;
  const HWND hwnd = label->Handle();
  ASSERT_TRUE(IsWindowVisible(hwnd));
  testsupport::MessageLog log({WM_SETTEXT});
  ASSERT_TRUE(log.Hooked());
  auto textsSet = [&] { return log.Count(WM_SETTEXT, [hwnd](HWND w) { return w == hwnd; }); };
  const std::string shown = testsupport::WindowText(hwnd);

  ValidateRect(hwnd, nullptr);
  label->SetCaption(shown);
  EXPECT_EQ(0, textsSet());
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));

  // Another text is written and repainted.
  label->SetCaption(shown + "0");
  EXPECT_EQ(1, textsSet());
  EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE));
  EXPECT_EQ(shown + "0", testsupport::WindowText(hwnd));
}

TEST(SystemRoutines, IsScreenSaverActiveFollowsTheSystemSetting) {
  // Going back and forth exposes an answer remembered from an earlier call, which would be wrong
  // at the next change.
  for (bool on : {false, true, false, true}) {
    testsupport::SetScreenSaving(on);
    EXPECT_EQ(on, IsScreenSaverActive());
  }
}

TEST(SystemRoutines, ScreenSavingCountsAsOnOnlyWithAScreenSaverChosen) {
  // The user's value and the policy's: absent, empty, or naming a screen saver.
  const char* const values[] = {nullptr, "", testsupport::kChosenScreenSaver};
  auto name = [](const char* v) { return !v ? "absent" : *v ? "set" : "empty"; };
  for (const bool system : {false, true}) {
    testsupport::SetScreenSaving(system);
    for (const char* user : values) {
      for (const char* policy : values) {
        SCOPED_TRACE(std::string("system ") + (system ? "on" : "off") + ", value " + name(user) +
                     ", policy " + name(policy));
        testsupport::SetScreenSaverValue(testsupport::kDesktopKey, user);
        testsupport::SetScreenSaverValue(testsupport::kPolicyDesktopKey, policy);
        // The policy decides when it holds a value at all.
        const char* chosen = policy ? policy : user;
        EXPECT_EQ(system && chosen && *chosen, IsScreenSaverActive());
      }
    }
  }
  testsupport::SetScreenSaverValue(testsupport::kDesktopKey, testsupport::kChosenScreenSaver);
  testsupport::SetScreenSaverValue(testsupport::kPolicyDesktopKey, nullptr);
  testsupport::SetScreenSaving(true);
}

TEST(SystemRoutines, FollowsAPolicyKeyThatIsDeletedAndMadeAgain) {
  testsupport::SetScreenSaving(true);
  testsupport::SetScreenSaverValue(testsupport::kDesktopKey, testsupport::kChosenScreenSaver);
  // The policy's key holding an empty value decides "none chosen"; without the key the
  // user's choice counts. The key is read between the steps, so that it is known when it goes.
  struct Step {
    const char* what;
    bool policyKey;
    bool active;
  };
  const Step steps[] = {
      {"policy key with an empty value", true, false},
      {"policy key deleted", false, true},
      {"policy key made again", true, false},
      {"and deleted again", false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.policyKey) {
      testsupport::SetScreenSaverValue(testsupport::kPolicyDesktopKey, "");
    } else {
      ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, testsupport::kPolicyDesktopKey));
    }
    EXPECT_EQ(step.active, IsScreenSaverActive());
    EXPECT_EQ(step.active, IsScreenSaverActive());
  }
  // As the tests found it: the key there, without a value.
  testsupport::SetScreenSaverValue(testsupport::kPolicyDesktopKey, nullptr);
}

}  // namespace
