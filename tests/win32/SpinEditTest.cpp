// The two spin boxes of the main window as the user meets them: real keys and real mouse
// input through the application's message loop, the texts they show, and the settings that
// follow them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "components/rmSpin.h"
#include "gui/Application.h"

namespace {

using components::TrmSpinEdit;
using Button = TrmSpinEdit::Button;

std::vector<UINT> g_beeps;
BOOL WINAPI RecordBeep(UINT type) {
  g_beeps.push_back(type);
  return TRUE;
}

// The beeps go to a recorder instead of the loudspeaker.
class BeepRecorder {
 public:
  BeepRecorder() { g_beeps.clear(); }

 private:
  testsupport::Replacement<TrmSpinEdit::BeepFunction> seam_{TrmSpinEdit::RefusalBeep, &RecordBeep};
};

void Settle(DWORD ms = 60) {
  testsupport::PumpUntil([] { return false; }, ms);
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0 /* MAPVK_VK_TO_VSC */));
  const bool extended = vk == VK_INSERT || vk == VK_DELETE || vk == VK_UP || vk == VK_DOWN ||
                        vk == VK_LEFT || vk == VK_RIGHT;
  in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  return in;
}

// Presses a key with modifiers held, as the keyboard does, and lets the program handle it.
void Press(WORD vk, const std::vector<WORD>& modifiers = {}) {
  std::vector<INPUT> inputs;
  for (WORD m : modifiers) inputs.push_back(KeyInput(m, false));
  inputs.push_back(KeyInput(vk, false));
  inputs.push_back(KeyInput(vk, true));
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    inputs.push_back(KeyInput(*it, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Settle();
}

// Real mouse input at a point of the screen, in the normalized coordinates of SendInput.
void SendMouse(POINT at, DWORD buttonFlags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((at.x * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) /
                               GetSystemMetrics(SM_CXSCREEN));
  in.mi.dy = static_cast<LONG>((at.y * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) /
                               GetSystemMetrics(SM_CYSCREEN));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
  SendInput(1, &in, sizeof in);
}

// Moves the pointer and lets the program see it arrive. Under Wine a move can be followed by
// a late one back to an earlier place (the desktop's X pointer catching up), so the move is
// sent again until the pointer has stayed put for a while.
void MoveTo(POINT at) {
  const DWORD start = GetTickCount();
  int steadyChecks = 0;
  while (steadyChecks < 5 && GetTickCount() - start < 3000) {
    const POINT p = testsupport::CursorPos();
    if (p.x == at.x && p.y == at.y) {
      ++steadyChecks;
    } else {
      steadyChecks = 0;
      SendMouse(at, 0);
    }
    Settle(30);
  }
}

void MouseButton(POINT at, bool down) {
  SendMouse(at, down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
}

POINT ScreenCentre(HWND hwnd, RECT r) {
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(hwnd, &p);
  return p;
}

POINT ButtonCentre(TrmSpinEdit* box, Button button) {
  return ScreenCentre(box->Handle(), box->ButtonRect(button));
}

POINT EditCentre(TrmSpinEdit* box) {
  RECT r;
  GetClientRect(box->EditHandle(), &r);
  return ScreenCentre(box->EditHandle(), r);
}

std::pair<DWORD, DWORD> Selection(TrmSpinEdit* box) {
  DWORD start = 0, end = 0;
  SendMessageA(box->EditHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

bool AllSelected(TrmSpinEdit* box) {
  return Selection(box) == std::make_pair(DWORD{0}, static_cast<DWORD>(box->Text().size()));
}

void SetClipboardText(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const size_t n = strlen(text) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, n);
  memcpy(GlobalLock(memory), text, n);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

int g_activations = 0;
LRESULT CALLBACK CountActivations(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lp)->message == WM_ACTIVATE) {
    ++g_activations;
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// Counts the activation messages of this thread's windows while it lives.
class ActivationCounter {
 public:
  ActivationCounter()
      : hook_(SetWindowsHookExA(WH_CALLWNDPROC, &CountActivations, nullptr, GetCurrentThreadId())) {
  }
  ~ActivationCounter() { UnhookWindowsHookEx(hook_); }
  ActivationCounter(const ActivationCounter&) = delete;
  ActivationCounter& operator=(const ActivationCounter&) = delete;

  // Under Wine the application window takes the activation for a moment shortly after the
  // main window is shown, and hands it back; focus checks wait until that is over.
  void WaitUntilQuiet() {
    const DWORD start = GetTickCount();
    DWORD quietSince = start;
    int seen = g_activations;
    while (GetTickCount() - quietSince < 400 && GetTickCount() - start < 3000) {
      Settle(20);
      if (g_activations != seen) {
        seen = g_activations;
        quietSince = GetTickCount();
      }
    }
  }

 private:
  HHOOK hook_;
};

class SpinEdit : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::RemoveSettingsFile();
    testsupport::SetScreenSaving(true);
    testsupport::MakeMainWindow();
    ASSERT_NE(nullptr, Form1);
    box1_ = Form1->rmSpinEdit1;
    box2_ = Form1->rmSpinEdit2;
    CountChanges(box1_, changes1_);
    CountChanges(box2_, changes2_);
    // The first focus of the main window: the settings file is created, the boxes keep the
    // layout's 20 and 2, and the focus goes to the first box.
    ActivationCounter activations;
    Form1->Show();
    ASSERT_TRUE(
        testsupport::PumpUntil([] { return gui::Application->FocusedForm() == Form1; }, 3000));
    activations.WaitUntilQuiet();
    ASSERT_EQ(box1_->EditHandle(), GetFocus());
    ASSERT_EQ("20", box1_->Text());
    ASSERT_EQ("2", box2_->Text());
  }
  void TearDown() override {
    testsupport::FreeForm(Form1);
    testsupport::RemoveSettingsFile();
  }

  // Counts the change events and passes them on to the program's handler.
  static void CountChanges(TrmSpinEdit* box, int& count) {
    gui::NotifyEvent handler = box->OnChange;
    box->OnChange = [handler, &count](gui::Component* sender) {
      ++count;
      handler(sender);
    };
  }

  TrmSpinEdit* box1_ = nullptr;
  TrmSpinEdit* box2_ = nullptr;
  int changes1_ = 0, changes2_ = 0;
  BeepRecorder beeps_;
};

TEST_F(SpinEdit, IsASunkenBoxWithTheFormsFontAndTheTextClearOfItsEdges) {
  RECT outer;
  GetWindowRect(box1_->Handle(), &outer);
  EXPECT_EQ(49, outer.right - outer.left);
  EXPECT_EQ(21, outer.bottom - outer.top);
  EXPECT_TRUE(GetWindowLongA(box1_->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(box1_->EditHandle(), WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_STREQ("MS Sans Serif", font.lfFaceName);
  EXPECT_EQ(-11, font.lfHeight);

  // The field holds one whole line, centred between the top and bottom edges and left of the
  // arrow buttons, which split the right end of the box.
  RECT client, field, up = box1_->ButtonRect(Button::Up), down = box1_->ButtonRect(Button::Down);
  GetClientRect(box1_->Handle(), &client);
  GetWindowRect(box1_->EditHandle(), &field);
  MapWindowPoints(nullptr, box1_->Handle(), reinterpret_cast<POINT*>(&field), 2);
  HDC dc = GetDC(box1_->EditHandle());
  HGDIOBJ old = SelectObject(
      dc, reinterpret_cast<HGDIOBJ>(SendMessageA(box1_->EditHandle(), WM_GETFONT, 0, 0)));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(box1_->EditHandle(), dc);
  EXPECT_GE(field.bottom - field.top, tm.tmHeight);
  EXPECT_GE(field.top, 1);
  EXPECT_LE(std::abs(field.top - (client.bottom - field.bottom)), 1);
  EXPECT_GE(field.left, 1);
  EXPECT_LE(field.right, up.left);
  EXPECT_EQ(client.right, up.right);
  EXPECT_EQ(up.bottom, down.top);
  EXPECT_EQ(0, up.top);
  EXPECT_EQ(client.bottom, down.bottom);
  EXPECT_GE(up.right - up.left, 11);
}

TEST_F(SpinEdit, RefusesTypingWithABeepAndPasteOrCutSilently) {
  SetClipboardText("7");
  ASSERT_EQ("7", ClipboardText());
  struct Input {
    const char* what;
    WORD key;
    std::vector<WORD> modifiers;
    UINT message;  // sent instead of the key, as the context menu does
    size_t beeps;
  };
  const Input inputs[] = {
      {"5", '5', {}, 0, 1},
      {"space", VK_SPACE, {}, 0, 1},
      {"Shift+A", 'A', {VK_SHIFT}, 0, 1},
      {"Backspace", VK_BACK, {}, 0, 1},
      {"Enter", VK_RETURN, {}, 0, 1},
      {"Ctrl+V", 'V', {VK_CONTROL}, 0, 0},
      {"Shift+Insert", VK_INSERT, {VK_SHIFT}, 0, 0},
      {"Ctrl+X", 'X', {VK_CONTROL}, 0, 0},
      {"Shift+Delete", VK_DELETE, {VK_SHIFT}, 0, 0},
      {"context menu Paste", 0, {}, WM_PASTE, 0},
      {"context menu Cut", 0, {}, WM_CUT, 0},
  };
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.what);
    g_beeps.clear();
    // Everything selected, so that each of them would change the text if it got through.
    SendMessageA(box1_->EditHandle(), EM_SETSEL, 0, -1);
    if (in.message) {
      SendMessageA(box1_->EditHandle(), in.message, 0, 0);
    } else {
      Press(in.key, in.modifiers);
    }
    EXPECT_EQ("20", box1_->Text());
    EXPECT_EQ(in.beeps, g_beeps.size());
    if (!g_beeps.empty()) {
      EXPECT_EQ(0u, g_beeps[0]);
    }
    EXPECT_EQ(0, changes1_);
    EXPECT_EQ(20, CornerSensitivity);
    EXPECT_EQ(box1_->EditHandle(), GetFocus());
    EXPECT_TRUE(Form1->Visible());
  }
  // The other control characters still reach the field: Ctrl+C copies.
  SendMessageA(box1_->EditHandle(), EM_SETSEL, 0, -1);
  Press('C', {VK_CONTROL});
  EXPECT_EQ("20", ClipboardText());
  EXPECT_TRUE(g_beeps.empty());
}

TEST_F(SpinEdit, ArrowKeysStepWithinTheRangeAndSelectTheText) {
  struct Case {
    int64_t start;
    WORD key;
    const char* text;
    int changes;
  };
  const Case cases[] = {
      {20, VK_UP, "21", 1}, {21, VK_DOWN, "20", 1}, {49, VK_UP, "50", 1},
      {50, VK_UP, "50", 0}, {0, VK_DOWN, "0", 0},   {1, VK_DOWN, "0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << (c.key == VK_UP ? " up" : " down"));
    box1_->SetValue(c.start);
    SendMessageA(box1_->EditHandle(), EM_SETSEL, 1, 1);
    changes1_ = 0;
    g_beeps.clear();
    Press(c.key);
    EXPECT_EQ(c.text, box1_->Text());
    EXPECT_EQ(c.changes, changes1_);
    EXPECT_EQ(box1_->Value(), CornerSensitivity);
    EXPECT_TRUE(g_beeps.empty());
    // A step selects the whole text; at the end of the range the caret stays where it was.
    if (c.changes) {
      EXPECT_TRUE(AllSelected(box1_));
    } else {
      EXPECT_EQ(std::make_pair(DWORD{1}, DWORD{1}), Selection(box1_));
    }
    // Neither key moved the focus to the other box.
    EXPECT_EQ(box1_->EditHandle(), GetFocus());
  }
}

TEST_F(SpinEdit, DeleteEmptiesTheDelayBoxWhichStaysEmptyAndGivesZeroToTheEnd) {
  // Tab goes to the delay box and selects its text; the box is then set to its top.
  Press(VK_TAB);
  ASSERT_EQ(box2_->EditHandle(), GetFocus());
  EXPECT_TRUE(AllSelected(box2_));
  box2_->SetValue(6);
  EXPECT_FALSE(box2_->UpEnabled());
  SendMessageA(box2_->EditHandle(), EM_SETSEL, 0, -1);
  changes2_ = 0;

  Press(VK_DELETE);
  EXPECT_EQ("", box2_->Text());
  EXPECT_EQ(1, changes2_);
  EXPECT_EQ(0, SaverDelaySeconds);
  EXPECT_TRUE(g_beeps.empty());
  // The arrows keep their flags until the focus leaves: up is still refused.
  EXPECT_FALSE(box2_->UpEnabled());
  Press(VK_UP);
  EXPECT_EQ("", box2_->Text());

  // Shift+Tab goes back to the first box; the delay box stays empty, its arrows now follow 0.
  Press(VK_TAB, {VK_SHIFT});
  ASSERT_EQ(box1_->EditHandle(), GetFocus());
  EXPECT_TRUE(AllSelected(box1_));
  EXPECT_EQ("", box2_->Text());
  EXPECT_TRUE(box2_->UpEnabled());
  EXPECT_FALSE(box2_->DownEnabled());
  EXPECT_EQ(0, SaverDelaySeconds);

  // The context menu's Delete empties the first box the same way.
  SendMessageA(box1_->EditHandle(), WM_CLEAR, 0, 0);
  EXPECT_EQ("", box1_->Text());
  EXPECT_EQ(0, CornerSensitivity);
  EXPECT_EQ(1, changes1_);

  testsupport::FreeForm(Form1);
  EXPECT_EQ(0u, GetPrivateProfileIntA("General", "Delay", 99, SettingsFileName().c_str()));
  EXPECT_EQ(0u, GetPrivateProfileIntA("General", "Sensitivity", 99, SettingsFileName().c_str()));
}

TEST_F(SpinEdit, LeavingTheBoxWritesBackATextOutsideTheRange) {
  // Not typed (the box refuses that) but set from outside, as WM_SETTEXT can.
  SetWindowTextA(box1_->EditHandle(), "99");
  EXPECT_EQ(99, CornerSensitivity);
  EXPECT_TRUE(box1_->UpEnabled());
  changes1_ = 0;
  // Another window taking the focus and giving it back is no leaving.
  HWND other = CreateWindowExA(0, "STATIC", "Another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                               10, 200, 100, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  testsupport::PumpUntil([&] { return GetActiveWindow() == other; }, 2000);
  EXPECT_NE(box1_->EditHandle(), GetFocus());
  SetForegroundWindow(Form1->Handle());
  testsupport::PumpUntil([] { return GetActiveWindow() == Form1->Handle(); }, 2000);
  DestroyWindow(other);
  ASSERT_EQ(box1_->EditHandle(), GetFocus());
  EXPECT_EQ("99", box1_->Text());
  EXPECT_EQ(0, changes1_);

  Press(VK_TAB);
  ASSERT_EQ(box2_->EditHandle(), GetFocus());
  EXPECT_EQ("50", box1_->Text());
  EXPECT_EQ(1, changes1_);
  EXPECT_EQ(50, CornerSensitivity);
  EXPECT_FALSE(box1_->UpEnabled());
  EXPECT_TRUE(box1_->DownEnabled());
}

TEST_F(SpinEdit, HoldingTheDelayUpButtonRepeatsFromTwoToSixAndStops) {
  std::vector<std::string> shown;
  gui::NotifyEvent counted = box2_->OnChange;
  box2_->OnChange = [&](gui::Component* sender) {
    shown.push_back(box2_->Text());
    counted(sender);
  };
  const POINT up = ButtonCentre(box2_, Button::Up);
  MoveTo(up);
  MouseButton(up, true);
  Settle(150);
  // The press takes the focus to the box, and steps nothing yet.
  EXPECT_EQ(box2_->EditHandle(), GetFocus());
  EXPECT_EQ("2", box2_->Text());
  // Held well past the four steps the range allows.
  Settle(1350);
  MouseButton(up, false);
  Settle(300);

  EXPECT_EQ((std::vector<std::string>{"3", "4", "5", "6"}), shown);
  EXPECT_EQ("6", box2_->Text());
  EXPECT_EQ(6, SaverDelaySeconds);
  EXPECT_FALSE(box2_->UpEnabled());
  EXPECT_TRUE(box2_->DownEnabled());
  EXPECT_TRUE(AllSelected(box2_));
}

TEST_F(SpinEdit, HeldDownTheFirstRepeatComesAfter400MsAndTheOthersEvery100Ms) {
  std::vector<DWORD> steps;
  gui::NotifyEvent counted = box1_->OnChange;
  box1_->OnChange = [&](gui::Component* sender) {
    steps.push_back(GetTickCount());
    counted(sender);
  };
  const POINT up = ButtonCentre(box1_, Button::Up);
  MoveTo(up);
  const DWORD pressed = GetTickCount();
  MouseButton(up, true);
  // The first repeat and ten more, from 20 on: far from the top of 0..50.
  constexpr size_t kSteps = 11;
  testsupport::PumpUntil([&] { return steps.size() >= kSteps; }, 6000);
  MouseButton(up, false);
  Settle(200);
  ASSERT_GE(steps.size(), kSteps);

  // The press is handled after this clock reading, and the repeat timer set then, so the
  // first step cannot come sooner than 400 ms after it (less the clock's few ms of grain).
  const DWORD first = steps[0] - pressed;
  EXPECT_GE(first, 395u);
  EXPECT_LE(first, 900u);
  // The system timer never fires early and delivers no backlog after a busy spell: ten steps
  // take at least 1000 ms, and a loaded machine only stretches that. A 250 ms beat would take
  // 2500 ms.
  const DWORD tenSteps = steps[kSteps - 1] - steps[0];
  EXPECT_GE(tenSteps, 970u);
  EXPECT_LE(tenSteps, 2000u);
}

TEST_F(SpinEdit, AClickStepsAtTheReleaseAndAPointerOffTheButtonPausesTheRepeat) {
  Press(VK_TAB);
  ASSERT_EQ(box2_->EditHandle(), GetFocus());
  const POINT down = ButtonCentre(box1_, Button::Down);
  const POINT off = EditCentre(box1_);

  // A click: the press takes the focus and selects the text, the release steps once.
  MoveTo(down);
  MouseButton(down, true);
  Settle(100);
  EXPECT_EQ(box1_->EditHandle(), GetFocus());
  EXPECT_EQ("20", box1_->Text());
  EXPECT_TRUE(AllSelected(box1_));
  MouseButton(down, false);
  Settle(100);
  EXPECT_EQ("19", box1_->Text());
  EXPECT_EQ(19, CornerSensitivity);
  EXPECT_EQ(1, changes1_);

  // Held down: the steps come; moved off the button they pause, moved back they resume, and
  // a release off it adds none.
  MouseButton(down, true);
  Settle(700);
  const int held = box1_->Value();
  EXPECT_LT(held, 19);
  MoveTo(off);
  const int paused = box1_->Value();
  Settle(600);
  EXPECT_EQ(paused, box1_->Value());
  MoveTo(down);
  const int resumed = box1_->Value();
  Settle(400);
  EXPECT_LT(box1_->Value(), resumed);
  MoveTo(off);
  const int atRelease = box1_->Value();
  EXPECT_GT(atRelease, 0);
  MouseButton(off, false);
  Settle(300);
  EXPECT_EQ(atRelease, box1_->Value());
  EXPECT_EQ(box1_->Value(), CornerSensitivity);

  // A disabled button takes neither the focus nor a step.
  box1_->SetValue(50);
  Press(VK_TAB);
  ASSERT_EQ(box2_->EditHandle(), GetFocus());
  changes1_ = 0;
  const POINT up = ButtonCentre(box1_, Button::Up);
  MoveTo(up);
  MouseButton(up, true);
  Settle(600);
  MouseButton(up, false);
  Settle(100);
  EXPECT_EQ("50", box1_->Text());
  EXPECT_EQ(0, changes1_);
  EXPECT_EQ(box2_->EditHandle(), GetFocus());

  // A click on the text itself enters the box without selecting it all.
  MoveTo(off);
  MouseButton(off, true);
  MouseButton(off, false);
  Settle(100);
  EXPECT_EQ(box1_->EditHandle(), GetFocus());
  const auto selection = Selection(box1_);
  EXPECT_EQ(selection.first, selection.second);
}

}  // namespace
