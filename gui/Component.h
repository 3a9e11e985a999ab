// The base of everything a stored layout can hold: a named, owned component that takes
// its settings one by one as the layout is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/LayoutText.h"

namespace gui {

class Component;
class TForm;

// An event handler: takes the sender, returns nothing.
using NotifyEvent = std::function<void(Component* sender)>;

// What a component may ask of the reader while its settings are read.
class LayoutReader {
 public:
  virtual ~LayoutReader() = default;
  // The form's published handler of that name; unknown names are a read error.
  virtual NotifyEvent Handler(const std::string& name) = 0;
  // The component of that name on the form being read (null when there is none yet).
  virtual Component* Find(const std::string& name) = 0;
  virtual TForm& Root() = 0;
};

class Component {
 public:
  explicit Component(Component* owner);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  Component* Owner() const { return owner_; }
  const std::vector<Component*>& Components() const { return components_; }
  Component* FindComponent(const std::string& name) const;

  bool Loading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }

  // A setting given by code rather than by a layout (no handler or component names).
  void ReadSetting(const std::string& key, const LayoutValue& value);
  // One stored setting. Returns false for a setting this class does not know.
  virtual bool ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader);
  // A nested object of the layout (menu items in a menu, controls in a panel).
  virtual void ReadChild(Component* child);
  // After the whole layout has been read: names of other components are looked up.
  virtual void ResolveReferences(LayoutReader& reader);
  // The load step, run for every component in stored order after references are resolved.
  virtual void Loaded();

 protected:
  // Frees the owned components, the last created first. Derived destructors that must
  // run their own teardown before the components go call it themselves.
  void DestroyComponents();

 private:
  void Insert(Component* c) { components_.push_back(c); }
  void Remove(Component* c);

  std::string name_;
  Component* owner_;
  std::vector<Component*> components_;
  bool loading_ = false;
};

// Helpers for reading settings.
bool AsBool(const LayoutValue& v);
int AsInt(const LayoutValue& v);
const std::string& AsText(const LayoutValue& v);

}  // namespace gui
