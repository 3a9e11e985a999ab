// Colours, fonts and pictures, and the small owners of the GDI objects behind them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "gui/Handles.h"
#include "gui/LayoutText.h"

namespace gui {

// A colour as the layouts name it: an RGB value, or a system colour index with the
// top bit set, resolved when it is drawn so that it follows the user's scheme.
using TColor = uint32_t;
constexpr TColor kSystemColor = 0x80000000u;
constexpr TColor clBlack = 0x000000, clRed = 0x0000FF, clBlue = 0xFF0000, clNavy = 0x800000,
                 clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = kSystemColor | COLOR_BTNFACE;
constexpr TColor clWindowText = kSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clActiveBorder = kSystemColor | COLOR_ACTIVEBORDER;
constexpr TColor clBtnShadow = kSystemColor | COLOR_BTNSHADOW;
constexpr TColor clBtnHighlight = kSystemColor | COLOR_BTNHIGHLIGHT;

COLORREF ColorToRGB(TColor color);
TColor ReadColor(const LayoutValue& value);

struct FontDescription {
  std::string name = "MS Sans Serif";
  int height = -11;  // negative: the character height in pixels
  TColor color = clWindowText;
  bool bold = false, italic = false, underline = false;
  int charset = DEFAULT_CHARSET;
  bool operator==(const FontDescription& o) const {
    return name == o.name && height == o.height && color == o.color && bold == o.bold &&
           italic == o.italic && underline == o.underline && charset == o.charset;
  }
  bool operator!=(const FontDescription& o) const { return !(*this == o); }
};

// Reads "Font.Name", "Font.Height" and the like; false when key is no font setting.
bool ReadFontProperty(FontDescription& font, const std::string& key, const LayoutValue& value);

// The font of one control, made anew only when its description changes.
class FontCache {
 public:
  HFONT Get(const FontDescription& spec);

 private:
  FontDescription spec_;
  GdiObject<HFONT> font_;
};

// The solid brush or the one-pixel pen of one control, kept for the control's life and made
// anew only when the colour asked for changes: a system colour is resolved when it is drawn,
// so a change of the user's scheme brings a new one.
template <typename H, auto Make>
class SolidObject {
 public:
  H Get(COLORREF colour) {
    if (!object_ || colour != colour_) {
      colour_ = colour;
      object_.Reset(Make(colour));
    }
    return object_.Get();
  }

 private:
  COLORREF colour_ = 0;
  GdiObject<H> object_;
};

inline HPEN CreateOnePixelPen(COLORREF colour) {
  return CreatePen(PS_SOLID, 1, colour);
}

using SolidBrush = SolidObject<HBRUSH, &CreateSolidBrush>;
using SolidPen = SolidObject<HPEN, &CreateOnePixelPen>;

// A picture from the program's resources: a placeable Windows metafile or a bitmap.
class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // Loads the RCDATA resource of that name; throws EResNotFound or EReadError.
  void LoadFromResource(const std::string& name);
  bool Empty() const { return !metafile_ && !bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Stretch fills the box; Proportional keeps the aspect and places it top-left.
  void Draw(HDC dc, const RECT& box, bool stretch, bool proportional) const;

 private:
  void Clear();
  EnhancedMetafile metafile_;
  GdiObject<HBITMAP> bitmap_;
  int width_ = 0, height_ = 0;
};

}  // namespace gui
