// File routines over the system's own.
#pragma once

#include <string>

namespace gui {

// True when the path names an existing file that is not a folder.
bool FileExists(const std::string& path);
// True when the file was deleted; raises nothing.
bool RemoveFile(const std::string& path);

}  // namespace gui
