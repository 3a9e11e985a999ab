/*
 * Turns two Win32 file calls into bool results; a path whose attributes cannot be read counts as
 * absent.
 */
#include "gui/SysUtils.h"

#include <windows.h>

namespace gui {

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::string& path) {
  return ::DeleteFileA(path.c_str()) != 0;
}

}  // namespace gui
