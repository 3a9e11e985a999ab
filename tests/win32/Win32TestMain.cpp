// The Win32 tests run with the program's own application object, component classes and
// resources, as the program itself does.
#include <gtest/gtest.h>

#include "tests/win32/ProgramEnvironment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ProgramEnvironment environment;
  return RUN_ALL_TESTS();
}
