// The timer component: a system timer on a hidden window of its own.
#pragma once

#include <windows.h>

#include "gui/Component.h"

namespace gui {

class TTimer : public Component {
 public:
  explicit TTimer(Component* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  // Acts only when the value changes, so enabling a running timer keeps its phase.
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned interval);
  void SetOnTimer(NotifyEvent handler);

  bool ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) override;

 private:
  // Starts the system timer when enabled, with an interval and a handler; throws
  // EOutOfResources when the system has no timer left.
  void UpdateTimer();
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  HWND window_ = nullptr;
  bool enabled_ = true;
  unsigned interval_ = 1000;
  NotifyEvent onTimer_;
};

}  // namespace gui
