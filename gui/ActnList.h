// Action lists and the browse-URL action.
#pragma once

#include <string>
#include <vector>

#include "gui/Component.h"

namespace gui {

class TBrowseURL;

// Holds the actions nested in it in the layout; the form owns them.
class TActionManager : public Component {
 public:
  explicit TActionManager(Component* owner) : Component(owner) {}
  ~TActionManager() override;
  void ReadChild(Component* child) override;
  const std::vector<TBrowseURL*>& Actions() const { return actions_; }

 private:
  friend class TBrowseURL;
  std::vector<TBrowseURL*> actions_;
};

// Hands its address to the shell's default action when executed.
class TBrowseURL : public Component {
 public:
  explicit TBrowseURL(Component* owner) : Component(owner) {}
  ~TBrowseURL() override;
  TActionManager* ActionList() const { return list_; }
  const std::string& Category() const { return category_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Hint() const { return hint_; }
  const std::string& URL() const { return url_; }
  void Execute();
  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;

 private:
  friend class TActionManager;
  TActionManager* list_ = nullptr;
  std::string url_, caption_, category_, hint_;
};

}  // namespace gui
