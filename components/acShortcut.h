// The shell-link writer: holds the fields of one link and writes it through the shell's
// own link object.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "gui/Component.h"

namespace components {

enum class TacShortcutRunAs { raNormal, raMinimized, raMaximized };

class TacShortcut : public gui::Component {
 public:
  explicit TacShortcut(gui::Component* owner);

  const std::string& FILENAME() const { return fileName_; }
  // Stores the name and, unless both the stored and the given name are empty, resets every
  // link field; when a file of that name is a shell link, takes over what it can read.
  void SetFILENAME(const std::string& name);

  std::string LinkTarget;
  std::string Parameters;
  std::string WorkingDirectory;
  TacShortcutRunAs RunAs = TacShortcutRunAs::raNormal;
  // Virtual-key code in the low byte; Shift 0x2000, Ctrl 0x4000, Alt 0x8000.
  uint16_t HotKey = 0;
  std::string ShortDescription;
  std::string IconLocation;
  int32_t IconIndex = 0;

  // Writes a link with the fields above to the path; true when the file was saved, false
  // at the first call the shell refuses, and before anything is made for a path of MAX_PATH
  // characters or more. Throws EOleSysError when the link object cannot
  // be made, EIntfCastError when it lacks an interface.
  bool WriteLink(const std::string& path);

 private:
  void ResetFields();
  void ReadLink(const std::string& path);
  std::string fileName_;
};

// The shell's hot-key word for a shortcut value: key in the low byte, modifiers in the high.
uint16_t ShellHotKey(uint16_t shortcut);

}  // namespace components
