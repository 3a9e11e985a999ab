#include "components/acGraphics.h"

#include "gui/Handles.h"

namespace components {

int SetWindowOpacity(HWND window, unsigned percent) {
  SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  const BYTE alpha = static_cast<BYTE>(percent * 255u / 100u);
  // Looked up at run time: the attributes are missing from older systems.
  gui::LoadedModule user32(LoadLibraryA("USER32"));
  if (!user32) return -1;
  using SetAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
  auto set = reinterpret_cast<SetAttributes>(
      reinterpret_cast<void*>(GetProcAddress(user32.Get(), "SetLayeredWindowAttributes")));
  return set ? set(window, 0, alpha, LWA_ALPHA) : -1;
}

}  // namespace components
