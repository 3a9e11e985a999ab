// Main and pop-up menus and their items.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gui/Component.h"
#include "gui/Handles.h"
#include "gui/Window.h"

namespace gui {

class TMenu;

class TMenuItem : public Component {
 public:
  explicit TMenuItem(Component* owner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  bool IsSeparator() const { return caption_ == "-"; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Default() const { return default_; }
  void SetDefault(bool value);
  int Command() const { return command_; }
  const std::vector<TMenuItem*>& Items() const { return items_; }
  TMenuItem* ParentItem() const { return parentItem_; }

  // Does nothing while the item is disabled; otherwise runs OnClick with the item as sender.
  void Click();
  NotifyEvent OnClick;

  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;
  void ReadChild(Component* child) override;

 private:
  friend class TMenu;
  void Changed();

  std::string caption_;
  bool checked_ = false, enabled_ = true, default_ = false;
  int command_;
  std::vector<TMenuItem*> items_;
  TMenuItem* parentItem_ = nullptr;
  TMenu* menu_ = nullptr;
  HMENU submenu_ = nullptr;
};

class TMenu : public Component {
 public:
  explicit TMenu(Component* owner) : Component(owner) {}
  ~TMenu() override;
  const std::vector<TMenuItem*>& Items() const { return items_; }
  // The menu as the system shows it, made from the items the first time it is asked for.
  HMENU Handle();
  void ReadChild(Component* child) override;
  void Loaded() override;
  // An item's caption, check mark, state or default changed.
  void ItemChanged(TMenuItem* item);

 protected:
  virtual HMENU CreateRoot() = 0;

 private:
  void Build();
  void Fill(HMENU menu, const std::vector<TMenuItem*>& items);
  // Its submenus are destroyed with it.
  MenuHandle handle_;
  std::vector<TMenuItem*> items_;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(Component* owner) : TMenu(owner) {}

 protected:
  HMENU CreateRoot() override { return CreateMenu(); }
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(Component* owner) : TMenu(owner) {}
  bool AutoPopup() const { return autoPopup_; }
  // Opens the menu with its top-left corner at the screen point; returns when it closes.
  // The chosen item's handler runs when its command comes through the message loop.
  void Popup(int x, int y);
  Component* PopupComponent = nullptr;

  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;

 protected:
  HMENU CreateRoot() override { return CreatePopupMenu(); }

 private:
  // The hidden window that takes the menu's commands while it is open.
  class CommandWindow : public Window {
   public:
    CommandWindow();

   protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  };

  bool autoPopup_ = true;
  CommandWindow commands_;
};

// Runs the item of that command; false when no item has it.
bool DispatchMenuCommand(int command);

}  // namespace gui
