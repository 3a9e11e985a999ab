#include "gui/StdCtrls.h"

#include "gui/Exceptions.h"
#include "gui/Form.h"

namespace gui {

namespace {

TAlignment ReadAlignment(const LayoutValue& v) {
  const std::string& s = AsText(v);
  if (s == "taLeftJustify") return TAlignment::LeftJustify;
  if (s == "taRightJustify") return TAlignment::RightJustify;
  if (s == "taCenter") return TAlignment::Center;
  throw EReadError("Invalid property value: " + s);
}

TBevelCut ReadBevelCut(const LayoutValue& v) {
  const std::string& s = AsText(v);
  if (s == "bvNone") return TBevelCut::None;
  if (s == "bvLowered") return TBevelCut::Lowered;
  if (s == "bvRaised") return TBevelCut::Raised;
  throw EReadError("Invalid property value: " + s);
}

TForm* FormOf(TControl* c) {
  for (Component* p = c; p; p = p->Owner()) {
    if (auto* f = dynamic_cast<TForm*>(p)) return f;
  }
  return nullptr;
}

}  // namespace

void PaintContainer(TWinControl& container, HDC dc, const RECT& client) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(container.Color()));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  container.PaintControls(dc);
}

void PaintContainerWindow(TWinControl& container, const std::function<void(HDC, RECT&)>& drawOver) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(container.Handle(), &ps);
  RECT client;
  GetClientRect(container.Handle(), &client);
  PaintContainer(container, dc, client);
  if (drawOver) drawOver(dc, client);
  EndPaint(container.Handle(), &ps);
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
  } else if (key == "Layout" || key == "ShowAccelChar") {
  } else {
    return TWinControl::ReadProperty(key, value, reader);
  }
  return true;
}

void TLabel::Loaded() {
  TWinControl::Loaded();
  AdjustBounds();
}

void TLabel::SetCaption(const std::string& text) {
  if (text == caption_ && Handle()) return;
  caption_ = text;
  if (Handle()) {
    SetWindowTextA(Handle(), caption_.c_str());
    InvalidateRect(Handle(), nullptr, TRUE);
  }
  if (!Loading()) AdjustBounds();
}

void TLabel::FontChanged() {
  if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
  if (!Loading()) AdjustBounds();
}

UINT TLabel::DrawFlags() const {
  UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
  if (wordWrap_) flags |= DT_WORDBREAK;
  switch (alignment_) {
    case TAlignment::LeftJustify: flags |= DT_LEFT; break;
    case TAlignment::RightJustify: flags |= DT_RIGHT; break;
    case TAlignment::Center: flags |= DT_CENTER; break;
  }
  return flags;
}

void TLabel::AdjustBounds() {
  // A self-sizing label keeps its left and top edge and takes its text's size; a
  // word-wrapped one keeps its width and takes the wrapped text's height.
  if (!autoSize_) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, fontCache_.Get(Font()));
  RECT r{0, 0, wordWrap_ ? width_ : 0x7FFF, 0};
  std::string text = caption_.empty() ? std::string(" ") : caption_;
  DrawTextA(dc, text.c_str(), -1, &r, DrawFlags() | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  SetBounds(left_, top_, wordWrap_ ? width_ : r.right, r.bottom);
}

void TLabel::PaintLabel(HDC dc) {
  RECT client;
  GetClientRect(Handle(), &client);
  if (!transparent_) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
  }
  FontSpec font = TextFont();
  HGDIOBJ old = SelectObject(dc, fontCache_.Get(font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(font.color));
  DrawTextA(dc, caption_.c_str(), -1, &client, DrawFlags());
  SelectObject(dc, old);
  if (parent_) parent_->PaintControlsOver(*this, dc);
}

LRESULT TLabel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      PaintLabel(dc);
      EndPaint(Handle(), &ps);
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
    frame_ = AsText(value) == "bsFrame";
  } else if (key == "Style") {
    raised_ = AsText(value) == "bsRaised";
  } else {
    return TControl::ReadProperty(key, value, reader);
  }
  return true;
}

void TBevel::Paint(HDC dc) {
  // An etched frame: one rectangle in the shadow colour over another in the highlight
  // colour one pixel further right and down (swapped when raised).
  COLORREF shadow = ColorToRGB(clBtnShadow), highlight = ColorToRGB(clBtnHighlight);
  if (raised_) std::swap(shadow, highlight);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  auto frame = [&](COLORREF colour, int l, int t, int r, int b) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    Rectangle(dc, l, t, r, b);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  frame(highlight, left_ + 1, top_ + 1, left_ + width_, top_ + height_);
  frame(shadow, left_, top_, left_ + width_ - 1, top_ + height_ - 1);
  SelectObject(dc, oldBrush);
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
  } else {
    return TControl::ReadProperty(key, value, reader);
  }
  return true;
}

void TImage::Paint(HDC dc) {
  RECT box = BoundsRect();
  int saved = SaveDC(dc);
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  picture_.Draw(dc, box, stretch_, proportional_);
  RestoreDC(dc, saved);
}

}  // namespace gui
