// Window opacity through the layered-window attributes, where the system has them.
#pragma once

#include <windows.h>

namespace components {

// Makes the window layered at the given opacity (0 to 100 percent). Returns the system
// call's result, or -1 when the system lacks layered-window attributes.
int SetWindowOpacity(HWND window, unsigned percent);

}  // namespace components
