// The spin box: an edit field with up and down arrow buttons at its right edge. Its value
// has no store of its own: the text is the value.
#pragma once

#include "gui/Controls.h"

namespace components {

class TrmSpinEdit;

// The edit field inside the spin box. It takes only what the box allows: no typing, no
// paste or cut, the arrow keys step the value.
class TrmSpinEditField : public gui::TWinControl {
 public:
  explicit TrmSpinEditField(TrmSpinEdit* box);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void GetCreateParams(CreateParams& params) override;

 private:
  LRESULT OnGetDlgCode(WPARAM wp, LPARAM lp);
  bool OnKeyDown(WPARAM key);
  LRESULT OnMouseDown(UINT msg, WPARAM wp, LPARAM lp);

  TrmSpinEdit* box_;
  bool clicked_ = false;  // the focus comes from a mouse click on the field
};

class TrmSpinEdit : public gui::TWinControl {
 public:
  // The beep that refuses a typed character. Nothing in the process can hear it, so tests
  // put a recorder here.
  using BeepFunction = BOOL(WINAPI*)(UINT type);
  static BeepFunction RefusalBeep;

  enum class Button { None, Up, Down };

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
  // Where an arrow button lies, in the box's client coordinates.
  RECT ButtonRect(Button button) const;
  gui::NotifyEvent OnChange;

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void GetCreateParams(CreateParams& params) override;
  void HandleCreated() override;

 private:
  friend class TrmSpinEditField;

  // The step of an arrow key or button: nothing when that button is disabled.
  void Step(Button button);
  void SelectAll();
  bool Enabled(Button button) const;
  void SetEnabledFlags(int64_t value);
  void LayoutField();

  // The field's focus, as the box sees it.
  void FieldFocused(bool byClick);
  void FieldLostFocus(HWND next);

  // Holding an arrow button down.
  Button ButtonAt(POINT pt) const;
  void OnButtonDown(POINT pt);
  void OnMouseMove(POINT pt);
  void OnButtonUp(POINT pt);
  void OnRepeatTimer();
  void EndPress();

  void InvalidateButtons();
  void PaintButton(HDC dc, Button button);
  void OnPaint();

  TrmSpinEditField* field_;
  int32_t minValue_ = 0, maxValue_ = 0, increment_ = 1;
  bool upEnabled_ = true, downEnabled_ = true;
  int maxLength_ = 0;
  std::string pendingText_ = "0";
  bool focused_ = false;
  Button pressed_ = Button::None;
  bool overPressed_ = false;  // the pointer is over the button held down
  bool repeating_ = false;    // the first repeat has come
};

}  // namespace components
