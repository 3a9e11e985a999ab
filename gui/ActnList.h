// Action lists and the browse-URL action.
#pragma once

#include <string>
#include <vector>

#include "gui/Component.h"

namespace gui {

class TBrowseURL;

class TActionManager : public Component {
 public:
  explicit TActionManager(Component* owner) : Component(owner) {}
  void ReadChild(Component* child) override;
  const std::vector<TBrowseURL*>& Actions() const { return actions_; }

 private:
  std::vector<TBrowseURL*> actions_;
};

// Hands its address to the shell's default action when executed.
class TBrowseURL : public Component {
 public:
  explicit TBrowseURL(Component* owner) : Component(owner) {}
  const std::string& URL() const { return url_; }
  void Execute();
  bool ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) override;

 private:
  std::string url_, caption_, category_, hint_;
};

}  // namespace gui
