// The floor program (FloorPoller.cpp) plus, chosen one by one, the things that Dabrelle cannot
// do without, so that the footprint benchmark can tell what they cost under Wine apart from what
// Dabrelle's own code costs. It is linked with the system libraries Dabrelle imports, and the
// words of its command line add:
//   com     CoInitialize at start, as the start-up does
//   sound   the system sound "Minimize", played once at start as the tray icon plays it
//   ask     whether screen saving is on, asked at every tick as the corner watch asks it
//   caret   a shown window whose one edit field has the keyboard focus, so that its caret
//           blinks, as in the main window's focused spin box
//   labels  in that window, two labels set to the pointer's X and Y at each tick when they
//           change, as the main window's pointer rows are
// With no word it is the floor with Dabrelle's libraries loaded.
#include <windows.h>
// after windows.h, which they need
#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstring>

namespace {

// Dabrelle imports these libraries too; the loader maps each of them, with what it imports
// in turn, into the process at start, whether anything calls it or not. Naming one function
// of each puts them into this program's import table (ole32 and winmm are called below).
void* const volatile kAlsoImported[] = {
    reinterpret_cast<void*>(&GetStockObject),     // gdi32
    reinterpret_cast<void*>(&Shell_NotifyIconA),  // shell32
    reinterpret_cast<void*>(&RegCloseKey),        // advapi32
};

bool ask = false;
HWND xLabel = nullptr;
HWND yLabel = nullptr;
HWND edit = nullptr;
POINT shown = {-1, -1};

bool HasWord(const char* commandLine, const char* word) {
  const size_t length = std::strlen(word);
  for (const char* p = commandLine; (p = std::strstr(p, word)) != nullptr; p += length) {
    const bool starts = p == commandLine || p[-1] == ' ';
    if (starts && (p[length] == '\0' || p[length] == ' ')) return true;
  }
  return false;
}

void SetNumber(HWND label, LONG value) {
  char text[16];
  wsprintfA(text, "%ld", value);
  SetWindowTextA(label, text);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  POINT position;
  GetCursorPos(&position);
  if (ask) {
    // As the floor's pointer position, the answer is thrown away: the asking is measured.
    BOOL active = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  }
  if (!xLabel) return;
  if (position.x != shown.x) SetNumber(xLabel, position.x);
  if (position.y != shown.y) SetNumber(yLabel, position.y);
  shown = position;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      // Activating a window gives it the focus; the edit field is to keep it.
      if (edit) SetFocus(edit);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND Child(HWND parent, const char* className, const char* text, DWORD style, int x, int y,
           int width, int height) {
  HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                               height, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return child;
}

// The window stands where Dabrelle's main window comes up, with its size, clear of the
// pointer's path in the benchmark; its controls sit where the main window has them.
bool ShowWindowWith(HINSTANCE instance, bool caret, bool labels) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "ForcedFloor";
  if (!RegisterClassA(&windowClass)) return false;
  const int width = 257, height = 537;
  HWND window = CreateWindowExA(
      0, "ForcedFloor", "ForcedFloor", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
      (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
      width, height, nullptr, nullptr, instance, nullptr);
  if (!window) return false;
  if (labels) {
    xLabel = Child(window, "STATIC", "X", 0, 140, 12, 40, 13);
    yLabel = Child(window, "STATIC", "Y", 0, 140, 32, 40, 13);
  }
  if (caret) edit = Child(window, "EDIT", "20", WS_BORDER, 120, 96, 49, 21);
  ShowWindow(window, SW_SHOW);
  SetFocus(edit ? edit : window);
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  // Read once, so that the linker keeps the table, and with it the imports.
  if (!kAlsoImported[0]) return 1;
  const bool com = HasWord(commandLine, "com");
  if (com && FAILED(CoInitialize(nullptr))) return 1;
  if (HasWord(commandLine, "sound")) PlaySoundA("Minimize", nullptr, SND_ASYNC | SND_NODEFAULT);
  ask = HasWord(commandLine, "ask");
  const bool caret = HasWord(commandLine, "caret"), labels = HasWord(commandLine, "labels");
  if ((caret || labels) && !ShowWindowWith(instance, caret, labels)) return 1;

  if (!SetTimer(nullptr, 0, 500, &Tick)) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (com) CoUninitialize();
  return 0;
}
