// The web-address label and the browse action: which program the address goes to and in
// what form, the label's colours under the pointer, and a click in the about box. A small
// recording program, registered for the test's time, stands in for the web browser.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/viewAbout/viewAbout.h"
#include "components/acLabels.h"
#include "gui/ActnList.h"
#include "gui/Application.h"
#include "gui/FileNames.h"
#include "gui/Form.h"
#include "gui/SysUtils.h"
#include "tests/win32/AboutBoxSteps.h"
#include "tests/win32/FormTestSupport.h"

namespace {

std::string ExeFolder() {
  return gui::ExtractFilePath(gui::Application->ExeName());
}
std::string Recorder() {
  return ExeFolder() + "URLRecorder.exe";
}
std::string RecordFile() {
  return ExeFolder() + "URLRecorded.txt";
}

// Sets the default value of a key under HKEY_CLASSES_ROOT for the test's time, then puts
// back what was there and removes the keys it had to make.
class ClassesValue {
 public:
  ClassesValue(const std::string& path, const std::string& value) : path_(path) {
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find('\\', start);
      if (end == std::string::npos) end = path.size();
      const std::string level = path.substr(0, end);
      HKEY key;
      DWORD disposition = 0;
      if (RegCreateKeyExA(HKEY_CLASSES_ROOT, level.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &key, &disposition) == ERROR_SUCCESS) {
        if (disposition == REG_CREATED_NEW_KEY) created_.push_back(level);
        RegCloseKey(key);
      }
      start = end + 1;
    }
    HKEY key;
    RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    DWORD size = 0;
    hadValue_ = RegQueryValueExA(key, nullptr, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS;
    if (hadValue_) {
      saved_.resize(size);
      RegQueryValueExA(key, nullptr, nullptr, &type_, reinterpret_cast<BYTE*>(&saved_[0]), &size);
    }
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }
  ~ClassesValue() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path_.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      if (hadValue_) {
        RegSetValueExA(key, nullptr, 0, type_, reinterpret_cast<const BYTE*>(saved_.data()),
                       static_cast<DWORD>(saved_.size()));
      } else {
        RegDeleteValueA(key, nullptr);
      }
      RegCloseKey(key);
    }
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      RegDeleteKeyA(HKEY_CLASSES_ROOT, it->c_str());
    }
  }
  ClassesValue(const ClassesValue&) = delete;
  ClassesValue& operator=(const ClassesValue&) = delete;

 private:
  std::string path_;
  std::vector<std::string> created_;
  bool hadValue_ = false;
  DWORD type_ = REG_SZ;
  std::string saved_;
};

// A file type whose open command is the given command line, for the test's time.
struct RegisteredType {
  RegisteredType(const std::string& extension, const std::string& command)
      : type(extension, "DabrelleTest.UrlFile"),
        open("DabrelleTest.UrlFile\\shell\\open\\command", command) {}
  ClassesValue type, open;
};

std::string QuotedRecorder() {
  return "\"" + Recorder() + "\" \"%1\"";
}

class URLLabelTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gui::FileExists(Recorder())) << "the recording program is built beside the tests";
    DeleteFileA(RecordFile().c_str());
    SetEnvironmentVariableA("DABRELLE_URL_RECORD", RecordFile().c_str());
    testsupport::MovePointer(900, 700);
  }
  void TearDown() override {
    SetEnvironmentVariableA("DABRELLE_URL_RECORD", nullptr);
    DeleteFileA(RecordFile().c_str());
  }
};

// The arguments the recording program was started with, once it has written them; pumps
// the messages meanwhile when asked to.
std::vector<std::string> WaitForRecord(bool pump) {
  for (int waited = 0; waited < 15000 && !gui::FileExists(RecordFile()); waited += 50) {
    if (pump) gui::Application->ProcessMessages();
    Sleep(50);
  }
  std::vector<std::string> lines;
  std::ifstream in(RecordFile());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(URLAddress, GetsHttpInFrontOnlyWhenItHoldsNoSchemeSeparator) {
  struct Case {
    const char* address;
    const char* expected;
  };
  const Case cases[] = {
      {"www.morrowfield.example", "http://www.morrowfield.example"},
      {"morrowfield.example/about", "http://morrowfield.example/about"},
      {"http://www.morrowfield.example", "http://www.morrowfield.example"},
      {"https://secure.example", "https://secure.example"},
      {"ftp://files.example/", "ftp://files.example/"},
      {"mailto:someone@example.org", "http://mailto:someone@example.org"},
      {"a.example/?next=x://y", "a.example/?next=x://y"},
      {"", "http://"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, components::CompleteAddress(c.address)) << c.address;
  }
}

TEST_F(URLLabelTest, TheBrowserIsTheProgramOfTheHtmlOpenCommand) {
  struct Case {
    const char* command;
    const char* program;
  };
  const Case cases[] = {
      {"\"C:\\Browsers\\view.exe\" \"%1\"", "C:\\Browsers\\view.exe"},
      {"\"C:\\Program Files\\View\\view.exe\" -url \"%1\"", "C:\\Program Files\\View\\view.exe"},
      {"C:\\Browsers\\view.exe %1", "C:\\Browsers\\view.exe"},
      {"C:\\Browsers\\view.exe", "C:\\Browsers\\view.exe"},
      {"  C:\\Browsers\\view.exe -new", "C:\\Browsers\\view.exe"},
  };
  for (const Case& c : cases) {
    RegisteredType html(".html", c.command);
    EXPECT_EQ(c.program, components::HtmlBrowser()) << c.command;
  }
  // A type that names no open command gives no browser.
  ClassesValue html(".html", "DabrelleTest.NoSuchType");
  EXPECT_EQ("", components::HtmlBrowser());
}

struct ClickCase {
  const char* url;
  const char* caption;
  const char* opened;
};

// A form made in code holding one web-address label, as a layout would set it.
class LabelForm {
 public:
  explicit LabelForm(const ClickCase& c) : form_(nullptr, "TURLLabelTestForm") {
    form_.SetBounds(200, 150, 320, 120);
    form_.CreateNew();
    label_ = new components::TacURLLabel(&form_);
    label_->SetName("acURLLabel1");
    label_->ReadSetting("AutoSize", Ident("False"));
    label_->ReadSetting("Alignment", Ident("taCenter"));
    label_->ReadSetting("Font.Color", Ident("clBlue"));
    gui::LayoutValue underline;
    underline.kind = gui::LayoutValue::Kind::Set;
    underline.items = {"fsUnderline"};
    label_->ReadSetting("Font.Style", underline);
    label_->ReadSetting("Caption", Text(c.caption));
    if (*c.url) label_->ReadSetting("URL", Text(c.url));
    label_->SetParent(&form_);
    label_->SetBounds(32, 40, 157, 13);
    form_.Show();
    UpdateWindow(form_.Handle());
  }
  ~LabelForm() { form_.Hide(); }
  LabelForm(const LabelForm&) = delete;
  LabelForm& operator=(const LabelForm&) = delete;
  HWND Label() const { return label_->Handle(); }

 private:
  static gui::LayoutValue Ident(const char* s) {
    gui::LayoutValue v;
    v.kind = gui::LayoutValue::Kind::Identifier;
    v.text = s;
    return v;
  }
  static gui::LayoutValue Text(const char* s) {
    gui::LayoutValue v;
    v.kind = gui::LayoutValue::Kind::String;
    v.text = s;
    return v;
  }
  gui::TForm form_;
  components::TacURLLabel* label_;
};

TEST_F(URLLabelTest, AClickStartsTheRegisteredBrowserWithTheAddress) {
  const ClickCase cases[] = {
      {"www.morrowfield.example", "www.morrowfield.example", "http://www.morrowfield.example"},
      {"https://secure.example/a b", "Secure", "https://secure.example/a b"},
      {"", "www.caption.example", "http://www.caption.example"},
      // What would end the quotes around the one argument early: a quote, which goes
      // percent-encoded, and backslashes before the closing quote.
      {"www.quote.example/\"a b\"", "Quote", "http://www.quote.example/%22a b%22"},
      {"www.slash.example/a\\\\", "Slashes", "http://www.slash.example/a\\\\"},
      {"www.both.example/\\\"x", "Both", "http://www.both.example/\\%22x"},
  };
  RegisteredType html(".html", QuotedRecorder());
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.opened);
    DeleteFileA(RecordFile().c_str());
    LabelForm form(c);
    about_test::ClickAt(about_test::CentreOf(form.Label()));
    EXPECT_EQ(Lines{c.opened}, WaitForRecord(true));
    testsupport::MovePointer(900, 700);
  }
}

HWND g_messageBox = nullptr;

BOOL CALLBACK FindOwnMessageBox(HWND hwnd, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::string(cls) == "#32770") {
    g_messageBox = hwnd;
    PostMessageA(hwnd, WM_COMMAND, IDOK, 0);  // not left up for the tests after
  }
  return TRUE;
}

// A message box shows its own modal loop, so it is looked for from a timer, which that
// loop runs too.
void CALLBACK LookForMessageBox(HWND, UINT, UINT_PTR, DWORD) {
  EnumWindows(&FindOwnMessageBox, 0);
}

TEST_F(URLLabelTest, ABrowserThatCannotBeStartedIsNotReported) {
  RegisteredType html(".html", "\"C:\\DabrelleTest\\no-such-browser.exe\" \"%1\"");
  LabelForm form({"www.morrowfield.example", "www.morrowfield.example", ""});
  g_messageBox = nullptr;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, &LookForMessageBox);
  about_test::ClickAt(about_test::CentreOf(form.Label()));
  for (int waited = 0; waited < 1500; waited += 50) {
    gui::Application->ProcessMessages();
    Sleep(50);
  }
  KillTimer(nullptr, timer);
  EXPECT_EQ(nullptr, g_messageBox) << "no message about the failure";
  EXPECT_TRUE(IsWindowVisible(form.Label()));
  testsupport::MovePointer(900, 700);
}

// Whether any pixel of the window shows exactly that colour.
bool Shows(HWND hwnd, COLORREF colour) {
  RECT r;
  GetClientRect(hwnd, &r);
  HDC dc = GetDC(hwnd);
  bool found = false;
  for (int y = 0; y < r.bottom && !found; ++y) {
    for (int x = 0; x < r.right && !found; ++x) found = GetPixel(dc, x, y) == colour;
  }
  ReleaseDC(hwnd, dc);
  return found;
}

// Handles messages until the label shows the one colour and not the other, for at most
// two seconds; gives whether it came to that.
bool ComesToShow(HWND label, COLORREF shown, COLORREF gone) {
  for (int waited = 0; waited < 2000; waited += 50) {
    gui::Application->ProcessMessages();
    if (Shows(label, shown) && !Shows(label, gone)) return true;
    Sleep(50);
  }
  return false;
}

// Where the pointer is, for the failure messages.
std::string PointerText() {
  POINT p;
  GetCursorPos(&p);
  return "pointer at " + std::to_string(p.x) + "," + std::to_string(p.y) + " over " +
         (WindowFromPoint(p) ? "a window" : "nothing");
}

TEST_F(URLLabelTest, TurnsRedUnderThePointerAndBlueAgainWhenItLeaves) {
  LabelForm form({"www.morrowfield.example", "www.morrowfield.example", ""});
  const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
  const POINT over = about_test::CentreOf(form.Label());
  const POINT beside{over.x, over.y + 40};  // on the form, below the label
  ASSERT_EQ(form.Label(), WindowFromPoint(over)) << "nothing lies over the label";

  testsupport::MovePointer(beside.x, beside.y);
  EXPECT_TRUE(ComesToShow(form.Label(), blue, red))
      << "blue away from the pointer; " << PointerText();

  // The pointer goes onto the label, and the label hears of it as from the mouse. (Moves
  // made through the input queue are not used here: under Wine a move that the X server
  // reports late can put the pointer back where it was.)
  testsupport::MovePointer(over.x, over.y);
  POINT client = over;
  ScreenToClient(form.Label(), &client);
  SendMessageA(form.Label(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  EXPECT_TRUE(ComesToShow(form.Label(), red, blue)) << "red under the pointer; " << PointerText();
  SendMessageA(form.Label(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form.Label()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), GetCursor()) << "the hand over the address";

  // Off the label again: the system's watch on the pointer reports that it left.
  testsupport::MovePointer(beside.x, beside.y);
  EXPECT_TRUE(ComesToShow(form.Label(), blue, red)) << "blue again once it left; " << PointerText();
}

TEST_F(URLLabelTest, AClickInTheAboutBoxOpensTheMakersAddressAndLeavesTheBoxOpen) {
  RegisteredType html(".html", QuotedRecorder());
  TAboutBox box(nullptr);
  Lines opened;
  bool openAfterClick = false;
  int result = about_test::ShowModalWithSteps(
      box, {[&] { about_test::ClickAt(about_test::CentreOf(box.acURLLabel1->Handle())); },
            [&] {
              opened = WaitForRecord(false);
              openAfterClick = IsWindowVisible(box.Handle()) && box.ModalResult() == gui::mrNone;
            },
            [&] { SendMessageA(box.OKButton->Handle(), BM_CLICK, 0, 0); }});
  EXPECT_EQ(Lines{"http://www.morrowfield.example"}, opened);
  EXPECT_TRUE(openAfterClick);
  EXPECT_EQ(gui::mrOk, result);
}

TEST_F(URLLabelTest, WithoutAnHtmlProgramTheAddressGoesToTheShellsOpen) {
  // ".html" names a type without open command; the shell opens web addresses with the
  // program of the "http" scheme.
  ClassesValue html(".html", "DabrelleTest.NoSuchType");
  ClassesValue http("http\\shell\\open\\command", QuotedRecorder());
  LabelForm form({"www.morrowfield.example", "www.morrowfield.example", ""});
  about_test::ClickAt(about_test::CentreOf(form.Label()));
  EXPECT_EQ(Lines{"http://www.morrowfield.example"}, WaitForRecord(true));
}

TEST_F(URLLabelTest, TheAboutBoxsBrowseHandlerOpensTheMakersAddressThroughTheShell) {
  // Bound to nothing in the program; run here by its published name.
  ClassesValue http("http\\shell\\open\\command", QuotedRecorder());
  TAboutBox box(nullptr);
  gui::NotifyEvent handler = box.FindHandler("TESTURLClick");
  ASSERT_TRUE(handler);
  handler(&box);
  EXPECT_EQ(Lines{"http://www.morrowfield.example"}, WaitForRecord(true));
}

TEST_F(URLLabelTest, TheBrowseActionHandsItsAddressToTheShellsDefaultAction) {
  const std::string document = ExeFolder() + "URLSample.dabrelletest";
  std::ofstream(document) << "sample";
  {
    RegisteredType type(".dabrelletest", QuotedRecorder());
    gui::TBrowseURL action(nullptr);
    gui::LayoutValue url;
    url.kind = gui::LayoutValue::Kind::String;
    url.text = document;
    action.ReadSetting("URL", url);
    action.Execute();
    EXPECT_EQ(Lines{document}, WaitForRecord(true));
  }
  DeleteFileA(document.c_str());
}

}  // namespace
