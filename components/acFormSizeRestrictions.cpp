/*
 * Keeps a form's window within size limits in two ways: Enforce resizes it as soon as a limit is
 * set, and AfterMessage passes the same limits to the system for resizing by the user.
 * ReadProperty sends each limit through SetLimit, which stores outer sizes only, so client limits
 * are converted once, on entry.
 */
#include "components/acFormSizeRestrictions.h"

#include "gui/Exceptions.h"

namespace components {

TacFormSizeRestrictions::TacFormSizeRestrictions(gui::Component* owner)
    : gui::Component(owner), form_(dynamic_cast<gui::TForm*>(owner)) {
  if (!form_) throw gui::EReadError("TacFormSizeRestrictions must belong to a form");
  form_->AddHook(this);
}

TacFormSizeRestrictions::~TacFormSizeRestrictions() {
  form_->RemoveHook(this);
}

int TacFormSizeRestrictions::FrameSize(Axis axis) const {
  HWND h = form_->Handle();
  if (!h) return 0;
  RECT outer, client;
  GetWindowRect(h, &outer);
  GetClientRect(h, &client);
  // A client rectangle starts at 0,0, so its right and bottom are its width and height.
  return axis == Axis::Width ? (outer.right - outer.left) - client.right
                             : (outer.bottom - outer.top) - client.bottom;
}

// Zero removes the limit. Otherwise, with a frame of 16, a client limit of 400 is stored as 416,
// and an outer limit of 10 is raised to 16, since the window cannot be smaller than its frame.
void TacFormSizeRestrictions::SetLimit(int& limit, int value, Axis axis, bool client) {
  if (value == 0) {
    limit = 0;
  } else {
    int frame = FrameSize(axis);
    limit = client ? value + frame : value;
    if (limit < frame) limit = frame;
  }
  Enforce();
}

void TacFormSizeRestrictions::Enforce() {
  int w = form_->Width(), h = form_->Height();
  // The minimum is tested after the maximum and so wins if they conflict: with a maximum of 200
  // and a minimum of 300, a width of 250 becomes 200, then 300.
  if (maxWidth_ && w > maxWidth_) w = maxWidth_;
  if (minWidth_ && w < minWidth_) w = minWidth_;
  if (maxHeight_ && h > maxHeight_) h = maxHeight_;
  if (minHeight_ && h < minHeight_) h = minHeight_;
  // SetBounds is called only for a real change, and the top left corner stays put.
  if (w != form_->Width() || h != form_->Height())
    form_->SetBounds(form_->Left(), form_->Top(), w, h);
}

bool TacFormSizeRestrictions::ReadProperty(const std::string& key, const gui::LayoutValue& value,
                                           gui::LayoutReader& reader) {
  using A = Axis;
  const int v = gui::AsInt(value);
  if (key == "MaxClientWidth") {
    SetLimit(maxWidth_, v, A::Width, true);
  } else if (key == "MaxClientHeight") {
    SetLimit(maxHeight_, v, A::Height, true);
  } else if (key == "MinClientWidth") {
    SetLimit(minWidth_, v, A::Width, true);
  } else if (key == "MinClientHeight") {
    SetLimit(minHeight_, v, A::Height, true);
  } else if (key == "MaxWidth") {
    SetLimit(maxWidth_, v, A::Width, false);
  } else if (key == "MaxHeight") {
    SetLimit(maxHeight_, v, A::Height, false);
  } else if (key == "MinWidth") {
    SetLimit(minWidth_, v, A::Width, false);
  } else if (key == "MinHeight") {
    SetLimit(minHeight_, v, A::Height, false);
  } else {
    return gui::Component::ReadProperty(key, value, reader);
  }
  return true;
}

void TacFormSizeRestrictions::AfterMessage(UINT msg, WPARAM, LPARAM lp, LRESULT&) {
  if (msg != WM_GETMINMAXINFO) return;
  // The tracking limits only: the maximized size and position stay as the system gives them.
  auto* info = reinterpret_cast<MINMAXINFO*>(lp);
  // A limit of 0 leaves the system's own value in place.
  if (minWidth_) info->ptMinTrackSize.x = minWidth_;
  if (minHeight_) info->ptMinTrackSize.y = minHeight_;
  if (maxWidth_) info->ptMaxTrackSize.x = maxWidth_;
  if (maxHeight_) info->ptMaxTrackSize.y = maxHeight_;
}

}  // namespace components
