// Measures one tick of the corner watch on the real main window, and the process's kernel
// handles, private memory and (on Windows) GDI and USER objects over a long run in which
// the status labels change at every tick.
#include <objbase.h>
#include <psapi.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "app/FpuRoutines.h"
#include "app/Main.h"
#include "app/SystemRoutines.h"
#include "app/saver/saver.h"
#include "components/Registration.h"
#include "gui/Application.h"
#include "tests/bench/SystemHandles.h"
#include "tests/win32/ProgramEnvironment.h"
#include "tests/win32/Seam.h"

namespace {

// Growth of the handle count over the long run that counts as a leak; a few handles may
// come and go with the system's own caches.
constexpr long kHandleLeakLimit = 8;

// The kernel handles of this process; -1 when the system does not list them.
long KernelHandleCount() {
  return bench::HandleTableSnapshot().CountOf(GetCurrentProcessId());
}

// The bytes in use in the process's heaps (the C++ run time's among them).
SIZE_T HeapBytesInUse() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  SIZE_T total = 0;
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return total;
}

struct Usage {
  long handles;
  SIZE_T privateBytes, workingSet, heapInUse;
  DWORD gdiObjects, userObjects;
};

Usage Measure() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  return Usage{KernelHandleCount(),
               counters.PrivateUsage,
               counters.WorkingSetSize,
               HeapBytesInUse(),
               GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
               GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
}

long KiBGrowth(SIZE_T from, SIZE_T to) {
  return static_cast<long>((static_cast<long long>(to) - static_cast<long long>(from)) / 1024);
}

void Print(const char* when, const Usage& u) {
  std::printf(
      "%s\n  kernel handles %ld, private memory %lu KiB, working set %lu KiB, heap in use %lu "
      "KiB, GDI objects %lu, USER objects %lu\n",
      when, u.handles, static_cast<unsigned long>(u.privateBytes / 1024),
      static_cast<unsigned long>(u.workingSet / 1024),
      static_cast<unsigned long>(u.heapInUse / 1024), static_cast<unsigned long>(u.gdiObjects),
      static_cast<unsigned long>(u.userObjects));
}

// Where the screen-saver command would start the real screen saver on Windows.
LRESULT WINAPI IgnoreCommand(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

// Moves the pointer to a new place outside the corner, so that both coordinate labels
// change at every tick.
void MoveOutside(int i) {
  SetCursorPos(100 + i % 97, 200 + i % 89);
}

double MeanMicroseconds(int ticks, void (*before)(int)) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  double total = 0;
  for (int i = 0; i < ticks; ++i) {
    if (before) before(i);
    QueryPerformanceCounter(&start);
    Form1->Timer1Timer(nullptr);
    QueryPerformanceCounter(&end);
    total += static_cast<double>(end.QuadPart - start.QuadPart);
  }
  return total * 1e6 / static_cast<double>(frequency.QuadPart) / ticks;
}

int RunBenchmark() {
  // Screen saving on, with a screen saver chosen, switched by a process that has loaded the
  // display driver: off, the creation handler would put up its warning box.
  HKEY desktop;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &desktop, nullptr) == ERROR_SUCCESS) {
    static const char kScreenSaver[] = "C:\\windows\\system32\\scrnsave.scr";
    RegSetValueExA(desktop, "SCRNSAVE.EXE", 0, REG_SZ, reinterpret_cast<const BYTE*>(kScreenSaver),
                   sizeof kScreenSaver);
    RegCloseKey(desktop);
  }
  POINT p;
  GetCursorPos(&p);
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr,
                        SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  testsupport::Replacement<decltype(ScreenSaverCommandTarget)> seam(ScreenSaverCommandTarget,
                                                                    &IgnoreCommand);
  gui::Application->CreateForm(Form1);
  gui::Application->CreateForm(ssaver);

  constexpr int kTimedTicks = 2000;
  SetCursorPos(500, 400);
  const double outside = MeanMicroseconds(kTimedTicks, nullptr);
  const double moving = MeanMicroseconds(kTimedTicks, &MoveOutside);
  SetCursorPos(0, 0);
  // Inside the corner from the fourth tick on, every tick passes the screen-saver command.
  const double inside = MeanMicroseconds(kTimedTicks, nullptr);
  std::printf("one tick, mean of %d direct calls:\n", kTimedTicks);
  std::printf("  pointer still, outside the corner     %8.1f us\n", outside);
  std::printf("  pointer moving, labels change         %8.1f us (pointer move not counted)\n",
              moving);
  std::printf("  pointer in the corner, command passed %8.1f us\n", inside);

  int done = 0;
  auto run = [&](int upTo) {
    for (; done < upTo; ++done) {
      MoveOutside(done);
      Form1->Timer1Timer(nullptr);
      // What the message loop would have handled meanwhile (repaints of the labels).
      gui::Application->ProcessMessages();
    }
  };
  run(10);
  const Usage early = Measure();
  Print("after 10 ticks:", early);
  run(10000);
  const Usage late = Measure();
  Print("after 10,000 ticks:", late);
  const long handleGrowth = late.handles - early.handles;
  std::printf(
      "growth: kernel handles %+ld, private memory %+ld KiB, working set %+ld KiB, heap in use "
      "%+ld KiB, GDI objects %+ld, USER objects %+ld\n",
      handleGrowth, KiBGrowth(early.privateBytes, late.privateBytes),
      KiBGrowth(early.workingSet, late.workingSet), KiBGrowth(early.heapInUse, late.heapInUse),
      static_cast<long>(late.gdiObjects) - static_cast<long>(early.gdiObjects),
      static_cast<long>(late.userObjects) - static_cast<long>(early.userObjects));
  std::printf(
      "(GDI and USER objects and private memory read 0 where the system does not count them)\n");

  ssaver->BeforeDestruction();
  delete ssaver;
  ssaver = nullptr;
  Form1->BeforeDestruction();
  delete Form1;
  Form1 = nullptr;
  DeleteFileA(SettingsFileName().c_str());

  if (early.handles < 0) {
    std::printf("the system does not list handles: no leak check\n");
  } else if (handleGrowth > kHandleLeakLimit) {
    std::printf("LEAK: the kernel handle count grew by %ld over 9,990 ticks\n", handleGrowth);
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  ProgramEnvironment environment;
  return RunBenchmark();
}
