#include "components/acSystemInfo.h"

#include <windows.h>

#include <cstring>

#include "gui/Handles.h"

namespace components {

std::string TacSystemInfo::DirStartup() const {
  gui::RegistryKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                    KEY_ALL_ACCESS, key.Out()) != ERROR_SUCCESS) {
    return {};
  }
  // A value longer than the buffer (its terminating zero included) fails and reads as empty.
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  if (RegQueryValueExA(key.Get(), "Startup", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                       &size) != ERROR_SUCCESS) {
    return {};
  }
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

}  // namespace components
