/*
 * Builds both mutex names from one shared stem, so copies with the same title and identifier
 * arrive at the same two kernel objects.
 */
#include "components/OneInstanceNames.h"

#include <algorithm>

std::string OneInstanceStem(std::string_view applicationTitle, std::string_view identifier) {
  std::string stem(applicationTitle);
  stem.append(identifier);
  stem.append(".OneInstance.");
  std::replace(stem.begin(), stem.end(), '\\', '/');
  return stem;
}

std::string OneInstanceGuardName(std::string_view stem) {
  return std::string(stem) + "CriticalSection";
}

std::string OneInstanceMutexName(std::string_view stem) {
  return std::string(stem) + "Default";
}
