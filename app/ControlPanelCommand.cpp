/*
 * Builds the rundll32 command line that RunControlPanelApplet hands to WinExec.
 */
#include "app/ControlPanelCommand.h"

std::string ControlPanelCommandLine(std::string_view appletFileName) {
  std::string commandLine = "rundll32.exe shell32.dll,Control_RunDLL ";
  commandLine.append(appletFileName);
  return commandLine;
}
