#include "gui/Graphics.h"

#include <cstring>

#include "gui/Component.h"
#include "gui/ErrorText.h"
#include "gui/Exceptions.h"

namespace gui {

COLORREF ColorToRGB(TColor color) {
  // The low byte is the system colour index: clBtnFace, 0x8000000F, asks for index 15.
  if (color & kSystemColor) return GetSysColor(static_cast<int>(color & 0xFF));
  return color;
}

TColor ReadColor(const LayoutValue& value) {
  if (value.kind == LayoutValue::Kind::Integer) return static_cast<TColor>(value.integer);
  static const EnumName<TColor> kNames[] = {
      {"clBlack", clBlack},
      {"clRed", clRed},
      {"clBlue", clBlue},
      {"clNavy", clNavy},
      {"clWhite", clWhite},
      {"clBtnFace", clBtnFace},
      {"clWindowText", clWindowText},
      {"clActiveBorder", clActiveBorder},
      {"clBtnShadow", clBtnShadow},
      {"clBtnHighlight", clBtnHighlight},
  };
  return AsEnum(value, kNames);
}

bool ReadFontProperty(FontDescription& font, const std::string& key, const LayoutValue& value) {
  if (key == "Font.Name") {
    font.name = AsText(value);
  } else if (key == "Font.Height") {
    font.height = AsInt(value);
  } else if (key == "Font.Color") {
    font.color = ReadColor(value);
  } else if (key == "Font.Charset") {
    static const EnumName<int> kNames[] = {{"ANSI_CHARSET", ANSI_CHARSET},
                                           {"DEFAULT_CHARSET", DEFAULT_CHARSET}};
    font.charset = AsEnum(value, kNames);
  } else if (key == "Font.Style") {
    enum class Style { Bold, Italic, Underline };
    static const EnumName<Style> kNames[] = {
        {"fsBold", Style::Bold}, {"fsItalic", Style::Italic}, {"fsUnderline", Style::Underline}};
    font.bold = font.italic = font.underline = false;
    for (Style style : AsEnumSet(value, kNames)) {
      font.bold |= style == Style::Bold;
      font.italic |= style == Style::Italic;
      font.underline |= style == Style::Underline;
    }
  } else {
    return false;
  }
  return true;
}

HFONT FontCache::Get(const FontDescription& spec) {
  if (!font_.Get() || spec != spec_) {
    spec_ = spec;
    font_.Reset(CreateFontA(spec.height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, spec.italic,
                            spec.underline, FALSE, static_cast<BYTE>(spec.charset),
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            spec.name.c_str()));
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

void TPicture::Clear() {
  metafile_.Reset();
  bitmap_.Reset();
  width_ = height_ = 0;
}

void TPicture::LoadFromResource(const std::string& name) {
  Clear();
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC res = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  if (!res) throw EResNotFound(Join({"Resource ", name, " not found"}));
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  DWORD size = SizeofResource(module, res);

  PlaceableHeader header;
  if (size > sizeof header &&
      (std::memcpy(&header, data, sizeof header), header.key == kPlaceableKey)) {
    int inch = header.inch ? header.inch : 1440;
    int w = header.right - header.left, h = header.bottom - header.top;
    METAFILEPICT mfp{MM_ANISOTROPIC, MulDiv(w, 2540, inch), MulDiv(h, 2540, inch), nullptr};
    metafile_.Reset(SetWinMetaFileBits(size - sizeof header, data + sizeof header, nullptr, &mfp));
    if (!metafile_) throw EReadError(Join({"Metafile ", name, " is not valid"}));
    width_ = MulDiv(w, 96, inch);
    height_ = MulDiv(h, 96, inch);
    return;
  }
  if (size > sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) && data[0] == 'B' &&
      data[1] == 'M') {
    BITMAPFILEHEADER file;
    std::memcpy(&file, data, sizeof file);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(data + sizeof file);
    WindowDC screen(nullptr);
    bitmap_.Reset(CreateDIBitmap(screen.Get(), &info->bmiHeader, CBM_INIT, data + file.bfOffBits,
                                 info, DIB_RGB_COLORS));
    if (!bitmap_) throw EReadError(Join({"Bitmap ", name, " is not valid"}));
    width_ = info->bmiHeader.biWidth;
    height_ = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    return;
  }
  throw EReadError(Join({"Resource ", name, " holds no picture"}));
}

void TPicture::Draw(HDC dc, const RECT& box, bool stretch, bool proportional) const {
  if (Empty()) return;
  int bw = box.right - box.left, bh = box.bottom - box.top;
  int w = width_, h = height_;
  if (stretch && proportional && w > 0 && h > 0) {
    // Fit the box keeping the picture's shape, anchored at the top-left corner. The scaled
    // side is cut down to whole pixels, not rounded: 100 x 92 in 65 x 57 is drawn 61 x 57.
    if (static_cast<long long>(bw) * h <= static_cast<long long>(bh) * w) {
      h = static_cast<int>(static_cast<long long>(h) * bw / w);
      w = bw;
    } else {
      w = static_cast<int>(static_cast<long long>(w) * bh / h);
      h = bh;
    }
  } else if (stretch) {
    w = bw;
    h = bh;
  }
  RECT dest{box.left, box.top, box.left + w, box.top + h};
  if (metafile_) {
    PlayEnhMetaFile(dc, metafile_.Get(), &dest);
    return;
  }
  MemoryDC memory(CreateCompatibleDC(dc));
  SelectedObject selected(memory.Get(), bitmap_.Get());
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, dest.left, dest.top, w, h, memory.Get(), 0, 0, width_, height_, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

}  // namespace gui
