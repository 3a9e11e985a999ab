#include "app/Startup.h"

#include <windows.h>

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
int ReportStartupFailure(const gui::TApplication& application, const char* className,
                         const std::string& message, const void* address) {
  const std::string text =
      gui::LastChanceText(className, gui::ExtractFileName(application.ExeName()),
                          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)), message);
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
    throw;
  }
  delete Splash;
}

void CreateForms(gui::TApplication& application) {
  application.CreateForm(Form1);
  application.CreateForm(AboutBox);
  application.CreateForm(Splash);
  application.CreateForm(ssaver);
}

}  // namespace

RunTime::RunTime() {
  components::RegisterComponentClasses();
}

void InitializeApplication(gui::TApplication& application) {
  application.Initialize();
  application.SetTitle("Dabrelle");
}

int RunDabrelle() {
  RunTime runTime;
  gui::TApplication& application = runTime.Application();
  try {
    ShowSplash();
    InitializeApplication(application);
    CreateForms(application);
  } catch (const gui::Exception& e) {
    // The forms made so far live on behind the report: their timers and the tray icon
    // must not act there.
    application.SetTerminated();
    return ReportStartupFailure(application, e.ClassName(), e.Message(), e.Address());
  } catch (const std::exception& e) {
    application.SetTerminated();
    return ReportStartupFailure(application, "Exception", e.what(), nullptr);
  }
  application.Run();
  application.DestroyForms();
  return 0;
}
