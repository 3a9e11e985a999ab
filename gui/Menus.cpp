#include "gui/Menus.h"

#include <algorithm>

#include "gui/Controls.h"
#include "gui/Exceptions.h"

namespace gui {

namespace {

// Menu commands start above the dialog ids (IDOK, IDCANCEL...) that keyboard
// navigation sends through the same message, and are never used twice.
constexpr int kFirstCommand = 100;

// The item of each command, by command less kFirstCommand; null once the item has gone.
std::vector<TMenuItem*>& Commands() {
  static std::vector<TMenuItem*> commands;
  return commands;
}

int NextCommand() {
  return kFirstCommand + static_cast<int>(Commands().size());
}

// Separators that stand first or last are not shown, and a run of them shows as one.
std::vector<TMenuItem*> ShownItems(const std::vector<TMenuItem*>& items) {
  // For separator, Open, separator, separator, Exit, separator the result is Open, separator,
  // Exit. The item list itself is left as it was.
  std::vector<TMenuItem*> shown;
  for (TMenuItem* item : items) {
    if (item->IsSeparator() && (shown.empty() || shown.back()->IsSeparator())) continue;
    shown.push_back(item);
  }
  while (!shown.empty() && shown.back()->IsSeparator()) shown.pop_back();
  return shown;
}

}  // namespace

bool DispatchMenuCommand(int command) {
  const size_t index = static_cast<size_t>(command - kFirstCommand);
  if (command < kFirstCommand || index >= Commands().size() || !Commands()[index]) return false;
  Commands()[index]->Click();
  return true;
}

// ---- TMenuItem ----

TMenuItem::TMenuItem(Component* owner) : Component(owner), command_(NextCommand()) {
  Commands().push_back(this);
}

TMenuItem::~TMenuItem() {
  Commands()[static_cast<size_t>(command_ - kFirstCommand)] = nullptr;
  if (parentItem_) {
    auto& siblings = parentItem_->items_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (TMenuItem* child : items_) child->parentItem_ = nullptr;
}

bool TMenuItem::ReadProperty(const std::string& key, const LayoutValue& value,
                             LayoutReader& reader) {
  if (key == "Caption") {
    caption_ = AsText(value);
  } else if (key == "Checked") {
    checked_ = AsBool(value);
  } else if (key == "Enabled") {
    enabled_ = AsBool(value);
  } else if (key == "Default") {
    default_ = AsBool(value);
  } else if (key == "OnClick") {
    OnClick = reader.Handler(AsText(value));
  } else if (key == "Hint" || key == "ShortCut") {
    // No status line shows the hints, and no item has a shortcut key.
  } else {
    return Component::ReadProperty(key, value, reader);
  }
  return true;
}

void TMenuItem::ReadChild(Component* child) {
  auto* item = dynamic_cast<TMenuItem*>(child);
  if (!item) RefuseChild(child);
  item->parentItem_ = this;
  item->menu_ = menu_;
  items_.push_back(item);
}

void TMenuItem::Changed() {
  // Without a menu the new state just stays in the item, and Fill picks it up when a menu is
  // built.
  if (menu_) menu_->ItemChanged(this);
}

void TMenuItem::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void TMenuItem::SetDefault(bool value) {
  if (default_ == value) return;
  default_ = value;
  Changed();
}

void TMenuItem::Click() {
  // A disabled item ignores the click even when it is called from code.
  if (enabled_ && OnClick) OnClick(this);
}

// ---- TMenu ----

TMenu::~TMenu() {
  for (TMenuItem* item : items_) item->menu_ = nullptr;
}

void TMenu::ReadChild(Component* child) {
  auto* item = dynamic_cast<TMenuItem*>(child);
  if (!item) RefuseChild(child);
  item->menu_ = this;
  items_.push_back(item);
}

void TMenu::Loaded() {
  // Items nested deeper were read before their menu was known to them.
  std::vector<TMenuItem*> pending(items_.begin(), items_.end());
  while (!pending.empty()) {
    TMenuItem* item = pending.back();
    pending.pop_back();
    item->menu_ = this;
    pending.insert(pending.end(), item->items_.begin(), item->items_.end());
  }
  // A form may already show the menu made when it looked up its references.
  if (!handle_) Build();
}

HMENU TMenu::Handle() {
  if (!handle_) Build();
  return handle_.Get();
}

void TMenu::Fill(HMENU menu, const std::vector<TMenuItem*>& items) {
  for (TMenuItem* item : ShownItems(items)) {
    if (item->IsSeparator()) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (item->checked_ ? MF_CHECKED : 0) | (item->enabled_ ? 0 : MF_GRAYED);
    if (!item->items_.empty()) {
      item->submenu_ = CreatePopupMenu();
      Fill(item->submenu_, item->items_);
      // With MF_POPUP the third argument is the submenu's handle, not a command number. The
      // submenu then belongs to this menu and is destroyed with it.
      AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(item->submenu_),
                  item->caption_.c_str());
    } else {
      AppendMenuA(menu, flags, item->command_, item->caption_.c_str());
    }
    // The item must have been appended before it can become the default; FALSE looks it up by
    // command, not by position.
    if (item->default_) SetMenuDefaultItem(menu, item->command_, FALSE);
  }
}

void TMenu::Build() {
  handle_.Reset(CreateRoot());
  if (!handle_) throw EOutOfResources("Error creating menu");
  Fill(handle_.Get(), items_);
}

void TMenu::ItemChanged(TMenuItem* item) {
  if (!handle_) return;
  // Submenus are found by command through the whole tree.
  const HMENU menu = handle_.Get();
  CheckMenuItem(menu, item->command_, MF_BYCOMMAND | (item->checked_ ? MF_CHECKED : MF_UNCHECKED));
  EnableMenuItem(menu, item->command_, MF_BYCOMMAND | (item->enabled_ ? MF_ENABLED : MF_GRAYED));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  if (GetMenuItemInfoA(menu, item->command_, FALSE, &info)) {
    info.fState = (info.fState & ~MFS_DEFAULT) | (item->default_ ? MFS_DEFAULT : 0);
    SetMenuItemInfoA(menu, item->command_, FALSE, &info);
  }
}

// ---- TPopupMenu ----

bool TPopupMenu::ReadProperty(const std::string& key, const LayoutValue& value,
                              LayoutReader& reader) {
  if (key == "AutoPopup") {
    autoPopup_ = AsBool(value);
    return true;
  }
  // The menu opens with its top-left corner at the point, and either button chooses.
  if (key == "Alignment") {
    static const EnumName<bool> kNames[] = {{"paLeft", true}};
    AsEnum(value, kNames);
    return true;
  }
  if (key == "TrackButton") {
    static const EnumName<bool> kNames[] = {{"tbRightButton", true}, {"tbLeftButton", true}};
    AsEnum(value, kNames);
    return true;
  }
  return TMenu::ReadProperty(key, value, reader);
}

TPopupMenu::CommandWindow::CommandWindow() {
  WindowClass windowClass;
  windowClass.name = "TPopupList";
  WindowPlacement placement;
  placement.style = WS_POPUP;
  CreateOwnWindow(windowClass, placement);
}

LRESULT TPopupMenu::CommandWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND && HIWORD(wp) == 0) {
    DispatchMenuCommand(LOWORD(wp));
    return 0;
  }
  return Window::HandleMessage(msg, wp, lp);
}

void TPopupMenu::Popup(int x, int y) {
  TrackPopupMenu(Handle(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0,
                 commands_.Handle(), nullptr);
}

}  // namespace gui
