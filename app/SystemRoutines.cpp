#include "app/SystemRoutines.h"

#include <vector>

#include "app/ControlPanelCommand.h"

LRESULT(WINAPI* ScreenSaverCommandTarget)(HWND, UINT, WPARAM, LPARAM) = DefWindowProcA;

bool IsScreenSaverActive() {
  // The call's own success is not examined; starting from zero, a call that fails reads
  // as "not enabled".
  BOOL answer = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &answer, 0);
  return answer != 0;
}

uint32_t RunControlPanelApplet(const std::string& appletFileName) {
  std::string commandLine = ControlPanelCommandLine(appletFileName);
  return WinExec(commandLine.c_str(), SW_SHOWNORMAL);
}

void PassScreenSaverCommand(HWND window) {
  ScreenSaverCommandTarget(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
}
