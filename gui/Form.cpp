#include "gui/Form.h"

#include <algorithm>

#include "gui/Application.h"
#include "gui/ErrorText.h"
#include "gui/Exceptions.h"
#include "gui/Layout.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"

namespace gui {

// A form starts hidden and uses its own font and colour, not a parent's. The size set here is the
// outer one and holds until bounds or a client size replace it.
TForm::TForm(Component* owner, const char* className) : TWinControl(owner), className_(className) {
  visible_ = false;
  parentFont_ = false;
  parentColor_ = false;
  width_ = 320;
  height_ = 240;
}

TForm::~TForm() {
  destroying_ = true;
  if (Application) Application->FormDestroyed(this);
  // The menu bar belongs to its menu component, which destroys it: take it off the window
  // first, or the window would destroy it too. Then the window (its child windows go with
  // it), then the components, the last stored first.
  if (menu_ && Handle()) ::SetMenu(Handle(), nullptr);
  DestroyHandle();
  DestroyComponents();
}

void TForm::BeforeDestruction() {
  if (Handle()) ShowWindow(Handle(), SW_HIDE);
  visible_ = false;
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      HandleWindowException();
    }
  }
}

void TForm::LoadLayout(const char* resourceName) {
  LayoutNode root = ParseLayout(LayoutResourceText(resourceName));
  if (root.className != className_) {
    throw EReadError(Join({"Layout ", resourceName, " is not of class ", className_}));
  }
  ReadLayout(*this, root);
  if (OnCreate) OnCreate(this);
}

void TForm::CreateNew() {
  if (!Handle()) CreateHandle();
}

void TForm::Publish(const char* name, NotifyEvent handler) {
  handlers_.Set(name, std::move(handler));
}

void TForm::PublishClose(const char* name, CloseEvent handler) {
  closeHandlers_.Set(name, std::move(handler));
}

void TForm::AddField(const char* name, void* field, bool (*bind)(Component*, void*)) {
  fields_.Set(name, FieldSlot{field, bind, false});
}

NotifyEvent TForm::FindHandler(const std::string& name) const {
  const NotifyEvent* handler = handlers_.Find(name);
  return handler ? *handler : NotifyEvent();
}

CloseEvent TForm::FindCloseHandler(const std::string& name) const {
  const CloseEvent* handler = closeHandlers_.Find(name);
  return handler ? *handler : CloseEvent();
}

void TForm::ComponentCreated(Component* c) {
  FieldSlot* slot = fields_.Find(c->Name());
  if (!slot) return;
  if (!slot->bind(c, slot->field)) {
    throw EReadError(Join({"Component ", c->Name(), " is not of the class its form expects"}));
  }
  slot->bound = true;
}

void TForm::CheckFieldsBound() const {
  for (const auto& field : fields_.Entries()) {
    if (!field.second.bound) {
      throw EReadError(Join({"Field ", field.first, " of ", className_, " is not in its layout"}));
    }
  }
}

bool TForm::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
  auto handler = [&](NotifyEvent& event) { event = reader.Handler(AsText(value)); };
  if (key == "Caption") {
    SetCaption(AsText(value));
  } else if (key == "ClientWidth") {
    SetClientSize(AsInt(value), pendingClientHeight_ >= 0 ? pendingClientHeight_ : -1);
  } else if (key == "ClientHeight") {
    SetClientSize(pendingClientWidth_ >= 0 ? pendingClientWidth_ : -1, AsInt(value));
  } else if (key == "BorderStyle") {
    static const EnumName<TBorderStyle> kNames[] = {{"bsNone", TBorderStyle::None},
                                                    {"bsSingle", TBorderStyle::Single},
                                                    {"bsSizeable", TBorderStyle::Sizeable},
                                                    {"bsDialog", TBorderStyle::Dialog}};
    borderStyle_ = AsEnum(value, kNames);
  } else if (key == "BorderIcons") {
    enum class Icon { SystemMenu, Minimize, Maximize };
    static const EnumName<Icon> kNames[] = {{"biSystemMenu", Icon::SystemMenu},
                                            {"biMinimize", Icon::Minimize},
                                            {"biMaximize", Icon::Maximize}};
    systemMenu_ = minimizeBox_ = maximizeBox_ = false;
    for (Icon icon : AsEnumSet(value, kNames)) {
      systemMenu_ |= icon == Icon::SystemMenu;
      minimizeBox_ |= icon == Icon::Minimize;
      maximizeBox_ |= icon == Icon::Maximize;
    }
  } else if (key == "FormStyle") {
    static const EnumName<bool> kNames[] = {{"fsNormal", false}, {"fsStayOnTop", true}};
    stayOnTop_ = AsEnum(value, kNames);
  } else if (key == "Position") {
    static const EnumName<TPosition> kNames[] = {{"poDesigned", TPosition::Designed},
                                                 {"poScreenCenter", TPosition::ScreenCenter},
                                                 {"poDesktopCenter", TPosition::DesktopCenter}};
    position_ = AsEnum(value, kNames);
  } else if (key == "WindowState") {
    static const EnumName<TWindowState> kNames[] = {{"wsNormal", TWindowState::Normal},
                                                    {"wsMinimized", TWindowState::Minimized},
                                                    {"wsMaximized", TWindowState::Maximized}};
    windowState_ = AsEnum(value, kNames);
  } else if (key == "Icon") {
    iconName_ = AsText(value);
    icon_ = LoadIconA(GetModuleHandleA(nullptr), iconName_.c_str());
    if (!icon_) throw EResNotFound(Join({"Resource ", iconName_, " not found"}));
  } else if (key == "Menu") {
    menuName_ = AsText(value);
  } else if (key == "ActiveControl") {
    activeControlName_ = AsText(value);
  } else if (key == "OnCreate") {
    handler(OnCreate);
  } else if (key == "OnShow") {
    handler(OnShow);
  } else if (key == "OnActivate") {
    handler(OnActivate);
  } else if (key == "OnDeactivate") {
    handler(OnDeactivate);
  } else if (key == "OnClick") {
    handler(OnClick);
  } else if (key == "OnDestroy") {
    handler(OnDestroy);
  } else if (key == "OnClose") {
    OnClose = reader.Root().FindCloseHandler(AsText(value));
    if (!OnClose) throw EReadError(Join({"Method ", AsText(value), " not found"}));
  } else if (key == "OldCreateOrder" || key == "PixelsPerInch" || key == "TextHeight" ||
             key == "Scaled" || key == "KeyPreview") {
    // Design-time metrics; the layouts are made at 96 pixels per inch.
  } else {
    return TWinControl::ReadProperty(key, value, reader);
  }
  return true;
}

void TForm::ResolveReferences(LayoutReader& reader) {
  if (!menuName_.empty()) {
    menu_ = dynamic_cast<TMainMenu*>(reader.Find(menuName_));
    if (!menu_) throw EReadError(Join({"Menu ", menuName_, " not found"}));
    if (Handle()) ::SetMenu(Handle(), menu_->Handle());
  }
  if (!activeControlName_.empty()) {
    activeControl_ = dynamic_cast<TWinControl*>(reader.Find(activeControlName_));
    if (!activeControl_) throw EReadError(Join({"Control ", activeControlName_, " not found"}));
  }
}

void TForm::GetCreateParams(CreateParams& params) {
  params.className = className_;
  params.caption = caption_;
  params.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.exStyle = WS_EX_CONTROLPARENT;
  switch (borderStyle_) {
    case TBorderStyle::None:
      params.style |= WS_POPUP;
      break;
    case TBorderStyle::Single:
      params.style |= WS_CAPTION;
      break;
    case TBorderStyle::Sizeable:
      params.style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case TBorderStyle::Dialog:
      params.style |= WS_POPUP | WS_CAPTION;
      params.exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  // System menu, minimize and maximize boxes need a caption, so a borderless form gets none of
  // them. The two boxes also depend on systemMenu_, and a dialog never has them.
  if (borderStyle_ != TBorderStyle::None && systemMenu_) {
    params.style |= WS_SYSMENU;
    if (borderStyle_ != TBorderStyle::Dialog) {
      if (minimizeBox_) params.style |= WS_MINIMIZEBOX;
      if (maximizeBox_) params.style |= WS_MAXIMIZEBOX;
    }
  }
  if (windowState_ == TWindowState::Maximized) params.style |= WS_MAXIMIZE;
  // This must follow the style choices, because the frame's size depends on them. If the frame
  // adds 6 pixels across, a pending client width of 300 makes width_ 306; a dimension that is not
  // pending keeps its outer size.
  if (pendingClientWidth_ >= 0 || pendingClientHeight_ >= 0) {
    RECT r{0, 0, pendingClientWidth_ >= 0 ? pendingClientWidth_ : 0,
           pendingClientHeight_ >= 0 ? pendingClientHeight_ : 0};
    AdjustWindowRectEx(&r, params.style, FALSE, params.exStyle);
    if (pendingClientWidth_ >= 0) width_ = r.right - r.left;
    if (pendingClientHeight_ >= 0) height_ = r.bottom - r.top;
  }
  // For a window that is not a child, the parent given at creation becomes its owner, which keeps
  // the form above the application's window.
  params.parent = Application ? Application->Handle() : nullptr;
  params.x = left_;
  params.y = top_;
  params.width = width_;
  params.height = height_;
  // A dialog frame shows no icon: neither the window nor its class may carry one, or the
  // caption draws it.
  params.icon = borderStyle_ == TBorderStyle::Dialog ? nullptr : icon_;
}

void TForm::HandleCreated() {
  pendingClientWidth_ = pendingClientHeight_ = -1;
  if (icon_ && borderStyle_ != TBorderStyle::Dialog) {
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  }
  if (stayOnTop_) {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (menu_) ::SetMenu(Handle(), menu_->Handle());
  // The window may have been made a different size than asked (a maximized window).
  TWinControl::HandleCreated();
}

void TForm::RecreateHandle() {
  if (!Handle()) return;
  RECT r;
  GetWindowRect(Handle(), &r);
  left_ = r.left;
  top_ = r.top;
  bool wasVisible = visible_;
  // Take the controls' windows off this one first, so they survive its destruction.
  WindowHandle parking(
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
  if (!parking) throw EOutOfResources("Error creating window");
  for (TControl* c : Controls()) {
    if (c->IsWindowed()) ::SetParent(static_cast<TWinControl*>(c)->Handle(), parking.Get());
  }
  if (menu_) ::SetMenu(Handle(), nullptr);
  DestroyHandle();
  CreateHandle();
  for (TControl* c : Controls()) {
    if (c->IsWindowed()) ::SetParent(static_cast<TWinControl*>(c)->Handle(), Handle());
  }
  parking.Reset();
  if (wasVisible) ShowWindow(Handle(), SW_SHOWNA);
  hooks_.AnyOf([](FormHook& hook) {
    hook.HandleRecreated();
    return false;
  });
}

void TForm::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  RecreateHandle();
}

void TForm::SetCaption(const std::string& text) {
  caption_ = text;
  if (Handle()) SetWindowTextA(Handle(), caption_.c_str());
}

void TForm::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  if (Handle()) {
    SetWindowPos(Handle(), nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
    // The system may refuse a size (limits of its own); keep what the window really has.
    RECT r;
    GetWindowRect(Handle(), &r);
    if (!IsZoomed(Handle()) && !IsIconic(Handle())) {
      left_ = r.left;
      top_ = r.top;
      width_ = r.right - r.left;
      height_ = r.bottom - r.top;
    }
  }
}

void TForm::SetClientSize(int width, int height) {
  if (!Handle()) {
    pendingClientWidth_ = width;
    pendingClientHeight_ = height;
    return;
  }
  RECT outer, client;
  GetWindowRect(Handle(), &outer);
  GetClientRect(Handle(), &client);
  int frameW = (outer.right - outer.left) - client.right;
  int frameH = (outer.bottom - outer.top) - client.bottom;
  SetBounds(left_, top_, width >= 0 ? width + frameW : width_,
            height >= 0 ? height + frameH : height_);
}

void TForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  if (Handle() && visible_) {
    ShowWindow(Handle(), state == TWindowState::Maximized   ? SW_SHOWMAXIMIZED
                         : state == TWindowState::Minimized ? SW_SHOWMINIMIZED
                                                            : SW_SHOWNORMAL);
  }
}

void TForm::ApplyPosition() {
  if (shownOnce_) return;
  shownOnce_ = true;
  if (position_ == TPosition::Designed) return;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  RECT r;
  GetWindowRect(Handle(), &r);
  if (IsZoomed(Handle())) {
    // The normal bounds are centred; the maximized window keeps its placement.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(Handle(), &wp);
    int w = wp.rcNormalPosition.right - wp.rcNormalPosition.left;
    int h = wp.rcNormalPosition.bottom - wp.rcNormalPosition.top;
    int x = std::max(0, (sw - w) / 2), y = std::max(0, (sh - h) / 2);
    wp.rcNormalPosition = RECT{x, y, x + w, y + h};
    wp.showCmd = SW_HIDE;
    SetWindowPlacement(Handle(), &wp);
    return;
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  // Centred on the primary screen, or on another monitor when the window active at that
  // moment lies there.
  RECT area{0, 0, sw, sh};
  if (position_ == TPosition::ScreenCenter) {
    if (HWND active = GetActiveWindow()) {
      MONITORINFO info{};
      info.cbSize = sizeof info;
      HMONITOR monitor = MonitorFromWindow(active, MONITOR_DEFAULTTONULL);
      if (monitor && GetMonitorInfoA(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY)) {
        area = info.rcMonitor;
      }
    }
  }
  const int areaW = area.right - area.left, areaH = area.bottom - area.top;
  SetBounds(area.left + std::max(0, (areaW - w) / 2), area.top + std::max(0, (areaH - h) / 2), w,
            h);
}

void TForm::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (!Handle()) CreateHandle();
  if (visible) {
    // A failing show event is reported and the showing goes on, as for a timer that
    // could not be started in it.
    if (OnShow) {
      try {
        OnShow(this);
      } catch (...) {
        HandleWindowException();
      }
    }
    ApplyPosition();
    visible_ = true;
    ShowWindow(Handle(), windowState_ == TWindowState::Maximized   ? SW_SHOWMAXIMIZED
                         : windowState_ == TWindowState::Minimized ? SW_SHOWMINIMIZED
                                                                   : SW_SHOWNORMAL);
    if (Application) Application->FormShown(this);
  } else {
    visible_ = false;
    ShowWindow(Handle(), SW_HIDE);
    if (Application) Application->FormHidden(this);
  }
}

void TForm::Show() {
  SetVisible(true);
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(Handle());
}

// A modal form only records mrCancel here; the loop in ShowModal then asks OnClose through
// CloseModal. For the main form, any action but None ends the program.
void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  const bool main = Application && Application->MainForm() == this;
  TCloseAction action = main ? TCloseAction::Free : TCloseAction::Hide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::None) return;
  if (main) {
    Application->Terminate();
  } else if (action == TCloseAction::Minimize) {
    SetWindowState(TWindowState::Minimized);
  } else {
    Hide();
  }
}

void TForm::CloseModal() {
  TCloseAction action = TCloseAction::Hide;
  if (OnClose) OnClose(this, action);
  // Refusing to close resets the result, which keeps the loop in ShowModal running.
  if (action == TCloseAction::None) modalResult_ = mrNone;
}

int TForm::ShowModal() {
  if (visible_ || (Handle() && !IsWindowEnabled(Handle()))) {
    throw EInvalidOperation("Cannot make a visible window modal");
  }
  if (GetCapture()) ReleaseCapture();
  HWND activeBefore = GetActiveWindow();
  TForm* focusedBefore = Application->FocusedForm();
  std::vector<HWND> disabled = Application->DisableTaskWindows(Handle());
  modal_ = true;
  modalResult_ = mrNone;
  Show();
  do {
    Application->HandleMessage();
    if (Application->Terminated()) {
      modalResult_ = mrCancel;
    } else if (modalResult_ != mrNone) {
      CloseModal();
    }
  } while (modalResult_ == mrNone);
  const bool wasActive = GetActiveWindow() == Handle();
  // The record goes back first: hiding this window hands the activation to the window
  // below, which must find itself already recorded and so get no activation event.
  Application->SetFocusedForm(focusedBefore);
  Application->EnableTaskWindows(disabled);
  SetVisible(false);
  if (wasActive && activeBefore && IsWindow(activeBefore)) SetActiveWindow(activeBefore);
  modal_ = false;
  return modalResult_;
}

void TForm::Activated() {
  if (OnActivate) OnActivate(this);
}

void TForm::Deactivated() {
  if (OnDeactivate) OnDeactivate(this);
}

// Takes the first default button, in component order, that has a window; DM_GETDEFID answers with
// its id.
TButton* TForm::DefaultButton() const {
  for (Component* c : Components()) {
    auto* b = dynamic_cast<TButton*>(c);
    if (b && b->Default() && b->Handle()) return b;
  }
  return nullptr;
}

void TForm::FocusFirstControl() {
  if (lastFocus_ && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) {
    ::SetFocus(lastFocus_);
    return;
  }
  if (activeControl_ && activeControl_->Handle()) {
    activeControl_->SetFocus();
    return;
  }
  // The first control in tab order that takes the focus.
  TWinControl* first = nullptr;
  for (Component* c : Components()) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->Handle() || w->TabOrder() < 0) continue;
    if (!(GetWindowLongA(w->Handle(), GWL_STYLE) & WS_TABSTOP) &&
        !(GetWindowLongA(w->Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
      continue;
    }
    if (!first || w->TabOrder() < first->TabOrder()) first = w;
  }
  if (first) first->SetFocus();
}

LRESULT TForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (hooks_.Before(msg, wp, lp, result)) return result;
  result = FormWndProc(msg, wp, lp);
  hooks_.After(msg, wp, lp, result);
  return result;
}

LRESULT TForm::FormWndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintContainerWindow(*this);
      return 0;
    case WM_ACTIVATE: {
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
        return DefaultHandling(msg, wp, lp);
      }
      LRESULT r = DefaultHandling(msg, wp, lp);
      if (!HIWORD(wp)) FocusFirstControl();
      if (Application) Application->FormActivated(this);
      return r;
    }
    case WM_CLOSE:
      Close();
      return 0;
    case WM_SYSCOMMAND:
      // Minimizing the main window minimizes the application, which carries the
      // taskbar button.
      if ((wp & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
        Application->Minimize();
        return 0;
      }
      break;
    case WM_COMMAND:
      if (lp == 0 && HIWORD(wp) == 0) {
        DispatchMenuCommand(LOWORD(wp));
        return 0;
      }
      break;
    case DM_GETDEFID:
      if (TButton* b = DefaultButton()) {
        return MAKELONG(GetDlgCtrlID(b->Handle()), DC_HASDEFID);
      }
      return 0;
    case WM_LBUTTONDOWN:
      leftPressed_ = true;
      break;
    case WM_LBUTTONUP:
      if (leftPressed_) {
        leftPressed_ = false;
        if (OnClick) OnClick(this);
      }
      break;
  }
  return TWinControl::HandleMessage(msg, wp, lp);
}

}  // namespace gui
