#include "components/rmSpin.h"

#include "components/SpinEditRules.h"
#include "gui/Exceptions.h"
#include "gui/StrToInt.h"

namespace components {

namespace {
constexpr int kButtonWidth = 15;
}

// ---- the edit field ----

TrmSpinEditField::TrmSpinEditField(TrmSpinEdit* box) : gui::TWinControl(box), box_(box) {}

void TrmSpinEditField::GetCreateParams(CreateParams& params) {
  gui::TWinControl::GetCreateParams(params);
  params.systemClass = "EDIT";
  params.style |= WS_TABSTOP | ES_AUTOHSCROLL | WS_VISIBLE;
  params.exStyle = 0;
  params.caption = box_->pendingText_;
}

void TrmSpinEditField::CommandNotify(WORD) {}

LRESULT TrmSpinEditField::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  return gui::TWinControl::WndProc(msg, wp, lp);
}

// ---- the spin box ----

TrmSpinEdit::TrmSpinEdit(gui::Component* owner)
    : gui::TWinControl(owner), field_(new TrmSpinEditField(this)) {
  width_ = 49;
  height_ = 21;
}

void TrmSpinEdit::GetCreateParams(CreateParams& params) {
  gui::TWinControl::GetCreateParams(params);
  params.className = "TrmSpinEdit";
  params.style |= WS_CLIPCHILDREN;
  params.exStyle |= WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT;
}

void TrmSpinEdit::HandleCreated() {
  gui::TWinControl::HandleCreated();
  field_->SetName(Name() + "Edit");
  field_->SetParent(this);
  BoundsChanged();
  if (maxLength_) SendMessageA(field_->Handle(), EM_LIMITTEXT, maxLength_, 0);
}

void TrmSpinEdit::BoundsChanged() {
  if (!handle_ || !field_->Handle()) return;
  RECT client;
  GetClientRect(handle_, &client);
  field_->SetBounds(1, 1, client.right - kButtonWidth - 1, client.bottom - 2);
  InvalidateRect(handle_, nullptr, TRUE);
}

bool TrmSpinEdit::ReadProperty(const std::string& key, const gui::LayoutValue& value,
                               gui::LayoutReader& reader) {
  if (key == "MinValue") {
    minValue_ = gui::AsInt(value);
  } else if (key == "MaxValue") {
    maxValue_ = gui::AsInt(value);
  } else if (key == "Value") {
    SetValue(gui::AsInt(value));
  } else if (key == "Increment") {
    increment_ = gui::AsInt(value);
  } else if (key == "MaxLength") {
    maxLength_ = gui::AsInt(value);
    if (field_->Handle()) SendMessageA(field_->Handle(), EM_LIMITTEXT, maxLength_, 0);
  } else if (key == "OnChange") {
    OnChange = reader.Handler(gui::AsText(value));
  } else if (key == "UseRanges" || key == "EditorEnabled") {
    // Always ranged, and the editor refuses typing: the only way this program uses it.
  } else {
    return gui::TWinControl::ReadProperty(key, value, reader);
  }
  return true;
}

void TrmSpinEdit::Loaded() { gui::TWinControl::Loaded(); }

std::string TrmSpinEdit::Text() const {
  HWND h = field_->Handle();
  if (!h) return pendingText_;
  int n = GetWindowTextLengthA(h);
  std::string text(n + 1, '\0');
  GetWindowTextA(h, text.data(), n + 1);
  text.resize(n);
  return text;
}

int32_t TrmSpinEdit::Value() const { return spin::ValueFromText(Text(), minValue_); }

void TrmSpinEdit::SetValue(int64_t value) {
  upEnabled_ = spin::UpEnabled(value, maxValue_);
  downEnabled_ = spin::DownEnabled(value, minValue_);
  if (handle_) InvalidateRect(handle_, nullptr, FALSE);
  std::string text = spin::TextForValue(value, minValue_, maxValue_);
  if (text == Text()) return;
  if (field_->Handle()) {
    SetWindowTextA(field_->Handle(), text.c_str());  // EN_CHANGE fires OnChange
  } else {
    pendingText_ = text;
    TextChanged();
  }
}

void TrmSpinEdit::TextChanged() {
  if (OnChange) OnChange(this);
}

RECT TrmSpinEdit::ButtonRect(bool up) const {
  RECT client;
  GetClientRect(handle_, &client);
  int mid = client.bottom / 2;
  return up ? RECT{client.right - kButtonWidth, 0, client.right, mid}
            : RECT{client.right - kButtonWidth, mid, client.right, client.bottom};
}

void TrmSpinEdit::PaintButtons(HDC dc) {
  RECT up = ButtonRect(true), down = ButtonRect(false);
  DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | (upEnabled_ ? 0 : DFCS_INACTIVE));
  DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | (downEnabled_ ? 0 : DFCS_INACTIVE));
}

LRESULT TrmSpinEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == field_->Handle() && HIWORD(wp) == EN_CHANGE) {
        TextChanged();
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(handle_, &ps);
      PaintButtons(dc);
      EndPaint(handle_, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      field_->SetFocus();
      return 0;
  }
  return gui::TWinControl::WndProc(msg, wp, lp);
}

}  // namespace components
