// Settings given to a component by code rather than by a layout. A file of its own, so
// that a program that sets nothing this way does not carry it.
#include "gui/Component.h"
#include "gui/ErrorText.h"
#include "gui/Exceptions.h"

namespace gui {

namespace {
class CodeReader : public LayoutReader {
 public:
  NotifyEvent Handler(const std::string& name) override {
    throw EReadError(Join({"Method ", name, " not found"}));
  }
  Component* Find(const std::string&) override { return nullptr; }
  TForm& Root() override { throw EReadError("No form is being read"); }
};
}  // namespace

void Component::ReadSetting(const std::string& key, const LayoutValue& value) {
  CodeReader reader;
  if (!ReadProperty(key, value, reader))
    throw EReadError(Join({"Property ", key, " does not exist"}));
}

}  // namespace gui
