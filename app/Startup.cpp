#include "app/Startup.h"

#include <windows.h>
#include <objbase.h>

#include "app/FpuRoutines.h"
#include "app/Main.h"
#include "app/saver/saver.h"
#include "app/splashform/splashform.h"
#include "app/viewAbout/viewAbout.h"
#include "components/Registration.h"
#include "gui/Application.h"
#include "gui/ErrorText.h"
#include "gui/Exceptions.h"
#include "gui/FileNames.h"

namespace {

// The last-chance report of a failure before the message loop: a task-modal box without
// owner; the program then ends with exit code 1.
int ReportStartupFailure(const char* className, const std::string& message, const void* address) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text = gui::LastChanceText(className, gui::ExtractFileName(std::string(path, n)),
                                         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)),
                                         message);
  MessageBoxA(nullptr, text.c_str(), "Application Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  return 1;
}

void ShowSplash() {
  Splash = new TSplash(nullptr);
  try {
    Splash->Show();
    UpdateWindow(Splash->Handle());
    // The splash stays up for four seconds; nothing is handled meanwhile, so it is
    // painted once only.
    Sleep(4000);
    Splash->Close();
  } catch (...) {
    delete Splash;
    Splash = nullptr;
    throw;
  }
  delete Splash;
  Splash = nullptr;
}

}  // namespace

int RunDabrelle() {
  // Run-time start: the floating-point control word, COM for the GUI thread (the link
  // writer needs it), the application object with its hidden window.
  LoadDefaultFpuControlWord();
  CoInitialize(nullptr);
  int exitCode = 0;
  {
    gui::TApplication application;
    components::RegisterComponentClasses();
    try {
      ShowSplash();
      application.Initialize();
      application.SetTitle("Dabrelle");
      application.CreateForm(Form1);
      application.CreateForm(AboutBox);
      application.CreateForm(Splash);
      application.CreateForm(ssaver);
    } catch (const gui::Exception& e) {
      // The forms made so far live on behind the report: their timers and the tray icon
      // must not act there.
      application.SetTerminated();
      exitCode = ReportStartupFailure(e.ClassName(), e.Message(), e.Address());
    } catch (const std::exception& e) {
      application.SetTerminated();
      exitCode = ReportStartupFailure("Exception", e.what(), nullptr);
    }
    if (exitCode == 0) {
      application.Run();
      application.DestroyForms();
    }
  }
  CoUninitialize();
  return exitCode;
}
