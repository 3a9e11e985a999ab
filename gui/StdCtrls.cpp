#include "gui/StdCtrls.h"

#include "gui/Exceptions.h"
#include "gui/Form.h"

namespace gui {

namespace {

TAlignment ReadAlignment(const LayoutValue& v) {
  static const EnumName<TAlignment> kNames[] = {{"taLeftJustify", TAlignment::LeftJustify},
                                                {"taRightJustify", TAlignment::RightJustify},
                                                {"taCenter", TAlignment::Center}};
  return AsEnum(v, kNames);
}

TBevelCut ReadBevelCut(const LayoutValue& v) {
  static const EnumName<TBevelCut> kNames[] = {{"bvNone", TBevelCut::None},
                                               {"bvLowered", TBevelCut::Lowered},
                                               {"bvRaised", TBevelCut::Raised}};
  return AsEnum(v, kNames);
}

// Follows the chain of owners, not of parent windows, starting with the control itself; null when
// no form is found on it.
TForm* FormOf(TControl* c) {
  for (Component* p = c; p; p = p->Owner()) {
    if (auto* f = dynamic_cast<TForm*>(p)) return f;
  }
  return nullptr;
}

// Text is measured in one memory DC kept for all labels, rather than in the screen's DC
// fetched and given back at every change of a self-sizing label's text; it measures at the
// screen's resolution, as the screen's DC does.
HDC MeasuringDC() {
  static MemoryDC dc(CreateCompatibleDC(nullptr));
  return dc.Get();
}

}  // namespace

void PaintContainer(TWinControl& container, HDC dc, const RECT& client) {
  FillRect(dc, &client, container.BackgroundBrush());
  container.PaintControls(dc);
}

void PaintContainerWindow(TWinControl& container, const std::function<void(HDC, RECT&)>& drawOver) {
  PaintDC dc(container.Handle());
  RECT client;
  GetClientRect(container.Handle(), &client);
  PaintContainer(container, dc.Get(), client);
  if (drawOver) drawOver(dc.Get(), client);
}

// ---- TLabel ----

TLabel::TLabel(Component* owner) : TWinControl(owner) {
  width_ = 65;
  height_ = 17;
}

void TLabel::GetCreateParams(CreateParams& params) {
  TWinControl::GetCreateParams(params);
  params.className = "TLabel";
  params.caption = caption_;
}

bool TLabel::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
  if (key == "Caption") {
    SetCaption(AsText(value));
  } else if (key == "AutoSize") {
    autoSize_ = AsBool(value);
  } else if (key == "Alignment") {
    alignment_ = ReadAlignment(value);
  } else if (key == "WordWrap") {
    wordWrap_ = AsBool(value);
  } else if (key == "Transparent") {
    transparent_ = AsBool(value);
  } else if (key == "Layout") {
    // Text at the top of the box, the only way the layouts place it.
    static const EnumName<bool> kNames[] = {{"tlTop", true}};
    AsEnum(value, kNames);
  } else if (key == "ShowAccelChar") {
    // No label of the program has an access key: "&" is drawn as it stands.
    if (AsBool(value)) ThrowInvalidValue("ShowAccelChar True");
  } else {
    return TWinControl::ReadProperty(key, value, reader);
  }
  return true;
}

// While the layout is being read, SetCaption and FontChanged leave the size alone. Measuring here
// sees the final caption, font, width and wrapping, whatever order the layout lists them in.
void TLabel::Loaded() {
  TWinControl::Loaded();
  AdjustBounds();
}

void TLabel::SetCaption(const std::string& text) {
  if (text == caption_ && Handle()) return;
  caption_ = text;
  if (Handle()) {
    SetWindowTextA(Handle(), caption_.c_str());
    Invalidate();
  }
  if (!Loading()) AdjustBounds();
}

void TLabel::FontChanged() {
  if (Handle()) Invalidate();
  if (!Loading()) AdjustBounds();
}

UINT TLabel::DrawFlags() const {
  UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
  if (wordWrap_) flags |= DT_WORDBREAK;
  switch (alignment_) {
    case TAlignment::LeftJustify:
      flags |= DT_LEFT;
      break;
    case TAlignment::RightJustify:
      flags |= DT_RIGHT;
      break;
    case TAlignment::Center:
      flags |= DT_CENTER;
      break;
  }
  return flags;
}

void TLabel::AdjustBounds() {
  // A self-sizing label keeps its left and top edge and takes its text's size; a
  // word-wrapped one keeps its width and takes the wrapped text's height.
  if (!autoSize_) return;
  RECT r{0, 0, wordWrap_ ? width_ : 0x7FFF, 0};
  {
    HDC dc = MeasuringDC();
    SelectedObject font(dc, fontCache_.Get(Font()));
    const char* text = caption_.empty() ? " " : caption_.c_str();
    DrawTextA(dc, text, -1, &r, DrawFlags() | DT_CALCRECT);
  }
  SetBounds(left_, top_, wordWrap_ ? width_ : r.right, r.bottom);
}

void TLabel::PaintLabel(HDC dc) {
  RECT client;
  GetClientRect(Handle(), &client);
  if (!transparent_) FillRect(dc, &client, BackgroundBrush());
  const FontDescription font = TextFont();
  {
    SelectedObject selected(dc, fontCache_.Get(font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(font.color));
    DrawTextA(dc, caption_.c_str(), -1, &client, DrawFlags());
  }
  if (parent_) parent_->PaintControlsOver(*this, dc);
}

LRESULT TLabel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PaintDC dc(Handle());
      PaintLabel(dc.Get());
      return 0;
    }
    case WM_NCHITTEST:
      // A plain label lets clicks through to its form, as a painted text would.
      if (!UsesHandCursor()) return HTTRANSPARENT;
      break;
  }
  return TWinControl::HandleMessage(msg, wp, lp);
}

// ---- TButton ----

void TButton::GetCreateParams(CreateParams& params) {
  TWinControl::GetCreateParams(params);
  params.systemClass = "BUTTON";
  params.style |= WS_TABSTOP | (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  params.caption = caption_;
}

bool TButton::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
  if (key == "Caption") {
    SetCaption(AsText(value));
  } else if (key == "Default") {
    default_ = AsBool(value);
    if (Handle()) {
      SendMessageA(Handle(), BM_SETSTYLE, default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
  } else if (key == "ModalResult") {
    modalResult_ = AsInt(value);
  } else if (key == "Cancel") {
    if (AsBool(value)) throw EReadError("Cancel buttons are not supported");
  } else if (key == "OnClick") {
    OnClick = reader.Handler(AsText(value));
  } else {
    return TWinControl::ReadProperty(key, value, reader);
  }
  return true;
}

void TButton::SetCaption(const std::string& text) {
  caption_ = text;
  if (Handle()) SetWindowTextA(Handle(), caption_.c_str());
}

// The form's modal result is set before OnClick runs, so the handler can still change it. A
// modalResult_ of 0 leaves the form's value alone.
void TButton::Click() {
  if (TForm* form = FormOf(this)) {
    if (modalResult_) form->SetModalResult(modalResult_);
  }
  if (OnClick) OnClick(this);
}

void TButton::CommandNotify(WORD code) {
  if (code == BN_CLICKED) Click();
}

// ---- TPanel ----

TPanel::TPanel(Component* owner) : TWinControl(owner) {
  width_ = 185;
  height_ = 41;
}

void TPanel::GetCreateParams(CreateParams& params) {
  TWinControl::GetCreateParams(params);
  params.className = "TPanel";
  // Keeps the panel's background fill from painting over the child windows inside it.
  params.style |= WS_CLIPCHILDREN;
}

bool TPanel::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
  if (key == "BevelOuter") {
    outer_ = ReadBevelCut(value);
  } else if (key == "BevelInner") {
    inner_ = ReadBevelCut(value);
  } else if (key == "Caption") {
    caption_ = AsText(value);
  } else {
    return TWinControl::ReadProperty(key, value, reader);
  }
  return true;
}

LRESULT TPanel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintContainerWindow(*this, [this](HDC dc, RECT& client) {
        if (outer_ != TBevelCut::None) {
          DrawEdge(dc, &client, outer_ == TBevelCut::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER,
                   BF_RECT | BF_ADJUST);
        }
        if (inner_ != TBevelCut::None) {
          DrawEdge(dc, &client, inner_ == TBevelCut::Lowered ? BDR_SUNKENINNER : BDR_RAISEDINNER,
                   BF_RECT);
        }
      });
      return 0;
  }
  return TWinControl::HandleMessage(msg, wp, lp);
}

// ---- TBevel ----

bool TBevel::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
  if (key == "Shape") {
    // The layouts use frames and boxes only.
    static const EnumName<bool> kNames[] = {{"bsBox", false}, {"bsFrame", true}};
    frame_ = AsEnum(value, kNames);
  } else if (key == "Style") {
    static const EnumName<bool> kNames[] = {{"bsLowered", false}, {"bsRaised", true}};
    raised_ = AsEnum(value, kNames);
  } else {
    return TControl::ReadProperty(key, value, reader);
  }
  return true;
}

bool TBevel::DrawsIn(const RECT& area) const {
  // Only the frame's lines are drawn, two pixels wide just inside the box: a label lying
  // wholly within them is not touched.
  const RECT box = BoundsRect();
  const RECT inside{left_ + 2, top_ + 2, left_ + width_ - 2, top_ + height_ - 2};
  RECT overlap;
  if (!IntersectRect(&overlap, &box, &area)) return false;
  return overlap.left < inside.left || overlap.top < inside.top || overlap.right > inside.right ||
         overlap.bottom > inside.bottom;
}

void TBevel::Paint(HDC dc) {
  // An etched frame: one rectangle in the shadow colour over another in the highlight
  // colour one pixel further right and down (swapped when raised).
  COLORREF shadow = ColorToRGB(clBtnShadow), highlight = ColorToRGB(clBtnHighlight);
  if (raised_) std::swap(shadow, highlight);
  SelectedObject hollow(dc, GetStockObject(NULL_BRUSH));
  auto frame = [&](SolidPen& pen, COLORREF colour, int l, int t, int r, int b) {
    SelectedObject selected(dc, pen.Get(colour));
    Rectangle(dc, l, t, r, b);
  };
  frame(highlightPen_, highlight, left_ + 1, top_ + 1, left_ + width_, top_ + height_);
  frame(shadowPen_, shadow, left_, top_, left_ + width_ - 1, top_ + height_ - 1);
}

// ---- TImage ----

bool TImage::ReadProperty(const std::string& key, const LayoutValue& value, LayoutReader& reader) {
  if (key == "Picture") {
    picture_.LoadFromResource(AsText(value));
  } else if (key == "Stretch") {
    stretch_ = AsBool(value);
  } else if (key == "Proportional") {
    proportional_ = AsBool(value);
  } else if (key == "Transparent" || key == "Center") {
    // Pictures are drawn opaque and from the box's top-left corner.
    if (AsBool(value)) ThrowInvalidValue(key + " True");
  } else {
    return TControl::ReadProperty(key, value, reader);
  }
  return true;
}

void TImage::Paint(HDC dc) {
  RECT box = BoundsRect();
  // The DC is shared with the other controls, so the narrowed clip region must not outlast this
  // call. The clip keeps a picture larger than the box from spilling over its neighbours.
  int saved = SaveDC(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  picture_.Draw(dc, box, stretch_, proportional_);
  RestoreDC(dc, saved);
}

}  // namespace gui
