/*
 * Attaches to the owning form as a hook and changes that form's window: its Close command, topmost
 * state, caption and hit testing. Layout properties are stored in fields and applied to the window
 * as they are read, except the caption removal, which waits for Loaded during loading. The stored
 * fields let HandleRecreated repeat the settings on a new window.
 */
#include "components/acFormHook.h"

#include "gui/ErrorText.h"
#include "gui/Exceptions.h"

namespace components {

TacFormHook::TacFormHook(gui::Component* owner)
    : gui::Component(owner), form_(dynamic_cast<gui::TForm*>(owner)) {
  // Throwing before AddHook means no form keeps a pointer to a half-built hook, and the other
  // methods can rely on form_ being set.
  if (!form_) throw gui::EReadError("TacFormHook must belong to a form");
  form_->AddHook(this);
}

TacFormHook::~TacFormHook() {
  form_->RemoveHook(this);
}

bool TacFormHook::ReadProperty(const std::string& key, const gui::LayoutValue& value,
                               gui::LayoutReader& reader) {
  if (key == "CloseButton") {
    static const gui::EnumName<bool> kNames[] = {{"cbEnabled", false}, {"cbDisabled", true}};
    closeDisabled_ = gui::AsEnum(value, kNames);
    ApplyCloseButton();
  } else if (key == "Topmost") {
    topmost_ = gui::AsBool(value);
    ApplyTopmost();
  } else if (key == "DragByCaption") {
    dragByCaption_ = gui::AsBool(value);
  } else if (key == "DragByClient") {
    dragByClient_ = gui::AsBool(value);
  } else if (key == "NoCaption") {
    noCaption_ = gui::AsBool(value);
    if (!Loading()) ApplyNoCaption();
  } else if (key == "NoPaintBackground" || key == "AcceptFiles") {
    if (gui::AsBool(value))
      throw gui::EReadError(gui::Join({"TacFormHook.", key, " is not supported"}));
  } else {
    return gui::Component::ReadProperty(key, value, reader);
  }
  return true;
}

void TacFormHook::Loaded() {
  if (noCaption_) ApplyNoCaption();
}

void TacFormHook::ApplyCloseButton() {
  // The window's own copy of its window menu; greying Close there greys the caption's
  // close button with it.
  if (!closeDisabled_ || !form_->Handle()) return;
  EnableMenuItem(GetSystemMenu(form_->Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void TacFormHook::ApplyTopmost() {
  HWND h = form_->Handle();
  if (!topmost_ || !h) return;
  // A window that is already topmost is skipped, which keeps its place among the other topmost
  // windows.
  if (!(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Does not test noCaption_ itself, so callers check it first.
void TacFormHook::ApplyNoCaption() {
  HWND h = form_->Handle();
  if (!h) return;
  SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) & ~WS_CAPTION);
  // SWP_FRAMECHANGED makes the system recalculate the frame; without it the new style would not
  // fully show.
  SetWindowPos(h, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TacFormHook::AfterMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg != WM_NCHITTEST) return;
  // The order matters: a client hit turned into HTCAPTION by the second test must not meet the
  // first, or dragging by the client area would fail whenever dragging by the caption is off.
  if (!dragByCaption_ && result == HTCAPTION) result = HTNOWHERE;
  if (dragByClient_ && result == HTCLIENT) result = HTCAPTION;
}

void TacFormHook::HandleRecreated() {
  ApplyCloseButton();
  ApplyTopmost();
  if (noCaption_) ApplyNoCaption();
}

}  // namespace components
