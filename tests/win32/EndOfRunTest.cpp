// The end of a run: the closing step frees the forms while the main window's timer can still
// tick inside the error box of a failed write. Nothing may reach a form that is gone, and the
// corner watch acts no more once the program is ending.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "app/SystemRoutines.h"
#include "app/saver/saver.h"
#include "app/splashform/splashform.h"
#include "app/viewAbout/viewAbout.h"
#include "gui/Application.h"

namespace {

int g_screenSaverCommands = 0;

LRESULT WINAPI CountCommand(HWND, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_SYSCOMMAND && wp == SC_SCREENSAVE) ++g_screenSaverCommands;
  return 0;
}

HWND ErrorBox() {
  HWND box = FindWindowA("#32770", "Dabrelle");
  return box && IsWindowVisible(box) ? box : nullptr;
}

bool BlankScreenVisible() {
  HWND screen = FindWindowA("Tssaver", nullptr);
  return screen && IsWindowVisible(screen);
}

TEST(EndOfRun, TicksInsideTheErrorBoxOfAFailedWriteAtExitActOnNoForm) {
  for (const bool screenSaving : {true, false}) {
    SCOPED_TRACE(screenSaving ? "screen saving on" : "screen saving off");
    testsupport::RemoveSettingsFile();
    testsupport::SetScreenSaving(true);
    testsupport::MovePointer(500, 400);
    g_screenSaverCommands = 0;
    testsupport::Replacement<decltype(ScreenSaverCommandTarget)> seam(ScreenSaverCommandTarget,
                                                                      &CountCommand);
    {
      // An application object of this run's own: its closing step leaves it terminated.
      gui::TApplication application;
      application.SetTitle("Dabrelle");
      testsupport::MakeMainWindow();
      application.CreateForm(AboutBox);
      application.CreateForm(Splash);
      application.CreateForm(ssaver);
      ASSERT_TRUE(Form1 && AboutBox && Splash && ssaver);
      // The first focus creates the settings file, so the end of the run writes it; a folder
      // then takes its place and the write fails.
      Form1->Show();
      ASSERT_TRUE(
          testsupport::PumpUntil([] { return gui::Application->FocusedForm() == Form1; }, 3000));
      testsupport::RemoveSettingsFile();
      ASSERT_TRUE(CreateDirectoryA(SettingsFileName().c_str(), nullptr));
      testsupport::SetScreenSaving(screenSaving);
      testsupport::MovePointer(0, 0);

      bool blankScreenSeen = false;
      std::string boxText;
      testsupport::TimerScript script(
          {
              [] { return ErrorBox() != nullptr; },
              // Five ticks of the main window's timer, one more than the delay of 2 seconds.
              testsupport::TimerScript::Wait(2700),
              testsupport::TimerScript::Do([&] {
                blankScreenSeen = BlankScreenVisible();
                char text[512] = {};
                GetDlgItemTextA(ErrorBox(), 0xFFFF, text, sizeof text);
                boxText = text;
                PostMessageA(ErrorBox(), WM_COMMAND, IDOK, 0);
              }),
          },
          [] {
            testsupport::DismissErrorBox();
            if (ssaver) ssaver->SetModalResult(gui::mrCancel);
          });

      application.DestroyForms();

      EXPECT_TRUE(script.Finished());
      EXPECT_EQ("Unable to write to " + SettingsFileName() + ".", boxText);
      EXPECT_FALSE(blankScreenSeen);
      EXPECT_EQ(0, g_screenSaverCommands);
      EXPECT_EQ(nullptr, Form1);
      EXPECT_EQ(nullptr, AboutBox);
      EXPECT_EQ(nullptr, Splash);
      EXPECT_EQ(nullptr, ssaver);
    }
    testsupport::SetScreenSaving(true);
    testsupport::MovePointer(500, 400);
    testsupport::RemoveSettingsFile();
  }
}

}  // namespace
