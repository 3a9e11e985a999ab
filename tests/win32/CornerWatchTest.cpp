// The corner watch on the real main window and blank screen: the pointer is moved with
// SetCursorPos, screen saving is switched in the system, and the ticks are driven by
// calling the tick handler where their timing matters. Only the screen-saver command is
// caught on its way to the default window procedure, since nothing could observe it there.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "app/SystemRoutines.h"
#include "app/saver/saver.h"
#include "gui/Application.h"
#include "gui/Dialogs.h"
#include "gui/StdCtrls.h"

namespace {

struct Command {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};
std::vector<Command> g_commands;

LRESULT WINAPI RecordCommand(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  g_commands.push_back(Command{hwnd, msg, wp, lp});
  return 0;
}

class CornerWatch : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::RemoveSettingsFile();
    testsupport::SetScreenSaving(true);
    testsupport::MovePointer(500, 400);
    g_commands.clear();
    FallbackSaverShown = false;
    testsupport::MakeMainWindow();
    gui::Application->CreateForm(ssaver);
    ASSERT_TRUE(Form1 && ssaver);
    // The stored layout's settings; the settings file is read only at activation.
    ASSERT_EQ(20, CornerSensitivity);
    ASSERT_EQ(2, SaverDelaySeconds);
    // Counts the showings of the blank screen, and goes on to its own show handler.
    gui::NotifyEvent show = ssaver->OnShow;
    ssaver->OnShow = [this, show](gui::Component* sender) {
      ++showings_;
      show(sender);
    };
  }
  void TearDown() override {
    testsupport::FreeForm(ssaver);
    testsupport::FreeForm(Form1);
    testsupport::SetScreenSaving(true);
    testsupport::MovePointer(500, 400);
    FallbackSaverShown = false;
    testsupport::RemoveSettingsFile();
  }

  static void Tick() { Form1->Timer1Timer(nullptr); }
  static std::string DwellText() { return testsupport::WindowText(Form1->Label15->Handle()); }
  static bool SaverUp() { return IsWindowVisible(ssaver->Handle()) != FALSE; }
  // Ends a blank screen that a broken build would leave up.
  static void TakeSaverDown() {
    testsupport::DismissErrorBox();
    SetCursorPos(300, 300);
    ssaver->SetModalResult(gui::mrCancel);
  }

  int showings_ = 0;
  testsupport::Replacement<decltype(ScreenSaverCommandTarget)> seam_{ScreenSaverCommandTarget,
                                                                     &RecordCommand};
};

TEST_F(CornerWatch, PassesTheScreenSaverCommandFromTheFourthTickInsideAndOnEveryTickAfter) {
  testsupport::MovePointer(0, 0);
  struct TickCase {
    const char* dwell;
    size_t commands;
  };
  const TickCase ticks[] = {{"1", 0}, {"1", 0}, {"2", 0}, {"2", 1}, {"3", 2}, {"3", 3}, {"4", 4}};
  int n = 0;
  for (const TickCase& t : ticks) {
    Tick();
    ++n;
    EXPECT_EQ(t.dwell, DwellText()) << "tick " << n;
    EXPECT_EQ(t.commands, g_commands.size()) << "tick " << n;
    EXPECT_EQ("0", testsupport::WindowText(Form1->Label6->Handle()));
    EXPECT_EQ("0", testsupport::WindowText(Form1->Label7->Handle()));
    EXPECT_EQ("Screensaver is Enabled.", testsupport::WindowText(Form1->Label19->Handle()));
  }
  for (const Command& c : g_commands) {
    EXPECT_EQ(Form1->Handle(), c.hwnd);
    EXPECT_EQ(static_cast<UINT>(WM_SYSCOMMAND), c.msg);
    EXPECT_EQ(static_cast<WPARAM>(SC_SCREENSAVE), c.wp);
    EXPECT_EQ(0, c.lp);
  }
  EXPECT_EQ(0, showings_);

  // One tick outside starts the count afresh.
  testsupport::MovePointer(21, 0);
  Tick();
  EXPECT_EQ("0", DwellText());
  EXPECT_EQ("21", testsupport::WindowText(Form1->Label6->Handle()));
  testsupport::MovePointer(20, 20);
  Tick();
  EXPECT_EQ("1", DwellText());
  EXPECT_EQ(4u, g_commands.size());
}

TEST_F(CornerWatch, SetsOnlyTheTextsThatChangeSoAStillPointerRepaintsNothing) {
  // Until the first tick the status labels show the layout's captions.
  ASSERT_EQ("X", testsupport::WindowText(Form1->Label6->Handle()));
  ASSERT_EQ("0", DwellText());
  const HWND main = Form1->Handle();
  struct TickCase {
    const char* what;
    POINT pointer;
    int textsSet;  // of the main window and its controls
  };
  const TickCase ticks[] = {
      {"first tick: X, Y and the screen-saving status", {500, 400}, 3},
      {"standing still", {500, 400}, 0},
      {"still standing", {500, 400}, 0},
      {"moved in X", {501, 400}, 1},
      {"moved in Y", {501, 401}, 1},
      {"into the corner: X, Y and the dwell", {0, 0}, 3},
      {"in the corner, the dwell still shows 1", {0, 0}, 0},
      {"in the corner, the dwell shows 2", {0, 0}, 1},
  };
  for (const TickCase& t : ticks) {
    SCOPED_TRACE(t.what);
    testsupport::MovePointer(t.pointer.x, t.pointer.y);
    testsupport::MessageLog texts({WM_SETTEXT});
    ASSERT_TRUE(texts.Hooked());
    Tick();
    EXPECT_EQ(t.textsSet, texts.Count(WM_SETTEXT, [main](HWND hwnd) {
      return hwnd == main || IsChild(main, hwnd);
    }));
  }
  EXPECT_EQ("2", DwellText());
}

TEST_F(CornerWatch, KeepsCountingAndActingWhileAMessageDialogIsUp) {
  testsupport::MovePointer(0, 0);
  testsupport::TimerScript script(
      {
          [] { return FindWindowA("TMessageForm", nullptr) != nullptr; },
          // The main window's own timer, every 500 ms, inside the dialog's loop.
          [] { return !g_commands.empty(); },
          [] {
            HWND dialog = FindWindowA("TMessageForm", nullptr);
            SendMessageA(FindWindowExA(dialog, nullptr, "Button", "OK"), BM_CLICK, 0, 0);
            return true;
          },
      },
      [] { PostMessageA(FindWindowA("TMessageForm", nullptr), WM_CLOSE, 0, 0); });

  gui::ShowMessage("The watch goes on");

  EXPECT_TRUE(script.Finished());
  EXPECT_GE(CornerDwellSeconds, 2.0L);
  ASSERT_FALSE(g_commands.empty());
  EXPECT_EQ(static_cast<WPARAM>(SC_SCREENSAVE), g_commands[0].wp);
}

TEST_F(CornerWatch, TicksWhileTheBlankScreenIsUpDoNotShowItAgain) {
  testsupport::SetScreenSaving(false);
  testsupport::MovePointer(0, 0);
  for (int i = 0; i < 3; ++i) Tick();
  ASSERT_EQ(0, showings_);

  long double dwellBefore = 0;
  int nestedReturned = 0;
  testsupport::TimerScript script(
      {
          [] { return SaverUp(); },
          testsupport::TimerScript::Do([&] {
            EXPECT_TRUE(FallbackSaverShown);
            dwellBefore = CornerDwellSeconds;
            // Ticks nested inside the one that showed the screen: each runs whole and returns.
            for (int i = 0; i < 3; ++i) {
              Tick();
              ++nestedReturned;
            }
            EXPECT_EQ(dwellBefore + 1.5L, CornerDwellSeconds);
            EXPECT_EQ("Screensaver is Disabled.",
                      testsupport::WindowText(Form1->Label19->Handle()));
          }),
          // And the main window's timer keeps ticking behind the screen.
          [&] { return CornerDwellSeconds >= dwellBefore + 2.5L; },
          [] { return SaverUp() && FallbackSaverShown; },
          testsupport::TimerScript::Do([] { testsupport::MovePointer(300, 300); }),
      },
      &TakeSaverDown);

  Tick();  // the fourth: shows the screen and stays inside until it has closed

  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(3, nestedReturned);
  EXPECT_EQ(1, showings_);
  EXPECT_FALSE(SaverUp());
  EXPECT_FALSE(FallbackSaverShown);
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(CornerWatch, ShowsTheBlankScreenAgainWhenClickedAwayWithThePointerInTheCorner) {
  testsupport::SetScreenSaving(false);
  testsupport::MovePointer(0, 0);
  auto click = [] {
    SendMessageA(ssaver->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(ssaver->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  };
  auto moveAway = [] { testsupport::MovePointer(300, 300); };
  for (int i = 0; i < 3; ++i) Tick();

  {
    testsupport::TimerScript script({[] { return SaverUp(); }, testsupport::TimerScript::Do(click)},
                                    &TakeSaverDown);
    Tick();  // the fourth shows it; the click closes it, the pointer still in the corner
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(1, showings_);
  EXPECT_FALSE(FallbackSaverShown);
  EXPECT_GE(CornerDwellSeconds, 2.0L);

  {
    testsupport::TimerScript script(
        {[] { return SaverUp(); }, testsupport::TimerScript::Do(moveAway)}, &TakeSaverDown);
    Tick();  // the next tick shows it again; moving the pointer away closes it
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(2, showings_);
  EXPECT_FALSE(FallbackSaverShown);

  Tick();  // outside the corner now: the count starts afresh and nothing is shown
  EXPECT_EQ("0", DwellText());
  EXPECT_EQ(2, showings_);
  EXPECT_TRUE(g_commands.empty());
}

}  // namespace
