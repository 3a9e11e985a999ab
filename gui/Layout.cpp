#include "gui/Layout.h"

#include <windows.h>

#include <vector>

#include "gui/ActnList.h"
#include "gui/Controls.h"
#include "gui/ErrorText.h"
#include "gui/Exceptions.h"
#include "gui/Form.h"
#include "gui/Menus.h"
#include "gui/NameTable.h"
#include "gui/StdCtrls.h"
#include "gui/Timer.h"

namespace gui {

namespace {

NameTable<ComponentFactory>& Registry() {
  static NameTable<ComponentFactory> registry;
  return registry;
}

class FormReader : public LayoutReader {
 public:
  explicit FormReader(TForm& form) : form_(form) {}

  NotifyEvent Handler(const std::string& name) override {
    NotifyEvent h = form_.FindHandler(name);
    if (!h) throw EReadError(Join({"Method ", name, " not found in ", form_.FormClassName()}));
    return h;
  }
  Component* Find(const std::string& name) override { return form_.FindComponent(name); }
  TForm& Root() override { return form_; }

  void ReadProperties(Component& c, const LayoutNode& node) {
    for (const auto& [key, value] : node.properties) {
      if (!c.ReadProperty(key, value, *this)) {
        throw EReadError(
            Join({"Error reading ", node.name, ".", key, ": Property ", key, " does not exist"}));
      }
    }
  }

  void ReadComponent(const LayoutNode& node, Component* parent) {
    const ComponentFactory* factory = Registry().Find(node.className);
    if (!factory) throw EReadError(Join({"Class ", node.className, " not found"}));
    Component* c = (*factory)(&form_);
    c->SetName(node.name);
    form_.ComponentCreated(c);
    // Controls and nested items go into their parent; other components of the form stand
    // on their own.
    if (parent != &form_ || dynamic_cast<TControl*>(c)) parent->ReadChild(c);
    c->SetLoading(true);
    ReadProperties(*c, node);
    for (const LayoutNode& child : node.children) ReadComponent(child, c);
    loadOrder_.push_back(c);
  }

  void Read(const LayoutNode& root) {
    form_.SetName(root.name);
    form_.SetLoading(true);
    ReadProperties(form_, root);
    form_.CreateNew();
    for (const LayoutNode& child : root.children) ReadComponent(child, &form_);
    form_.CheckFieldsBound();

    form_.ResolveReferences(*this);
    for (Component* c : loadOrder_) c->ResolveReferences(*this);

    form_.SetLoading(false);
    form_.Loaded();
    for (Component* c : loadOrder_) {
      c->SetLoading(false);
      c->Loaded();
    }
  }

 private:
  TForm& form_;
  std::vector<Component*> loadOrder_;
};

}  // namespace

void RegisterComponentClass(const std::string& className, ComponentFactory factory) {
  Registry().Set(className.c_str(), factory);
}

void RegisterStandardClasses() {
  RegisterComponentClass<TLabel>("TLabel");
  RegisterComponentClass<TButton>("TButton");
  RegisterComponentClass<TPanel>("TPanel");
  RegisterComponentClass<TBevel>("TBevel");
  RegisterComponentClass<TImage>("TImage");
  RegisterComponentClass<TTimer>("TTimer");
  RegisterComponentClass<TMainMenu>("TMainMenu");
  RegisterComponentClass<TPopupMenu>("TPopupMenu");
  RegisterComponentClass<TMenuItem>("TMenuItem");
  RegisterComponentClass<TActionManager>("TActionManager");
  RegisterComponentClass<TBrowseURL>("TBrowseURL");
}

std::string LayoutResourceText(const char* resourceName) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, resourceName, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!res) throw EResNotFound(Join({"Resource ", resourceName, " not found"}));
  const char* data = static_cast<const char*>(LockResource(LoadResource(module, res)));
  return std::string(data, SizeofResource(module, res));
}

void ReadLayout(TForm& form, const LayoutNode& root) {
  FormReader(form).Read(root);
}

}  // namespace gui
