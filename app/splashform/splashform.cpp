/*
 * Registers the splash form's controls and handlers by name, then loads its layout.
 */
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
  Publish("FormCreate", &TSplash::FormCreate);
  Publish("FormShow", &TSplash::FormShow);
  Publish("FormActivate", &TSplash::FormActivate);
  Publish("Label2Click", &TSplash::Label2Click);
  // Comes last, so the names above are already registered when the layout is read.
  LoadLayout(RES_TEXT(RES_LAYOUT_SPLASH));
}

TSplash::~TSplash() {
  // Another instance stored in the global stays untouched.
  if (Splash == this) Splash = nullptr;
}
