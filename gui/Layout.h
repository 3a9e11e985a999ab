// Creating a form's components from its stored layout.
#pragma once

#include <string>

#include "gui/Component.h"

namespace gui {

class TForm;

using ComponentFactory = Component* (*)(Component* owner);
void RegisterComponentClass(const std::string& className, ComponentFactory factory);
template <typename T>
void RegisterComponentClass(const std::string& className) {
  RegisterComponentClass(className, [](Component* owner) -> Component* { return new T(owner); });
}
// The class library's own classes: labels, bevels, pictures, panels, buttons, menus, timers.
void RegisterStandardClasses();

// The layout text kept in the program's resources under that name.
std::string LayoutResourceText(const char* resourceName);

// Reads the layout into the form, in this order: the form's own settings, its window,
// each component in stored order with its settings applied as they are read; then the
// references between components; then the load steps, the form's first and then each
// component's after its nested items. The creation event is the caller's.
void ReadLayout(TForm& form, const LayoutNode& root);

}  // namespace gui
