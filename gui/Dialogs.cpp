#include "gui/Dialogs.h"

#include <algorithm>

#include "gui/Application.h"
#include "gui/Form.h"
#include "gui/StdCtrls.h"

namespace gui {

namespace {

class TMessageForm : public TForm {
 public:
  explicit TMessageForm(const std::string& text) : TForm(nullptr, "TMessageForm") {
    SetName("MessageForm");
    SetCaption(Application ? Application->Title() : std::string());
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TPosition::ScreenCenter);
    SetColor(clBtnFace);

    // Measure the text in the dialog's font to size the box around it.
    FontCache measure;
    RECT r{0, 0, 400, 0};
    {
      WindowDC dc(nullptr);
      SelectedObject font(dc.Get(), measure.Get(Font()));
      DrawTextA(dc.Get(), text.c_str(), -1, &r,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    }
    const int textW = std::max<int>(r.right, 100), textH = std::max<int>(r.bottom, 13);
    const int buttonW = 75, buttonH = 25, margin = 16;
    SetClientSize(textW + 2 * margin, textH + buttonH + 3 * margin);
    CreateNew();

    auto* label = new TLabel(this);
    label->SetName("Message");
    label->SetFixedWrapped();
    label->SetParent(this);
    label->SetBounds(margin, margin, textW, textH);
    label->SetCaption(text);

    auto* ok = new TButton(this);
    ok->SetName("OKButton");
    ok->SetDefaultResult(mrOk);
    ok->SetCaption("OK");
    ok->SetBounds((textW + 2 * margin - buttonW) / 2, textH + 2 * margin, buttonW, buttonH);
    ok->SetParent(this);
    SetActiveControl(ok);
  }
};

}  // namespace

void ShowMessage(const std::string& text) {
  TMessageForm form(text);
  form.ShowModal();
}

}  // namespace gui
