#include "components/acShortcut.h"

namespace components {

TacShortcut::TacShortcut(gui::Component* owner) : gui::Component(owner) {}
TacShortcut::~TacShortcut() {}
void TacShortcut::SetFILENAME(const std::string& name) { fileName_ = name; }
bool TacShortcut::WriteLink(const std::string&) { return false; }
uint16_t ShellHotKey(uint16_t shortcut) { return shortcut; }

}  // namespace components
