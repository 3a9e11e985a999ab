#include "gui/Window.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "gui/Application.h"
#include "gui/ErrorText.h"
#include "gui/Exceptions.h"

namespace gui {

namespace {

// Registers the class the first time a window of it is made; its windows all go through
// Window::Procedure.
void RegisterOnce(const WindowClass& windowClass, WNDPROC procedure) {
  static std::vector<std::string> registered;
  if (std::find(registered.begin(), registered.end(), windowClass.name) != registered.end()) {
    return;
  }
  WNDCLASSA wc{};
  wc.style = windowClass.style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = windowClass.cursor ? windowClass.cursor : LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = windowClass.icon;
  wc.lpszClassName = windowClass.name.c_str();
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw EOutOfResources(Join({"Error creating window class ", windowClass.name}));
  }
  registered.push_back(windowClass.name);
}

}  // namespace

void HandleWindowException() {
  try {
    throw;
  } catch (const std::exception& e) {
    if (Application) Application->ShowException(e);
  } catch (...) {
  }
}

Window::~Window() {
  if (!hwnd_) return;
  // Stop dispatching messages to this object, which is going; then give the window back to
  // its class's procedure; then destroy it.
  const HWND hwnd = hwnd_;
  Release();
  DestroyWindow(hwnd);
}

WNDPROC Window::Release() {
  const WNDPROC next = next_;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  if (next != &DefWindowProcA) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
  }
  hwnd_ = nullptr;
  next_ = &DefWindowProcA;
  return next;
}

Window* Window::FromHandle(HWND hwnd) {
  if (!hwnd || GetWindowLongPtrA(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&Procedure)) {
    return nullptr;
  }
  return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void Window::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::CreateOwnWindow(const WindowClass& windowClass, const WindowPlacement& p) {
  RegisterOnce(windowClass, &Procedure);
  // The object is attached at WM_NCCREATE, inside this call.
  if (!CreateWindowExA(p.exStyle, windowClass.name.c_str(), p.caption.c_str(), p.style, p.x, p.y,
                       p.width, p.height, p.parent, p.idOrMenu, GetModuleHandleA(nullptr), this)) {
    throw EOutOfResources("Error creating window");
  }
}

void Window::CreateStandardWindow(const char* standardClass, const WindowPlacement& p) {
  const HWND hwnd =
      CreateWindowExA(p.exStyle, standardClass, p.caption.c_str(), p.style, p.x, p.y, p.width,
                      p.height, p.parent, p.idOrMenu, GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) throw EOutOfResources("Error creating window");
  // The control's creation has passed through its own procedure alone; from here on ours
  // comes first.
  Attach(hwnd);
  next_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
}

void Window::DestroyOwnWindow() {
  // WM_NCDESTROY, inside this call, detaches the object.
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  return DefaultHandling(msg, wp, lp);
}

LRESULT Window::DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) {
  // The system's default procedure is called as a function, not as a window procedure: that
  // is what it is, and Wine's trace of window procedures then shows each message once.
  return CallNext(next_, hwnd_, msg, wp, lp);
}

LRESULT Window::CallNext(WNDPROC next, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (next == &DefWindowProcA) return DefWindowProcA(hwnd, msg, wp, lp);
  return CallWindowProcA(next, hwnd, msg, wp, lp);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* creating = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    if (creating) creating->Attach(hwnd);
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Before WM_NCCREATE (WM_GETMINMAXINFO of a top-level window), and after the object has
  // let go of the window, the system's default handling is all there is.
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // The last message: the object hears of it, then lets go of the window, and the class's
    // own procedure finishes it.
    self->WindowGone();
    return CallNext(self->Release(), hwnd, msg, wp, lp);
  }
  try {
    return self->HandleMessage(msg, wp, lp);
  } catch (...) {
    HandleWindowException();
    return 0;
  }
}

}  // namespace gui
