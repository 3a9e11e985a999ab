// Controls: the visible parts of a form. Windowed controls are real child windows (so
// that their texts can be read from outside); graphic controls are painted by their parent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gui/Component.h"
#include "gui/Graphics.h"
#include "gui/Handles.h"
#include "gui/Window.h"

namespace gui {

class TWinControl;

class TControl : public Component {
 public:
  explicit TControl(Component* owner) : Component(owner) {}
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  virtual bool IsWindowed() const { return false; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
  virtual void SetBounds(int left, int top, int width, int height);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);

  const FontDescription& Font() const;
  void SetFont(const FontDescription& font);
  TColor Color() const;
  void SetColor(TColor color);
  // Whether the pointer over the control is the hand.
  bool UsesHandCursor() const { return usesHandCursor_; }

  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;
  // Graphic controls draw themselves into their parent's paint.
  virtual void Paint(HDC) {}
  // Whether Paint may draw anything inside the area (in the parent's coordinates).
  virtual bool DrawsIn(const RECT& area) const;
  void Invalidate();

 protected:
  virtual void FontChanged() {}
  virtual void BoundsChanged() {}

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  FontDescription font_;
  bool parentFont_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  bool usesHandCursor_ = false;
};

// A control with a window of its own: one of our own class, or a standard control (an edit
// field, a push button) whose messages pass through the object first.
class TWinControl : public TControl, public Window {
 public:
  explicit TWinControl(Component* owner) : TControl(owner) {}
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  void SetParent(TWinControl* parent) override;
  void SetVisible(bool visible) override;
  int TabOrder() const { return tabOrder_; }

  void ReadChild(Component* child) override;
  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;

  const std::vector<TControl*>& Controls() const { return controls_; }
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);
  // Paints the graphic controls in stored order, so later ones lie over earlier ones.
  void PaintControls(HDC dc);
  // Paints, into a child window's own drawing, the graphic controls stored after it that
  // overlap it: a frame stored after a label lies over the label.
  void PaintControlsOver(const TControl& below, HDC dc);
  void SetFocus();
  // The brush of the control's colour, kept for its painting.
  HBRUSH BackgroundBrush() { return backgroundBrush_.Get(ColorToRGB(Color())); }

  // Whether the control's paint covers its whole client area, so that an erase before it
  // would only be painted over.
  virtual bool PaintsWholeClient() const { return false; }

  // The control whose window this is, when it is one of ours.
  static TWinControl* FromHandle(HWND hwnd);

 protected:
  // Moves the window with the control.
  void BoundsChanged() override;

  struct CreateParams {
    std::string className;              // our own class, registered on first use
    const char* systemClass = nullptr;  // or a standard class ("EDIT", "BUTTON")
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    UINT classStyle = CS_DBLCLKS;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
  };
  virtual void GetCreateParams(CreateParams& params);
  void CreateHandle();
  virtual void HandleCreated();
  void DestroyHandle() { DestroyOwnWindow(); }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void WindowGone() override;
  // A notification (WM_COMMAND) that the parent passes back to the control that sent it.
  virtual void CommandNotify(WORD) {}
  void TagWithName();

  int tabOrder_ = -1;
  FontCache fontCache_;
  SolidBrush backgroundBrush_;

 private:
  GlobalAtom nameAtom_;
  std::vector<TControl*> controls_;
};

// A unique control id for a new child window.
int NextControlId();

}  // namespace gui
