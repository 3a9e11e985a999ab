// The splash screen, shown for four seconds at start.
#pragma once

#include "gui/Form.h"

namespace gui {
class TLabel;
class TBevel;
class TImage;
}  // namespace gui

class TSplash : public gui::TForm {
 public:
  explicit TSplash(gui::Component* owner);
  ~TSplash() override;

  gui::TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
              *Label5 = nullptr;
  gui::TBevel* Bevel1 = nullptr;
  gui::TImage *Image1 = nullptr, *Image2 = nullptr;

  // The splash does its work through its layout alone.
  void FormCreate(gui::Component*) {}
  void FormShow(gui::Component*) {}
  void FormActivate(gui::Component*) {}
  void Label2Click(gui::Component*) {}
};

extern TSplash* Splash;
