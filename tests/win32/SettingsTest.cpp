// The settings file beside the program: what the system's profile routines make of its
// values, what the main window's first focus does with it, what the end of a run writes back,
// and the record of the focused form that decides when the file is read.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "components/rmSpin.h"
#include "gui/Application.h"
#include "gui/Dialogs.h"
#include "gui/Exceptions.h"
#include "gui/IniFiles.h"

namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;

// Reads the bytes as they are, past the profile routines, so that line ends and order can be
// compared exactly. A file that cannot be opened gives an empty string, the same as an empty file;
// a caller that cares must check for that.
std::string FileText(const std::string& path) {
  std::string text;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  // The loop stops at a failed read or at one that brings no bytes, which marks the end of the
  // file. A file of 5000 bytes arrives as 4096, then 904, then 0.
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n) text.append(buffer, n);
  CloseHandle(file);
  return text;
}

// The failure value has all bits set, the folder bit among them, so a missing path would count as
// a folder without the first test.
bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ProfileString(const std::string& file, const char* section, const char* key) {
  char value[256] = {};
  GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, file.c_str());
  return value;
}

// A failed write ends only this helper, not the test that called it. No entries means no write,
// and so no file.
void WriteEntries(const std::string& file, const char* section, const Entries& entries) {
  for (const auto& [key, value] : entries) {
    ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, file.c_str())) << key;
  }
}

class Settings : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::RemoveSettingsFile();
    testsupport::SetScreenSaving(true);
  }
  void TearDown() override {
    testsupport::FreeForm(Form1);
    testsupport::RemoveSettingsFile();
  }

  // A main window as the program makes it, its boxes' change events counted on their way
  // to the program's handlers.
  void MakeMainWindow() {
    testsupport::MakeMainWindow();
    ASSERT_NE(nullptr, Form1);
    changes1_ = changes2_ = 0;
    CountChanges(Form1->rmSpinEdit1, changes1_);
    CountChanges(Form1->rmSpinEdit2, changes2_);
  }
  static void CountChanges(components::TrmSpinEdit* box, int& count) {
    gui::NotifyEvent handler = box->OnChange;
    box->OnChange = [handler, &count](gui::Component* sender) {
      ++count;
      handler(sender);
    };
  }
  // The focus enters the main window for the first time.
  static void FirstFocus() {
    Form1->Show();
    ASSERT_TRUE(
        testsupport::PumpUntil([] { return gui::Application->FocusedForm() == Form1; }, 3000));
  }

  int changes1_ = 0, changes2_ = 0;
};

TEST_F(Settings, ReadsEachFileValueAsTheIntegerConversionAllows) {
  const std::string file = SettingsFileName();
  // The default passed below is 20, so an expected 20 means the text was refused. Hexadecimal may
  // fill all 32 bits, which makes $FFFFFFFF -1, while decimal 2147483648 is one past the largest
  // value and is refused.
  const struct {
    const char* value;
    int32_t read;
  } cases[] = {
      {"0x1F", 31},
      {"$1f", 31},
      {"x10", 16},
      {"+7", 7},
      {"007", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"2147483648", 20},
      {"12abc", 20},
      {"3.5", 20},
      {"-$5", 20},
      {"", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    WriteEntries(file, "General", {{"Sensitivity", c.value}});
    gui::TIniFile ini(file);
    EXPECT_EQ(c.read, ini.ReadInteger("General", "Sensitivity", 20));
  }

  // A missing key, section or file gives the default.
  gui::TIniFile ini(file);
  EXPECT_EQ(3, ini.ReadInteger("General", "Delay", 3));
  // The key exists in section General, so only the section can be what is missing.
  EXPECT_EQ(3, ini.ReadInteger("Other", "Sensitivity", 3));
  EXPECT_EQ(3, gui::TIniFile(file + ".missing").ReadInteger("General", "Delay", 3));

  // A longer value is cut to 2047 characters.
  const std::string longValue(3000, '7');
  WriteEntries(file, "General", {{"Sensitivity", longValue.c_str()}});
  // The object was made before this value was written and still returns it: reading goes to the
  // file each time.
  EXPECT_EQ(longValue.substr(0, 2047), ini.ReadString("General", "Sensitivity", ""));
  // Even cut to 2047 digits the number is far beyond 32 bits, so the default comes back.
  EXPECT_EQ(20, ini.ReadInteger("General", "Sensitivity", 20));
}

TEST_F(Settings, WritesGoStraightToTheFileAndAFailedWriteNamesIt) {
  const std::string file = SettingsFileName();
  {
    // Making the object touches no file.
    gui::TIniFile unused(file);
  }
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));

  {
    gui::TIniFile ini(file);
    ini.WriteString("General", "Sensitivity", "20");
    ini.WriteString("General", "Delay", "3");
    // Already in the file while the object lives: it keeps no copy.
    EXPECT_EQ("[General]\r\nSensitivity=20\r\nDelay=3\r\n", FileText(file));
    WriteEntries(file, "Other", {{"Kept", "yes"}});
    ini.WriteInteger("General", "Sensitivity", -2147483647 - 1);
    ini.WriteInteger("General", "Delay", 6);
  }
  EXPECT_EQ("-2147483648", ProfileString(file, "General", "Sensitivity"));
  EXPECT_EQ("6", ProfileString(file, "General", "Delay"));
  EXPECT_EQ("yes", ProfileString(file, "Other", "Kept"));

  testsupport::RemoveSettingsFile();
  ASSERT_TRUE(CreateDirectoryA(file.c_str(), nullptr));
  gui::TIniFile ini(file);
  try {
    ini.WriteString("General", "Sensitivity", "20");
    ADD_FAILURE() << "writing where a folder bears the file's name succeeded";
  } catch (const gui::EIniFileException& e) {
    EXPECT_EQ("Unable to write to " + file, e.Message());
  }
  EXPECT_EQ(20, ini.ReadInteger("General", "Sensitivity", 20));
}

TEST_F(Settings, FirstFocusReadsTheFileIntoTheBoxesAndTheEndWritesTheBoxesBack) {
  const std::string file = SettingsFileName();
  struct Case {
    const char* what;
    bool fileExists;
    const char* section;
    Entries entries;
    const char *box1, *box2;
    int32_t sensitivity, delay;
    int changes1, changes2;
    const char* fileAtEnd;  // the whole file after the end of the run, byte for byte
  };
  const Case cases[] = {
      {"sensitivity 99",
       true,
       "General",
       {{"Sensitivity", "99"}, {"Delay", "4"}},
       "50",
       "4",
       50,
       4,
       1,
       1,
       "[General]\r\nSensitivity=50\r\nDelay=4\r\n"},
      {"delay $FFFFFFFF",
       true,
       "General",
       {{"Sensitivity", "0x1F"}, {"Delay", "$FFFFFFFF"}},
       "31",
       "0",
       31,
       0,
       1,
       1,
       "[General]\r\nSensitivity=31\r\nDelay=0\r\n"},
      {"delay 9",
       true,
       "General",
       {{"Sensitivity", "20"}, {"Delay", "9"}},
       "20",
       "6",
       20,
       6,
       0,
       1,
       "[General]\r\nSensitivity=20\r\nDelay=6\r\n"},
      {"the layout's own values",
       true,
       "General",
       {{"Sensitivity", "20"}, {"Delay", "2"}},
       "20",
       "2",
       20,
       2,
       0,
       0,
       "[General]\r\nSensitivity=20\r\nDelay=2\r\n"},
      {"values that are no integers",
       true,
       "General",
       {{"Sensitivity", "12abc"}, {"Delay", ""}},
       "20",
       "3",
       20,
       3,
       0,
       1,
       "[General]\r\nSensitivity=20\r\nDelay=3\r\n"},
      // The end of the run adds the section after the one there, its keys in the order written.
      {"no section General",
       true,
       "Other",
       {{"Kept", "yes"}},
       "20",
       "3",
       20,
       3,
       0,
       1,
       "[Other]\r\nKept=yes\r\n[General]\r\nSensitivity=20\r\nDelay=3\r\n"},
      {"no file",
       false,
       nullptr,
       {},
       "20",
       "2",
       20,
       2,
       0,
       0,
       "[General]\r\nSensitivity=20\r\nDelay=2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::RemoveSettingsFile();
    if (c.fileExists) WriteEntries(file, c.section, c.entries);
    MakeMainWindow();
    FallbackSaverShown = true;

    FirstFocus();
    EXPECT_EQ(c.box1, Form1->rmSpinEdit1->Text());
    EXPECT_EQ(c.box2, Form1->rmSpinEdit2->Text());
    EXPECT_EQ(c.sensitivity, CornerSensitivity);
    EXPECT_EQ(c.delay, SaverDelaySeconds);
    EXPECT_EQ(c.changes1, changes1_);
    EXPECT_EQ(c.changes2, changes2_);
    EXPECT_FALSE(FallbackSaverShown);
    if (!c.fileExists) {
      // Created with the keys in the order written.
      EXPECT_EQ("[General]\r\nSensitivity=20\r\nDelay=3\r\n", FileText(file));
    }

    // The end of the run writes what the boxes show.
    testsupport::FreeForm(Form1);
    EXPECT_EQ(c.fileAtEnd, FileText(file));
  }
}

// Watches for the system's message boxes of this thread from a thread of its own, notes
// their captions and texts and dismisses them with OK.
class MessageBoxWatcher {
 public:
  // Must be made on the thread whose boxes are to be watched, as it notes the calling thread's id.
  MessageBoxWatcher() : thread_(GetCurrentThreadId()), watcher_([this] { Watch(); }) {}
  ~MessageBoxWatcher() { Stop(); }
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // May be called more than once: the destructor calls it again after a test has done so, and by
  // then there is no thread left to join.
  void Stop() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  // Caption and text of each box seen.
  std::vector<std::pair<std::string, std::string>> Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  // Stops the enumeration at the first visible window of the dialog class and stores it through
  // lp. Without a match the caller's handle stays null.
  static BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof className);
    if (IsWindowVisible(hwnd) && std::string(className) == "#32770") {
      *reinterpret_cast<HWND*>(lp) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  // Looks about every 20 milliseconds. A separate thread is needed because the box holds up the
  // test's own code until it is dismissed.
  void Watch() {
    HWND dismissed = nullptr;
    while (!stop_) {
      HWND box = nullptr;
      EnumThreadWindows(thread_, &FindBox, reinterpret_cast<LPARAM>(&box));
      // A box may still be there at the next look, after its OK has been posted; remembering it
      // keeps it from being noted twice.
      if (box && box != dismissed) {
        char caption[128] = {}, text[512] = {};
        GetWindowTextA(box, caption, sizeof caption);
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          seen_.emplace_back(caption, text);
        }
        // Posted rather than sent, so the watcher does not wait for the box to finish closing.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        dismissed = box;
      }
      Sleep(20);
    }
  }

  DWORD thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> seen_;
  // Declared last because members are made in this order: the thread uses the flag, the lock and
  // the list as soon as it starts.
  std::thread watcher_;
};

TEST_F(Settings, CreatingTheFileWhereAFolderBearsItsNameShowsTheErrorBoxAndChangesNothing) {
  const std::string file = SettingsFileName();
  ASSERT_TRUE(CreateDirectoryA(file.c_str(), nullptr));
  MakeMainWindow();
  FallbackSaverShown = true;
  {
    MessageBoxWatcher watcher;
    // The box comes up inside the activation and is dismissed from the watcher's thread.
    FirstFocus();
    testsupport::PumpUntil([&] { return !watcher.Seen().empty(); }, 5000);
    // The end of this run writes nothing, so it shows no second box.
    testsupport::FreeForm(Form1);
    // The condition never holds, so this simply handles messages for 300 milliseconds, giving a
    // second box time to appear and be noted before the watcher stops.
    testsupport::PumpUntil([] { return false; }, 300);
    watcher.Stop();
    const auto seen = watcher.Seen();
    // Has to end the test on failure, since the first entry is read next.
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Dabrelle", seen[0].first);
    EXPECT_EQ("Unable to write to " + file + ".", seen[0].second);
  }
  // Still raised, unlike after a first focus that succeeds: the failed write kept the rest of that
  // step from happening.
  EXPECT_TRUE(FallbackSaverShown);
  EXPECT_EQ(20, CornerSensitivity);
  EXPECT_EQ(2, SaverDelaySeconds);
  EXPECT_EQ(0, changes1_);
  EXPECT_EQ(0, changes2_);
  EXPECT_TRUE(IsFolder(file));
}

// A settings file of the user's with these values, written out; its bytes. "$1f" reads as 31
// and would be written back as "31": any read and write would change the file.
std::string UsersFile(const Entries& entries) {
  const std::string file = SettingsFileName();
  WriteEntries(file, "General", entries);
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());
  return FileText(file);
}

TEST_F(Settings, ARunWhoseMainWindowNeverTookTheFocusLeavesTheFileAsItWas) {
  const std::string file = SettingsFileName();
  const std::string before = UsersFile({{"Sensitivity", "$1f"}, {"Delay", "x4"}});
  ASSERT_FALSE(before.empty());
  MakeMainWindow();
  testsupport::FreeForm(Form1);
  EXPECT_EQ(before, FileText(file));
}

TEST_F(Settings, AFileHeldWithoutSharingAtTheFirstFocusIsLeftAsItWas) {
  const std::string file = SettingsFileName();
  const std::string before = UsersFile({{"Sensitivity", "$1f"}, {"Delay", "5"}});
  ASSERT_FALSE(before.empty());
  MakeMainWindow();
  {
    // Another program (an editor, a backup tool) has the file open and shares it with nobody.
    HANDLE held = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    FirstFocus();
    CloseHandle(held);
  }
  // Nothing was read: the boxes and the globals keep the layout's values...
  EXPECT_EQ("20", Form1->rmSpinEdit1->Text());
  EXPECT_EQ("2", Form1->rmSpinEdit2->Text());
  EXPECT_EQ(20, CornerSensitivity);
  EXPECT_EQ(2, SaverDelaySeconds);
  EXPECT_FALSE(FallbackSaverShown);
  // ...and the end of the run, with the file free again, leaves the user's values alone.
  testsupport::FreeForm(Form1);
  EXPECT_EQ(before, FileText(file));
}

TEST_F(Settings, OnlyTheFirstFocusOfTheMainWindowReadsTheFile) {
  const std::string file = SettingsFileName();
  MakeMainWindow();
  int activations = 0;
  gui::NotifyEvent handler = Form1->OnActivate;
  // Counts the activations and still runs the program's own handler, which reads the file.
  Form1->OnActivate = [&](gui::Component* sender) {
    ++activations;
    handler(sender);
  };

  // A message dialog closed before the main window ever had the focus leaves the record
  // empty again.
  auto dismissDialog = [](std::vector<gui::TForm*>* seen) {
    return std::vector<testsupport::TimerScript::Step>{[seen] {
      HWND dialog = FindWindowA("TMessageForm", nullptr);
      // Nothing is noted until the dialog is visible. The focused form is recorded before the
      // close is posted, while the dialog still has the focus.
      if (!dialog || !IsWindowVisible(dialog)) return false;
      seen->push_back(gui::Application->FocusedForm());
      PostMessageA(dialog, WM_CLOSE, 0, 0);
      return true;
    }};
  };
  // Gains one entry from each of the two dialogs: the first from before the main window had the
  // focus, the second from over it.
  std::vector<gui::TForm*> focusedDuringDialog;
  {
    testsupport::TimerScript script(dismissDialog(&focusedDuringDialog), [] {
      PostMessageA(FindWindowA("TMessageForm", nullptr), WM_CLOSE, 0, 0);
    });
    gui::ShowMessage("Before the main window");
  }
  EXPECT_EQ(nullptr, gui::Application->FocusedForm());
  EXPECT_EQ(0, activations);
  // The dialog's activation did not count as the main window's, so no file has been made yet.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));

  FirstFocus();
  EXPECT_EQ(1, activations);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));
  // From now on a second read would show: the file says 5 and 1, and the flag is set.
  WriteEntries(file, "General", {{"Sensitivity", "5"}, {"Delay", "1"}});
  FallbackSaverShown = true;

  // A modal window over the main window.
  {
    testsupport::TimerScript script(dismissDialog(&focusedDuringDialog), [] {
      PostMessageA(FindWindowA("TMessageForm", nullptr), WM_CLOSE, 0, 0);
    });
    gui::ShowMessage("Over the main window");
  }
  testsupport::PumpUntil([] { return GetActiveWindow() == Form1->Handle(); }, 2000);
  EXPECT_EQ(Form1->Handle(), GetActiveWindow());
  EXPECT_EQ(Form1, gui::Application->FocusedForm());

  // Hidden and shown again.
  Form1->Hide();
  // Waits out a fixed time, so that the messages that follow from hiding are handled before the
  // form is shown again.
  testsupport::PumpUntil([] { return false; }, 200);
  Form1->Show();
  testsupport::PumpUntil([] { return GetActiveWindow() == Form1->Handle(); }, 2000);

  // Another window takes the focus and gives it back.
  HWND other = CreateWindowExA(0, "STATIC", "Another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                               10, 200, 100, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  testsupport::PumpUntil([&] { return GetActiveWindow() == other; }, 2000);
  // Confirms that the focus really left; otherwise its return would test nothing.
  EXPECT_EQ(other, GetActiveWindow());
  SetForegroundWindow(Form1->Handle());
  testsupport::PumpUntil([] { return GetActiveWindow() == Form1->Handle(); }, 2000);
  EXPECT_EQ(Form1->Handle(), GetActiveWindow());
  DestroyWindow(other);
  testsupport::PumpUntil([] { return false; }, 200);

  ASSERT_EQ(2u, focusedDuringDialog.size());
  EXPECT_NE(nullptr, focusedDuringDialog[0]);
  EXPECT_NE(Form1, focusedDuringDialog[1]);
  EXPECT_NE(nullptr, focusedDuringDialog[1]);
  // The window became active again after the dialog, after being hidden and after the other
  // window, yet its handler ran only the first time.
  EXPECT_EQ(1, activations);
  EXPECT_TRUE(FallbackSaverShown);
  // The file has said 5 and 1 since the first focus; 20 and 2 in the boxes and the settings show
  // it was not read again.
  EXPECT_EQ("20", Form1->rmSpinEdit1->Text());
  EXPECT_EQ("2", Form1->rmSpinEdit2->Text());
  EXPECT_EQ(20, CornerSensitivity);
  EXPECT_EQ(2, SaverDelaySeconds);
}

}  // namespace
