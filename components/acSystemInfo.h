// System information: here, the current user's Startup folder.
#pragma once

#include <string>

#include "gui/Component.h"

namespace components {

class TacSystemInfo : public gui::Component {
 public:
  explicit TacSystemInfo(gui::Component* owner) : gui::Component(owner) {}
  // The Startup folder as the registry records it, read anew at every call; empty when it
  // cannot be read.
  std::string DirStartup() const;
};

}  // namespace components
