// Helpers shared by the tests of forms, the corner watch and the blank screen: switching
// screen saving, pumping messages, scripts that act from a timer while a modal loop runs,
// and freeing forms the way the application does.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Main.h"
#include "gui/Application.h"
#include "gui/Form.h"
#include "gui/Timer.h"
#include "tests/win32/Seam.h"

namespace testsupport {

// Switches screen saving for every process of the desktop. Under Wine the answer comes
// from the X server once the display driver is loaded, and only a process that has loaded
// it sets both sources: hence the pointer query first.
inline void SetScreenSaving(bool on) {
  POINT p;
  GetCursorPos(&p);
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on ? TRUE : FALSE, nullptr,
                        SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}

// The screen saver the user has chosen: the value "SCRNSAVE.EXE" of the user's desktop
// settings, and the same value of the policy's, which decides when it is there. Screen
// saving counts as on only with a screen saver chosen, so the tests' prefix has one; only
// read, never run.
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kPolicyDesktopKey =
    "Software\\Policies\\Microsoft\\Windows\\Control Panel\\Desktop";
constexpr const char* kChosenScreenSaver = "C:\\windows\\system32\\scrnsave.scr";

// Writes (or, given null, removes) the value "SCRNSAVE.EXE" under the key of HKEY_CURRENT_USER.
inline void SetScreenSaverValue(const char* keyPath, const char* program) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot open " << keyPath;
    return;
  }
  if (program) {
    RegSetValueExA(key, "SCRNSAVE.EXE", 0, REG_SZ, reinterpret_cast<const BYTE*>(program),
                   static_cast<DWORD>(strlen(program) + 1));
  } else {
    RegDeleteValueA(key, "SCRNSAVE.EXE");
  }
  RegCloseKey(key);
}

inline POINT CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

// Moves the pointer and waits until it stays there. Under Wine a move makes the X server
// send crossing events to the desktop's own process, which can hand the system the old
// position a few milliseconds later; so the move is repeated until it holds. No message
// is handled meanwhile, so no timer of this process ticks in between.
inline bool MovePointer(int x, int y) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    SetCursorPos(x, y);
    bool held = true;
    for (int check = 0; check < 3 && held; ++check) {
      Sleep(25);
      const POINT p = CursorPos();
      held = p.x == x && p.y == y;
    }
    if (held) return true;
  }
  ADD_FAILURE() << "the pointer does not stay at " << x << ", " << y;
  return false;
}

// What a screen reader reads from a control window.
inline std::string WindowText(HWND hwnd) {
  char text[256] = {};
  SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// Handles messages until done() holds or the time is up; returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return done();
    gui::Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// The messages of a few kinds that this thread's windows get, in order: sent ones as their
// window procedure is called, queued ones (WM_PAINT above all) as the loop takes them.
class MessageLog {
 public:
  explicit MessageLog(std::set<UINT> watched)
      : watched_(std::move(watched)),
        sent_(SetWindowsHookExA(WH_CALLWNDPROC, &Sent, nullptr, GetCurrentThreadId())),
        taken_(SetWindowsHookExA(WH_GETMESSAGE, &Taken, nullptr, GetCurrentThreadId())) {
    active_ = this;
  }
  ~MessageLog() {
    UnhookWindowsHookEx(sent_);
    UnhookWindowsHookEx(taken_);
    active_ = nullptr;
  }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  bool Hooked() const { return sent_ && taken_; }
  void Clear() { entries_.clear(); }
  // How many times the windows that `which` picks got the message.
  int Count(UINT msg, const std::function<bool(HWND)>& which) const {
    int count = 0;
    for (const auto& [hwnd, m] : entries_) {
      if (m == msg && which(hwnd)) ++count;
    }
    return count;
  }
  // The windows that got the message, each once.
  std::set<HWND> Windows(UINT msg) const {
    std::set<HWND> windows;
    for (const auto& [hwnd, m] : entries_) {
      if (m == msg) windows.insert(hwnd);
    }
    return windows;
  }

 private:
  void Note(HWND hwnd, UINT msg) {
    if (watched_.count(msg)) entries_.emplace_back(hwnd, msg);
  }
  static LRESULT CALLBACK Sent(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && active_) active_->Note(m->hwnd, m->message);
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static LRESULT CALLBACK Taken(int code, WPARAM wp, LPARAM lp) {
    // A peek that leaves the message in the queue shows it again when it is taken.
    const auto* m = reinterpret_cast<const MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE && active_) active_->Note(m->hwnd, m->message);
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  static inline MessageLog* active_ = nullptr;
  std::set<UINT> watched_;
  std::vector<std::pair<HWND, UINT>> entries_;
  HHOOK sent_;
  HHOOK taken_;
};

// Dismisses the class library's error box, where a failing build has put one up.
inline void DismissErrorBox() {
  if (HWND box = FindWindowA("#32770", "Dabrelle")) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// Frees a form as the application's closing step does: its destroy event, then the form.
template <typename T>
void FreeForm(T*& form) {
  if (!form) return;
  form->BeforeDestruction();
  delete form;
  form = nullptr;
}

// Removes the settings file beside the tests, or a folder made in its place. The system may
// keep the file cached: it is asked to write it out and let go of it first.
inline void RemoveSettingsFile() {
  const std::string name = SettingsFileName();
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, name.c_str());
  DeleteFileA(name.c_str());
  RemoveDirectoryA(name.c_str());
}

// The main window as the program makes it: through the current application object's form
// creation, into Form1. The tests make it only this way, each after setting up the settings
// file and screen saving as it needs them (with screen saving off its creation shows the
// warning box), and free it with FreeForm(Form1), as the closing step does.
inline void MakeMainWindow() {
  gui::Application->CreateForm(Form1);
  if (!Form1) ADD_FAILURE() << "the main window was not made";
}

// Steps run from a timer every few milliseconds, so that they act inside whatever modal
// loop is running. Each step is repeated until it answers true, then the next one starts.
// A script lives as long as the one modal loop it drives. When the steps, or the loop after
// them, take longer than the time allowed, or a step throws, the test fails and `rescue`
// runs at every tick from then on (it ends the loop and whatever error box a broken build
// has put up, so that the test fails instead of hanging). Should no tick come at all (a
// modal loop that stopped handling timers), a watchdog thread asks the thread's visible
// windows other than the main form to close, a little later than that.
class TimerScript {
 public:
  using Step = std::function<bool()>;
  TimerScript(std::vector<Step> steps, std::function<void()> rescue, DWORD timeoutMs = 15000)
      : steps_(std::move(steps)),
        rescue_(std::move(rescue)),
        timeoutMs_(timeoutMs),
        start_(GetTickCount()),
        timer_(new gui::TTimer(nullptr)) {
    timer_->SetInterval(20);
    timer_->SetOnTimer([this](gui::Component*) { Tick(); });
    const DWORD thread = GetCurrentThreadId();
    gui::TForm* main = gui::Application->MainForm();
    const HWND spared = main ? main->Handle() : nullptr;
    watchdog_ = std::thread([this, thread, spared] { Watch(thread, spared); });
  }
  ~TimerScript() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
    if (watchdogFired_) ADD_FAILURE() << "no tick came: the watchdog closed the windows";
  }
  TimerScript(const TimerScript&) = delete;
  TimerScript& operator=(const TimerScript&) = delete;
  bool Finished() const { return next_ == steps_.size(); }

  // A step that waits the given time from the moment it first runs.
  static Step Wait(DWORD ms) {
    auto since = std::make_shared<DWORD>(0);
    return [since, ms] {
      if (!*since) *since = GetTickCount() | 1;
      return GetTickCount() - *since >= ms;
    };
  }
  // A step that runs once.
  static Step Do(std::function<void()> action) {
    return [action = std::move(action)] {
      action();
      return true;
    };
  }

 private:
  void Tick() {
    if (rescuing_) {
      if (rescue_) rescue_();
      return;
    }
    if (GetTickCount() - start_ > timeoutMs_) {
      Fail(Finished() ? std::string("the modal loop did not end after the last step")
                      : "step " + std::to_string(next_) + " of " + std::to_string(steps_.size()) +
                            " never completed");
      return;
    }
    // A step may run a modal loop of its own, in which this timer ticks again.
    if (Finished() || running_) return;
    running_ = true;
    bool done = false;
    try {
      done = steps_[next_]();
    } catch (const std::exception& e) {
      running_ = false;
      Fail("step " + std::to_string(next_) + " threw: " + e.what());
      return;
    }
    running_ = false;
    if (done) ++next_;
  }
  void Fail(const std::string& why) {
    rescuing_ = true;
    ADD_FAILURE() << why;
    if (rescue_) rescue_();
  }

  struct Spare {
    HWND spared;
  };
  static BOOL CALLBACK CloseOne(HWND hwnd, LPARAM lp) {
    if (hwnd != reinterpret_cast<Spare*>(lp)->spared && IsWindowVisible(hwnd)) {
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    return TRUE;
  }
  void Watch(DWORD thread, HWND spared) {
    std::unique_lock<std::mutex> lock(mutex_);
    DWORD wait = timeoutMs_ + 5000;
    while (!wake_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return ended_; })) {
      watchdogFired_ = true;
      Spare spare{spared};
      EnumThreadWindows(thread, &CloseOne, reinterpret_cast<LPARAM>(&spare));
      wait = 1000;
    }
  }

  std::vector<Step> steps_;
  std::function<void()> rescue_;
  DWORD timeoutMs_;
  DWORD start_;
  size_t next_ = 0;
  bool running_ = false;
  bool rescuing_ = false;
  std::unique_ptr<gui::TTimer> timer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool ended_ = false;
  std::atomic<bool> watchdogFired_{false};
  std::thread watchdog_;
};

}  // namespace testsupport
