#include "app/Main.h"

#include "app/CornerWatch.h"
#include "app/SystemRoutines.h"
#include "app/saver/saver.h"
#include "app/viewAbout/viewAbout.h"
#include "components/abfOneInstance.h"
#include "components/acFormHook.h"
#include "components/acFormSizeRestrictions.h"
#include "components/acLabels.h"
#include "components/acShortcut.h"
#include "components/acSystemInfo.h"
#include "components/acTrayIcon.h"
#include "components/rmSpin.h"
#include "gui/Application.h"
#include "gui/Dialogs.h"
#include "gui/FileNames.h"
#include "gui/IniFiles.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "gui/StrToInt.h"
#include "gui/SysUtils.h"
#include "gui/Timer.h"
#include "resources/ResourceNames.h"

POINT PointerPosition{0, 0};
int32_t CornerSensitivity = 0;
int32_t SaverDelaySeconds = 0;
// Carries the count from one tick to the next: AdvanceDwell keeps no state, so Timer1Timer must
// store what it returns.
long double CornerDwellSeconds = 0.0L;
bool FallbackSaverShown = false;

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kLinkName = "Dabrelle.lnk";
constexpr const char* kDescription = "Dabrelle";
constexpr const char* kSection = "General";

constexpr const char* kNoScreenSaverWarning =
    "You have not selected a default screensaver.\r\n\r\n"
    "You must select a screen saver so that Dabrelle can activate it when required.";

}  // namespace

std::string SettingsFileName() {
  return gui::ChangeFileExt(gui::Application->ExeName(), ".ini");
}

// Callers test startupFolder for empty first, because an empty one gives "\Dabrelle.lnk". The
// folder is expected without a trailing backslash.
std::string StartupShortcutPath(const std::string& startupFolder) {
  return startupFolder + "\\" + kLinkName;
}

TForm1::TForm1(gui::Component* owner) : gui::TForm(owner, "TForm1") {
  Field("Label4", Label4);
  Field("acURLLabel1", acURLLabel1);
  Field("Label1", Label1);
  Field("Label2", Label2);
  Field("Label3", Label3);
  Field("Label5", Label5);
  Field("Label6", Label6);
  Field("Label7", Label7);
  Field("Label8", Label8);
  Field("Label9", Label9);
  Field("Bevel1", Bevel1);
  Field("Label10", Label10);
  Field("Label11", Label11);
  Field("Label12", Label12);
  Field("Label13", Label13);
  Field("Bevel2", Bevel2);
  Field("Label14", Label14);
  Field("Label15", Label15);
  Field("Label16", Label16);
  Field("Image1", Image1);
  Field("Image2", Image2);
  Field("Bevel3", Bevel3);
  Field("Label17", Label17);
  Field("Label18", Label18);
  Field("Label19", Label19);
  Field("rmSpinEdit1", rmSpinEdit1);
  Field("rmSpinEdit2", rmSpinEdit2);
  Field("MainMenu", MainMenu);
  Field("FileMenu", FileMenu);
  Field("N4", N4);
  Field("FileExitItem", FileExitItem);
  Field("Utilities1", Utilities1);
  Field("DesktopSetup1", DesktopSetup1);
  Field("StartAutomaticallywithWindows1", StartAutomaticallywithWindows1);
  Field("HelpMenu", HelpMenu);
  Field("N3", N3);
  Field("HelpAboutItem", HelpAboutItem);
  Field("abfOneInstance1", abfOneInstance1);
  Field("PopupMenu1", PopupMenu1);
  Field("StartScreenSaver1", StartScreenSaver1);
  Field("N5", N5);
  Field("RestoreMainForm1", RestoreMainForm1);
  Field("N1", N1);
  Field("Exit1", Exit1);
  Field("acTrayIcon1", acTrayIcon1);
  Field("acFormSizeRestrictions1", acFormSizeRestrictions1);
  Field("Timer1", Timer1);
  Field("acFormHook1", acFormHook1);
  Field("acShortcut1", acShortcut1);
  Field("acSystemInfo1", acSystemInfo1);

  Publish("FileExitItemClick", &TForm1::FileExitItemClick);
  Publish("HelpAboutItemClick", &TForm1::HelpAboutItemClick);
  Publish("RestoreMainForm1Click", &TForm1::RestoreMainForm1Click);
  Publish("FormCreate", &TForm1::FormCreate);
  Publish("Exit1Click", &TForm1::Exit1Click);
  Publish("Timer1Timer", &TForm1::Timer1Timer);
  Publish("DesktopSetup1Click", &TForm1::DesktopSetup1Click);
  Publish("StartAutomaticallywithWindows1Click", &TForm1::StartAutomaticallywithWindows1Click);
  Publish("rmSpinEdit1Change", &TForm1::rmSpinEdit1Change);
  Publish("rmSpinEdit2Change", &TForm1::rmSpinEdit2Change);
  Publish("FormActivate", &TForm1::FormActivate);
  Publish("FormDestroy", &TForm1::FormDestroy);
  Publish("StartScreenSaver1Click", &TForm1::StartScreenSaver1Click);

  LoadLayout(RES_TEXT(RES_LAYOUT_MAIN_WINDOW));
}

TForm1::~TForm1() {
  // Nothing may reach the main window through its variable once it goes.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(gui::Component*) {
  // Without a Startup folder the shortcut path would name a file at the root of the
  // current drive, which is none of ours: the mark stays off without looking there.
  const std::string startup = acSystemInfo1->DirStartup();
  StartAutomaticallywithWindows1->SetChecked(!startup.empty() &&
                                             gui::FileExists(StartupShortcutPath(startup)));

  SetWindowLongA(Handle(), GWL_STYLE, GetWindowLongA(Handle(), GWL_STYLE) & ~WS_MAXIMIZEBOX);
  GetCursorPos(&PointerPosition);
  Label1->SetCaption(gui::IntToStr(gui::TScreen::Width()));
  Label2->SetCaption(gui::IntToStr(gui::TScreen::Height()));
  CornerSensitivity = rmSpinEdit1->Value();
  SaverDelaySeconds = rmSpinEdit2->Value();
  CornerDwellSeconds = 0.0L;

  if (!IsScreenSaverActive()) {
    MessageBoxA(Handle(), kNoScreenSaverWarning, "Dabrelle", MB_OK | MB_ICONWARNING);
    RunControlPanelApplet("Desk.cpl");
  }
}

void TForm1::FileExitItemClick(gui::Component*) {
  gui::Application->Terminate();
}

void TForm1::DesktopSetup1Click(gui::Component*) {
  RunControlPanelApplet("Desk.cpl");
}

void TForm1::HelpAboutItemClick(gui::Component*) {
  AboutBox->ShowModal();
}

void TForm1::Timer1Timer(gui::Component*) {
  // Once the program is ending the watch acts no more: a tick that comes inside the error box
  // of a failed write at exit, or behind the report of a failed start, would show a blank
  // screen or start the screen saver over a program that is going away.
  if (gui::Application->Terminated()) return;
  GetCursorPos(&PointerPosition);
  Label6->SetCaption(gui::IntToStr(PointerPosition.x));
  Label7->SetCaption(gui::IntToStr(PointerPosition.y));
  Label19->SetCaption(IsScreenSaverActive() ? "Screensaver is Enabled."
                                            : "Screensaver is Disabled.");

  const DwellStep step = AdvanceDwell(CornerDwellSeconds, PointerPosition.x, PointerPosition.y,
                                      CornerSensitivity, SaverDelaySeconds);
  CornerDwellSeconds = step.dwell;
  Label15->SetCaption(step.label);
  if (!step.delayReached) return;

  // The delay is reached: the system is asked again rather than trusting the status above.
  if (IsScreenSaverActive()) {
    PassScreenSaverCommand(Handle());
    return;
  }
  // Before the blank screen exists (a tick inside the creation handler's warning box)
  // there is nothing to show; the flag stays clear so that it shows once it exists.
  if (FallbackSaverShown || !ssaver) return;
  FallbackSaverShown = true;
  // The ticks that come while the screen is up run inside this call.
  ssaver->ShowModal();
}

void TForm1::rmSpinEdit1Change(gui::Component*) {
  CornerSensitivity = rmSpinEdit1->Value();
}

void TForm1::rmSpinEdit2Change(gui::Component*) {
  SaverDelaySeconds = rmSpinEdit2->Value();
}

void TForm1::FormActivate(gui::Component*) {
  const std::string fileName = SettingsFileName();
  if (!gui::FileExists(fileName)) {
    gui::TIniFile ini(fileName);
    ini.WriteString(kSection, "Sensitivity", "20");
    ini.WriteString(kSection, "Delay", "3");
    settingsLoaded_ = true;
  } else if (gui::FileIsReadable(fileName)) {
    // A file that another program holds open without sharing (an editor, a backup tool)
    // would read as if it said nothing, and the end of the run would write the defaults over
    // the user's values: such a run counts as one that never read the file.
    {
      gui::TIniFile ini(fileName);
      CornerSensitivity = ini.ReadInteger(kSection, "Sensitivity", 20);
      SaverDelaySeconds = ini.ReadInteger(kSection, "Delay", 3);
    }
    settingsLoaded_ = true;
    // Each write clamps to its box's range; where it changes the text, the box's change
    // handler sets the global to the clamped value.
    rmSpinEdit1->SetValue(CornerSensitivity);
    rmSpinEdit2->SetValue(SaverDelaySeconds);
  }
  FallbackSaverShown = false;
}

void TForm1::FormDestroy(gui::Component*) {
  // A run that never read or created the file has nothing of the user's to save and must
  // not overwrite it: its main window never took the focus (the window was never shown and
  // the tray menu never opened, or another copy was running), or the file could not be read.
  if (!settingsLoaded_) return;
  // Saves what the boxes hold, which is within their ranges, rather than the globals.
  gui::TIniFile ini(SettingsFileName());
  ini.WriteInteger(kSection, "Sensitivity", rmSpinEdit1->Value());
  ini.WriteInteger(kSection, "Delay", rmSpinEdit2->Value());
}

void TForm1::StartAutomaticallywithWindows1Click(gui::Component*) {
  const std::string exePath = gui::Application->ExeName();
  const std::string exeName = gui::ExtractFileName(exePath);

  if (StartAutomaticallywithWindows1->Checked()) {
    const std::string startup = acSystemInfo1->DirStartup();
    if (startup.empty() || !gui::FileExists(StartupShortcutPath(startup))) {
      gui::ShowMessage("Error - Could not delete Shortcut !");
      return;
    }
    try {
      // The folder as read above, tested for empty: a second read could come back empty and
      // name a file at the root of the drive.
      const std::string path = StartupShortcutPath(startup);
      if (!gui::RemoveFile(path)) {
        gui::ShowMessage("Error - Could not delete Shortcut !");
        return;
      }
      StartAutomaticallywithWindows1->SetChecked(false);
      gui::ShowMessage("Done!   Startup Shortcut has been removed");
    } catch (const std::exception&) {
      gui::ShowMessage("Error - Could not delete Shortcut !");
    }
    return;
  }

  acShortcut1->SetFILENAME(exeName);
  acShortcut1->LinkTarget = gui::ExtractFilePath(exePath) + exeName;
  StartAutomaticallywithWindows1->SetChecked(true);
  acShortcut1->ShortDescription = kDescription;
  acShortcut1->WorkingDirectory = gui::ExtractFilePath(exePath);
  const std::string startup = acSystemInfo1->DirStartup();
  if (startup.empty()) {
    // No Startup folder to put the link in: refuse rather than write at the drive's root.
    StartAutomaticallywithWindows1->SetChecked(false);
    gui::ShowMessage("Error - Could not find the Startup folder !");
    return;
  }
  const std::string path = StartupShortcutPath(startup);
  const bool existed = gui::FileExists(path);
  bool written = false;
  try {
    written = acShortcut1->WriteLink(path);
  } catch (const std::exception&) {
    written = false;
  }
  if (!written) {
    // A link that was not written is not reported as done, and leaves no part-made file.
    if (!existed) gui::RemoveFile(path);
    StartAutomaticallywithWindows1->SetChecked(false);
    gui::ShowMessage("Error - Could not create Shortcut !");
    return;
  }
  gui::ShowMessage(std::string("Done! ") + kDescription +
                   " will automatically start next time you reboot.");
}

void TForm1::RestoreMainForm1Click(gui::Component*) {
  gui::Application->Restore();
}

void TForm1::Exit1Click(gui::Component*) {
  gui::Application->Terminate();
}

void TForm1::StartScreenSaver1Click(gui::Component*) {
  PassScreenSaverCommand(Handle());
}
