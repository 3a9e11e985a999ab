// The standard controls the forms use: labels, push buttons, panels, bevels, pictures.
#pragma once

#include <functional>

#include "gui/Controls.h"

namespace gui {

enum class TAlignment { LeftJustify, RightJustify, Center };

class TLabel : public TWinControl {
 public:
  explicit TLabel(Component* owner);
  const std::string& Caption() const { return caption_; }
  // Setting the text a label already shows changes nothing and repaints nothing.
  void SetCaption(const std::string& text);
  TAlignment Alignment() const { return alignment_; }
  bool AutoSize() const { return autoSize_; }
  bool WordWrap() const { return wordWrap_; }
  // For a label made by code: a fixed size, and lines broken at its width.
  void SetFixedWrapped() {
    autoSize_ = false;
    wordWrap_ = true;
  }

  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;
  void Loaded() override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PaintsWholeClient() const override { return !transparent_; }

 protected:
  void GetCreateParams(CreateParams& params) override;
  void FontChanged() override;
  UINT DrawFlags() const;
  void AdjustBounds();
  void PaintLabel(HDC dc);
  // Colour of the text; web-address labels change it with the pointer.
  virtual FontDescription TextFont() const { return Font(); }

  std::string caption_;
  TAlignment alignment_ = TAlignment::LeftJustify;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
};

class TButton : public TWinControl {
 public:
  explicit TButton(Component* owner) : TWinControl(owner) {}
  bool Default() const { return default_; }
  int ModalResult() const { return modalResult_; }
  // For a button made by code, before its window: the default button, closing its form with
  // that modal result.
  void SetDefaultResult(int modalResult) {
    default_ = true;
    modalResult_ = modalResult;
  }
  void SetCaption(const std::string& text);
  void Click();
  NotifyEvent OnClick;

  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;

 protected:
  void GetCreateParams(CreateParams& params) override;
  void CommandNotify(WORD code) override;

 private:
  std::string caption_;
  bool default_ = false;
  int modalResult_ = 0;
};

enum class TBevelCut { None, Lowered, Raised };

class TPanel : public TWinControl {
 public:
  explicit TPanel(Component* owner);
  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void GetCreateParams(CreateParams& params) override;

 private:
  TBevelCut outer_ = TBevelCut::Raised;
  TBevelCut inner_ = TBevelCut::None;
  std::string caption_;
};

class TBevel : public TControl {
 public:
  explicit TBevel(Component* owner) : TControl(owner) {}
  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;
  void Paint(HDC dc) override;
  bool DrawsIn(const RECT& area) const override;

 private:
  bool raised_ = false;
  bool frame_ = false;  // the layouts here only use frames and boxes
  SolidPen highlightPen_, shadowPen_;
};

class TImage : public TControl {
 public:
  explicit TImage(Component* owner) : TControl(owner) {}
  const TPicture& Picture() const { return picture_; }
  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;
  void Paint(HDC dc) override;

 private:
  TPicture picture_;
  bool stretch_ = false;
  bool proportional_ = false;
};

// Paints a container's background and its graphic controls.
void PaintContainer(TWinControl& container, HDC dc, const RECT& client);
// Answers WM_PAINT for a container: its background and graphic controls, then whatever
// the container draws over them (its bevels).
void PaintContainerWindow(TWinControl& container,
                          const std::function<void(HDC, RECT&)>& drawOver = {});

}  // namespace gui
