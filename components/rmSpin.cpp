#include "components/rmSpin.h"

#include <windowsx.h>

#include <algorithm>

#include "components/SpinEditRules.h"

namespace components {

namespace {
constexpr int kButtonWidth = 15;
// The text starts one pixel in from the box's sunken edge, as in an ordinary edit field.
constexpr int kFieldLeft = 1;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

bool Held(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}
}  // namespace

TrmSpinEdit::BeepFunction TrmSpinEdit::RefusalBeep = &MessageBeep;

// ---- the edit field ----

TrmSpinEditField::TrmSpinEditField(TrmSpinEdit* box) : gui::TWinControl(box), box_(box) {}

void TrmSpinEditField::GetCreateParams(CreateParams& params) {
  gui::TWinControl::GetCreateParams(params);
  params.systemClass = "EDIT";
  params.style |= WS_TABSTOP | ES_AUTOHSCROLL | WS_VISIBLE;
  params.exStyle = 0;
  params.caption = box_->pendingText_;
}

LRESULT TrmSpinEditField::OnGetDlgCode(WPARAM wp, LPARAM lp) {
  // The application's message loop runs the dialog manager on our forms: without this it
  // would take Enter for the default button and the arrow keys for moving between controls.
  LRESULT code = DefaultHandling(WM_GETDLGCODE, wp, lp) | DLGC_WANTARROWS | DLGC_WANTCHARS;
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  if (m && (m->message == WM_KEYDOWN || m->message == WM_CHAR) && m->wParam == VK_RETURN) {
    code |= DLGC_WANTMESSAGE;
  }
  return code;
}

bool TrmSpinEditField::OnKeyDown(WPARAM key) {
  switch (key) {
    case VK_UP:
      box_->Step(TrmSpinEdit::Button::Up);
      return true;
    case VK_DOWN:
      box_->Step(TrmSpinEdit::Button::Down);
      return true;
    case VK_INSERT:
    case VK_DELETE:
      // Shift+Insert pastes and Shift+Delete cuts; an edit field may do both without
      // sending itself WM_PASTE or WM_CUT (Wine's does), so they are stopped at the key.
      return Held(VK_SHIFT);
  }
  return false;
}

LRESULT TrmSpinEditField::OnMouseDown(UINT msg, WPARAM wp, LPARAM lp) {
  // The edit field takes the focus inside its own handling of the click.
  clicked_ = true;
  LRESULT result = DefaultHandling(msg, wp, lp);
  clicked_ = false;
  return result;
}

LRESULT TrmSpinEditField::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE:
      return OnGetDlgCode(wp, lp);
    case WM_KEYDOWN:
      if (OnKeyDown(wp)) return 0;
      break;
    case WM_CHAR:
      if (RefusesTypedCharacter(static_cast<uint32_t>(wp))) {
        TrmSpinEdit::RefusalBeep(0);
        return 0;
      }
      break;
    case WM_PASTE:
    case WM_CUT:
      // From Ctrl+V, Ctrl+X and the context menu: refused without a beep.
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      return OnMouseDown(msg, wp, lp);
    case WM_CONTEXTMENU:
      // From the mouse (not Shift+F10) it is a click on the field too.
      if (GET_X_LPARAM(lp) != -1 || GET_Y_LPARAM(lp) != -1) return OnMouseDown(msg, wp, lp);
      break;
    case WM_SETFOCUS: {
      LRESULT result = DefaultHandling(msg, wp, lp);
      box_->FieldFocused(clicked_);
      return result;
    }
    case WM_KILLFOCUS: {
      LRESULT result = DefaultHandling(msg, wp, lp);
      box_->FieldLostFocus(reinterpret_cast<HWND>(wp));
      return result;
    }
  }
  return gui::TWinControl::HandleMessage(msg, wp, lp);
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
  if (maxLength_) SendMessageA(field_->Handle(), EM_LIMITTEXT, maxLength_, 0);
  LayoutField();
}

void TrmSpinEdit::LayoutField() {
  HWND edit = field_->Handle();
  if (!Handle() || !edit) return;
  RECT client;
  GetClientRect(Handle(), &client);
  // One line of the field's font, centred between the sunken edges.
  int textHeight = client.bottom;
  {
    gui::WindowDC dc(edit);
    gui::SelectedObject font(dc.Get(),
                             reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm;
    if (GetTextMetricsA(dc.Get(), &tm)) textHeight = std::min<int>(tm.tmHeight, client.bottom);
  }
  const int top = (client.bottom - textHeight) / 2;
  field_->SetBounds(kFieldLeft, top, std::max<int>(0, client.right - kButtonWidth - kFieldLeft),
                    client.bottom - 2 * top);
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

std::string TrmSpinEdit::Text() const {
  HWND h = field_->Handle();
  if (!h) return pendingText_;
  int n = GetWindowTextLengthA(h);
  std::string text(n + 1, '\0');
  GetWindowTextA(h, text.data(), n + 1);
  text.resize(n);
  return text;
}

int32_t TrmSpinEdit::Value() const {
  return ValueFromText(Text(), minValue_);
}

void TrmSpinEdit::SetEnabledFlags(int64_t value) {
  const bool up = components::UpEnabled(value, maxValue_);
  const bool down = components::DownEnabled(value, minValue_);
  if (up == upEnabled_ && down == downEnabled_) return;
  upEnabled_ = up;
  downEnabled_ = down;
  InvalidateButtons();
}

void TrmSpinEdit::SetValue(int64_t value) {
  SetEnabledFlags(value);
  std::string text = TextForValue(value, minValue_, maxValue_);
  if (text == Text()) return;
  if (field_->Handle()) {
    SetWindowTextA(field_->Handle(), text.c_str());  // EN_CHANGE fires OnChange
  } else {
    pendingText_ = text;
    if (OnChange) OnChange(this);
  }
}

bool TrmSpinEdit::Enabled(Button button) const {
  return button == Button::Up ? upEnabled_ : button == Button::Down && downEnabled_;
}

void TrmSpinEdit::Step(Button button) {
  if (!Enabled(button)) return;
  const int64_t delta = button == Button::Up ? increment_ : -int64_t{increment_};
  SetValue(int64_t{Value()} + delta);
  SelectAll();
}

void TrmSpinEdit::SelectAll() {
  if (field_->Handle()) SendMessageA(field_->Handle(), EM_SETSEL, 0, -1);
}

void TrmSpinEdit::FieldFocused(bool byClick) {
  // Coming back from the box's own window (which hands the focus on) is no entering.
  if (focused_) return;
  focused_ = true;
  if (!byClick) SelectAll();
}

void TrmSpinEdit::FieldLostFocus(HWND next) {
  if (next == Handle()) return;
  focused_ = false;
  // Only a move to another control of the same window leaves the box. The window losing
  // the focus (to another program, a modal window, the tray) does not, nor the focus passing
  // through the window itself, as it does while the window is activated.
  HWND window = GetAncestor(Handle(), GA_ROOT);
  if (!next || next == window || GetAncestor(next, GA_ROOT) != window) return;
  const int32_t value = Value();
  SetEnabledFlags(value);
  if (!InRange(value, minValue_, maxValue_)) SetValue(value);
}

// ---- the arrow buttons ----

RECT TrmSpinEdit::ButtonRect(Button button) const {
  RECT client{0, 0, 0, 0};
  if (Handle()) GetClientRect(Handle(), &client);
  const int mid = client.bottom / 2;
  const int left = client.right - kButtonWidth;
  switch (button) {
    case Button::Up:
      return RECT{left, 0, client.right, mid};
    case Button::Down:
      return RECT{left, mid, client.right, client.bottom};
    case Button::None:
      break;
  }
  return RECT{0, 0, 0, 0};
}

TrmSpinEdit::Button TrmSpinEdit::ButtonAt(POINT pt) const {
  for (Button b : {Button::Up, Button::Down}) {
    RECT r = ButtonRect(b);
    if (PtInRect(&r, pt)) return b;
  }
  return Button::None;
}

void TrmSpinEdit::OnButtonDown(POINT pt) {
  const Button button = ButtonAt(pt);
  if (!Enabled(button)) return;
  field_->SetFocus();
  pressed_ = button;
  overPressed_ = true;
  repeating_ = false;
  SetCapture(Handle());
  SetTimer(Handle(), kRepeatTimer, kFirstRepeatMs, nullptr);
  InvalidateButtons();
}

void TrmSpinEdit::OnMouseMove(POINT pt) {
  if (pressed_ == Button::None) return;
  RECT r = ButtonRect(pressed_);
  const bool over = PtInRect(&r, pt) != FALSE;
  if (over == overPressed_) return;
  overPressed_ = over;
  InvalidateButtons();
}

void TrmSpinEdit::OnButtonUp(POINT pt) {
  if (pressed_ == Button::None) return;
  const Button button = pressed_;
  RECT r = ButtonRect(button);
  const bool over = PtInRect(&r, pt) != FALSE;
  EndPress();
  if (over) Step(button);
}

void TrmSpinEdit::OnRepeatTimer() {
  if (pressed_ == Button::None) {
    KillTimer(Handle(), kRepeatTimer);
    return;
  }
  if (!repeating_) {
    repeating_ = true;
    SetTimer(Handle(), kRepeatTimer, kRepeatMs, nullptr);
  }
  // Off the button the timer runs on but steps nothing, so moving back resumes the beat.
  if (overPressed_) Step(pressed_);
}

void TrmSpinEdit::EndPress() {
  // Cleared before the capture goes, so that WM_CAPTURECHANGED finds nothing more to do.
  pressed_ = Button::None;
  overPressed_ = false;
  KillTimer(Handle(), kRepeatTimer);
  if (GetCapture() == Handle()) ReleaseCapture();
  InvalidateButtons();
}

void TrmSpinEdit::InvalidateButtons() {
  if (!Handle()) return;
  RECT up = ButtonRect(Button::Up), down = ButtonRect(Button::Down);
  RECT both;
  UnionRect(&both, &up, &down);
  InvalidateRect(Handle(), &both, FALSE);
}

void TrmSpinEdit::PaintButton(HDC dc, Button button) {
  RECT r = ButtonRect(button);
  const bool enabled = Enabled(button);
  const bool pushed = enabled && pressed_ == button && overPressed_;
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

  // A triangle five pixels wide and three high, moved down and right while pushed, and
  // embossed in the shadow colour while disabled.
  const int shift = pushed ? 1 : 0;
  const int centre = (r.left + r.right - 1) / 2 + shift;
  const int top = r.top + (r.bottom - r.top - 3) / 2 + shift;
  auto glyph = [&](int offset, int colorIndex) {
    HBRUSH brush = GetSysColorBrush(colorIndex);
    for (int row = 0; row < 3; ++row) {
      const int half = button == Button::Up ? row : 2 - row;
      RECT line{centre - half + offset, top + row + offset, centre + half + 1 + offset,
                top + row + 1 + offset};
      FillRect(dc, &line, brush);
    }
  };
  if (enabled) {
    glyph(0, COLOR_BTNTEXT);
  } else {
    glyph(1, COLOR_BTNHIGHLIGHT);
    glyph(0, COLOR_BTNSHADOW);
  }
}

void TrmSpinEdit::OnPaint() {
  gui::PaintDC paint(Handle());
  const HDC dc = paint.Get();
  // The margins around the field belong to the edit area.
  RECT client;
  GetClientRect(Handle(), &client);
  RECT editArea = client;
  editArea.right -= kButtonWidth;
  FillRect(dc, &editArea, GetSysColorBrush(COLOR_WINDOW));
  PaintButton(dc, Button::Up);
  PaintButton(dc, Button::Down);
}

LRESULT TrmSpinEdit::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == field_->Handle() && HIWORD(wp) == EN_CHANGE) {
        if (OnChange) OnChange(this);
        return 0;
      }
      break;
    case WM_SIZE:
      LayoutField();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SETFOCUS:
      field_->SetFocus();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(pt);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(pt);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(pt);
      return 0;
    case WM_CAPTURECHANGED:
      if (pressed_ != Button::None && reinterpret_cast<HWND>(lp) != Handle()) EndPress();
      return 0;
    case WM_TIMER:
      if (wp == kRepeatTimer) {
        OnRepeatTimer();
        return 0;
      }
      break;
  }
  return gui::TWinControl::HandleMessage(msg, wp, lp);
}

}  // namespace components
