/*
 * Places controls in a parent's list and ties the windowed ones to real windows. Windowless
 * controls are painted by their parent; a TWinControl has its own window, which carries a pointer
 * back to the object as a window property. CreateHandle makes that window and then those of its
 * children, so a parent's window must exist first. StaticWndProc looks up the object for each
 * message and calls its virtual WndProc, which falls back to the system's procedure. WM_NCDESTROY
 * cuts the tie again, whichever side started the destruction.
 */
#include "gui/Controls.h"

#include <algorithm>
#include <set>

#include "gui/Application.h"
#include "gui/Exceptions.h"

namespace gui {

namespace {
constexpr const char* kSelfProp = "DabrelleControl";
}

// Ids run 1000, 1001 and so on, clear of IDOK (1) and IDCANCEL (2), which dialog keyboard handling
// sends as commands.
int NextControlId() {
  static int next = 1000;
  return next++;
}

// Call this only inside a catch block: the bare throw raises the current exception again to learn
// its type, and with none in flight it would end the program. Exceptions not derived from
// std::exception are dropped silently.
void HandleWindowException() {
  try {
    throw;
  } catch (const std::exception& e) {
    if (Application) Application->ShowException(e);
  } catch (...) {
  }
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

// Climbs the parents until one has a font of its own; at the top, or without a parent, font_ is
// the answer.
const FontSpec& TControl::Font() const {
  if (parentFont_ && parent_) return parent_->Font();
  return font_;
}

void TControl::SetFont(const FontSpec& font) {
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
  // Without a parent window there is nothing on screen to repaint, as while a layout is still
  // being read.
  if (!parent_ || !parent_->HandleAllocated()) return;
  if (IsWindowed()) {
    HWND h = static_cast<TWinControl*>(this)->Handle();
    if (h) InvalidateRect(h, nullptr, TRUE);
    return;
  }
  // A windowless control has no surface, so its rectangle in the parent's window is marked
  // instead.
  RECT r = BoundsRect();
  InvalidateRect(parent_->Handle(), &r, TRUE);
}

bool TControl::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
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
    // Starts from the font now in effect, so a layout that stores just one font setting keeps the
    // rest as inherited. Later font settings build on this copy, because parentFont_ is then
    // false. If the key is unknown, the flag stays set and the copy has no effect.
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
    handCursor_ = AsText(value) == "crLinkSelect" || AsText(value) == "crHandPoint";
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
  // Loops over a copy because SetParent(nullptr) erases from controls_. This unlinks the children
  // without freeing them, which is their owner's part; their windows go with this one in
  // DestroyHandle.
  for (TControl* c : children) c->SetParent(nullptr);
  // The derived parts are already gone, so messages sent during this call reach
  // TWinControl::WndProc and not an override.
  DestroyHandle();
  if (nameAtom_) GlobalDeleteAtom(nameAtom_);
}

TWinControl* TWinControl::FromHandle(HWND hwnd) {
  return static_cast<TWinControl*>(GetPropA(hwnd, kSelfProp));
}

void TWinControl::InsertControl(TControl* c) { controls_.push_back(c); }

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
}

void TWinControl::ReadChild(Component* child) {
  auto* control = dynamic_cast<TControl*>(child);
  // This call throws, so a null control never reaches the next line.
  if (!control) Component::ReadChild(child);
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
  // The base call changes only the lists. The window follows if the new parent already has one;
  // otherwise it is made later, in the parent's HandleCreated.
  TControl::SetParent(parent);
  if (parent && parent->HandleAllocated()) {
    if (!handle_) {
      CreateHandle();
    } else {
      ::SetParent(handle_, parent->Handle());
    }
  }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // The style is read from the live window because overrides of GetCreateParams may make a
  // top-level one, which is not moved here.
  if (handle_ && (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD)) {
    SetWindowPos(handle_, nullptr, left_, top_, width_, height_,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TWinControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (handle_ && (GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD)) {
    ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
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

// Makes the window in one of two ways, and does nothing if it exists. A system class is created
// first and then has its procedure replaced, so its creation messages bypass WndProc. Other
// classes use StaticWndProc from the start and receive this through the creation parameter, so
// overrides see messages from WM_NCCREATE on.
void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateParams params;
  GetCreateParams(params);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const bool child = (params.style & WS_CHILD) != 0;
  // For a child window this parameter is the control id; for a top-level one it would be a menu,
  // hence null.
  HMENU id = child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())) : nullptr;
  if (params.systemClass) {
    handle_ = CreateWindowExA(params.exStyle, params.systemClass, params.caption.c_str(),
                              params.style, params.x, params.y, params.width, params.height,
                              params.parent, id, instance, nullptr);
    if (!handle_) throw EOutOfResources("Error creating window");
    // Must come before the procedure is replaced: StaticWndProc finds the object by this property
    // and would otherwise give the system control's messages to DefWindowProcA.
    SetPropA(handle_, kSelfProp, this);
    systemProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticWndProc)));
  } else {
    static std::set<std::string> registered;
    // A class is registered once per name, so the first control's style, cursor and icon serve all
    // later ones of that name.
    if (!registered.count(params.className)) {
      WNDCLASSA wc{};
      wc.style = params.classStyle;
      wc.lpfnWndProc = &StaticWndProc;
      wc.hInstance = instance;
      wc.hCursor = params.cursor ? params.cursor : LoadCursor(nullptr, IDC_ARROW);
      wc.hIcon = params.icon;
      wc.lpszClassName = params.className.c_str();
      if (!RegisterClassA(&wc)) throw EOutOfResources("Error creating window class");
      registered.insert(params.className);
    }
    handle_ = CreateWindowExA(params.exStyle, params.className.c_str(), params.caption.c_str(),
                              params.style, params.x, params.y, params.width, params.height,
                              params.parent, id, instance, this);
    if (!handle_) throw EOutOfResources("Error creating window");
  }
  // Windows puts a new child under its earlier siblings; a control stored later lies over
  // the earlier ones, so it goes on top.
  if (child) SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TagWithName();
  HandleCreated();
}

void TWinControl::TagWithName() {
  // Each control window carries its component name, so that accessibility tools and
  // automation can tell the labels apart without relying on positions.
  if (!handle_ || Name().empty()) return;
  // The atom is made once and reused if the window is created again; the destructor frees it. The
  // property holds the atom's number, not a pointer, so other processes can look up the name.
  if (!nameAtom_) nameAtom_ = GlobalAddAtomA(Name().c_str());
  SetPropA(handle_, "Name", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_)));
}

void TWinControl::HandleCreated() {
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(fontCache_.Get(Font())), FALSE);
  // Runs down the tree in list order. As each child is put on top, the stacking order ends up the
  // same as controls_.
  for (TControl* c : controls_) {
    if (c->IsWindowed()) static_cast<TWinControl*>(c)->CreateHandle();
  }
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  HWND h = handle_;
  DestroyWindow(h);  // WM_NCDESTROY clears handle_
  handle_ = nullptr;
}

void TWinControl::SetFocus() {
  if (handle_) ::SetFocus(handle_);
}

void TWinControl::PaintControls(HDC dc) {
  for (TControl* c : controls_) {
    if (!c->IsWindowed() && c->Visible()) c->Paint(dc);
  }
}

// Draws the windowless siblings that lie over a control onto that control's own surface, where the
// parent's painting does not reach. Only those later in the list count, as they are higher.
void TWinControl::PaintControlsOver(const TControl& below, HDC dc) {
  auto it = std::find(controls_.begin(), controls_.end(), &below);
  if (it == controls_.end()) return;
  const RECT area = below.BoundsRect();
  for (++it; it != controls_.end(); ++it) {
    TControl* c = *it;
    RECT r = c->BoundsRect(), overlap;
    if (c->IsWindowed() || !c->Visible() || !IntersectRect(&overlap, &r, &area)) continue;
    POINT old;
    // Paint works in the parent's coordinates, so the origin is shifted. With below at (40, 30), a
    // sibling at (50, 35) is drawn at (10, 5).
    SetViewportOrgEx(dc, -area.left, -area.top, &old);
    c->Paint(dc);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
  }
}

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
  if (systemProc_) return CallWindowProcA(systemProc_, handle_, msg, wp, lp);
  return DefWindowProcA(handle_, msg, wp, lp);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // Windows sends a control's notifications to its parent; here they are handed back to the
      // control. lp is zero for menu and accelerator commands, which take the default path.
      if (lp) {
        if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lp))) {
          child->CommandNotify(HIWORD(wp));
          return 0;
        }
      }
      break;
    case WM_SETCURSOR:
      // Client area only, so that borders keep their sizing cursors.
      if (handCursor_ && LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
  }
  return DefaultHandler(msg, wp, lp);
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* self = static_cast<TWinControl*>(cs->lpCreateParams);
    if (self) {
      // Set here because CreateWindowExA has not returned yet, while the messages that follow
      // already need handle_.
      self->handle_ = hwnd;
      SetPropA(hwnd, kSelfProp, self);
    }
  }
  TWinControl* self = FromHandle(hwnd);
  // Covers messages that come before WM_NCCREATE, when the window has no object yet.
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // Stop dispatching to this object, then put the system's procedure back, then let
    // the window finish going.
    WNDPROC system = self->systemProc_;
    RemovePropA(hwnd, kSelfProp);
    RemovePropA(hwnd, "Name");
    // Cleared here and not just in DestroyHandle, because a child's window also goes when its
    // parent's window is destroyed.
    self->handle_ = nullptr;
    self->systemProc_ = nullptr;
    if (system) {
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
      return CallWindowProcA(system, hwnd, msg, wp, lp);
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  try {
    return self->WndProc(msg, wp, lp);
  } catch (...) {
    // A C++ exception must not unwind through the system code that called this procedure, so it is
    // reported here and the message counts as handled.
    HandleWindowException();
    return 0;
  }
}

}  // namespace gui
