// The form hook: window settings a form cannot make through its own layout (a greyed
// Close command, no caption, no dragging by the caption).
#pragma once

#include "gui/Form.h"

namespace components {

class TacFormHook : public gui::Component, public gui::FormHook {
 public:
  explicit TacFormHook(gui::Component* owner);
  ~TacFormHook() override;

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  void Loaded() override;

  void AfterMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void HandleRecreated() override;

 private:
  void ApplyCloseButton();
  void ApplyTopmost();
  void ApplyNoCaption();

  gui::TForm* form_;
  bool closeDisabled_ = false;
  bool topmost_ = false;
  bool dragByCaption_ = true;
  bool dragByClient_ = false;
  bool noCaption_ = false;
};

}  // namespace components
