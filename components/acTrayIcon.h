// Placeholder until the component is built: accepts its stored settings.
#pragma once

#include "gui/Component.h"

namespace components {

class TacTrayIcon : public gui::Component {
 public:
  explicit TacTrayIcon(gui::Component* owner) : gui::Component(owner) {}
  bool ReadProperty(const std::string&, const gui::LayoutValue&, gui::LayoutReader&) override {
    return true;
  }
};

}  // namespace components
