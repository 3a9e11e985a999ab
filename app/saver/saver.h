// The fallback blank screen: black, maximized, topmost, without caption or border; it
// closes at the first tick of its timer that finds the pointer moved, or on a left click.
#pragma once

#include <windows.h>

#include "gui/Form.h"

namespace gui {
class TTimer;
}
namespace components {
class TacFormHook;
}

class Tssaver : public gui::TForm {
 public:
  explicit Tssaver(gui::Component* owner);
  ~Tssaver() override;

  components::TacFormHook* acFormHook1 = nullptr;
  gui::TTimer* Timer1 = nullptr;

  void FormCreate(gui::Component* sender);
  void FormClick(gui::Component* sender);
  void FormShow(gui::Component* sender);
  void FormClose(gui::Component* sender, gui::TCloseAction& action);
  void FormActivate(gui::Component* sender);
  void Timer1Timer(gui::Component* sender);
};

extern Tssaver* ssaver;
// The position movement is judged against, and the one the latest tick read.
extern POINT RecordedPointerPosition;
extern POINT CurrentPointerPosition;
