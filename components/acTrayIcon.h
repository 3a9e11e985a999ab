// The tray icon: the program's one entry in the notification area, its menu, and sending
// the main window to the tray and bringing it back.
#pragma once

#include <windows.h>
// The shell's declarations need the basic types first.
#include <shellapi.h>

#include <string>

#include "gui/Component.h"

namespace gui {
class TForm;
class TPopupMenu;
class TMenuItem;
}  // namespace gui

namespace components {

// The message the shell sends to the icon's window for mouse events over the icon.
constexpr UINT kTrayCallbackMessage = 0x3A64;

class TacTrayIcon : public gui::Component {
 public:
  // The one call that reaches the shell. Nothing in the process can read the shell's
  // entries back, so tests put a recorder here.
  using NotifyIconFunction = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAA data);
  static NotifyIconFunction ShellNotifyIcon;

  explicit TacTrayIcon(gui::Component* owner);
  ~TacTrayIcon() override;

  // The hidden window the shell talks to.
  HWND Handle() const { return window_.Get(); }
  // Whether the entry is in the tray.
  bool Visible() const { return visible_; }

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  void ResolveReferences(gui::LayoutReader& reader) override;
  void Loaded() override;

 private:
  // Owns the hidden window; not copyable.
  class Window {
   public:
    Window() = default;
    ~Window() { Reset(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    void Reset(HWND hwnd = nullptr);
    HWND Get() const { return hwnd_; }

   private:
    HWND hwnd_ = nullptr;
  };

  // Our procedure in front of the application window's while a tray icon lives, put back
  // when the last one goes; not copyable.
  class AppWindowSubclass {
   public:
    AppWindowSubclass(HWND hwnd, TacTrayIcon* tray);
    ~AppWindowSubclass();
    AppWindowSubclass(const AppWindowSubclass&) = delete;
    AppWindowSubclass& operator=(const AppWindowSubclass&) = delete;

   private:
    HWND hwnd_;
    TacTrayIcon* tray_;
  };

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK AppWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void BeforeAppMessage(UINT msg, WPARAM wp);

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
  // Members go in the reverse order of their declaration: the application window gets its
  // own procedure back before our window is destroyed.
  Window window_;
  AppWindowSubclass subclass_;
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
