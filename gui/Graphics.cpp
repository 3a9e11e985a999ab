/*
 * Turns colour, font and picture values from stored layouts into GDI terms and draws the pictures.
 * Unknown colour and style names are refused with EReadError while a layout is read; system
 * colours are resolved later, through ColorToRGB. A picture is held as an enhanced metafile or as
 * a bitmap, with its pixel size beside it, and Draw works out one target rectangle for both.
 */
#include "gui/Graphics.h"

#include <cstring>
#include <map>

#include "gui/Exceptions.h"

namespace gui {

COLORREF ColorToRGB(TColor color) {
  // The low byte is the system colour index: clBtnFace, 0x8000000F, asks for index 15.
  if (color & kSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
  return color;
}

TColor ReadColor(const LayoutValue& value) {
  // A colour stored as a signed number keeps its bits in the cast: -2147483633 becomes 0x8000000F,
  // which is clBtnFace.
  if (value.kind == LayoutValue::Kind::Integer) return static_cast<TColor>(value.integer);
  static const std::map<std::string, TColor> kNames = {
      {"clBlack", clBlack},         {"clRed", clRed},
      {"clBlue", clBlue},           {"clNavy", clNavy},
      {"clWhite", clWhite},         {"clBtnFace", clBtnFace},
      {"clWindowText", clWindowText}, {"clActiveBorder", clActiveBorder},
      {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight},
  };
  auto it = kNames.find(value.text);
  if (value.kind != LayoutValue::Kind::Identifier || it == kNames.end()) {
    throw EReadError("Invalid property value: unknown colour " + value.text);
  }
  return it->second;
}

bool ReadFontProperty(FontSpec& font, const std::string& key, const LayoutValue& value) {
  if (key == "Font.Name") {
    font.name = value.text;
  } else if (key == "Font.Height") {
    font.height = static_cast<int>(value.integer);
  } else if (key == "Font.Color") {
    font.color = ReadColor(value);
  } else if (key == "Font.Charset") {
    if (value.text == "ANSI_CHARSET") {
      font.charset = ANSI_CHARSET;
    } else if (value.text == "DEFAULT_CHARSET") {
      font.charset = DEFAULT_CHARSET;
    } else {
      throw EReadError("Invalid property value: unknown character set " + value.text);
    }
  } else if (key == "Font.Style") {
    // The set states the whole style, so flags it leaves out are turned off: [fsBold] also clears
    // an earlier italic.
    font.bold = font.italic = font.underline = false;
    for (const std::string& s : value.items) {
      if (s == "fsBold") {
        font.bold = true;
      } else if (s == "fsItalic") {
        font.italic = true;
      } else if (s == "fsUnderline") {
        font.underline = true;
      } else {
        throw EReadError("Invalid property value: unknown font style " + s);
      }
    }
  } else {
    return false;
  }
  return true;
}

HFONT FontCache::Get(const FontSpec& spec) {
  // The handle test is needed for a first call with the default description, which already equals
  // spec_. The cache owns the font, so a handle from an earlier call dies when a different
  // description comes in.
  if (!font_.Get() || spec != spec_) {
    spec_ = spec;
    font_.Reset(CreateFontA(spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, spec.italic,
                            spec.underline, FALSE, static_cast<BYTE>(spec.charset),
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH, spec.name.c_str()));
  }
  return font_.Get();
}

namespace {

#pragma pack(push, 2)
// The fields take 4 + 2 + 8 + 2 + 4 + 2 = 22 bytes; with the usual alignment the size would round
// up to 24 and the metafile bits would be read two bytes late.
struct PlaceableHeader {
  uint32_t key;
  uint16_t hmf;
  int16_t left, top, right, bottom;
  uint16_t inch;
  uint32_t reserved;
  uint16_t checksum;
};
#pragma pack(pop)
static_assert(sizeof(PlaceableHeader) == 22, "placeable metafile header is 22 bytes");
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

}  // namespace

TPicture::~TPicture() { Clear(); }

// Handles go back to null so that nothing is deleted twice and a load that throws leaves the
// picture empty.
void TPicture::Clear() {
  if (metafile_) DeleteEnhMetaFile(metafile_);
  if (bitmap_) DeleteObject(bitmap_);
  metafile_ = nullptr;
  bitmap_ = nullptr;
  width_ = height_ = 0;
}

void TPicture::LoadFromResource(const std::string& name) {
  Clear();
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!res) throw EResNotFound("Resource " + name + " not found");
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  DWORD size = SizeofResource(module, res);

  PlaceableHeader header;
  if (size > sizeof header && (std::memcpy(&header, data, sizeof header), header.key == kPlaceableKey)) {
    // Units per inch. MulDiv cannot divide by zero, so a header without the value is read as 1440.
    int inch = header.inch ? header.inch : 1440;
    int w = header.right - header.left, h = header.bottom - header.top;
    // The extents are in hundredths of a millimetre, 2540 to the inch: 720 units at 1440 per inch
    // give 1270 here and 48 pixels below.
    METAFILEPICT mfp{MM_ANISOTROPIC, MulDiv(w, 2540, inch), MulDiv(h, 2540, inch), nullptr};
    metafile_ = SetWinMetaFileBits(size - sizeof header, data + sizeof header, nullptr, &mfp);
    if (!metafile_) throw EReadError("Metafile " + name + " is not valid");
    width_ = MulDiv(w, 96, inch);
    height_ = MulDiv(h, 96, inch);
    return;
  }
  if (size > sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) && data[0] == 'B' &&
      data[1] == 'M') {
    BITMAPFILEHEADER file;
    std::memcpy(&file, data, sizeof file);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(data + sizeof file);
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, data + file.bfOffBits, info,
                             DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (!bitmap_) throw EReadError("Bitmap " + name + " is not valid");
    width_ = info->bmiHeader.biWidth;
    // A negative height marks a bitmap stored top row first; the size kept is positive, 92 for
    // -92.
    height_ = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    return;
  }
  throw EReadError("Resource " + name + " holds no picture");
}

void TPicture::Draw(HDC dc, const RECT& box, bool stretch, bool proportional) const {
  if (Empty()) return;
  int bw = box.right - box.left, bh = box.bottom - box.top;
  int w = width_, h = height_;
  if (stretch && proportional && w > 0 && h > 0) {
    // Fit the box keeping the picture's shape, anchored at the top-left corner. The scaled
    // side is cut down to whole pixels, not rounded: 100 x 92 in 65 x 57 is drawn 61 x 57.
    if (static_cast<long long>(bw) * h <= static_cast<long long>(bh) * w) {
      // The width is the tighter limit: 100 x 50 in 60 x 60 compares 3000 with 6000 and becomes 60
      // x 30. The height comes first because it needs the old w.
      h = static_cast<int>(static_cast<long long>(h) * bw / w);
      w = bw;
    } else {
      // The height is the tighter limit: for 100 x 92 in 65 x 57, 5980 exceeds 5700, so w is 5700
      // / 92, cut to 61.
      w = static_cast<int>(static_cast<long long>(w) * bh / h);
      h = bh;
    }
  } else if (stretch) {
    w = bw;
    h = bh;
  }
  RECT dest{box.left, box.top, box.left + w, box.top + h};
  if (metafile_) {
    PlayEnhMetaFile(dc, metafile_, &dest);
    return;
  }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap_);
  int oldMode = SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, dest.left, dest.top, w, h, mem, 0, 0, width_, height_, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
  // The bitmap must be out of the memory DC before that goes, since GDI does not delete a bitmap
  // still selected into one.
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace gui
