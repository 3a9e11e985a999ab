// Holds a form's outer size between a minimum and a maximum (0: no limit).
#pragma once

#include "gui/Form.h"

namespace components {

class TacFormSizeRestrictions : public gui::Component, public gui::FormHook {
 public:
  explicit TacFormSizeRestrictions(gui::Component* owner);
  ~TacFormSizeRestrictions() override;

  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  int MaxWidth() const { return maxWidth_; }
  int MaxHeight() const { return maxHeight_; }

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  void AfterMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  enum class Axis { Width, Height };
  // Frame size in one direction: outer minus client size.
  int FrameSize(Axis axis) const;
  void SetLimit(int& limit, int value, Axis axis, bool client);
  // Brings the window within the limits at once.
  void Enforce();

  gui::TForm* form_;
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};

}  // namespace components
