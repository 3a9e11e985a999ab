// The timer component: a system timer on a hidden window of its own.
#pragma once

#include <windows.h>

#include "gui/Component.h"
#include "gui/Window.h"

namespace gui {

class TTimer : public Component {
 public:
  explicit TTimer(Component* owner);

  bool Enabled() const { return enabled_; }
  // Acts only when the value changes, so enabling a running timer keeps its phase.
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned interval);
  void SetOnTimer(NotifyEvent handler);

  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;

 private:
  // The window the system timer runs on: it only takes messages.
  class TimerWindow : public Window {
   public:
    explicit TimerWindow(TTimer& timer);
    ~TimerWindow() override;

   protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

   private:
    TTimer& timer_;
  };

  // Starts the system timer when enabled, with an interval and a handler; throws
  // EOutOfResources when the system has no timer left.
  void UpdateTimer();

  bool enabled_ = true;
  unsigned interval_ = 1000;
  NotifyEvent onTimer_;
  TimerWindow window_{*this};
};

}  // namespace gui
