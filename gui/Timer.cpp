/*
 * Turns the WM_TIMER messages of a message-only window into calls of one handler. A change through
 * a setter, also when it comes from a stored layout, ends in UpdateTimer, which restarts the
 * system timer or leaves it stopped. Ticks come through the thread's message loop, so none arrive
 * while it is not running.
 */
#include "gui/Timer.h"

#include "gui/Exceptions.h"

namespace gui {

namespace {
constexpr UINT_PTR kTimerId = 1;
}

TTimer::TimerWindow::TimerWindow(TTimer& timer) : timer_(timer) {
  WindowClass windowClass;
  windowClass.name = "TTimerWindow";
  WindowPlacement placement;
  placement.parent = HWND_MESSAGE;
  CreateOwnWindow(windowClass, placement);
}

// Runs before Window's destructor destroys the window, so Handle() still names it here.
TTimer::TimerWindow::~TimerWindow() {
  KillTimer(Handle(), kTimerId);
}

LRESULT TTimer::TimerWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // A failing handler ends at the window's boundary, in the error box; the timer keeps
  // running, and what the tick changed before the failure stays.
  if (msg == WM_TIMER && wp == kTimerId) {
    if (timer_.onTimer_) timer_.onTimer_(&timer_);
    return 0;
  }
  return Window::HandleMessage(msg, wp, lp);
}

TTimer::TTimer(Component* owner) : Component(owner) {}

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

// Unlike the other setters it does not compare, so each call restarts the interval. With the
// defaults (enabled, 1000 ms), setting a handler is what starts the ticks.
void TTimer::SetOnTimer(NotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  KillTimer(window_.Handle(), kTimerId);
  if (enabled_ && interval_ != 0 && onTimer_) {
    if (!SetTimer(window_.Handle(), kTimerId, interval_, nullptr)) {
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

}  // namespace gui
