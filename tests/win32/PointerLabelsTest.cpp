// What a tick of the corner watch costs the screen while the main window is up: the labels
// whose texts change are rewritten and repainted, alone and without an erase; a label keeps
// its window where it stands unless its size changes; a tick that changes nothing paints
// nothing. And the painting they rely on: a frame drawn over the label it crosses, a colour
// that changes, a self-sizing label measured as the screen measures it, and the brushes and
// pens kept from one paint to the next.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "gui/Graphics.h"
#include "gui/Layout.h"
#include "gui/LayoutText.h"
#include "gui/StdCtrls.h"
#include "gui/Timer.h"

namespace {

// Handles what is waiting, the repaints above all, for a moment.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    gui::Application->ProcessMessages();
    Sleep(20);
  }
}

// The main window and those of its child windows that have an area waiting to be painted.
std::set<HWND> WaitingForPaint(HWND main) {
  std::set<HWND> waiting;
  if (GetUpdateRect(main, nullptr, FALSE)) waiting.insert(main);
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetUpdateRect(child, nullptr, FALSE)) waiting.insert(child);
  }
  return waiting;
}

int WindowWidth(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r.right - r.left;
}

class PointerLabels : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::RemoveSettingsFile();
    testsupport::SetScreenSaving(true);
    testsupport::MovePointer(500, 400);
    testsupport::MakeMainWindow();
    ASSERT_NE(nullptr, Form1);
    // The ticks come from the test alone.
    Form1->Timer1->SetEnabled(false);
    Form1->Show();
    ASSERT_TRUE(IsWindowVisible(Form1->Label6->Handle()));
    Tick();
    Settle();
  }
  void TearDown() override {
    testsupport::FreeForm(Form1);
    testsupport::MovePointer(500, 400);
    testsupport::RemoveSettingsFile();
  }

  static void Tick() { Form1->Timer1Timer(nullptr); }
};

TEST_F(PointerLabels, ATickRepaintsOnlyTheLabelsWhoseTextsChangeWithoutErasingOrMovingThem) {
  const HWND main = Form1->Handle();
  const HWND x = Form1->Label6->Handle(), y = Form1->Label7->Handle();
  struct TickCase {
    const char* what;
    POINT pointer;
    std::set<HWND> texts;  // the windows whose texts are set
    std::set<HWND> moved;  // the windows moved or sized
    bool stripLeft;        // a label shrank: the form paints the strip it leaves
  };
  const TickCase ticks[] = {
      {"both coordinates change, their sizes stay", {600, 500}, {x, y}, {}, false},
      {"standing still", {600, 500}, {}, {}, false},
      {"X changes alone", {601, 500}, {x}, {}, false},
      {"Y changes alone", {601, 501}, {y}, {}, false},
      {"X loses a digit", {99, 501}, {x}, {x}, true},
      {"still again", {99, 501}, {}, {}, false},
      {"X gains it back", {100, 501}, {x}, {x}, false},
  };
  testsupport::MessageLog log({WM_SETTEXT, WM_WINDOWPOSCHANGING, WM_ERASEBKGND, WM_PAINT});
  ASSERT_TRUE(log.Hooked());
  for (const TickCase& t : ticks) {
    SCOPED_TRACE(t.what);
    testsupport::MovePointer(t.pointer.x, t.pointer.y);
    log.Clear();
    Tick();
    EXPECT_EQ(t.texts, log.Windows(WM_SETTEXT));
    EXPECT_EQ(t.moved, log.Windows(WM_WINDOWPOSCHANGING));
    // Only the rewritten labels wait for their paint, with nothing to erase first: each
    // paints its whole self.
    std::set<HWND> waiting = t.texts;
    if (t.stripLeft) waiting.insert(main);
    EXPECT_EQ(waiting, WaitingForPaint(main));
    Settle();
    EXPECT_EQ(waiting, log.Windows(WM_PAINT));
    if (t.moved.empty()) {
      EXPECT_EQ(std::set<HWND>{}, log.Windows(WM_ERASEBKGND));
    }
    EXPECT_EQ(std::set<HWND>{}, WaitingForPaint(main));
    // A label whose size changed has its window sized with it.
    EXPECT_EQ(Form1->Label6->Width(), WindowWidth(x));
    EXPECT_EQ(Form1->Label7->Width(), WindowWidth(y));
  }
  EXPECT_EQ("100", testsupport::WindowText(x));
  EXPECT_EQ("501", testsupport::WindowText(y));
}

// ---- painting ----

// A form of its own, a label crossed by a frame's edge, another wholly inside the frame,
// and a label of a set size for its colours.
class TPaintProbe : public gui::TForm {
 public:
  TPaintProbe() : gui::TForm(nullptr, "TPaintProbe") {
    Field("Crossed", Crossed);
    Field("Inside", Inside);
    Field("Frame", Frame);
    Field("Swatch", Swatch);
    gui::ReadLayout(*this, gui::ParseLayout(R"(object PaintProbe: TPaintProbe
  Left = 40
  Top = 40
  BorderStyle = bsNone
  ClientWidth = 240
  ClientHeight = 120
  Color = clWhite
  object Crossed: TLabel
    Left = 10
    Top = 10
    Caption = 'Crossed by the frame'
  end
  object Inside: TLabel
    Left = 40
    Top = 40
    Caption = 'Inside'
  end
  object Frame: TBevel
    Left = 20
    Top = 5
    Width = 120
    Height = 70
    Shape = bsFrame
  end
  object Swatch: TLabel
    Left = 160
    Top = 80
    Width = 60
    Height = 20
    AutoSize = False
    Caption = 'a'
  end
end
)"));
  }
  gui::TLabel* Crossed = nullptr;
  gui::TLabel* Inside = nullptr;
  gui::TBevel* Frame = nullptr;
  gui::TLabel* Swatch = nullptr;
};

class Painting : public testing::Test {
 protected:
  void SetUp() override {
    probe_ = new TPaintProbe;
    probe_->Show();
    SetWindowPos(probe_->Handle(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Repaint();
  }
  void TearDown() override { delete probe_; }

  void Repaint() {
    RedrawWindow(probe_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
  }
  // The colour shown at a point of a control window, in its own coordinates.
  static COLORREF Pixel(const gui::TLabel* label, int x, int y) {
    gui::WindowDC dc(label->Handle());
    return GetPixel(dc.Get(), x, y);
  }

  TPaintProbe* probe_ = nullptr;
};

TEST_F(Painting, AFrameIsDrawnOverTheLabelItCrossesAndNotOverOneWhollyInsideIt) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  ASSERT_NE(shadow, highlight);
  // The frame's left edge, the shadow's column and then the highlight's, runs down through
  // the label from x = 20 on the form; its top edge lies above the label.
  const int column = probe_->Frame->Left() - probe_->Crossed->Left();
  for (int row : {0, 4, probe_->Crossed->Height() - 1}) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(shadow, Pixel(probe_->Crossed, column, row));
    EXPECT_EQ(highlight, Pixel(probe_->Crossed, column + 1, row));
  }
  // And it is there again after the label is rewritten.
  probe_->Crossed->SetCaption("Crossed by the frame again");
  Settle();
  EXPECT_EQ(shadow, Pixel(probe_->Crossed, column, 4));
  EXPECT_EQ(highlight, Pixel(probe_->Crossed, column + 1, 4));

  // Nothing of the frame inside it: its corners show the label's own colour.
  const COLORREF white = RGB(255, 255, 255);
  const int right = probe_->Inside->Width() - 1, bottom = probe_->Inside->Height() - 1;
  for (POINT p : {POINT{0, 0}, POINT{right, 0}, POINT{0, bottom}, POINT{right, bottom}}) {
    EXPECT_EQ(white, Pixel(probe_->Inside, p.x, p.y)) << p.x << ", " << p.y;
  }
}

TEST_F(Painting, ALabelShowsEachNewColourAtItsNextPaint) {
  // Well clear of the one letter at the top left.
  const int x = probe_->Swatch->Width() - 2, y = probe_->Swatch->Height() - 2;
  EXPECT_EQ(RGB(255, 255, 255), Pixel(probe_->Swatch, x, y));
  for (gui::TColor colour : {gui::clRed, gui::clBlue, gui::clRed, gui::clWhite}) {
    SCOPED_TRACE(colour);
    probe_->Swatch->SetColor(colour);
    Settle();
    EXPECT_EQ(colour, Pixel(probe_->Swatch, x, y));
  }
}

TEST_F(Painting, ASelfSizingLabelTakesTheSizeItsTextHasOnTheScreen) {
  const char* const captions[] = {
      "0", "99",  "100", "1023", "Mouse X Position", "Screensaver is Enabled.", "two\r\nlines",
      "",  "a\tb"};
  gui::TLabel* label = probe_->Inside;
  gui::FontCache font;
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    label->SetCaption(caption);
    RECT r{0, 0, 0x7FFF, 0};
    {
      gui::WindowDC screen(nullptr);
      gui::SelectedObject selected(screen.Get(), font.Get(label->Font()));
      DrawTextA(screen.Get(), *caption ? caption : " ", -1, &r,
                DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT | DT_CALCRECT);
    }
    EXPECT_EQ(r.right, label->Width());
    EXPECT_EQ(r.bottom, label->Height());
    EXPECT_EQ(r.right, WindowWidth(label->Handle()));
  }
}

TEST(GdiObjects, ABrushOrPenIsKeptWhileItsColourStaysAndMadeAnewWhenItChanges) {
  gui::SolidBrush brush;
  gui::SolidPen pen;
  const HBRUSH firstBrush = brush.Get(RGB(1, 2, 3));
  const HPEN firstPen = pen.Get(RGB(1, 2, 3));
  ASSERT_NE(nullptr, firstBrush);
  ASSERT_NE(nullptr, firstPen);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(firstBrush, brush.Get(RGB(1, 2, 3)));
    EXPECT_EQ(firstPen, pen.Get(RGB(1, 2, 3)));
  }
  for (COLORREF colour : {RGB(4, 5, 6), RGB(1, 2, 3), RGB(0, 0, 0)}) {
    SCOPED_TRACE(colour);
    LOGBRUSH b{};
    ASSERT_EQ(static_cast<int>(sizeof b), GetObjectA(brush.Get(colour), sizeof b, &b));
    EXPECT_EQ(colour, b.lbColor);
    LOGPEN p{};
    ASSERT_EQ(static_cast<int>(sizeof p), GetObjectA(pen.Get(colour), sizeof p, &p));
    EXPECT_EQ(colour, p.lopnColor);
    EXPECT_EQ(1, p.lopnWidth.x);
  }
}

}  // namespace
