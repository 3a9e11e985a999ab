// File routines over the system's own.
#pragma once

#include <string>

namespace gui {

// True when the path names an existing file that is not a folder.
bool FileExists(const std::string& path);
// True when the file can be opened for reading now, sharing it with whoever else has it
// open; false when it is missing or held by a program that shares it with nobody.
bool FileIsReadable(const std::string& path);
// True when the file was deleted; raises nothing.
bool RemoveFile(const std::string& path);

}  // namespace gui
