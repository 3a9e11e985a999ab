// The least any program that looks at the pointer twice a second can cost: a message loop
// and one 500 ms timer whose handler asks for the pointer position. It makes no window and
// shows nothing. The footprint benchmark runs it beside Dabrelle, in the same Wine desktop,
// and compares the two.
#include <windows.h>

namespace {

// The result is thrown away on purpose: the cost of asking is what is being measured.
void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
  POINT position;
  GetCursorPos(&position);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // A thread timer: with no window, WM_TIMER comes to this thread's queue and
  // DispatchMessage calls the timer procedure.
  if (!SetTimer(nullptr, 0, 500, &Poll)) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
