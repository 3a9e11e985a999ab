// Dabrelle: starts the screen saver when the pointer rests in the top-left corner.
#include <windows.h>

#include "app/Startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return RunDabrelle();
}
