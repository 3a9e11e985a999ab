// What the program sets up before its first form, for code that runs its parts outside the
// program (the Win32 tests, the benchmark): the run time's floating-point control word,
// COM for the thread, the application object titled "Dabrelle" and the component classes.
#pragma once

#include <objbase.h>
#include <windows.h>

#include "app/FpuRoutines.h"
#include "components/Registration.h"
#include "gui/Application.h"

class ProgramEnvironment {
 public:
  ProgramEnvironment() {
    application_.Initialize();
    application_.SetTitle("Dabrelle");
    components::RegisterComponentClasses();
  }
  ProgramEnvironment(const ProgramEnvironment&) = delete;
  ProgramEnvironment& operator=(const ProgramEnvironment&) = delete;

 private:
  // Made before the application object and undone after it.
  struct ThreadStart {
    ThreadStart() {
      LoadDefaultFpuControlWord();
      CoInitialize(nullptr);
    }
    ~ThreadStart() { CoUninitialize(); }
  } threadStart_;
  gui::TApplication application_;
};
