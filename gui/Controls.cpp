#include "gui/Controls.h"

#include <algorithm>

#include "gui/Application.h"
#include "gui/Exceptions.h"

namespace gui {

// Ids run 1000, 1001 and so on, clear of IDOK (1) and IDCANCEL (2), which dialog keyboard handling
// sends as commands.
int NextControlId() {
  static int next = 1000;
  return next++;
}

// ---- TControl ----

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) parent_->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Called before and after the change, so that both the old and the new area of a windowless
  // control are repainted.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  BoundsChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Invalidate();
}

const FontDescription& TControl::Font() const {
  if (parentFont_ && parent_) return parent_->Font();
  return font_;
}

void TControl::SetFont(const FontDescription& font) {
  font_ = font;
  parentFont_ = false;
  FontChanged();
}

TColor TControl::Color() const {
  if (parentColor_ && parent_) return parent_->Color();
  return color_;
}

void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  Invalidate();
}

void TControl::Invalidate() {
  if (!parent_ || !parent_->HandleAllocated()) return;
  if (IsWindowed()) {
    const auto* self = static_cast<TWinControl*>(this);
    if (self->Handle()) InvalidateRect(self->Handle(), nullptr, !self->PaintsWholeClient());
    return;
  }
  RECT r = BoundsRect();
  InvalidateRect(parent_->Handle(), &r, TRUE);
}

bool TControl::DrawsIn(const RECT& area) const {
  RECT bounds = BoundsRect(), overlap;
  return IntersectRect(&overlap, &bounds, &area) != FALSE;
}

bool TControl::ReadProperty(const std::string& key, const LayoutValue& value,
                            LayoutReader& reader) {
  if (key == "Left") {
    SetBounds(AsInt(value), top_, width_, height_);
  } else if (key == "Top") {
    SetBounds(left_, AsInt(value), width_, height_);
  } else if (key == "Width") {
    SetBounds(left_, top_, AsInt(value), height_);
  } else if (key == "Height") {
    SetBounds(left_, top_, width_, AsInt(value));
  } else if (key == "Visible") {
    SetVisible(AsBool(value));
  } else if (key.compare(0, 5, "Font.") == 0) {
    if (parentFont_) font_ = Font();
    if (!ReadFontProperty(font_, key, value)) return false;
    parentFont_ = false;
    FontChanged();
  } else if (key == "ParentFont") {
    parentFont_ = AsBool(value);
    FontChanged();
  } else if (key == "Color") {
    SetColor(ReadColor(value));
  } else if (key == "ParentColor") {
    parentColor_ = AsBool(value);
  } else if (key == "Cursor") {
    static const EnumName<bool> kNames[] = {
        {"crDefault", false}, {"crLinkSelect", true}, {"crHandPoint", true}};
    usesHandCursor_ = AsEnum(value, kNames);
  } else if (key == "Hint" || key == "ShowHint" || key == "ParentShowHint") {
    // No control of this program shows hints.
  } else {
    return Component::ReadProperty(key, value, reader);
  }
  return true;
}

// ---- TWinControl ----

TWinControl::~TWinControl() {
  // Children first: they still need this window as their parent while they go.
  std::vector<TControl*> children = controls_;
  for (TControl* c : children) c->SetParent(nullptr);
  DestroyHandle();
}

TWinControl* TWinControl::FromHandle(HWND hwnd) {
  return dynamic_cast<TWinControl*>(Window::FromHandle(hwnd));
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
}

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
}

void TWinControl::ReadChild(Component* child) {
  auto* control = dynamic_cast<TControl*>(child);
  if (!control) RefuseChild(child);
  control->SetParent(this);
}

bool TWinControl::ReadProperty(const std::string& key, const LayoutValue& value,
                               LayoutReader& reader) {
  if (key == "TabOrder") {
    tabOrder_ = AsInt(value);
    return true;
  }
  if (key == "TabStop") return true;
  return TControl::ReadProperty(key, value, reader);
}

void TWinControl::SetParent(TWinControl* parent) {
  TControl::SetParent(parent);
  if (parent && parent->HandleAllocated()) {
    if (!Handle()) {
      CreateHandle();
    } else {
      ::SetParent(Handle(), parent->Handle());
    }
  }
}

void TWinControl::BoundsChanged() {
  // Only a change moves the window: moving it to where it already stands would still send
  // it WM_WINDOWPOSCHANGING and run its pending erase, at every change of a self-sizing
  // label's text that keeps the label's size.
  if (Handle() && (GetWindowLongA(Handle(), GWL_STYLE) & WS_CHILD)) {
    SetWindowPos(Handle(), nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TWinControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (Handle() && (GetWindowLongA(Handle(), GWL_STYLE) & WS_CHILD)) {
    ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
  }
}

void TWinControl::GetCreateParams(CreateParams& params) {
  params.className = "TWinControl";
  params.style = WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0);
  params.parent = parent_ ? parent_->Handle() : nullptr;
  params.x = left_;
  params.y = top_;
  params.width = width_;
  params.height = height_;
}

void TWinControl::CreateHandle() {
  if (Handle()) return;
  CreateParams params;
  GetCreateParams(params);
  const bool child = (params.style & WS_CHILD) != 0;
  WindowPlacement placement;
  placement.exStyle = params.exStyle;
  placement.style = params.style;
  placement.caption = params.caption;
  placement.x = params.x;
  placement.y = params.y;
  placement.width = params.width;
  placement.height = params.height;
  placement.parent = params.parent;
  placement.idOrMenu =
      child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())) : nullptr;
  if (params.systemClass) {
    CreateStandardWindow(params.systemClass, placement);
  } else {
    WindowClass windowClass;
    windowClass.name = params.className;
    windowClass.style = params.classStyle;
    windowClass.cursor = params.cursor;
    windowClass.icon = params.icon;
    CreateOwnWindow(windowClass, placement);
  }
  // Windows puts a new child under its earlier siblings; a control stored later lies over
  // the earlier ones, so it goes on top.
  if (child) {
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  TagWithName();
  HandleCreated();
}

void TWinControl::TagWithName() {
  // Each control window carries its component name, so that accessibility tools and
  // automation can tell the labels apart without relying on positions.
  if (!Handle() || Name().empty()) return;
  if (!nameAtom_) nameAtom_.Reset(GlobalAddAtomA(Name().c_str()));
  SetPropA(Handle(), "Name", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_.Get())));
}

void TWinControl::WindowGone() {
  RemovePropA(Handle(), "Name");
}

void TWinControl::HandleCreated() {
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(fontCache_.Get(Font())), FALSE);
  for (TControl* c : controls_) {
    if (c->IsWindowed()) static_cast<TWinControl*>(c)->CreateHandle();
  }
}

void TWinControl::SetFocus() {
  if (Handle()) ::SetFocus(Handle());
}

void TWinControl::PaintControls(HDC dc) {
  // A paint of a strip of the window (the one a shrinking label leaves) draws only the
  // controls that reach into it: a metafile plays all of its records, clipped or not.
  RECT clip;
  const bool clipped = GetClipBox(dc, &clip) != ERROR;
  for (TControl* c : controls_) {
    if (c->IsWindowed() || !c->Visible() || (clipped && !c->DrawsIn(clip))) continue;
    c->Paint(dc);
  }
}

void TWinControl::PaintControlsOver(const TControl& below, HDC dc) {
  auto it = std::find(controls_.begin(), controls_.end(), &below);
  if (it == controls_.end()) return;
  const RECT area = below.BoundsRect();
  for (++it; it != controls_.end(); ++it) {
    TControl* c = *it;
    if (c->IsWindowed() || !c->Visible() || !c->DrawsIn(area)) continue;
    POINT old;
    SetViewportOrgEx(dc, -area.left, -area.top, &old);
    c->Paint(dc);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
  }
}

LRESULT TWinControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (lp) {
        if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lp))) {
          child->CommandNotify(HIWORD(wp));
          return 0;
        }
      }
      break;
    case WM_SETCURSOR:
      if (usesHandCursor_ && LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace gui
