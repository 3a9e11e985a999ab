// The single-copy check: a copy started while another runs brings the running copy's
// application window forward and ends.
#pragma once

#include <windows.h>

#include <string>

#include "gui/Component.h"
#include "gui/Handles.h"

namespace components {

class TabfOneInstance : public gui::Component {
 public:
  explicit TabfOneInstance(gui::Component* owner) : gui::Component(owner) {}

  const std::string& Identifier() const { return identifier_; }
  // Whether this copy's check obtained the instance mutex.
  bool OwnsInstanceMutex() const { return instanceMutex_.Owned(); }

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  // The check.
  void Loaded() override;

 private:
  bool AnotherCopyRuns(const std::string& title);
  void ActivateRunningCopy(const std::string& title);

  std::string identifier_;
  bool activatePrevInstance_ = true;
  bool showMessage_ = false;
  std::string message_;
  // A guard that another copy made is left open for the whole run, like the instance
  // mutex, whose handle marks this copy as the running one until it ends.
  gui::KernelHandle foreignGuard_;
  gui::OwnedMutex instanceMutex_;
};

}  // namespace components
