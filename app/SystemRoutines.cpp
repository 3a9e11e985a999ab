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

// A key under HKEY_CURRENT_USER, held open from the first call that finds it: opening and
// closing it at every tick of the corner watch cost the system more requests than reading
// the value. A key deleted since answers ERROR_KEY_DELETED through the held handle, and is
// looked for anew; one that is not there is looked for at every call.
class UserKey {
 public:
  explicit UserKey(const char* path) : path_(path) {}

  // Whether the key holds the value; when it does, its text (up to the first zero) goes to
  // text.
  bool ReadText(const char* name, std::string& text) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!key_) {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path_, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
          return false;
        }
        key_.Reset(opened);
      }
      const LONG status = Query(name, text);
      if (status != ERROR_KEY_DELETED) return status == ERROR_SUCCESS;
      key_.Reset();
    }
    return false;
  }

 private:
  LONG Query(const char* name, std::string& text) const {
    // A file name fits the first buffer, read in one request; a longer value is read again
    // at the size the first answer gave.
    char path[MAX_PATH + 1];
    DWORD size = MAX_PATH;
    LONG status =
        RegQueryValueExA(key_.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    if (status == ERROR_SUCCESS) {
      path[size] = '\0';
      text.assign(path);
      return status;
    }
    if (status != ERROR_MORE_DATA) return status;
    std::vector<char> data(size + 1, '\0');
    status = RegQueryValueExA(key_.Get(), name, nullptr, nullptr,
                              reinterpret_cast<BYTE*>(data.data()), &size);
    if (status == ERROR_SUCCESS) text.assign(data.data());
    return status;
  }

  const char* path_;
  gui::RegistryKey key_;
};

// Whether a screen saver is chosen. Choosing "(None)" removes the user's value; a policy's
// value, when there is one, decides instead of the user's.
bool ScreenSaverChosen() {
  static UserKey policy(kPolicyDesktopKey), user(kDesktopKey);
  std::string program;
  if (policy.ReadText(kScreenSaverValue, program)) return !program.empty();
  return user.ReadText(kScreenSaverValue, program) && !program.empty();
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
