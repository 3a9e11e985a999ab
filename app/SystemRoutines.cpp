#include "app/SystemRoutines.h"

#include <vector>

#include "app/ControlPanelCommand.h"
#include "gui/Handles.h"

LRESULT(WINAPI* ScreenSaverCommandTarget)(HWND, UINT, WPARAM, LPARAM) = DefWindowProcA;

namespace {

constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kPolicyDesktopKey =
    "Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";
constexpr const char* kScreenSaverValue = "SCRNSAVE.EXE";

// Whether the key under HKEY_CURRENT_USER holds the value; when it does, its text (up to
// the first zero) goes to text.
bool ReadUserText(const char* keyPath, const char* name, std::string& text) {
  gui::RegistryKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS) {
    return false;
  }
  DWORD size = 0;
  if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    return false;
  }
  std::vector<char> data(size + 1, '\0');
  if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                       &size) != ERROR_SUCCESS) {
    return false;
  }
  text.assign(data.data());
  return true;
}

// Whether a screen saver is chosen. Choosing "(None)" removes the user's value; a policy's
// value, when there is one, decides instead of the user's.
bool ScreenSaverChosen() {
  std::string program;
  if (ReadUserText(kPolicyDesktopKey, kScreenSaverValue, program)) return !program.empty();
  return ReadUserText(kDesktopKey, kScreenSaverValue, program) && !program.empty();
}

}  // namespace

bool IsScreenSaverActive() {
  // The call's own success is not examined; starting from zero, a call that fails reads
  // as "not enabled". Some systems answer "enabled" while no screen saver is chosen, and
  // the screen-saver command would then start nothing: screen saving counts as on only
  // with a screen saver to start. Both are asked anew at every call.
  BOOL answer = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &answer, 0);
  return answer != 0 && ScreenSaverChosen();
}

uint32_t RunControlPanelApplet(const std::string& appletFileName) {
  std::string commandLine = ControlPanelCommandLine(appletFileName);
  return WinExec(commandLine.c_str(), SW_SHOWNORMAL);
}

void PassScreenSaverCommand(HWND window) {
  ScreenSaverCommandTarget(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
}
