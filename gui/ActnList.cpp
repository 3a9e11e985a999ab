#include "gui/ActnList.h"

#include <windows.h>
#include <shellapi.h>

namespace gui {

void TActionManager::ReadChild(Component* child) {
  auto* action = dynamic_cast<TBrowseURL*>(child);
  if (!action) Component::ReadChild(child);
  actions_.push_back(action);
}

bool TBrowseURL::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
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
  ShellExecuteA(nullptr, nullptr, url_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace gui
