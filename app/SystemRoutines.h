// The system routines of the main window unit.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// True when the system reports screen saving as enabled and a screen saver is chosen (a
// policy's choice before the user's); asks anew at every call.
bool IsScreenSaverActive();

// Starts a control-panel applet through the shell's runner; the result of WinExec is
// passed back unchanged.
uint32_t RunControlPanelApplet(const std::string& appletFileName);

// The screen-saver command: WM_SYSCOMMAND with SC_SCREENSAVE handed straight to the
// system's default window procedure of the given window, so that neither the window nor
// anything hooking it sees it.
void PassScreenSaverCommand(HWND window);

// The default window procedure the command goes to; tests put a recorder in its place.
extern LRESULT(WINAPI* ScreenSaverCommandTarget)(HWND, UINT, WPARAM, LPARAM);
