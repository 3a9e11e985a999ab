#include "app/saver/saver.h"

#include "app/Main.h"
#include "components/acFormHook.h"
#include "components/acGraphics.h"
#include "gui/Timer.h"
#include "resources/ResourceNames.h"

Tssaver* ssaver = nullptr;
POINT RecordedPointerPosition{0, 0};
POINT CurrentPointerPosition{0, 0};

Tssaver::Tssaver(gui::Component* owner) : gui::TForm(owner, "Tssaver") {
  Field("acFormHook1", acFormHook1);
  Field("Timer1", Timer1);
  Publish("FormCreate", &Tssaver::FormCreate);
  Publish("FormClick", &Tssaver::FormClick);
  Publish("FormShow", &Tssaver::FormShow);
  Publish("FormActivate", &Tssaver::FormActivate);
  Publish("Timer1Timer", &Tssaver::Timer1Timer);
  PublishClose("FormClose", &Tssaver::FormClose);
  LoadLayout(RES_TEXT(RES_LAYOUT_BLANK_SCREEN));
}

Tssaver::~Tssaver() {
  // A tick of the corner watch that came later would find no screen rather than a freed one.
  if (ssaver == this) ssaver = nullptr;
}

void Tssaver::FormCreate(gui::Component*) {
  components::SetWindowOpacity(Handle(), 100);
}

void Tssaver::FormShow(gui::Component*) {
  // The timer first, then the position: no message can come between the two, so the
  // first tick always compares against this showing's position.
  Timer1->SetEnabled(true);
  GetCursorPos(&RecordedPointerPosition);
}

void Tssaver::Timer1Timer(gui::Component*) {
  GetCursorPos(&CurrentPointerPosition);
  // The comparison has no tolerance: moving from (5, 5) to (6, 5) is enough to close the screen.
  if (CurrentPointerPosition.x == RecordedPointerPosition.x &&
      CurrentPointerPosition.y == RecordedPointerPosition.y) {
    return;
  }
  RecordedPointerPosition = CurrentPointerPosition;
  Close();
}

void Tssaver::FormClick(gui::Component*) {
  Close();
}

void Tssaver::FormClose(gui::Component*, gui::TCloseAction&) {
  FallbackSaverShown = false;
}

void Tssaver::FormActivate(gui::Component*) {}
