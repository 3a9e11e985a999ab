#include "gui/ActnList.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <algorithm>

namespace gui {

TActionManager::~TActionManager() {
  // The form owns the actions and may free them in either order.
  for (TBrowseURL* action : actions_) action->list_ = nullptr;
}

void TActionManager::ReadChild(Component* child) {
  auto* action = dynamic_cast<TBrowseURL*>(child);
  if (!action) RefuseChild(child);  // nothing else nests in an action list
  action->list_ = this;
  actions_.push_back(action);
}

TBrowseURL::~TBrowseURL() {
  if (!list_) return;
  auto& actions = list_->actions_;
  actions.erase(std::remove(actions.begin(), actions.end(), this), actions.end());
}

bool TBrowseURL::ReadProperty(const std::string& key, const LayoutValue& value,
                              LayoutReader& reader) {
  if (key == "URL") {
    url_ = AsText(value);
  } else if (key == "Caption") {
    caption_ = AsText(value);
  } else if (key == "Category") {
    category_ = AsText(value);
  } else if (key == "Hint") {
    hint_ = AsText(value);
  } else {
    return Component::ReadProperty(key, value, reader);
  }
  return true;
}

void TBrowseURL::Execute() {
  // No verb: the shell's default action for the address.
  ShellExecuteA(nullptr, nullptr, url_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace gui
