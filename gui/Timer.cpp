/*
 * Runs a handler at a set interval, using WM_TIMER messages to a message-only window that each
 * timer owns. The setters funnel into UpdateTimer, which stops or restarts the system timer.
 * WndProc finds the object through the window's user data, and ticks arrive only while the thread
 * dispatches messages.
 */
#include "gui/Timer.h"

#include "gui/Controls.h"
#include "gui/Exceptions.h"

namespace gui {

namespace {
// Timer ids are per window, so every TTimer can use the same one.
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TTimer(Component* owner) : Component(owner) {
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &WndProc;
    wc.hInstance = instance;
    wc.lpszClassName = "TTimerWindow";
    RegisterClassA(&wc);
    registered = true;
  }
  window_ = CreateWindowExA(0, "TTimerWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                            nullptr);
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TTimer::~TTimer() {
  KillTimer(window_, kTimerId);
  // Messages sent during DestroyWindow then find no object and get default handling.
  SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned interval) {
  if (interval_ == interval) return;
  interval_ = interval;
  UpdateTimer();
}

void TTimer::SetOnTimer(NotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Stopping first covers every case that must not tick; a restart counts the full interval anew.
  KillTimer(window_, kTimerId);
  if (enabled_ && interval_ != 0 && onTimer_) {
    if (!SetTimer(window_, kTimerId, interval_, nullptr)) {
      throw EOutOfResources("Not enough timers available");
    }
  }
}

bool TTimer::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
  if (key == "Enabled") {
    SetEnabled(AsBool(value));
  } else if (key == "Interval") {
    SetInterval(static_cast<unsigned>(AsInt(value)));
  } else if (key == "OnTimer") {
    SetOnTimer(reader.Handler(AsText(value)));
  } else {
    return Component::ReadProperty(key, value, reader);
  }
  return true;
}

LRESULT CALLBACK TTimer::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<TTimer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_TIMER && self && wp == kTimerId) {
    try {
      if (self->onTimer_) self->onTimer_(self);
    } catch (...) {
      // The timer keeps running; what the tick changed before the failure stays.
      HandleWindowException();
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace gui
