// A stand-in for another program in the test's desktop: it holds the named mutexes and the
// top-level windows that it is told to, for as long as it runs, so that a test can show which
// of them Dabrelle takes for a running copy of itself.
//
//   instance_holder.exe [--mutex NAME]... [--window CLASS TITLE]...
//
// Each mutex is created owned by the holder; each window is a hidden top-level window of a
// class of that name with that text. Once everything is in place it writes "ready" on stdout
// and then waits for messages until it is ended.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The holder's only data: the handles it keeps until it ends.
std::vector<HANDLE> g_mutexes;

bool HoldMutex(const char* name) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
  if (!mutex) return false;
  g_mutexes.push_back(mutex);
  return true;
}

bool MakeWindow(const char* cls, const char* title) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = cls;
  // A second window of the same class needs no second class.
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  return CreateWindowExA(0, cls, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         wc.hInstance, nullptr) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutex") == 0 && i + 1 < argc) {
      if (!HoldMutex(argv[++i])) {
        std::printf("error: mutex %s: %lu\n", argv[i], GetLastError());
        return 2;
      }
    } else if (std::strcmp(argv[i], "--window") == 0 && i + 2 < argc) {
      if (!MakeWindow(argv[i + 1], argv[i + 2])) {
        std::printf("error: window %s: %lu\n", argv[i + 1], GetLastError());
        return 2;
      }
      i += 2;
    } else {
      std::printf("error: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
