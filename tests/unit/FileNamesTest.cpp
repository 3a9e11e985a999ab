/*
 * Checks the split of a path into folder and file name, and the replacement of its extension,
 * against tables of exact expected strings. The split cases also join the two parts and compare
 * them with the input, so no character may be lost or doubled. Both tests rest on where the file
 * name starts, since a dot in a folder name must not count as the start of an extension.
 */
#include <gtest/gtest.h>

#include "gui/FileNames.h"

namespace {

struct SplitCase {
  const char* path;
  const char* folder;
  const char* name;
};

TEST(FileNames, SplitsAtTheLastBackslashOrColon) {
  const SplitCase cases[] = {
      {"C:\\Apps\\watch.exe", "C:\\Apps\\", "watch.exe"},
      {"C:\\My.Apps\\watch", "C:\\My.Apps\\", "watch"},
      {"C:watch.exe", "C:", "watch.exe"},
      {"C:\\watch.exe", "C:\\", "watch.exe"},
      {"watch.exe", "", "watch.exe"},
      {"watch", "", "watch"},
      {"", "", ""},
      {"C:\\Apps\\", "C:\\Apps\\", ""},
      {"\\Dabrelle.lnk", "\\", "Dabrelle.lnk"},
      {"\\\\server\\share\\watch.exe", "\\\\server\\share\\", "watch.exe"},
      // A colon after the last backslash wins, as for an alternate data stream.
      {"C:\\Apps\\watch.exe:stream", "C:\\Apps\\watch.exe:", "stream"},
      // The forward slash is not a separator here.
      {"C:/Apps/watch.exe", "C:", "/Apps/watch.exe"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(gui::ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(gui::ExtractFileName(c.path), c.name);
    // The separator stays with the folder: "C:watch.exe" gives "C:" and "watch.exe", which join
    // back without adding anything.
    EXPECT_EQ(gui::ExtractFilePath(c.path) + gui::ExtractFileName(c.path), c.path);
  }
}

struct ExtCase {
  const char* path;
  const char* ext;
  const char* expected;
};

// The last dot of the file name starts the extension, so "watch.beta.exe" keeps ".beta". Without a
// dot there, as in "C:\My.Apps\watch", the new extension is appended. A leading dot counts too:
// ".hidden" is all extension and becomes ".ini".
TEST(FileNames, ReplacesTheExtensionOfTheFileNameOnly) {
  const ExtCase cases[] = {
      {"C:\\Apps\\watch.exe", ".ini", "C:\\Apps\\watch.ini"},
      {"C:\\Apps\\watch.beta.exe", ".ini", "C:\\Apps\\watch.beta.ini"},
      {"C:\\My.Apps\\watch", ".ini", "C:\\My.Apps\\watch.ini"},
      {"C:\\Apps\\watch", ".ini", "C:\\Apps\\watch.ini"},
      {"C:watch.exe", ".ini", "C:watch.ini"},
      {"C:.x\\watch", ".ini", "C:.x\\watch.ini"},
      {"watch", ".ini", "watch.ini"},
      {"watch.exe", ".ini", "watch.ini"},
      {"watch.", ".ini", "watch.ini"},
      {"C:\\Apps\\.hidden", ".ini", "C:\\Apps\\.ini"},
      {"C:\\Apps\\", ".ini", "C:\\Apps\\.ini"},
      {"", ".ini", ".ini"},
      {"C:\\Apps\\watch.exe", "", "C:\\Apps\\watch"},
      {"C:\\Apps\\watch.exe", ".longer.ext", "C:\\Apps\\watch.longer.ext"},
      {"C:\\Apps\\WATCH.EXE", ".ini", "C:\\Apps\\WATCH.ini"},
  };
  for (const ExtCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(gui::ChangeFileExt(c.path, c.ext), c.expected);
  }
}

}  // namespace
