// Splitting and re-forming Windows file names as text; nothing here touches the file system.
#pragma once

#include <string>
#include <string_view>

namespace gui {

// The folder part: everything up to and including the last '\\' or ':' (empty when neither
// occurs). "C:\\Apps\\watch.exe" gives "C:\\Apps\\", "C:watch.exe" gives "C:".
std::string ExtractFilePath(std::string_view path);

// The file-name part: everything after the last '\\' or ':'.
std::string ExtractFileName(std::string_view path);

// The path with its extension replaced by ext (which carries its own '.', as ".ini"). The
// extension begins at the last '.' after the last '\\' or ':'; a file name without one gets ext
// appended, so a '.' in a folder name is never taken for the extension.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

}  // namespace gui
