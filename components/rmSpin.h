// The spin box: an edit field with up and down arrow buttons at its right edge. Its value
// has no store of its own: the text is the value.
#pragma once

#include "gui/Controls.h"

namespace components {

class TrmSpinEdit;

// The edit field inside the spin box.
class TrmSpinEditField : public gui::TWinControl {
 public:
  explicit TrmSpinEditField(TrmSpinEdit* box);
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void GetCreateParams(CreateParams& params) override;
  void CommandNotify(WORD code) override;

 private:
  TrmSpinEdit* box_;
};

class TrmSpinEdit : public gui::TWinControl {
 public:
  explicit TrmSpinEdit(gui::Component* owner);

  // The text read as an integer, or MinValue when it is none.
  int32_t Value() const;
  // Clamps to MinValue..MaxValue, sets the arrow buttons' enabled flags, and replaces the
  // text (firing OnChange) only when the text shown differs.
  void SetValue(int64_t value);
  std::string Text() const;
  int32_t MinValue() const { return minValue_; }
  int32_t MaxValue() const { return maxValue_; }
  bool UpEnabled() const { return upEnabled_; }
  bool DownEnabled() const { return downEnabled_; }
  HWND EditHandle() const { return field_->Handle(); }
  gui::NotifyEvent OnChange;

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  void Loaded() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  friend class TrmSpinEditField;
  void GetCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  void BoundsChanged() override;
  void TextChanged();
  RECT ButtonRect(bool up) const;
  void PaintButtons(HDC dc);

 private:
  TrmSpinEditField* field_;
  int32_t minValue_ = 0, maxValue_ = 0, increment_ = 1;
  bool upEnabled_ = true, downEnabled_ = true;
  int maxLength_ = 0;
  std::string pendingText_ = "0";
};

}  // namespace components
