// The main window: status display, the two settings, the menus, the corner watch.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gui/Form.h"

namespace gui {
class TLabel;
class TBevel;
class TImage;
class TMainMenu;
class TPopupMenu;
class TMenuItem;
class TTimer;
}  // namespace gui

namespace components {
class TacURLLabel;
class TrmSpinEdit;
class TabfOneInstance;
class TacTrayIcon;
class TacFormSizeRestrictions;
class TacFormHook;
class TacShortcut;
class TacSystemInfo;
}  // namespace components

// State shared by the main window and the fallback blank screen.
extern POINT PointerPosition;
extern int32_t CornerSensitivity;       // pixels; the corner region is x, y <= this
extern int32_t SaverDelaySeconds;       // seconds the pointer must rest in the corner
extern long double CornerDwellSeconds;  // steps of 0.5, one per tick inside
extern bool FallbackSaverShown;

class TForm1 : public gui::TForm {
 public:
  explicit TForm1(gui::Component* owner);
  ~TForm1() override;

  // Visible controls, in layout order.
  gui::TLabel* Label4 = nullptr;
  components::TacURLLabel* acURLLabel1 = nullptr;
  gui::TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
  gui::TLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
  gui::TBevel* Bevel1 = nullptr;
  gui::TLabel *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
  gui::TBevel* Bevel2 = nullptr;
  gui::TLabel *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr;
  gui::TImage *Image1 = nullptr, *Image2 = nullptr;
  gui::TBevel* Bevel3 = nullptr;
  gui::TLabel *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr;
  components::TrmSpinEdit *rmSpinEdit1 = nullptr, *rmSpinEdit2 = nullptr;

  // Menus and their items.
  gui::TMainMenu* MainMenu = nullptr;
  gui::TMenuItem *FileMenu = nullptr, *N4 = nullptr, *FileExitItem = nullptr;
  gui::TMenuItem *Utilities1 = nullptr, *DesktopSetup1 = nullptr,
                 *StartAutomaticallywithWindows1 = nullptr;
  gui::TMenuItem *HelpMenu = nullptr, *N3 = nullptr, *HelpAboutItem = nullptr;
  gui::TPopupMenu* PopupMenu1 = nullptr;
  gui::TMenuItem *StartScreenSaver1 = nullptr, *N5 = nullptr, *RestoreMainForm1 = nullptr,
                 *N1 = nullptr, *Exit1 = nullptr;

  // Non-visual components.
  components::TabfOneInstance* abfOneInstance1 = nullptr;
  components::TacTrayIcon* acTrayIcon1 = nullptr;
  components::TacFormSizeRestrictions* acFormSizeRestrictions1 = nullptr;
  gui::TTimer* Timer1 = nullptr;
  components::TacFormHook* acFormHook1 = nullptr;
  components::TacShortcut* acShortcut1 = nullptr;
  components::TacSystemInfo* acSystemInfo1 = nullptr;

  // Event handlers, bound by name in the layout.
  void FileExitItemClick(gui::Component* sender);
  void HelpAboutItemClick(gui::Component* sender);
  void RestoreMainForm1Click(gui::Component* sender);
  void FormCreate(gui::Component* sender);
  void Exit1Click(gui::Component* sender);
  void Timer1Timer(gui::Component* sender);
  void DesktopSetup1Click(gui::Component* sender);
  void StartAutomaticallywithWindows1Click(gui::Component* sender);
  void rmSpinEdit1Change(gui::Component* sender);
  void rmSpinEdit2Change(gui::Component* sender);
  void FormActivate(gui::Component* sender);
  void FormDestroy(gui::Component* sender);
  void StartScreenSaver1Click(gui::Component* sender);

 private:
  // Whether this run has read or created the settings file; a run that has not leaves
  // the file as it is when it ends.
  bool settingsLoaded_ = false;
};

extern TForm1* Form1;

// The settings file: the executable's path with the extension ".ini".
std::string SettingsFileName();
// The start-up shortcut path in the given Startup folder.
std::string StartupShortcutPath(const std::string& startupFolder);
