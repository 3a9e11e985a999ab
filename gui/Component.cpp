#include "gui/Component.h"

#include <algorithm>

#include "gui/ErrorText.h"
#include "gui/Exceptions.h"

namespace gui {

Component::Component(Component* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

Component::~Component() {
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void Component::DestroyComponents() {
  while (!components_.empty()) {
    Component* last = components_.back();
    delete last;  // removes itself from components_
  }
}

void Component::Remove(Component* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
}

// Searches the directly owned components, not their own children; the first exact match wins.
Component* Component::FindComponent(const std::string& name) const {
  for (Component* c : components_) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

bool Component::ReadProperty(const std::string& key, const LayoutValue&, LayoutReader&) {
  // Designer-only settings that change nothing while the program runs.
  return key == "Tag" || key == "DesignInfo";
}

void Component::ReadChild(Component* child) {
  RefuseChild(child);
}

void Component::RefuseChild(Component* child) const {
  throw EReadError(Join({"Component ", name_, " cannot hold ", child->Name()}));
}

void Component::ResolveReferences(LayoutReader&) {}
void Component::Loaded() {}

// Takes exactly True or False, unquoted; the string 'True' throws.
bool AsBool(const LayoutValue& v) {
  if (v.kind == LayoutValue::Kind::Identifier && (v.text == "True" || v.text == "False")) {
    return v.text == "True";
  }
  throw EReadError("Invalid property value: a Boolean was expected");
}

int AsInt(const LayoutValue& v) {
  if (v.kind != LayoutValue::Kind::Integer) {
    throw EReadError("Invalid property value: a number was expected");
  }
  return static_cast<int>(v.integer);
}

void ThrowInvalidValue(const std::string& what) {
  throw EReadError(Join({"Invalid property value: ", what}));
}

const std::string& AsIdentifier(const LayoutValue& v) {
  if (v.kind != LayoutValue::Kind::Identifier) ThrowInvalidValue("a name was expected");
  return v.text;
}

const std::vector<std::string>& AsSetItems(const LayoutValue& v) {
  if (v.kind != LayoutValue::Kind::Set) ThrowInvalidValue("a set was expected");
  return v.items;
}

// Identifiers pass as text too, which settings such as Cursor need. The reference points into v
// and lives no longer than it.
const std::string& AsText(const LayoutValue& v) {
  if (v.kind != LayoutValue::Kind::String && v.kind != LayoutValue::Kind::Identifier) {
    throw EReadError("Invalid property value: a text was expected");
  }
  return v.text;
}

}  // namespace gui
