// The base of everything a stored layout can hold: a named, owned component that takes
// its settings one by one as the layout is read.
#pragma once

#include <cstddef>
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
  // A nested object of the layout (menu items in a menu, controls in a panel); a component
  // that holds none refuses it.
  virtual void ReadChild(Component* child);
  // Throws: the component holds no nested objects.
  [[noreturn]] void RefuseChild(Component* child) const;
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

// Helpers for reading settings; each raises EReadError for a value of another kind.
bool AsBool(const LayoutValue& v);
int AsInt(const LayoutValue& v);
const std::string& AsText(const LayoutValue& v);
// An identifier (an enumeration's name, a component's, a handler's).
const std::string& AsIdentifier(const LayoutValue& v);
// The names of a set, "[a, b]".
const std::vector<std::string>& AsSetItems(const LayoutValue& v);
[[noreturn]] void ThrowInvalidValue(const std::string& what);

// One name of an enumeration as the layouts write it, and its value.
template <typename E>
struct EnumName {
  const char* name;
  E value;
};

// Reads an enumeration by its name; a name the table lacks is a read error, so that a
// misspelt value ("poScreenCentre") is never taken for a default.
template <typename E, size_t N>
E AsEnum(const LayoutValue& v, const EnumName<E> (&names)[N]) {
  const std::string& text = AsIdentifier(v);
  for (const EnumName<E>& n : names) {
    if (text == n.name) return n.value;
  }
  ThrowInvalidValue(text);
}

// Reads a set of names of the table, in the order written.
template <typename E, size_t N>
std::vector<E> AsEnumSet(const LayoutValue& v, const EnumName<E> (&names)[N]) {
  std::vector<E> values;
  for (const std::string& item : AsSetItems(v)) {
    bool found = false;
    for (const EnumName<E>& n : names) {
      if (item == n.name) {
        values.push_back(n.value);
        found = true;
        break;
      }
    }
    if (!found) ThrowInvalidValue(item);
  }
  return values;
}

}  // namespace gui
