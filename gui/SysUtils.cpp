#include "gui/SysUtils.h"

#include <windows.h>

namespace gui {

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// <windows.h> turns this function's name into DeleteFileA as well: the system's must be
// named from the global scope, or the call comes back here through std::string.
bool DeleteFile(const std::string& path) {
  return ::DeleteFileA(path.c_str()) != 0;
}

}  // namespace gui
