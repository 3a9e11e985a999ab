#include "components/acTrayIcon.h"

#include <mmsystem.h>

#include <algorithm>
#include <vector>

#include "gui/Application.h"
#include "gui/Controls.h"
#include "gui/Exceptions.h"
#include "gui/Form.h"
#include "gui/Menus.h"

namespace components {

TacTrayIcon::NotifyIconFunction TacTrayIcon::ShellNotifyIcon = &Shell_NotifyIconA;

namespace {

constexpr const char* kWindowClass = "TacTrayIcon";

// The shell is given the entry in its oldest form, which every version reads.
static_assert(NOTIFYICONDATAA_V1_SIZE == 88, "the tray entry is passed in its 88-byte form");
constexpr int kTipCapacity = 64;  // the 88-byte form's tip field, terminating zero included

HWND ApplicationWindow() {
  if (!gui::Application) throw gui::EInvalidOperation("The tray icon needs the application object");
  return gui::Application->Handle();
}

void PlaySystemSound(const char* name) {
  // Nothing plays when the user's sound scheme has no sound for the event.
  PlaySoundA(name, nullptr, SND_ASYNC | SND_NODEFAULT);
}

[[noreturn]] void Unsupported(const std::string& key) {
  throw gui::EReadError("TacTrayIcon." + key + " is not supported");
}

// The tray icons that watch the application window, and the procedure that was there
// before ours. Once in the chain, ours stays there until it can be taken out as the
// current one: putting it in a second time would make it call itself.
std::vector<TacTrayIcon*> g_watchers;
WNDPROC g_previousAppProc = nullptr;
bool g_appProcInstalled = false;

}  // namespace

// ---- the application window's procedure ----

TacTrayIcon::AppWindowSubclass::AppWindowSubclass(HWND hwnd, TacTrayIcon* tray)
    : hwnd_(hwnd), tray_(tray) {
  g_watchers.push_back(tray_);
  if (!g_appProcInstalled) {
    g_previousAppProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AppWindowProc)));
    g_appProcInstalled = true;
  }
}

TacTrayIcon::AppWindowSubclass::~AppWindowSubclass() {
  g_watchers.erase(std::remove(g_watchers.begin(), g_watchers.end(), tray_), g_watchers.end());
  // When someone put a procedure in front of ours meanwhile, ours stays and passes
  // everything on.
  const auto ours = reinterpret_cast<LONG_PTR>(&AppWindowProc);
  if (g_watchers.empty() && GetWindowLongPtrA(hwnd_, GWLP_WNDPROC) == ours) {
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousAppProc));
    g_appProcInstalled = false;
  }
}

LRESULT CALLBACK TacTrayIcon::AppWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A tray icon may go while another one handles the message.
  const std::vector<TacTrayIcon*> watchers = g_watchers;
  for (TacTrayIcon* tray : watchers) {
    if (std::find(g_watchers.begin(), g_watchers.end(), tray) == g_watchers.end()) continue;
    // A failure here must not keep the application window from hearing of the message.
    try {
      tray->BeforeAppMessage(msg, wp);
    } catch (...) {
      gui::HandleWindowException();
    }
  }
  return CallWindowProcA(g_previousAppProc, hwnd, msg, wp, lp);
}

void TacTrayIcon::BeforeAppMessage(UINT msg, WPARAM wp) {
  if (msg == WM_SIZE && wp == SIZE_MINIMIZED && minimizeToTray_ && IsMainForm()) MinimizeStep();
}

// ---- the icon's own window ----

TacTrayIcon::TacTrayIcon(gui::Component* owner)
    : gui::Component(owner),
      form_(dynamic_cast<gui::TForm*>(owner)),
      subclass_(ApplicationWindow(), this) {
  if (!form_) throw gui::EReadError("TacTrayIcon must belong to a form");
  HINSTANCE instance = GetModuleHandleA(nullptr);
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    registered = true;
  }
  // A hidden top-level window rather than a message-only one: only top-level windows hear
  // the shell's "TaskbarCreated" broadcast and the session's end.
  window_.Reset(
      CreateWindowExA(0, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, this));
  if (!window_.Get()) throw gui::EOutOfResources("Error creating window");
  taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
}

TacTrayIcon::~TacTrayIcon() {
  // The entry goes while its window still exists; the members then put the application
  // window's procedure back and destroy that window.
  try {
    HideIcon();
  } catch (...) {
    gui::HandleWindowException();
  }
  // An item stored before us is destroyed after us: it gets its own handler back.
  const auto& siblings = form_->Components();
  if (restoreItem_ && std::find(siblings.begin(), siblings.end(), restoreItem_) != siblings.end()) {
    restoreItem_->OnClick = keptRestoreClick_;
  }
}

void TacTrayIcon::Window::Reset(HWND hwnd) {
  if (hwnd_) {
    // Messages of the window's own destruction no longer reach the object.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  hwnd_ = hwnd;
}

LRESULT CALLBACK TacTrayIcon::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TacTrayIcon*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self || msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
  try {
    return self->HandleMessage(hwnd, msg, wp, lp);
  } catch (...) {
    gui::HandleWindowException();
    return 0;
  }
}

LRESULT TacTrayIcon::HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (taskbarCreated_ && msg == taskbarCreated_) {
    OnTaskbarCreated();
    return 0;
  }
  switch (msg) {
    case kTrayCallbackMessage:
      // The entry is of the oldest kind: lParam is the mouse message itself.
      OnTrayCallback(static_cast<UINT>(lp));
      return 0;
    case WM_QUERYENDSESSION:
      OnQueryEndSession();
      return TRUE;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

void TacTrayIcon::OnTrayCallback(UINT mouseMessage) {
  if (gui::Application->Terminated()) return;
  switch (mouseMessage) {
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
      SetForegroundWindow(gui::Application->Handle());
      break;
    case WM_LBUTTONDBLCLK:
      DoubleClick();
      break;
    case WM_RBUTTONUP:
      SetForegroundWindow(gui::Application->Handle());
      PopupStep();
      break;
  }
}

void TacTrayIcon::OnQueryEndSession() {
  // The system may go on whatever happens here: the answer is always yes.
  try {
    HideIcon();
  } catch (...) {
    gui::HandleWindowException();
  }
}

void TacTrayIcon::OnTaskbarCreated() {
  // A restarted shell has lost every entry: ours goes in again, as it was.
  if (visible_) Notify(NIM_ADD);
}

// ---- settings ----

bool TacTrayIcon::ReadProperty(const std::string& key, const gui::LayoutValue& value,
                               gui::LayoutReader& reader) {
  if (key == "CaptionButton.Visible" || key == "SystemMenu.ApplyToMenu") {
    // No extra caption button, no entry in the window menu.
    if (gui::AsBool(value)) Unsupported(key);
  } else if (key == "CaptionButton.Enabled" || key == "CaptionButton.ShowHint") {
    gui::AsBool(value);
  } else if (key == "CaptionButton.Hint") {
    gui::AsText(value);
  } else if (key == "CaptionButton.BtnOrder") {
    gui::AsInt(value);
  } else if (key == "SystemMenu.Separators") {
    if (value.kind != gui::LayoutValue::Kind::Set) Unsupported(key);
  } else if (key == "Hint") {
    hint_ = gui::AsText(value);
  } else if (key == "Icon") {
    const std::string& name = gui::AsText(value);
    storedIcon_ = LoadIconA(GetModuleHandleA(nullptr), name.c_str());
    if (!storedIcon_) throw gui::EResNotFound("Resource " + name + " not found");
  } else if (key == "Options") {
    if (value.kind != gui::LayoutValue::Kind::Set) Unsupported(key);
    minimizeToTray_ = dblClickRestore_ = false;
    for (const std::string& option : value.items) {
      if (option == "oMinimizeToTray") {
        minimizeToTray_ = true;
      } else if (option == "oDblClickRestore") {
        dblClickRestore_ = true;
      } else if (option != "oShowAtDesignTime") {
        Unsupported(key + " " + option);
      }
    }
  } else if (key == "PopupMenu") {
    popupMenuName_ = gui::AsText(value);
  } else if (key == "PopupMenuRestoreItem") {
    restoreItemName_ = gui::AsText(value);
  } else if (key == "StartMinimized") {
    if (gui::AsBool(value) && Loading()) StartMinimized();
  } else {
    return gui::Component::ReadProperty(key, value, reader);
  }
  return true;
}

void TacTrayIcon::ResolveReferences(gui::LayoutReader& reader) {
  if (!popupMenuName_.empty()) {
    popupMenu_ = dynamic_cast<gui::TPopupMenu*>(reader.Find(popupMenuName_));
    if (!popupMenu_) throw gui::EReadError("Popup menu " + popupMenuName_ + " not found");
  }
  if (!restoreItemName_.empty()) {
    restoreItem_ = dynamic_cast<gui::TMenuItem*>(reader.Find(restoreItemName_));
    if (!restoreItem_) throw gui::EReadError("Menu item " + restoreItemName_ + " not found");
    // The item keeps doing what the program bound to it, and then the window comes back.
    keptRestoreClick_ = restoreItem_->OnClick;
    restoreItem_->OnClick = [this](gui::Component* sender) {
      if (keptRestoreClick_) keptRestoreClick_(sender);
      RestoreStep();
    };
  }
}

void TacTrayIcon::Loaded() {
  // The entry added while the layout was read gets its picture only now.
  shownIcon_ =
      storedIcon_
          ? storedIcon_
          : reinterpret_cast<HICON>(GetClassLongPtrA(gui::Application->Handle(), GCLP_HICON));
  if (visible_) Notify(NIM_MODIFY);
  UpdateMenuItems();
}

// ---- the steps ----

bool TacTrayIcon::IsMainForm() const {
  return gui::Application->MainForm() == form_;
}

void TacTrayIcon::Notify(DWORD message) {
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = window_.Get();
  data.uID = 0;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = shownIcon_;
  const std::string& tip = hint_.empty() ? gui::Application->Title() : hint_;
  lstrcpynA(data.szTip, tip.c_str(), kTipCapacity);
  // When the notification area refuses the entry, the program runs hidden all the same.
  ShellNotifyIcon(message, &data);
}

void TacTrayIcon::ShowIcon() {
  if (visible_) return;
  visible_ = true;
  Notify(NIM_ADD);
}

void TacTrayIcon::HideIcon() {
  if (!visible_) return;
  visible_ = false;
  Notify(NIM_DELETE);
  // A window without its icon could never be brought back, so it is shown. Not while the
  // form is being torn down: its window is already gone and would be made anew.
  if (!form_->Visible() && form_->HandleAllocated()) RestoreStep();
}

void TacTrayIcon::StartMinimized() {
  gui::Application->ShowMainForm = false;
  ShowWindow(gui::Application->Handle(), SW_HIDE);
  MinimizeStep();
}

void TacTrayIcon::MinimizeStep() {
  ShowIcon();
  if (gui::Application->Terminated()) return;
  // While the form is still being read it is not yet the main form, and the application
  // window is not what carries it.
  if (IsMainForm()) {
    ShowWindow(gui::Application->Handle(), SW_HIDE);
  } else if (form_->HandleAllocated()) {
    ShowWindow(form_->Handle(), SW_HIDE);
  }
  form_->SetVisible(false);
  PlaySystemSound("Minimize");
  UpdateMenuItems();
}

void TacTrayIcon::RestoreStep() {
  if (gui::Application->Terminated()) return;
  if (IsMainForm()) {
    ShowWindow(gui::Application->Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(gui::Application->Handle());
  } else if (form_->HandleAllocated()) {
    ShowWindow(form_->Handle(), SW_RESTORE);
    SetForegroundWindow(form_->Handle());
  }
  // A start in the show state "minimized" leaves the form's state minimized; shown so, the
  // window would sit iconic off the screen where the user can never reach it.
  if (form_->WindowState() == gui::TWindowState::Minimized) {
    form_->SetWindowState(gui::TWindowState::Normal);
  }
  form_->SetVisible(true);
  PlaySystemSound("RestoreUp");
  UpdateMenuItems();
}

void TacTrayIcon::UpdateMenuItems() {
  if (!restoreItem_) return;
  const bool hidden = !form_->Visible();
  restoreItem_->SetDefault(hidden);
  restoreItem_->SetEnabled(hidden);
}

void TacTrayIcon::PopupStep() {
  if (!popupMenu_ || !popupMenu_->AutoPopup()) return;
  UpdateMenuItems();
  POINT at{};
  GetCursorPos(&at);
  gui::Application->ProcessMessages();
  // A menu of a program that is not in the foreground does not go away when the user
  // clicks elsewhere; the hidden main window is made foreground for it.
  const HWND main = form_->Handle();
  SetForegroundWindow(main);
  popupMenu_->PopupComponent = this;
  popupMenu_->Popup(at.x, at.y);
  // The shell's known quirk: without a message to the window after the menu, the next
  // menu opened from the tray closes at once.
  PostMessageA(main, WM_NULL, 0, 0);
}

void TacTrayIcon::DoubleClick() {
  if (popupMenu_ && popupMenu_->AutoPopup()) {
    for (gui::TMenuItem* item : popupMenu_->Items()) {
      if (item->Default()) {
        item->Click();
        return;
      }
    }
  }
  if (!dblClickRestore_) return;
  if (!form_->Visible()) {
    RestoreStep();
  } else if (minimizeToTray_) {
    MinimizeStep();
  }
}

}  // namespace components
