// The about box as the user meets it: its look as laid out, its picture, the focus on OK,
// the keys and commands that close it, and where it comes up.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "app/viewAbout/viewAbout.h"
#include "components/acLabels.h"
#include "gui/ActnList.h"
#include "gui/StdCtrls.h"
#include "tests/win32/AboutBoxSteps.h"
#include "tests/win32/FormTestSupport.h"

using about_test::PressKeys;
using about_test::ShowModalWithSteps;
using about_test::Step;

namespace {

class AboutBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    // Far from the screen's top-left corner, and off the box.
    testsupport::MovePointer(900, 700);
    box_ = std::make_unique<TAboutBox>(nullptr);
  }
  void TearDown() override { box_.reset(); }

  HWND BoxWindow() const { return box_->Handle(); }
  HWND OK() const { return box_->OKButton->Handle(); }

  // A step that presses OK, ending a showing that a test has finished looking at.
  Step PressOK() const {
    // SendMessage has the button handle the click before the step returns, so this ending needs
    // neither the pointer nor queued key input.
    return [this] { SendMessageA(OK(), BM_CLICK, 0, 0); };
  }

  std::unique_ptr<TAboutBox> box_;
};

std::string WindowText(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

TEST_F(AboutBoxTest, HasADialogFrameCaptionedAboutWithoutIcon) {
  EXPECT_EQ("About", WindowText(BoxWindow()));
  RECT client;
  GetClientRect(BoxWindow(), &client);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and the height.
  EXPECT_EQ(210, client.right);
  EXPECT_EQ(174, client.bottom);

  const LONG style = GetWindowLongA(BoxWindow(), GWL_STYLE);
  const LONG exStyle = GetWindowLongA(BoxWindow(), GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU) << "the Close button";
  // The mask is true if even one of the three bits is set, so this demands that all of them are
  // absent: no minimize or maximize box and no sizing border.
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
  // Nothing for the frame to draw in the caption's corner.
  EXPECT_EQ(0, SendMessageA(BoxWindow(), WM_GETICON, ICON_BIG, 0));
  EXPECT_EQ(0, SendMessageA(BoxWindow(), WM_GETICON, ICON_SMALL, 0));
  EXPECT_EQ(0u, GetClassLongPtrA(BoxWindow(), GCLP_HICON));
  EXPECT_EQ(0u, GetClassLongPtrA(BoxWindow(), GCLP_HICONSM));
}

// The expected place of one control, relative to its parent: OKButton at 72, 138 counts from the
// form's client area, Version at 80, 44 from the panel.
struct ControlPlace {
  const char* name;
  const char* parent;
  int left, top, width, height;  // -1: the height follows the text
};

TEST_F(AboutBoxTest, ControlsSitWhereTheLayoutPutsThem) {
  const ControlPlace places[] = {
      {"Panel1", "AboutBox", 0, 8, 209, 121},    {"ProgramIcon", "Panel1", 8, 8, 65, 57},
      {"Version", "Panel1", 80, 44, 74, -1},     {"Label2", "Panel1", 80, 24, 67, -1},
      {"Label1", "Panel1", 80, 80, 59, -1},      {"acURLLabel1", "Panel1", 32, 100, 157, 13},
      {"OKButton", "AboutBox", 72, 138, 65, 23},
  };
  for (const ControlPlace& p : places) {
    SCOPED_TRACE(p.name);
    // The cast gives null both for a name that is not found and for a component that is not a
    // control. The assertion after it then ends the test before the pointer is used.
    auto* control = dynamic_cast<gui::TControl*>(box_->FindComponent(p.name));
    ASSERT_NE(nullptr, control);
    ASSERT_NE(nullptr, control->Parent());
    EXPECT_EQ(p.parent, control->Parent()->Name());
    EXPECT_EQ(p.left, control->Left());
    EXPECT_EQ(p.top, control->Top());
    EXPECT_EQ(p.width, control->Width());
    if (p.height >= 0) {
      EXPECT_EQ(p.height, control->Height());
    } else {
      EXPECT_GE(control->Height(), 8);
    }
    if (control->IsWindowed()) {
      // The window really is there, not only the numbers.
      HWND hwnd = static_cast<gui::TWinControl*>(control)->Handle();
      RECT r;
      GetWindowRect(hwnd, &r);
      // Treats the rectangle as two points and maps them from screen coordinates to the parent
      // window's client area, the same origin that Left and Top count from. Without it the numbers
      // would shift with the place of the box on the screen.
      MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
      EXPECT_EQ(p.left, r.left);
      EXPECT_EQ(p.top, r.top);
      EXPECT_EQ(control->Width(), r.right - r.left);
      EXPECT_EQ(control->Height(), r.bottom - r.top);
    }
  }
  // ProductName sizes itself to one line of its text.
  EXPECT_EQ(80, box_->ProductName->Left());
  EXPECT_EQ(8, box_->ProductName->Top());
  EXPECT_EQ(13, box_->ProductName->Height());
}

TEST_F(AboutBoxTest, TheTextsOfThePanelStayClearOfEachOther) {
  // The wrapped lines of the registration label end above the product name below them.
  gui::TControl* texts[] = {box_->ProgramIcon, box_->ProductName, box_->Label2,
                            box_->Version,     box_->Label1,      box_->acURLLabel1};
  for (gui::TControl* a : texts) {
    for (gui::TControl* b : texts) {
      // Each pair is compared in both orders; only a control with itself must be left out, since
      // it would always overlap. Rectangles that merely touch pass, because IntersectRect wants a
      // common area.
      if (a == b) continue;
      RECT ra = a->BoundsRect(), rb = b->BoundsRect(), both;
      EXPECT_FALSE(IntersectRect(&both, &ra, &rb)) << a->Name() << " and " << b->Name();
    }
  }
  // 13 is the height of one line of ProductName, whose font is larger than Label2's, so a taller
  // Label2 must hold more than one line. With Label2 at top 24 and Version at 44, the whole test
  // passes for heights from 14 to 20.
  EXPECT_GT(box_->Label2->Height(), 13) << "the registration line wraps";
}

// What one label should show. A null text means that the wording is left open and the caption only
// has to be non-empty.
struct LabelLook {
  const char* name;
  const char* text;
  const char* font;
  int height;
  bool bold, underline;
  gui::TColor colour;
};

TEST_F(AboutBoxTest, LabelsShowTheirTextsInTheirFonts) {
  const LabelLook looks[] = {
      {"ProductName", "Morrowfield", "MS Sans Serif", -11, true, false, gui::clBlack},
      {"Version", "Dabrelle", "MS Sans Serif", -11, true, false, gui::clNavy},
      {"Label2", nullptr, "Arial", -7, false, false, gui::clBlack},
      {"Label1", "Version 1.05", "MS Sans Serif", -11, false, false, gui::clBlack},
      {"acURLLabel1", "www.morrowfield.example", "MS Sans Serif", -11, false, true, gui::clBlue},
  };
  for (const LabelLook& look : looks) {
    SCOPED_TRACE(look.name);
    auto* label = dynamic_cast<gui::TLabel*>(box_->FindComponent(look.name));
    ASSERT_NE(nullptr, label);
    if (look.text) {
      EXPECT_EQ(look.text, label->Caption());
      EXPECT_EQ(look.text, WindowText(label->Handle())) << "readable from outside";
    } else {
      EXPECT_FALSE(label->Caption().empty());
    }
    EXPECT_EQ(look.font, label->Font().name);
    EXPECT_EQ(look.height, label->Font().height);
    EXPECT_EQ(look.bold, label->Font().bold);
    EXPECT_EQ(look.underline, label->Font().underline);
    EXPECT_EQ(look.colour, label->Font().color);
  }
  EXPECT_TRUE(box_->Version->WordWrap());
  EXPECT_TRUE(box_->Label2->WordWrap());
  EXPECT_TRUE(box_->Label1->WordWrap());
  EXPECT_FALSE(box_->acURLLabel1->AutoSize());
  EXPECT_EQ(gui::TAlignment::Center, box_->acURLLabel1->Alignment());
  EXPECT_EQ("www.morrowfield.example", box_->acURLLabel1->URL());
  EXPECT_TRUE(box_->acURLLabel1->UsesHandCursor()) << "the hand over the address";
}

BOOL CALLBACK CountTabStop(HWND child, LPARAM count) {
  // The count parameter carries the address of the caller's int. Returning TRUE keeps the
  // enumeration going, and EnumChildWindows also descends into children of children, so controls
  // inside the panel are counted too.
  if (GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

TEST_F(AboutBoxTest, OKIsTheDefaultButtonAndTheOnlyStopOfTheTabKey) {
  EXPECT_EQ("OK", WindowText(OK()));
  EXPECT_TRUE(box_->OKButton->Default());
  EXPECT_EQ(gui::mrOk, box_->OKButton->ModalResult());
  // The button type shares the style word with flag bits, so it has to be masked out before it can
  // be compared for equality.
  EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongA(OK(), GWL_STYLE) & BS_TYPEMASK);
  int tabStops = 0;
  EnumChildWindows(BoxWindow(), &CountTabStop, reinterpret_cast<LPARAM>(&tabStops));
  EXPECT_EQ(1, tabStops);
}

TEST_F(AboutBoxTest, HoldsTheBrowseActionInItsActionList) {
  ASSERT_NE(nullptr, box_->ActionManager1);
  ASSERT_NE(nullptr, box_->BrowseURL1);
  // Has to be an assertion that ends the test, because the next line reads element 0.
  ASSERT_EQ(1u, box_->ActionManager1->Actions().size());
  EXPECT_EQ(box_->BrowseURL1, box_->ActionManager1->Actions()[0]);
  EXPECT_EQ(box_->ActionManager1, box_->BrowseURL1->ActionList());
  EXPECT_EQ("Internet", box_->BrowseURL1->Category());
  EXPECT_EQ("&Browse URL", box_->BrowseURL1->Caption());
  EXPECT_EQ("Browse URL", box_->BrowseURL1->Hint());
  EXPECT_EQ("www.morrowfield.example", box_->BrowseURL1->URL());
}

// The height is the tighter limit: 57/92 is about 0.62 against 65/100 = 0.65. The width becomes
// 100 * 57 / 92 = 61.96, expected as 61 whole columns, so the last one is 8 + 61 - 1 = 68.
TEST_F(AboutBoxTest, PictureIsDrawnAt61By57InTheTopLeftOfItsBox) {
  // The 100 x 92 picture fitted into 65 x 57 keeping its shape: columns 8..68 and rows
  // 8..64 of the panel, the panel's face colour right of and below it.
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF right = 0, pastRight = 0, bottom = 0, pastBottom = 0, inside = 0;
  int result = ShowModalWithSteps(*box_, {[&] {
                                            HWND panel = box_->Panel1->Handle();
                                            // Carries out any pending paint at once; otherwise the
                                            // pixels could be read before the picture is drawn.
                                            UpdateWindow(panel);
                                            HDC dc = GetDC(panel);
                                            // The device context covers the panel's client area,
                                            // so the picture's corner is at the 8, 8 of the
                                            // layout. The other samples come in pairs, the last
                                            // pixel of the picture and the one just past it, to
                                            // pin down the right and bottom edges exactly.
                                            inside = GetPixel(dc, 8, 8);
                                            right = GetPixel(dc, 68, 40);
                                            pastRight = GetPixel(dc, 69, 40);
                                            bottom = GetPixel(dc, 40, 64);
                                            pastBottom = GetPixel(dc, 40, 65);
                                            ReleaseDC(panel, dc);
                                          },
                                          PressOK()});
  EXPECT_EQ(gui::mrOk, result);
  EXPECT_NE(face, inside);
  EXPECT_NE(face, right);
  EXPECT_EQ(face, pastRight);
  EXPECT_NE(face, bottom);
  EXPECT_EQ(face, pastBottom);
}

TEST_F(AboutBoxTest, OKHasTheFocusEachTimeTheBoxIsShown) {
  // The same box is shown twice, since a focus set only on the first showing would pass a single
  // round.
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    HWND focus = nullptr, active = nullptr;
    int result = ShowModalWithSteps(*box_, {[&] {
                                              // Focus and active window must be read in a step,
                                              // while the loop runs, because the box is hidden by
                                              // the time ShowModalWithSteps returns. Both calls
                                              // report on the calling thread, and the timer runs
                                              // the steps on the thread that shows the box.
                                              focus = GetFocus();
                                              active = GetActiveWindow();
                                            },
                                            PressOK()});
    EXPECT_EQ(gui::mrOk, result);
    EXPECT_EQ(OK(), focus);
    EXPECT_EQ(BoxWindow(), active);
  }
}

struct CloseWay {
  const char* name;
  std::function<void(HWND box)> act;
  int result;
};

// Where the frame's Close button is: the point of the caption row that the window calls
// its close button.
POINT CloseButtonOf(HWND box) {
  RECT r;
  GetWindowRect(box, &r);
  RECT client;
  GetClientRect(box, &client);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  // Halfway between the top of the window and the top of its client area: with these at 100 and
  // 126, y is 113, inside the caption.
  const int y = (r.top + origin.y) / 2;
  // Searches from the right edge inwards and asks the window itself what lies at each point, so no
  // button size has to be assumed. The first hit is the button's rightmost column, and 4 pixels
  // further left is well inside it. If no point answers, a spot 10 pixels from the right edge is
  // used.
  for (int x = r.right - 1; x > r.left; --x) {
    if (SendMessageA(box, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
      return POINT{x - 4, y};
    }
  }
  return POINT{r.right - 10, y};
}

TEST_F(AboutBoxTest, EachWayOfClosingGivesItsResult) {
  const CloseWay ways[] = {
      {"Enter", [](HWND) { PressKeys({VK_RETURN}); }, gui::mrOk},
      {"Space on OK", [](HWND) { PressKeys({VK_SPACE}); }, gui::mrOk},
      {"a click on OK", [this](HWND) { about_test::ClickAt(about_test::CentreOf(OK())); },
       gui::mrOk},
      {"Alt+F4",
       [](HWND) {
         PressKeys({VK_MENU, VK_F4});
       },
       gui::mrCancel},
      {"the caption's Close button", [](HWND box) { about_test::ClickAt(CloseButtonOf(box)); },
       gui::mrCancel},
      {"the window menu's Close",
       [](HWND) {
         // Alt+Space opens the window menu, C chooses its Close.
         PressKeys({VK_MENU, VK_SPACE});
         PressKeys({'C'});
       },
       gui::mrCancel},
  };
  for (const CloseWay& way : ways) {
    SCOPED_TRACE(way.name);
    bool visibleAfter = true;
    int result = ShowModalWithSteps(*box_, {[&] { way.act(BoxWindow()); }});
    visibleAfter = IsWindowVisible(BoxWindow()) != FALSE;
    EXPECT_EQ(way.result, result);
    EXPECT_FALSE(visibleAfter) << "hidden once closed";
    EXPECT_NE(nullptr, box_->Handle()) << "hidden, not destroyed";
    testsupport::MovePointer(900, 700);
  }
}

TEST_F(AboutBoxTest, EscLeavesTheBoxOpen) {
  // Starts as false, so the test also fails if the step that looks at the box never runs.
  bool openAfterEsc = false;
  int resultAfterEsc = -1;
  int result = ShowModalWithSteps(
      *box_, {[] { PressKeys({VK_ESCAPE}); }, [] {},  // time for the key to arrive
              [&] {
                openAfterEsc = IsWindowVisible(BoxWindow()) != FALSE;
                resultAfterEsc = box_->ModalResult();
              },
              [] { PressKeys({VK_RETURN}); }});
  EXPECT_TRUE(openAfterEsc);
  EXPECT_EQ(gui::mrNone, resultAfterEsc);
  EXPECT_EQ(gui::mrOk, result) << "and Enter still closes it";
}

TEST_F(AboutBoxTest, WhileUpTheProgramsOtherWindowsAreDisabled) {
  testsupport::RemoveSettingsFile();
  testsupport::SetScreenSaving(true);
  testsupport::MakeMainWindow();
  ASSERT_NE(nullptr, Form1);
  Form1->Show();
  const HWND main = Form1->Handle();
  // Another window of the program, and one that was disabled already.
  auto window = [](const char* title) {
    return CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
  };
  const HWND other = window("Another window");
  const HWND disabledBefore = window("Disabled before");
  EnableWindow(disabledBefore, FALSE);

  struct Enabled {
    bool main, other, disabledBefore, box;
  };
  auto enabled = [&] {
    return Enabled{IsWindowEnabled(main) != FALSE, IsWindowEnabled(other) != FALSE,
                   IsWindowEnabled(disabledBefore) != FALSE, IsWindowEnabled(BoxWindow()) != FALSE};
  };
  Enabled during{};
  const int result = ShowModalWithSteps(*box_, {[&] { during = enabled(); }, PressOK()});
  const Enabled after = enabled();
  DestroyWindow(other);
  DestroyWindow(disabledBefore);
  testsupport::FreeForm(Form1);
  testsupport::RemoveSettingsFile();

  EXPECT_EQ(gui::mrOk, result);
  EXPECT_FALSE(during.main);
  EXPECT_FALSE(during.other);
  EXPECT_FALSE(during.disabledBefore);
  EXPECT_TRUE(during.box);
  // Closed, it gives back what it took, and only that.
  EXPECT_TRUE(after.main);
  EXPECT_TRUE(after.other);
  EXPECT_FALSE(after.disabledBefore);
}

TEST_F(AboutBoxTest, FirstShowingIsCentredLaterOnesComeBackWhereTheUserLeftIt) {
  RECT first{}, second{};
  ShowModalWithSteps(*box_, {[&] {
                               // Taken before the move, so this is the place the form chose for
                               // itself. SWP_NOSIZE makes the two zeros for the size be ignored,
                               // which is why the width can be compared between the showings.
                               GetWindowRect(BoxWindow(), &first);
                               // The user drags it by its caption.
                               SetWindowPos(BoxWindow(), nullptr, 100, 120, 0, 0,
                                            SWP_NOSIZE | SWP_NOZORDER);
                             },
                             PressOK()});
  ShowModalWithSteps(*box_, {[&] { GetWindowRect(BoxWindow(), &second); }, PressOK()});

  const int width = first.right - first.left, height = first.bottom - first.top;
  // Centring is on the whole primary screen: a box 216 wide on a screen 1920 wide would have its
  // left edge at (1920 - 216) / 2 = 852.
  EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - width) / 2, first.left);
  EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - height) / 2, first.top);
  EXPECT_EQ(100, second.left);
  EXPECT_EQ(120, second.top);
  EXPECT_EQ(width, second.right - second.left);
}

}  // namespace
