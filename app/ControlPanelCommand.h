// The command line that opens a control-panel applet.
#pragma once

#include <string>
#include <string_view>

// "rundll32.exe shell32.dll,Control_RunDLL " followed directly by appletFileName, which is
// neither quoted nor trimmed: an empty name leaves the trailing blank of the literal.
std::string ControlPanelCommandLine(std::string_view appletFileName);
