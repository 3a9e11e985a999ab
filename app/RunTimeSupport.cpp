// What the program takes from the C++ run time, in a smaller form: only Dabrelle.exe links
// this file, not the tests.
//
// The run time's handlers of these names report a failure with std::length_error and its
// like; they come, with the copy-on-write strings those classes are built on, in one piece
// of the library that is bigger than most of the program. Here the same failures are the
// program's own exceptions, which its message loop and its start-up report like any other.
#include <cstdlib>
#include <new>

#include "gui/Exceptions.h"

namespace __gnu_cxx {

// What runs when an exception escapes where nothing catches it: the process ends at once.
// The run time's own handler would print the exception's type name first, and with it comes
// its name demangler. None escapes the program's start-up and its message loop.
void __verbose_terminate_handler() {
  std::abort();
}

}  // namespace __gnu_cxx

namespace std {

void __throw_bad_alloc() {
  throw std::bad_alloc();
}
void __throw_bad_array_new_length() {
  throw std::bad_array_new_length();
}
void __throw_length_error(const char* what) {
  throw gui::EOutOfResources(what);
}
void __throw_logic_error(const char* what) {
  throw gui::EInvalidOperation(what);
}
void __throw_out_of_range_fmt(const char*, ...) {
  // The text is a printf format, whose numbers are not filled in here.
  throw gui::EInvalidOperation("Index out of range");
}

}  // namespace std
