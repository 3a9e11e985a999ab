#include "app/splashform/splashform.h"

#include "gui/StdCtrls.h"
#include "resources/ResourceNames.h"

TSplash* Splash = nullptr;

TSplash::TSplash(gui::Component* owner) : gui::TForm(owner, "TSplash") {
  Field("Label1", Label1);
  Field("Label2", Label2);
  Field("Label3", Label3);
  Field("Label4", Label4);
  Field("Label5", Label5);
  Field("Bevel1", Bevel1);
  Field("Image1", Image1);
  Field("Image2", Image2);
  Publish("FormCreate", [this](gui::Component* s) { FormCreate(s); });
  Publish("FormShow", [this](gui::Component* s) { FormShow(s); });
  Publish("FormActivate", [this](gui::Component* s) { FormActivate(s); });
  Publish("Label2Click", [this](gui::Component* s) { Label2Click(s); });
  LoadLayout(RES_TEXT(RES_LAYOUT_SPLASH));
}

TSplash::~TSplash() {
  if (Splash == this) Splash = nullptr;
}
