// The about box: product, maker, version and a link to the maker's web address. All its
// behaviour comes from its stored layout and the modal show.
#pragma once

#include "gui/Form.h"

namespace gui {
class TPanel;
class TButton;
class TImage;
class TLabel;
class TActionManager;
class TBrowseURL;
}  // namespace gui
namespace components {
class TacURLLabel;
}

class TAboutBox : public gui::TForm {
 public:
  explicit TAboutBox(gui::Component* owner);
  ~TAboutBox() override;

  gui::TPanel* Panel1 = nullptr;
  gui::TButton* OKButton = nullptr;
  gui::TImage* ProgramIcon = nullptr;
  gui::TLabel *ProductName = nullptr, *Version = nullptr;
  gui::TActionManager* ActionManager1 = nullptr;
  gui::TBrowseURL* BrowseURL1 = nullptr;
  gui::TLabel *Label2 = nullptr, *Label1 = nullptr;
  components::TacURLLabel* acURLLabel1 = nullptr;

  // Bound to no control or event: the program never runs it.
  void TESTURLClick(gui::Component* sender);
};

extern TAboutBox* AboutBox;
