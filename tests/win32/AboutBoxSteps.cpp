#include "tests/win32/AboutBoxSteps.h"

#include <gtest/gtest.h>

#include <exception>

#include "tests/win32/FormTestSupport.h"

namespace about_test {

namespace {

struct StepRun {
  gui::TForm* form;
  std::vector<Step> steps;
  size_t next = 0;
  int idleTicks = 0;
};
StepRun* g_run = nullptr;

constexpr int kIdleTicksBeforeGivingUp = 16;

void CALLBACK StepTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_run) return;
  // Nothing may unwind into the message loop that called us.
  try {
    if (g_run->next < g_run->steps.size()) {
      // Advancing before the call keeps a step that throws, or that runs a message loop of its
      // own, from being started again.
      Step step = g_run->steps[g_run->next++];
      step();
      return;
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << "step failed: " << e.what();
  } catch (...) {
    ADD_FAILURE() << "step failed";
  }
  // Only ticks with no step left, or whose step threw, are counted; the 17th ends the form, about
  // 4 seconds at 250 ms a tick.
  if (++g_run->idleTicks > kIdleTicksBeforeGivingUp && g_run->form->Modal() &&
      g_run->form->ModalResult() == gui::mrNone) {
    g_run->form->SetModalResult(kStillOpen);
  }
}

void SendKey(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

}  // namespace

int ShowModalWithSteps(gui::TForm& form, std::vector<Step> steps, UINT intervalMs) {
  StepRun run{&form, std::move(steps)};
  g_run = &run;
  UINT_PTR timer = SetTimer(nullptr, 0, intervalMs, &StepTick);
  int result = form.ShowModal();
  KillTimer(nullptr, timer);
  g_run = nullptr;
  return result;
}

void PressKeys(std::initializer_list<WORD> keys) {
  for (WORD vk : keys) SendKey(vk, false);
  for (auto it = keys.end(); it != keys.begin();) SendKey(*--it, true);
}

void ClickAt(POINT screen) {
  // The buttons act where the system has the pointer: a move undone by Wine would put the
  // click on whatever lay under the old place.
  testsupport::MovePointer(screen.x, screen.y);
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof input[0]);
}

POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace about_test
