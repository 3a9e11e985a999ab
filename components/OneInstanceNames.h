// The names of the two mutexes of the single-copy check.
#pragma once

#include <string>
#include <string_view>

// applicationTitle + identifier + ".OneInstance.", with every '\\' turned into '/': a backslash
// in a kernel object's name would be read as a namespace separator.
std::string OneInstanceStem(std::string_view applicationTitle, std::string_view identifier);

// The start-up guard's name: stem + "CriticalSection".
std::string OneInstanceGuardName(std::string_view stem);

// The instance mutex's name: stem + "Default".
std::string OneInstanceMutexName(std::string_view stem);
