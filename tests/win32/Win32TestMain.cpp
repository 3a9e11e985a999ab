// The Win32 tests run with the program's own application object, component classes and
// resources, as the program itself does.
#include <objbase.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "app/FpuRoutines.h"
#include "components/Registration.h"
#include "gui/Application.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  LoadDefaultFpuControlWord();
  CoInitialize(nullptr);
  int result;
  {
    gui::TApplication application;
    components::RegisterComponentClasses();
    application.Initialize();
    application.SetTitle("Dabrelle");
    result = RUN_ALL_TESTS();
  }
  CoUninitialize();
  return result;
}
