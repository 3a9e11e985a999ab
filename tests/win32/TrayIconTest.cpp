// The tray icon as the user meets it: the entry the shell is given, the tray menu, the
// double click, minimizing into the tray and the end of the session. The icon and menu
// are the main window's, read from its stored layout, on a small form of their own.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "components/acTrayIcon.h"
#include "gui/Application.h"
#include "gui/Form.h"
#include "gui/Layout.h"
#include "gui/LayoutText.h"
#include "gui/Menus.h"
#include "resources/ResourceNames.h"

namespace {

using components::TacTrayIcon;

struct ShellCall {
  DWORD message;
  DWORD size;
  HWND window;
  UINT id;
  UINT flags;
  UINT callbackMessage;
  HICON icon;
  std::string tip;
};

std::vector<ShellCall> g_shellCalls;

BOOL WINAPI RecordShellCall(DWORD message, PNOTIFYICONDATAA data) {
  g_shellCalls.push_back({message, data->cbSize, data->hWnd, data->uID, data->uFlags,
                          data->uCallbackMessage, data->hIcon, data->szTip});
  return TRUE;
}

// The entries go to a recorder instead of the desktop's notification area.
class ShellRecorder {
 public:
  ShellRecorder() { g_shellCalls.clear(); }

 private:
  testsupport::Replacement<TacTrayIcon::NotifyIconFunction> seam_{TacTrayIcon::ShellNotifyIcon,
                                                                  &RecordShellCall};
};

// The main window's tray menu and tray icon exactly as the program stores them.
gui::LayoutNode TrayLayout() {
  const gui::LayoutNode program =
      gui::ParseLayout(gui::LayoutResourceText(RES_TEXT(RES_LAYOUT_MAIN_WINDOW)));
  gui::LayoutNode root;
  root.name = "TrayForm";
  root.className = "TTrayForm";
  for (const gui::LayoutNode& child : program.children) {
    if (child.name == "PopupMenu1" || child.name == "acTrayIcon1") root.children.push_back(child);
  }
  return root;
}

class TTrayForm : public gui::TForm {
 public:
  explicit TTrayForm(gui::Component* owner) : gui::TForm(owner, "TTrayForm") {
    Field("PopupMenu1", PopupMenu1);
    Field("RestoreMainForm1", RestoreMainForm1);
    Field("acTrayIcon1", acTrayIcon1);
    Publish("StartScreenSaver1Click", [](gui::Component*) {});
    Publish("Exit1Click", [](gui::Component*) {});
    // What the program's handler does; the test also notes whether the window was still
    // hidden when it ran.
    Publish("RestoreMainForm1Click", [this](gui::Component*) {
      restoreClickedWhileHidden.push_back(!Visible());
      gui::Application->Restore();
    });
    gui::ReadLayout(*this, TrayLayout());
  }

  gui::TPopupMenu* PopupMenu1 = nullptr;
  gui::TMenuItem* RestoreMainForm1 = nullptr;
  TacTrayIcon* acTrayIcon1 = nullptr;
  std::vector<bool> restoreClickedWhileHidden;
};

struct ItemState {
  bool isDefault;
  bool enabled;
};

// What the menu shows of an item: bold when default, greyed when disabled.
ItemState ShownState(gui::TPopupMenu* menu, gui::TMenuItem* item) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  GetMenuItemInfoA(menu->Handle(), item->Command(), FALSE, &info);
  return {(info.fState & MFS_DEFAULT) != 0, (info.fState & MFS_GRAYED) == 0};
}

// Runs `look` once the pop-up menu is on the screen, from a timer that the menu's own loop
// dispatches, and then closes the menu. Returns whether the menu was seen.
std::function<void(HWND menu)> g_lookAtMenu;
bool g_menuSeen = false;

void CALLBACK LookAtOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menu = FindWindowA("#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  KillTimer(nullptr, timer);
  g_menuSeen = true;
  g_lookAtMenu(menu);
  EndMenu();
}

bool WhileMenuOpen(const std::function<void()>& open, std::function<void(HWND)> look) {
  g_lookAtMenu = std::move(look);
  g_menuSeen = false;
  UINT_PTR timer = SetTimer(nullptr, 0, 20, &LookAtOpenMenu);
  open();
  KillTimer(nullptr, timer);
  return g_menuSeen;
}

class TrayIcon : public testing::Test {
 protected:
  void SetUp() override {
    app_ = gui::Application->Handle();
    gui::Application->ShowMainForm = true;
    gui::Application->CreateForm(form_);
    ASSERT_EQ(form_, gui::Application->MainForm()) << "an earlier test left a main form";
  }

  void TearDown() override {
    delete form_;
    gui::Application->ShowMainForm = true;
    if (IsIconic(app_)) ShowWindow(app_, SW_RESTORE);
    ShowWindow(app_, SW_HIDE);
  }

  // A fresh main window, as the program starts with it.
  void Remake() {
    delete form_;
    form_ = nullptr;
    gui::Application->CreateForm(form_);
  }

  void Tray(UINT mouseMessage) {
    SendMessageA(form_->acTrayIcon1->Handle(), components::kTrayCallbackMessage, 0, mouseMessage);
  }

  void ExpectRestoreItem(bool defaultAndEnabled) {
    EXPECT_EQ(defaultAndEnabled, form_->RestoreMainForm1->Default());
    EXPECT_EQ(defaultAndEnabled, form_->RestoreMainForm1->Enabled());
    const ItemState shown = ShownState(form_->PopupMenu1, form_->RestoreMainForm1);
    EXPECT_EQ(defaultAndEnabled, shown.isDefault);
    EXPECT_EQ(defaultAndEnabled, shown.enabled);
  }

  // Hidden: no window, no taskbar button. Shown: both.
  void ExpectShown(bool shown) {
    EXPECT_EQ(shown, form_->Visible());
    EXPECT_EQ(shown, IsWindowVisible(form_->Handle()) != FALSE);
    EXPECT_EQ(shown, IsWindowVisible(app_) != FALSE);
  }

  void ExpectEntry(const ShellCall& call, DWORD message, HICON icon) {
    EXPECT_EQ(message, call.message);
    EXPECT_EQ(88u, call.size);
    EXPECT_EQ(form_->acTrayIcon1->Handle(), call.window);
    EXPECT_EQ(0u, call.id);
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), call.flags);
    EXPECT_EQ(0x3A64u, call.callbackMessage);
    EXPECT_EQ(icon, call.icon);
    EXPECT_EQ("Dabrelle", call.tip);
  }

  HICON ProgramIcon() const {
    return LoadIconA(GetModuleHandleA(nullptr), RES_TEXT(RES_MAIN_ICON));
  }

  ShellRecorder shell_;
  HWND app_ = nullptr;
  TTrayForm* form_ = nullptr;
};

TEST_F(TrayIcon, StartsWithNothingButTheIconThatGetsItsPictureOnceLoaded) {
  ASSERT_EQ(2u, g_shellCalls.size());
  ExpectEntry(g_shellCalls[0], NIM_ADD, nullptr);
  ExpectEntry(g_shellCalls[1], NIM_MODIFY, ProgramIcon());
  EXPECT_TRUE(form_->acTrayIcon1->Visible());
  EXPECT_FALSE(gui::Application->ShowMainForm);
  ExpectShown(false);
  ExpectRestoreItem(true);
}

TEST_F(TrayIcon, AtTheEndTheSettingsAreWrittenBeforeTheIconGoes) {
  size_t callsWhenDestroyHandlerRan = 0;
  form_->OnDestroy = [&](gui::Component*) { callsWhenDestroyHandlerRan = g_shellCalls.size(); };

  // As the application's closing step frees a form.
  form_->BeforeDestruction();
  delete form_;
  form_ = nullptr;

  EXPECT_EQ(2u, callsWhenDestroyHandlerRan);
  ASSERT_EQ(3u, g_shellCalls.size());
  EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), g_shellCalls[2].message);
  // The hidden window is not brought back while it is torn down.
  EXPECT_EQ(nullptr, FindWindowA("TTrayForm", nullptr));
  EXPECT_FALSE(IsWindowVisible(app_));
  // The application window's messages no longer reach the icon that is gone: minimizing
  // the application adds no entry.
  SendMessageA(app_, WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(3u, g_shellCalls.size());
}

TEST_F(TrayIcon, RestartedTaskbarGetsTheIconBackWhileItIsInTheTray) {
  const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  struct Case {
    const char* state;
    bool removedAtSessionEnd;
    bool addedAgain;
  };
  const Case cases[] = {{"in the tray", false, true},
                        {"removed at the session's end", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Remake();
    if (c.removedAtSessionEnd) {
      SendMessageA(form_->acTrayIcon1->Handle(), WM_QUERYENDSESSION, 0, 0);
    }
    g_shellCalls.clear();

    // The shell tells every top-level window.
    SendMessageTimeoutA(HWND_BROADCAST, taskbarCreated, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);

    if (c.addedAgain) {
      ASSERT_EQ(1u, g_shellCalls.size());
      ExpectEntry(g_shellCalls[0], NIM_ADD, ProgramIcon());
    } else {
      EXPECT_TRUE(g_shellCalls.empty());
    }
  }
}

TEST_F(TrayIcon, SessionEndRemovesTheIconAndLeavesTheWindowShown) {
  struct Case {
    const char* state;
    bool shownBefore;
  };
  for (const Case& c : {Case{"hidden", false}, Case{"shown", true}}) {
    SCOPED_TRACE(c.state);
    Remake();
    if (c.shownBefore) Tray(WM_LBUTTONDBLCLK);
    g_shellCalls.clear();

    const LRESULT answer = SendMessageA(form_->acTrayIcon1->Handle(), WM_QUERYENDSESSION, 0, 0);

    EXPECT_EQ(TRUE, answer);
    ASSERT_EQ(1u, g_shellCalls.size());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), g_shellCalls[0].message);
    EXPECT_FALSE(form_->acTrayIcon1->Visible());
    ExpectShown(true);
  }
  // The icon is not deleted a second time when the component goes.
  g_shellCalls.clear();
  delete form_;
  form_ = nullptr;
  EXPECT_TRUE(g_shellCalls.empty());
}

TEST_F(TrayIcon, DoubleClickShowsTheHiddenWindowThroughTheRestoreItemAndHidesTheShownOne) {
  // Hidden: the restore item is chosen, its handler runs while the window is still hidden,
  // then the window comes.
  Tray(WM_LBUTTONDBLCLK);
  EXPECT_EQ(std::vector<bool>{true}, form_->restoreClickedWhileHidden);
  ExpectShown(true);
  EXPECT_EQ(form_->Handle(), GetForegroundWindow());
  ExpectRestoreItem(false);

  // Shown: no item is default, so the window goes back to the tray.
  Tray(WM_LBUTTONDBLCLK);
  EXPECT_EQ(std::vector<bool>{true}, form_->restoreClickedWhileHidden);
  ExpectShown(false);
  ExpectRestoreItem(true);
  EXPECT_TRUE(form_->acTrayIcon1->Visible());
  EXPECT_EQ(2u, g_shellCalls.size()) << "the entry stays as it is";
}

TEST_F(TrayIcon, OtherMouseEventsOnTheIconShowNothing) {
  for (UINT event :
       {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
    SCOPED_TRACE(event);
    Tray(event);
    ExpectShown(false);
    EXPECT_TRUE(form_->restoreClickedWhileHidden.empty());
    ExpectRestoreItem(true);
  }
}

TEST_F(TrayIcon, MinimizingTheWindowSendsItToTheTrayAndTheRestoreItemBringsItBack) {
  struct Case {
    const char* how;
    bool fromApplicationWindow;  // its taskbar button; otherwise the window's own button
  };
  for (const Case& c : {Case{"main window", false}, Case{"taskbar button", true}}) {
    SCOPED_TRACE(c.how);
    Remake();
    Tray(WM_LBUTTONDBLCLK);
    ExpectShown(true);
    form_->restoreClickedWhileHidden.clear();

    SendMessageA(c.fromApplicationWindow ? app_ : form_->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);

    ExpectShown(false);
    EXPECT_TRUE(IsIconic(app_));
    ExpectRestoreItem(true);

    // The handler's restore request undoes the minimizing, then the window is shown.
    form_->RestoreMainForm1->Click();

    EXPECT_EQ(std::vector<bool>{true}, form_->restoreClickedWhileHidden);
    EXPECT_FALSE(IsIconic(app_));
    ExpectShown(true);
    ExpectRestoreItem(false);
  }
}

TEST_F(TrayIcon, RightClickOpensTheMenuAtThePointerWithTheMainWindowInFront) {
  testsupport::MovePointer(300, 200);
  HWND foreground = nullptr;
  RECT menuRect{};
  bool nullMessageBeforeClosing = true;
  ItemState restore{};

  const bool seen = WhileMenuOpen(
      [&] { Tray(WM_RBUTTONUP); },
      [&](HWND menu) {
        foreground = GetForegroundWindow();
        GetWindowRect(menu, &menuRect);
        MSG msg;
        nullMessageBeforeClosing =
            PeekMessageA(&msg, form_->Handle(), 0, 0, PM_NOREMOVE) && msg.message == WM_NULL;
        restore = ShownState(form_->PopupMenu1, form_->RestoreMainForm1);
      });

  ASSERT_TRUE(seen);
  EXPECT_EQ(form_->Handle(), foreground);
  EXPECT_EQ(300, menuRect.left);
  EXPECT_EQ(200, menuRect.top);
  EXPECT_TRUE(restore.isDefault);
  EXPECT_TRUE(restore.enabled);
  EXPECT_EQ(form_->acTrayIcon1, form_->PopupMenu1->PopupComponent);
  // The empty message comes after the menu has closed.
  EXPECT_FALSE(nullMessageBeforeClosing);
  bool nullMessageAfter = false;
  MSG msg;
  while (PeekMessageA(&msg, form_->Handle(), 0, 0, PM_REMOVE)) {
    nullMessageAfter |= msg.message == WM_NULL;
  }
  EXPECT_TRUE(nullMessageAfter);
  ExpectShown(false);
}

TEST_F(TrayIcon, MenuShowsTheRestoreItemByWhetherTheWindowIsShownWhenItOpens) {
  // The window shown or hidden by other roads than the tray's own steps.
  struct Case {
    const char* state;
    std::function<void(TTrayForm&)> before;
    bool restoreOffered;
  };
  const Case cases[] = {
      {"shown by the program", [](TTrayForm& f) { f.Show(); }, false},
      {"restored, then hidden by the program",
       [this](TTrayForm& f) {
         Tray(WM_LBUTTONDBLCLK);
         f.Hide();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Remake();
    c.before(*form_);
    ItemState restore{!c.restoreOffered, !c.restoreOffered};

    ASSERT_TRUE(WhileMenuOpen(
        [&] { Tray(WM_RBUTTONUP); },
        [&](HWND) { restore = ShownState(form_->PopupMenu1, form_->RestoreMainForm1); }));

    EXPECT_EQ(c.restoreOffered, restore.isDefault);
    EXPECT_EQ(c.restoreOffered, restore.enabled);
  }
}

TEST_F(TrayIcon, TwoIconsAtOnceStopWatchingTheApplicationWindowEachWhenItGoes) {
  for (bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst ? "first made goes first" : "last made goes first");
    Remake();
    auto* second = new TTrayForm(nullptr);
    // The application window still answers, through both.
    EXPECT_NE(0, SendMessageA(app_, WM_GETTEXTLENGTH, 0, 0));
    if (firstGoesFirst) {
      delete form_;
      form_ = nullptr;
      EXPECT_NE(0, SendMessageA(app_, WM_GETTEXTLENGTH, 0, 0));
      delete second;
    } else {
      delete second;
      EXPECT_NE(0, SendMessageA(app_, WM_GETTEXTLENGTH, 0, 0));
      delete form_;
      form_ = nullptr;
    }
    // Minimizing the application now reaches neither of the icons that have gone.
    const size_t calls = g_shellCalls.size();
    SendMessageA(app_, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(calls, g_shellCalls.size());
    EXPECT_NE(0, SendMessageA(app_, WM_GETTEXTLENGTH, 0, 0));
  }
}

}  // namespace
