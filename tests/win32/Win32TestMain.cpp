// The Win32 tests run with the program's own application object, component classes and
// resources, as the program itself does.
#include <gtest/gtest.h>

#include "tests/win32/FormTestSupport.h"
#include "tests/win32/ProgramEnvironment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A screen saver chosen, as on a configured system; no policy.
  testsupport::SetScreenSaverValue(testsupport::kDesktopKey, testsupport::kChosenScreenSaver);
  testsupport::SetScreenSaverValue(testsupport::kPolicyDesktopKey, nullptr);
  ProgramEnvironment environment;
  return RUN_ALL_TESTS();
}
