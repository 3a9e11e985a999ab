// The program's start-up sequence.
#pragma once

#include "app/FpuRoutines.h"
#include "gui/Application.h"

// What runs before anything of the program's own: the run time's floating-point control
// word, then the application object with its hidden window, then the classes that the stored
// layouts name. The program makes one for its whole run; code that runs parts of the program
// outside it (the Win32 tests, the benchmark) makes one in the same way.
class RunTime {
 public:
  RunTime();
  RunTime(const RunTime&) = delete;
  RunTime& operator=(const RunTime&) = delete;
  gui::TApplication& Application() { return application_; }

 private:
  struct ControlWord {
    ControlWord() { LoadDefaultFpuControlWord(); }
  } controlWord_;
  gui::TApplication application_;
};

// The application object made ready for the forms, once the splash has gone: COM for the
// GUI thread (the shell-link writer needs it), and the title "Dabrelle", which the tray icon
// and the single-copy check read while the main window is made.
void InitializeApplication(gui::TApplication& application);

// The whole run: splash, forms, message loop, the end; returns the process exit code, 0 after
// a normal end and 1 after a failure before the message loop.
int RunDabrelle();
