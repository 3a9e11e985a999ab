// What the program sets up before its first form, for code that runs its parts outside the
// program (the Win32 tests, the benchmark): the program's own start-up routines, without the
// splash and the forms.
#pragma once

#include "app/Startup.h"

class ProgramEnvironment {
 public:
  ProgramEnvironment() { InitializeApplication(runTime_.Application()); }
  ProgramEnvironment(const ProgramEnvironment&) = delete;
  ProgramEnvironment& operator=(const ProgramEnvironment&) = delete;

 private:
  RunTime runTime_;
};
