// The base of every window the program makes: one procedure that finds the window's object
// and hands it every message, with one catch-all at that boundary so that no exception
// unwinds through the system.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace gui {

// Looks at a window's messages before its owner handles them (and may answer them itself),
// and at the result after. Forms and the application keep a list of them.
class MessageHook {
 public:
  virtual ~MessageHook() = default;
  virtual bool BeforeMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  virtual void AfterMessage(UINT, WPARAM, LPARAM, LRESULT&) {}
};

// The hooks of one window, called in the order they were added. A hook may go while
// another one handles a message.
template <typename Hook>
class HookList {
 public:
  void Add(Hook* hook) { hooks_.push_back(hook); }
  void Remove(Hook* hook) {
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
  }
  // Calls f for each hook still in the list when its turn comes; stops at the first call
  // that answers true, and gives that answer.
  template <typename F>
  bool AnyOf(F f) const {
    const std::vector<Hook*> hooks = hooks_;
    for (Hook* hook : hooks) {
      if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) continue;
      if (f(*hook)) return true;
    }
    return false;
  }
  // Runs the hooks before the owner's handling; true when one of them answered.
  bool Before(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) const {
    return AnyOf([&](Hook& h) { return h.BeforeMessage(msg, wp, lp, result); });
  }
  void After(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) const {
    AnyOf([&](Hook& h) {
      h.AfterMessage(msg, wp, lp, result);
      return false;
    });
  }

 private:
  std::vector<Hook*> hooks_;
};

// A window class of the program's own, registered on first use.
struct WindowClass {
  std::string name;
  UINT style = 0;
  HCURSOR cursor = nullptr;  // none: the arrow
  HICON icon = nullptr;
};

// Where a new window goes and how it looks.
struct WindowPlacement {
  DWORD exStyle = 0;
  DWORD style = 0;
  std::string caption;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;  // or HWND_MESSAGE for a window that only takes messages
  HMENU idOrMenu = nullptr;
};

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return hwnd_; }
  bool HandleAllocated() const { return hwnd_ != nullptr; }
  // The object of one of the program's windows; null for any other window.
  static Window* FromHandle(HWND hwnd);

 protected:
  // Makes a window of a class of our own; the object takes its messages from the first one
  // (WM_NCCREATE) on. Throws EOutOfResources when the class or the window cannot be made.
  void CreateOwnWindow(const WindowClass& windowClass, const WindowPlacement& placement);
  // Makes a window of a standard class ("EDIT", "BUTTON") and puts our procedure in front of
  // the class's own, which gets every message the object passes on.
  void CreateStandardWindow(const char* standardClass, const WindowPlacement& placement);
  // Destroys the window, if there is one. The object still hears of its destruction.
  void DestroyOwnWindow();

  // Every message of the window; what the object does not handle goes to DefaultHandling.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  // The class's own handling: the system's default procedure, or the standard control's.
  LRESULT DefaultHandling(UINT msg, WPARAM wp, LPARAM lp);
  // The window's last message (WM_NCDESTROY) has come: Handle() names it one last time, and
  // the object lets go of it on return. It must not throw.
  virtual void WindowGone() {}

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // Calls the procedure that stands behind ours.
  static LRESULT CallNext(WNDPROC next, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Attach(HWND hwnd);
  // Lets go of the window: no message reaches the object after it, and the class's own
  // procedure is back in place. Gives that procedure.
  WNDPROC Release();

  HWND hwnd_ = nullptr;
  WNDPROC next_ = &DefWindowProcA;
};

// Where an exception caught at a window's boundary (or at a timer's or a menu's) goes: the
// application's error box.
void HandleWindowException();

}  // namespace gui
