#include "components/acSystemInfo.h"

#include <windows.h>

namespace components {

std::string TacSystemInfo::DirStartup() const {
  std::string result;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                    0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return result;
  }
  // A value longer than the buffer (its terminating zero included) fails and reads as empty.
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  if (RegQueryValueExA(key, "Startup", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) ==
      ERROR_SUCCESS) {
    result.assign(buffer, strnlen(buffer, sizeof buffer));
  }
  RegCloseKey(key);
  return result;
}

}  // namespace components
