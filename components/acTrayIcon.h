// The tray icon: the program's one entry in the notification area, its menu, and sending
// the main window to the tray and bringing it back.
#pragma once

#include <windows.h>
// The shell's declarations need the basic types first.
#include <shellapi.h>

#include <string>

#include "gui/Component.h"
#include "gui/Window.h"

namespace gui {
class TForm;
class TPopupMenu;
class TMenuItem;
}  // namespace gui

namespace components {

// The message the shell sends to the icon's window for mouse events over the icon.
constexpr UINT kTrayCallbackMessage = 0x3A64;

class TacTrayIcon : public gui::Component, private gui::MessageHook {
 public:
  // The one call that reaches the shell. Nothing in the process can read the shell's
  // entries back, so tests put a recorder here.
  using NotifyIconFunction = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAA data);
  static NotifyIconFunction ShellNotifyIcon;

  explicit TacTrayIcon(gui::Component* owner);
  ~TacTrayIcon() override;

  // The hidden window the shell talks to.
  HWND Handle() const { return window_.Handle(); }
  // Whether the entry is in the tray.
  bool Visible() const { return visible_; }

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  void ResolveReferences(gui::LayoutReader& reader) override;
  void Loaded() override;

 private:
  // The icon's own window: a hidden top-level window rather than a message-only one, since
  // only top-level windows hear the shell's "TaskbarCreated" broadcast and the session's end.
  class IconWindow : public gui::Window {
   public:
    explicit IconWindow(TacTrayIcon& tray);

   protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

   private:
    TacTrayIcon& tray_;
  };

  // In front of the application window's own handling: minimizing the application sends
  // the window to the tray.
  bool BeforeMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

  void OnTrayCallback(UINT mouseMessage);
  void OnQueryEndSession();
  void OnTaskbarCreated();

  void StartMinimized();
  void MinimizeStep();
  void RestoreStep();
  void PopupStep();
  void DoubleClick();
  void UpdateMenuItems();
  void ShowIcon();
  void HideIcon();
  void Notify(DWORD message);
  bool IsMainForm() const;

  gui::TForm* form_;
  IconWindow window_{*this};
  UINT taskbarCreated_ = 0;

  std::string hint_;
  HICON storedIcon_ = nullptr;  // from the program's resources: shared, never destroyed
  HICON shownIcon_ = nullptr;   // what the entry shows; none until the load step
  bool minimizeToTray_ = false;
  bool dblClickRestore_ = false;
  std::string popupMenuName_, restoreItemName_;
  gui::TPopupMenu* popupMenu_ = nullptr;
  gui::TMenuItem* restoreItem_ = nullptr;
  gui::NotifyEvent keptRestoreClick_;
  bool visible_ = false;
};

}  // namespace components
