// The texts of the two boxes that report a failure, and the application title a run starts
// with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gui {

// The parts one after the other: how the messages of the program's failures are made, in
// one place rather than at each place that raises one.
std::string Join(std::initializer_list<std::string_view> parts);

// The text of the application's error box: the message, with a '.' added when its last
// character's code (as an unsigned char) is greater than that of '.'. An empty message stays
// empty.
std::string ErrorBoxText(std::string_view message);

// The application window's text before a title is set: the executable's file name up to, not
// including, its first '.', with every character after the first in lower case.
// "C:\\x\\DABRELLE.EXE" gives "Dabrelle".
std::string InitialApplicationTitle(std::string_view exePath);

// The text of the last-chance box for a failure that ends the program:
// "Exception <class> in module <module file name> at <address>.\r\n<message>[.]\r\n", the
// address as eight upper-case hex digits and the '.' only when the message does not already end
// in one. moduleName may be a full path; only its file name is shown.
std::string LastChanceText(std::string_view className, std::string_view moduleName,
                           uint32_t address, std::string_view message);

}  // namespace gui
