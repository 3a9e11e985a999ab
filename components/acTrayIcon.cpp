#include "components/acTrayIcon.h"

#include <mmsystem.h>

#include <algorithm>
#include <vector>

#include "gui/Application.h"
#include "gui/Controls.h"
#include "gui/ErrorText.h"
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

void PlaySystemSound(const char* name) {
  // Nothing plays when the user's sound scheme has no sound for the event.
  PlaySoundA(name, nullptr, SND_ASYNC | SND_NODEFAULT);
}

[[noreturn]] void Unsupported(const std::string& key) {
  throw gui::EReadError(gui::Join({"TacTrayIcon.", key, " is not supported"}));
}

}  // namespace

bool TacTrayIcon::BeforeMessage(UINT msg, WPARAM wp, LPARAM, LRESULT&) {
  // The step runs first; the application window still hears of the message after it.
  if (msg == WM_SIZE && wp == SIZE_MINIMIZED && minimizeToTray_ && IsMainForm()) MinimizeStep();
  return false;
}

// ---- the icon's own window ----

TacTrayIcon::IconWindow::IconWindow(TacTrayIcon& tray) : tray_(tray) {
  gui::WindowClass windowClass;
  windowClass.name = kWindowClass;
  gui::WindowPlacement placement;
  placement.style = WS_POPUP;
  CreateOwnWindow(windowClass, placement);
}

LRESULT TacTrayIcon::IconWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (tray_.taskbarCreated_ && msg == tray_.taskbarCreated_) {
    tray_.OnTaskbarCreated();
    return 0;
  }
  switch (msg) {
    case kTrayCallbackMessage:
      // The entry is of the oldest kind: lParam is the mouse message itself.
      tray_.OnTrayCallback(static_cast<UINT>(lp));
      return 0;
    case WM_QUERYENDSESSION:
      tray_.OnQueryEndSession();
      return TRUE;
  }
  return Window::HandleMessage(msg, wp, lp);
}

TacTrayIcon::TacTrayIcon(gui::Component* owner)
    : gui::Component(owner), form_(dynamic_cast<gui::TForm*>(owner)) {
  if (!form_) throw gui::EReadError("TacTrayIcon must belong to a form");
  if (!gui::Application) throw gui::EInvalidOperation("The tray icon needs the application object");
  taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
  gui::Application->AddHook(this);
}

TacTrayIcon::~TacTrayIcon() {
  // The application window's messages no longer come here; the entry goes while its window
  // still exists, and the member then destroys that window.
  if (gui::Application) gui::Application->RemoveHook(this);
  // The form's window is gone by now, so hiding the icon restores nothing: it only deletes
  // the entry.
  HideIcon();
  // An item stored before us is destroyed after us: it gets its own handler back.
  const auto& siblings = form_->Components();
  if (restoreItem_ && std::find(siblings.begin(), siblings.end(), restoreItem_) != siblings.end()) {
    restoreItem_->OnClick = keptRestoreClick_;
  }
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
    // No entry in the window menu, so no separators around one.
    if (!gui::AsSetItems(value).empty()) Unsupported(key);
  } else if (key == "Hint") {
    hint_ = gui::AsText(value);
  } else if (key == "Icon") {
    const std::string& name = gui::AsText(value);
    storedIcon_ = LoadIconA(GetModuleHandleA(nullptr), name.c_str());
    if (!storedIcon_) throw gui::EResNotFound(gui::Join({"Resource ", name, " not found"}));
  } else if (key == "Options") {
    // The options this program sets; the others change what it relies on.
    enum class Option { MinimizeToTray, DblClickRestore, ShowAtDesignTime };
    static const gui::EnumName<Option> kNames[] = {{"oMinimizeToTray", Option::MinimizeToTray},
                                                   {"oDblClickRestore", Option::DblClickRestore},
                                                   {"oShowAtDesignTime", Option::ShowAtDesignTime}};
    minimizeToTray_ = dblClickRestore_ = false;
    for (Option option : gui::AsEnumSet(value, kNames)) {
      minimizeToTray_ |= option == Option::MinimizeToTray;
      dblClickRestore_ |= option == Option::DblClickRestore;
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
    if (!popupMenu_)
      throw gui::EReadError(gui::Join({"Popup menu ", popupMenuName_, " not found"}));
  }
  if (!restoreItemName_.empty()) {
    restoreItem_ = dynamic_cast<gui::TMenuItem*>(reader.Find(restoreItemName_));
    if (!restoreItem_)
      throw gui::EReadError(gui::Join({"Menu item ", restoreItemName_, " not found"}));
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
  data.hWnd = window_.Handle();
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
