/*
 * Builds the about box by registering its control pointers and one handler by name before loading
 * the stored layout; the destructor withdraws the global pointer.
 */
#include "app/viewAbout/viewAbout.h"

#include "components/acLabels.h"
#include "gui/ActnList.h"
#include "gui/StdCtrls.h"
#include "resources/ResourceNames.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(gui::Component* owner) : gui::TForm(owner, "TAboutBox") {
  Field("Panel1", Panel1);
  Field("OKButton", OKButton);
  Field("ProgramIcon", ProgramIcon);
  Field("ProductName", ProductName);
  Field("Version", Version);
  Field("ActionManager1", ActionManager1);
  Field("BrowseURL1", BrowseURL1);
  Field("Label2", Label2);
  Field("Label1", Label1);
  Field("acURLLabel1", acURLLabel1);
  Publish("TESTURLClick", &TAboutBox::TESTURLClick);
  LoadLayout(RES_TEXT(RES_LAYOUT_ABOUT_BOX));
}

TAboutBox::~TAboutBox() {
  // Only the instance the global points to clears it, so destroying a second box leaves the first
  // reachable.
  if (AboutBox == this) AboutBox = nullptr;
}

void TAboutBox::TESTURLClick(gui::Component*) {
  BrowseURL1->Execute();
}
