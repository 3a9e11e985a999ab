/*
 * Ties component class names to their C++ types for the layout reader, the standard gui classes
 * first. It has to run before a layout that names one of these classes is read, and a new
 * component needs its own line here.
 */
#include "components/Registration.h"

#include "components/abfOneInstance.h"
#include "components/acFormHook.h"
#include "components/acFormSizeRestrictions.h"
#include "components/acLabels.h"
#include "components/acShortcut.h"
#include "components/acSystemInfo.h"
#include "components/acTrayIcon.h"
#include "components/rmSpin.h"
#include "gui/Layout.h"

namespace components {

void RegisterComponentClasses() {
  gui::RegisterStandardClasses();
  gui::RegisterComponentClass<TabfOneInstance>("TabfOneInstance");
  gui::RegisterComponentClass<TacFormHook>("TacFormHook");
  gui::RegisterComponentClass<TacFormSizeRestrictions>("TacFormSizeRestrictions");
  gui::RegisterComponentClass<TacURLLabel>("TacURLLabel");
  gui::RegisterComponentClass<TacShortcut>("TacShortcut");
  gui::RegisterComponentClass<TacSystemInfo>("TacSystemInfo");
  gui::RegisterComponentClass<TacTrayIcon>("TacTrayIcon");
  gui::RegisterComponentClass<TrmSpinEdit>("TrmSpinEdit");
}

}  // namespace components
