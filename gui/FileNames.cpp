/*
 * Cuts paths at one shared point, just past the last '\\' or ':', so the folder part and the name
 * part joined give back the input.
 */
#include "gui/FileNames.h"

namespace gui {
namespace {

// Where the file-name part begins: just past the last folder or drive separator.
size_t FileNameStart(std::string_view path) {
  const size_t separator = path.find_last_of("\\:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string ExtractFilePath(std::string_view path) {
  return std::string(path.substr(0, FileNameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(FileNameStart(path)));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  const size_t nameStart = FileNameStart(path);
  const size_t dot = path.find_last_of('.');
  // In "C:\\a.b\\watch" the dot at 4 lies before the name's start at 7, so ext goes at the end.
  const size_t stemEnd = (dot != std::string_view::npos && dot >= nameStart) ? dot : path.size();
  std::string result(path.substr(0, stemEnd));
  result.append(ext);
  return result;
}

}  // namespace gui
