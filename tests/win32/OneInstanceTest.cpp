// The single-copy check against other copies played by threads: a mutex belongs to the
// thread that took it, as it belongs to the GUI thread of a running copy.
#include <gtest/gtest.h>
#include <windows.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "components/abfOneInstance.h"
#include "gui/Application.h"

namespace {

const std::string kGuard = "Dabrelledabrelle.OneInstance.CriticalSection";
const std::string kInstance = "Dabrelledabrelle.OneInstance.Default";

gui::LayoutValue Text(const char* text) {
  gui::LayoutValue v;
  v.kind = gui::LayoutValue::Kind::String;
  v.text = text;
  return v;
}

// Another copy holding a named mutex: until it is destroyed, or, when it dies, left
// abandoned (its thread ends without releasing it while the handle stays open).
class OtherCopy {
 public:
  enum class Ends { Normally, WithoutReleasing };

  OtherCopy(const std::string& mutexName, Ends ends) {
    std::future<HANDLE> handle = taken_.get_future();
    std::future<void> stop = stop_.get_future();
    thread_ = std::thread([this, stop = std::move(stop), mutexName, ends]() mutable {
      HANDLE m = CreateMutexA(nullptr, TRUE, mutexName.c_str());
      taken_.set_value(m);
      if (ends == Ends::WithoutReleasing) return;
      stop.wait();
      ReleaseMutex(m);
    });
    mutex_.Reset(handle.get());
    if (ends == Ends::WithoutReleasing) thread_.join();
  }

  ~OtherCopy() {
    if (thread_.joinable()) {
      stop_.set_value();
      thread_.join();
    }
  }

 private:
  std::promise<HANDLE> taken_;
  std::promise<void> stop_;
  std::thread thread_;
  gui::KernelHandle mutex_;
};

// What a copy started next would find: the mutex taken by someone else.
bool TakenElsewhere(const std::string& mutexName) {
  DWORD wait = WAIT_FAILED;
  std::thread([&] {
    HANDLE m = CreateMutexA(nullptr, FALSE, mutexName.c_str());
    wait = WaitForSingleObject(m, 0);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) ReleaseMutex(m);
    CloseHandle(m);
  }).join();
  return wait == WAIT_TIMEOUT;
}

bool Exists(const std::string& mutexName) {
  gui::KernelHandle m(OpenMutexA(SYNCHRONIZE, FALSE, mutexName.c_str()));
  return m.Get() != nullptr;
}

// Takes the application's terminate request off the queue again; true when there was one.
bool TakeEndRequest() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

class OneInstance : public testing::Test {
 protected:
  // Whatever an earlier main window left it at.
  void SetUp() override { gui::Application->ShowMainForm = true; }
  void TearDown() override {
    TakeEndRequest();
    gui::Application->ShowMainForm = true;
  }

  // The check of the program's own component: title "Dabrelle", identifier "dabrelle".
  void Check(components::TabfOneInstance& check) {
    check.ReadSetting("Identifier", Text("dabrelle"));
    check.Loaded();
  }
};

TEST_F(OneInstance, EndsThisCopyOnlyWhenACopyOfTheSameNamesRuns) {
  struct Case {
    const char* other;
    const char* mutexName;  // what the other copy holds; none when null
    OtherCopy::Ends ends;
    bool thisCopyEnds;
  };
  const Case cases[] = {
      {"no other copy", nullptr, OtherCopy::Ends::Normally, false},
      {"a running copy", kInstance.c_str(), OtherCopy::Ends::Normally, true},
      {"a copy checking at this moment", kGuard.c_str(), OtherCopy::Ends::Normally, true},
      {"a copy of another title", "Dabrelle2dabrelle.OneInstance.Default",
       OtherCopy::Ends::Normally, false},
      {"a copy of another identifier", "Dabrelleother.OneInstance.Default",
       OtherCopy::Ends::Normally, false},
      {"a copy that died without releasing", kInstance.c_str(), OtherCopy::Ends::WithoutReleasing,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    std::unique_ptr<OtherCopy> other;
    if (c.mutexName) other = std::make_unique<OtherCopy>(c.mutexName, c.ends);
    {
      components::TabfOneInstance check(nullptr);
      Check(check);

      EXPECT_EQ(c.thisCopyEnds, TakeEndRequest());
      EXPECT_EQ(!c.thisCopyEnds, gui::Application->ShowMainForm);
      EXPECT_EQ(!c.thisCopyEnds, check.OwnsInstanceMutex());
      if (!c.thisCopyEnds) {
        // This copy is now the running one, for as long as it lives; its guard is gone.
        EXPECT_TRUE(TakenElsewhere(kInstance));
        EXPECT_FALSE(Exists(kGuard));
      }
      gui::Application->ShowMainForm = true;
    }
    // Once it has ended, the next copy starts normally.
    if (!c.thisCopyEnds) {
      EXPECT_FALSE(TakenElsewhere(kInstance));
    }
  }
}

// A running copy's application window: of the class and title this copy looks for, made
// from a class of its own so that our application object does not take it for its window.
class RunningCopyWindow {
 public:
  RunningCopyWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = instance_;
    wc.lpszClassName = "TApplication";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, "TApplication", "Dabrelle", WS_OVERLAPPEDWINDOW, 100, 100, 200, 100,
                            nullptr, nullptr, instance_, nullptr);
  }
  ~RunningCopyWindow() {
    DestroyWindow(hwnd_);
    UnregisterClassA("TApplication", instance_);
  }
  RunningCopyWindow(const RunningCopyWindow&) = delete;
  RunningCopyWindow& operator=(const RunningCopyWindow&) = delete;
  HWND Get() const { return hwnd_; }

 private:
  HINSTANCE instance_ = GetModuleHandleA("kernel32.dll");
  HWND hwnd_ = nullptr;
};

TEST_F(OneInstance, BringsTheRunningCopysApplicationWindowForward) {
  OtherCopy other(kInstance, OtherCopy::Ends::Normally);
  HWND elsewhere = CreateWindowExA(0, "STATIC", "elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400,
                                   100, 200, 100, nullptr, nullptr, nullptr, nullptr);
  struct Case {
    const char* state;
    bool minimized;
  };
  for (const Case& c : {Case{"minimized", true}, Case{"behind another window", false}}) {
    SCOPED_TRACE(c.state);
    RunningCopyWindow running;
    ASSERT_NE(nullptr, running.Get());
    ShowWindow(running.Get(), c.minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
    SetForegroundWindow(elsewhere);
    // Our own application window, of the same class and title, is found first and passed over.
    SetWindowPos(gui::Application->Handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    components::TabfOneInstance check(nullptr);
    Check(check);

    EXPECT_TRUE(TakeEndRequest());
    EXPECT_FALSE(IsIconic(running.Get()));
    if (!c.minimized) {
      EXPECT_EQ(running.Get(), GetForegroundWindow());
    }
    EXPECT_FALSE(IsWindowVisible(gui::Application->Handle()));
  }
  DestroyWindow(elsewhere);
}

}  // namespace
