// The class library's forms: made from their stored layouts in the order the program relies
// on, and modal windows inside which timers keep ticking.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "gui/Dialogs.h"
#include "gui/Exceptions.h"
#include "gui/Form.h"
#include "gui/Layout.h"
#include "gui/LayoutText.h"
#include "gui/StdCtrls.h"
#include "gui/Timer.h"

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

int g_probeTicks = 0;

// A component that writes down each of its settings, its reference lookup and its load
// step as they happen.
class TOrderRecorder : public gui::Component {
 public:
  explicit TOrderRecorder(gui::Component* owner) : gui::Component(owner) {}

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override {
    if (!reader.Root().HandleAllocated()) Log().push_back(Name() + ": no form window yet");
    if (key == "Mark") {
      Log().push_back(Name() + ".Mark=" + gui::AsText(value));
    } else if (key == "Peer") {
      peerName_ = gui::AsText(value);
      Log().push_back(Name() + ".Peer=" + peerName_ +
                      (reader.Find(peerName_) ? " (already there)" : " (not yet read)"));
    } else if (key == "WaitForTick") {
      // Handles messages until a timer read earlier in the same layout has ticked.
      testsupport::PumpUntil([] { return g_probeTicks > 0; }, 5000);
      Log().push_back(Name() + ".WaitForTick");
    } else {
      return gui::Component::ReadProperty(key, value, reader);
    }
    return true;
  }
  void ReadChild(gui::Component* child) override {
    if (!dynamic_cast<TOrderRecorder*>(child)) gui::Component::ReadChild(child);
  }
  void ResolveReferences(gui::LayoutReader& reader) override {
    gui::Component* peer = peerName_.empty() ? nullptr : reader.Find(peerName_);
    Log().push_back(Name() + ".resolve" + (peer ? " -> " + peer->Name() : ""));
  }
  void Loaded() override { Log().push_back(Name() + ".loaded"); }

 private:
  std::string peerName_;
};

class TLayoutProbe : public gui::TForm {
 public:
  explicit TLayoutProbe(gui::Component* owner) : gui::TForm(owner, "TLayoutProbe") {
    Field("Ticker", Ticker);
    Publish("FormCreate", [](gui::Component*) { Log().push_back("FormCreate"); });
    Publish("TickerTimer", [](gui::Component*) {
      if (g_probeTicks++ == 0) Log().push_back("Ticker ticked");
    });
    LoadLayout("TLAYOUTPROBE");
  }

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override {
    Log().push_back("form." + key);
    return gui::TForm::ReadProperty(key, value, reader);
  }
  void ResolveReferences(gui::LayoutReader& reader) override {
    Log().push_back("form.resolve");
    gui::TForm::ResolveReferences(reader);
  }
  void Loaded() override {
    Log().push_back("form.loaded");
    gui::TForm::Loaded();
  }

  gui::TTimer* Ticker = nullptr;
};

TEST(Forms, AreReadFromTheirLayoutsWithComponentsActingAsTheirSettingsAreRead) {
  gui::RegisterComponentClass<TOrderRecorder>("TOrderRecorder");
  Log().clear();
  g_probeTicks = 0;
  auto* probe = new TLayoutProbe(nullptr);

  const std::vector<std::string> expected = {
      // The form's own settings first; its window is made before any component is read.
      "form.Caption",
      "form.ClientWidth",
      "form.ClientHeight",
      "form.OnCreate",
      // Then each component in stored order, each setting taking effect as it is read.
      "First.Mark=a",
      "First.Peer=Second (not yet read)",
      "First.Mark=b",
      // The timer started at its settings: it ticks before the next component is read.
      "Ticker ticked",
      "Second.WaitForTick",
      "Second.Mark=c",
      "Second.Peer=First (already there)",
      "Inner.Mark=d",
      // References once everything is read, forward ones included.
      "form.resolve",
      "First.resolve -> Second",
      "Inner.resolve",
      "Second.resolve -> First",
      // Load steps: the form's, then the components' in stored order, nested items first.
      "form.loaded",
      "First.loaded",
      "Inner.loaded",
      "Second.loaded",
      // The creation event last.
      "FormCreate",
  };
  EXPECT_EQ(expected, Log());

  RECT client;
  GetClientRect(probe->Handle(), &client);
  EXPECT_EQ(200, client.right);
  EXPECT_EQ(100, client.bottom);
  EXPECT_FALSE(IsWindowVisible(probe->Handle()));
  testsupport::FreeForm(probe);
}

// A form whose code binds one field and one handler by name.
class TSpellingProbe : public gui::TForm {
 public:
  explicit TSpellingProbe(const std::string& layout) : gui::TForm(nullptr, "TSpellingProbe") {
    Field("Label1", Label1);
    Publish("FormCreate", [](gui::Component*) {});
    gui::ReadLayout(*this, gui::ParseLayout(layout));
  }
  gui::TLabel* Label1 = nullptr;
};

TEST(Forms, AMisspeltNameInALayoutIsAReadErrorNotADefault) {
  struct Case {
    const char* what;
    const char* form;   // the form's own settings
    const char* label;  // the label's name and settings
    const char* error;  // what the read error says, or null when the layout is read
  };
  const Case cases[] = {
      {"as the code names them", "OnCreate = FormCreate", "Label1: TLabel", nullptr},
      {"a field misspelt", "OnCreate = FormCreate", "Labell: TLabel",
       "Field Label1 of TSpellingProbe is not in its layout"},
      {"a handler misspelt", "OnCreate = FormCraete", "Label1: TLabel",
       "Method FormCraete not found in TSpellingProbe"},
      {"an enumeration misspelt", "Position = poScreenCentre", "Label1: TLabel",
       "Invalid property value: poScreenCentre"},
      {"a set's item misspelt", "Font.Style = [fsBld]", "Label1: TLabel",
       "Invalid property value: fsBld"},
      {"a label's alignment misspelt", "OnCreate = FormCreate",
       "Label1: TLabel\n    Alignment = taCentre", "Invalid property value: taCentre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string layout = std::string("object SpellingProbe: TSpellingProbe\n  ") + c.form +
                               "\n  object " + c.label + "\n  end\nend\n";
    try {
      TSpellingProbe probe(layout);
      EXPECT_EQ(nullptr, c.error) << "read without an error";
      EXPECT_NE(nullptr, probe.Label1);
    } catch (const gui::EReadError& e) {
      EXPECT_STREQ(c.error ? c.error : "no error", e.Message().c_str());
    }
  }
}

TEST(Forms, TimersKeepTickingWhileAMessageDialogIsUp) {
  int ticks = 0;
  gui::TTimer counter(nullptr);
  counter.SetInterval(20);
  counter.SetOnTimer([&](gui::Component*) { ++ticks; });

  HWND dialog = nullptr;
  std::string caption, text;
  testsupport::TimerScript script(
      {
          [&] { return (dialog = FindWindowA("TMessageForm", nullptr)) != nullptr; },
          [&] {
            caption = testsupport::WindowText(dialog);
            HWND message = FindWindowExA(dialog, nullptr, "TLabel", nullptr);
            if (message) text = testsupport::WindowText(message);
            return IsWindowVisible(dialog) != FALSE;
          },
          // The counter ticks on while the dialog's own loop handles the messages.
          [&] { return ticks >= 10; },
          [&] {
            SendMessageA(FindWindowExA(dialog, nullptr, "Button", "OK"), BM_CLICK, 0, 0);
            return true;
          },
      },
      [&] { PostMessageA(FindWindowA("TMessageForm", nullptr), WM_CLOSE, 0, 0); });

  gui::ShowMessage("Timers keep ticking");

  EXPECT_TRUE(script.Finished());
  EXPECT_GE(ticks, 10);
  EXPECT_EQ("Dabrelle", caption);
  EXPECT_EQ("Timers keep ticking", text);
  EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
