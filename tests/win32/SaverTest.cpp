// The fallback blank screen: its window, what closes it and what does not, and that it is
// only ever hidden, its timer running on.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "app/saver/saver.h"
#include "gui/Application.h"
#include "gui/Exceptions.h"
#include "gui/Timer.h"

namespace {

using testsupport::TimerScript;

class Saver : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::RemoveSettingsFile();
    testsupport::SetScreenSaving(true);
    testsupport::MovePointer(400, 300);
    FallbackSaverShown = false;
    // As in the program, the main window is the application's main form and the blank
    // screen one of its other forms (closing the main form would end the program).
    testsupport::MakeMainWindow();
    gui::Application->CreateForm(ssaver);
    ASSERT_NE(nullptr, ssaver);
    hwnd_ = ssaver->Handle();
  }
  void TearDown() override {
    testsupport::FreeForm(ssaver);
    testsupport::FreeForm(Form1);
    FallbackSaverShown = false;
    testsupport::RemoveSettingsFile();
  }

  // Shows the screen modally, as the corner watch does, while the steps run.
  int ShowWith(std::vector<TimerScript::Step> steps) {
    steps.insert(steps.begin(), [this] { return IsWindowVisible(hwnd_) != FALSE; });
    TimerScript script(std::move(steps), [] {
      testsupport::DismissErrorBox();
      ssaver->SetModalResult(gui::mrCancel);
    });
    FallbackSaverShown = true;
    const int result = ssaver->ShowModal();
    EXPECT_TRUE(script.Finished());
    return result;
  }
  bool Up() const { return IsWindowVisible(hwnd_) && ssaver->ModalResult() == gui::mrNone; }
  void ExpectClosedAndKept() const {
    EXPECT_FALSE(IsWindowVisible(hwnd_));
    EXPECT_FALSE(FallbackSaverShown);
    EXPECT_TRUE(IsWindow(hwnd_));
    EXPECT_EQ(hwnd_, ssaver->Handle());
    EXPECT_TRUE(ssaver->Timer1->Enabled());
  }
  // A tick of the screen's own timer, called directly.
  static void Tick() { ssaver->Timer1Timer(nullptr); }

  HWND hwnd_ = nullptr;
};

TEST_F(Saver, IsABlackTopmostLayeredWindowWithoutCaptionMadeMaximized) {
  const LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
  const LONG exStyle = GetWindowLongA(hwnd_, GWL_EXSTYLE);
  EXPECT_EQ(0, style & WS_BORDER);
  EXPECT_EQ(0, style & WS_DLGFRAME);
  EXPECT_EQ(0, style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_MAXIMIZE);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(hwnd_, &key, &alpha, &flags)) {
    EXPECT_EQ(255, alpha);
    EXPECT_TRUE(flags & LWA_ALPHA);
  }
  EXPECT_EQ(gui::clBlack, ssaver->Color());
  EXPECT_EQ(gui::Application->Handle(), GetWindow(hwnd_, GW_OWNER));
  // Hidden until the corner watch shows it, its timer off until then.
  EXPECT_FALSE(IsWindowVisible(hwnd_));
  EXPECT_FALSE(ssaver->Timer1->Enabled());
}

TEST_F(Saver, WhenShownCoversTheScreenInBlackAndCannotBeDragged) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  bool zoomed = false, topmost = false;
  RECT bounds{};
  COLORREF centre = CLR_INVALID;
  std::vector<LRESULT> hits;
  const int result = ShowWith({
      TimerScript::Do([&] {
        zoomed = IsZoomed(hwnd_) != FALSE;
        topmost = (GetWindowLongA(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        GetWindowRect(hwnd_, &bounds);
        UpdateWindow(hwnd_);
        HDC dc = GetDC(hwnd_);
        RECT client;
        GetClientRect(hwnd_, &client);
        centre = GetPixel(dc, client.right / 2, client.bottom / 2);
        ReleaseDC(hwnd_, dc);
        // Where a caption would be, and across the rest of the screen.
        const int right = work.right, bottom = work.bottom;
        for (int y : {0, 2, 5, 10, 20, 300, bottom - 1}) {
          for (int x : {0, 5, 100, 512, right - 30, right - 1}) {
            hits.push_back(SendMessageA(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(x, y)));
          }
        }
      }),
      TimerScript::Do([] { SendMessageA(ssaver->Handle(), WM_CLOSE, 0, 0); }),
  });

  EXPECT_EQ(gui::mrCancel, result);
  EXPECT_TRUE(zoomed);
  EXPECT_TRUE(topmost);
  EXPECT_LE(bounds.left, work.left);
  EXPECT_LE(bounds.top, work.top);
  EXPECT_GE(bounds.right, work.right);
  EXPECT_GE(bounds.bottom, work.bottom);
  EXPECT_EQ(RGB(0, 0, 0), centre);
  for (LRESULT hit : hits) EXPECT_NE(HTCAPTION, hit);
  ExpectClosedAndKept();
}

struct CloseCase {
  const char* what;
  std::function<void(HWND)> act;
};

TEST_F(Saver, ClosesOnAOnePixelMoveAtItsNextTickOnALeftClickOrASystemClose) {
  const CloseCase cases[] = {
      {"one pixel right", [](HWND) { testsupport::MovePointer(401, 300); }},
      {"one pixel down", [](HWND) { testsupport::MovePointer(400, 301); }},
      {"left click",
       [](HWND h) {
         SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
         // Pressed, not yet released: still up.
         EXPECT_EQ(gui::mrNone, ssaver->ModalResult());
         SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
         // Released: closed at once, without waiting for a tick.
         EXPECT_EQ(gui::mrCancel, ssaver->ModalResult());
       }},
      {"system close", [](HWND h) { SendMessageA(h, WM_CLOSE, 0, 0); }},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MovePointer(400, 300);
    const int result = ShowWith({TimerScript::Do([&] { c.act(hwnd_); })});
    EXPECT_EQ(gui::mrCancel, result);
    ExpectClosedAndKept();
    // A tick that finds the pointer moved takes its position as the one to judge by.
    EXPECT_EQ(testsupport::CursorPos().x, RecordedPointerPosition.x);
    EXPECT_EQ(testsupport::CursorPos().y, RecordedPointerPosition.y);
  }
}

TEST_F(Saver, StaysUpForRightAndMiddleClicksAndAPointerBackInPlace) {
  const CloseCase cases[] = {
      {"right click",
       [](HWND h) {
         SendMessageA(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(50, 50));
         SendMessageA(h, WM_RBUTTONUP, 0, MAKELPARAM(50, 50));
       }},
      {"middle click",
       [](HWND h) {
         SendMessageA(h, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(50, 50));
         SendMessageA(h, WM_MBUTTONUP, 0, MAKELPARAM(50, 50));
       }},
      {"moved and back before the tick",
       [](HWND) {
         testsupport::MovePointer(430, 330);
         testsupport::MovePointer(400, 300);
       }},
      {"pointer still", [](HWND) {}},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MovePointer(400, 300);
    bool upAfterDirectTicks = false, upAfterRealTicks = false;
    const int result = ShowWith({
        TimerScript::Do([&] {
          c.act(hwnd_);
          Tick();
          Tick();
          upAfterDirectTicks = Up();
        }),
        // Two ticks of its own timer at least.
        TimerScript::Wait(1100),
        TimerScript::Do([&] {
          upAfterRealTicks = Up();
          testsupport::MovePointer(410, 300);
        }),
    });
    EXPECT_TRUE(upAfterDirectTicks);
    EXPECT_TRUE(upAfterRealTicks);
    EXPECT_EQ(gui::mrCancel, result);
    ExpectClosedAndKept();
  }
}

TEST_F(Saver, AFailingShowHandlerIsReportedInTheErrorBoxAndTheShowingGoesOn) {
  // As when the system has no timer left: the handler fails before recording the pointer.
  ssaver->OnShow = [](gui::Component*) {
    throw gui::EOutOfResources("Not enough timers available");
  };
  HWND box = nullptr;
  std::string caption, text;
  bool hiddenWhileTheBoxIsUp = false;
  TimerScript script({
                         [&] { return (box = FindWindowA("#32770", "Dabrelle")) != nullptr; },
                         TimerScript::Do([&] {
                           caption = testsupport::WindowText(box);
                           text = testsupport::WindowText(GetDlgItem(box, 0xFFFF));
                           hiddenWhileTheBoxIsUp = !IsWindowVisible(hwnd_);
                           SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                         }),
                         [this] { return IsWindowVisible(hwnd_) != FALSE; },
                         TimerScript::Do([this] {
                           SendMessageA(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
                           SendMessageA(hwnd_, WM_LBUTTONUP, 0, 0);
                         }),
                     },
                     [&] {
                       if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
                       ssaver->SetModalResult(gui::mrCancel);
                     });
  FallbackSaverShown = true;
  const int result = ssaver->ShowModal();

  EXPECT_TRUE(script.Finished());
  EXPECT_EQ("Dabrelle", caption);
  EXPECT_EQ("Not enough timers available.", text);
  EXPECT_TRUE(hiddenWhileTheBoxIsUp);
  EXPECT_EQ(gui::mrCancel, result);
  EXPECT_FALSE(IsWindowVisible(hwnd_));
  EXPECT_FALSE(FallbackSaverShown);
  // The other windows are usable again: a second showing is allowed.
  EXPECT_FALSE(ssaver->Modal());
}

TEST_F(Saver, EveryCloseClearsTheFlagAlsoWhileHiddenAndItsTimerRunsOn) {
  ShowWith({TimerScript::Do([] { testsupport::MovePointer(401, 300); })});
  ExpectClosedAndKept();

  // A close request to the hidden screen.
  FallbackSaverShown = true;
  ssaver->Close();
  EXPECT_FALSE(FallbackSaverShown);
  EXPECT_FALSE(IsWindowVisible(hwnd_));

  // The timer ticks on while the screen is hidden: a move runs the close handler again.
  FallbackSaverShown = true;
  testsupport::MovePointer(200, 100);
  EXPECT_TRUE(testsupport::PumpUntil([] { return !FallbackSaverShown; }, 5000));
  EXPECT_EQ(200, RecordedPointerPosition.x);
  EXPECT_EQ(100, RecordedPointerPosition.y);
  EXPECT_FALSE(IsWindowVisible(hwnd_));

  // A later showing judges against its own position, though its first tick may come at once.
  testsupport::MovePointer(250, 150);
  bool stillUp = false;
  const int result = ShowWith({
      TimerScript::Wait(1100),
      TimerScript::Do([&] {
        stillUp = Up();
        SendMessageA(ssaver->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(ssaver->Handle(), WM_LBUTTONUP, 0, 0);
      }),
  });
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(gui::mrCancel, result);
  ExpectClosedAndKept();
}

}  // namespace
