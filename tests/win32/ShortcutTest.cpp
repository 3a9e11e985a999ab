// The start-up shortcut: the link writer against the shell's own link object, the Startup
// folder as the registry records it, and Utilities > "Start Automatically with Windows" on
// a real main window, its message dialogs answered as a user would.
#include <windows.h>
// after windows.h, which they need
#include <gtest/gtest.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FormTestSupport.h"
#include "app/Main.h"
#include "components/acShortcut.h"
#include "components/acSystemInfo.h"
#include "gui/Application.h"
#include "gui/Exceptions.h"
#include "gui/FileNames.h"
#include "gui/Handles.h"
#include "gui/Menus.h"
#include "gui/SysUtils.h"

using components::TacShortcut;
using components::TacShortcutRunAs;

namespace {

constexpr const char* kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kUserShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const char* kDone = "Done! Dabrelle will automatically start next time you reboot.";
constexpr const char* kRemoved = "Done!   Startup Shortcut has been removed";
constexpr const char* kNotDeleted = "Error - Could not delete Shortcut !";
constexpr const char* kNotCreated = "Error - Could not create Shortcut !";
constexpr const char* kNoFolder = "Error - Could not find the Startup folder !";

std::string ExePath() {
  return gui::Application->ExeName();
}
std::string ExeFolder() {
  return gui::ExtractFilePath(ExePath());
}

// ---- the shell's link object, read back independently of the writer ----

template <typename T>
using Com = gui::ComPtr<T>;

struct LinkFields {
  std::string target, arguments, workingDirectory, description, iconLocation;
  int showCommand = -1, iconIndex = -1;
  WORD hotKey = 0xFFFF;
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The show command as the file's header holds it (a 32-bit value at offset 0x3C). Wine's
// link object does not give back the show command of a file it loaded, so it is read here.
int HeaderShowCommand(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  if (bytes.size() < 0x4C) return -1;
  int value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[0x3C + i]);
  return value;
}

// What the shell's link object gives back as the show command of the file.
int ShellShowCommand(const std::string& path);

LinkFields ReadBack(const std::string& path) {
  LinkFields f;
  Com<IShellLinkA> link;
  Com<IPersistFile> file;
  EXPECT_EQ(S_OK, CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   link.Out()));
  if (!link.Get()) return f;
  EXPECT_EQ(S_OK, link->QueryInterface(IID_IPersistFile, file.Out()));
  std::wstring wide(path.begin(), path.end());
  EXPECT_EQ(S_OK, file->Load(wide.c_str(), STGM_READ)) << path;
  char text[1024];
  auto get = [&text](HRESULT hr, std::string& into) {
    EXPECT_EQ(S_OK, hr);
    into = text;
  };
  text[0] = 0;
  get(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH), f.target);
  text[0] = 0;
  get(link->GetArguments(text, sizeof text), f.arguments);
  text[0] = 0;
  get(link->GetWorkingDirectory(text, sizeof text), f.workingDirectory);
  text[0] = 0;
  get(link->GetDescription(text, sizeof text), f.description);
  text[0] = 0;
  EXPECT_EQ(S_OK, link->GetIconLocation(text, sizeof text, &f.iconIndex));
  f.iconLocation = text;
  EXPECT_EQ(S_OK, link->GetHotkey(&f.hotKey));
  f.showCommand = HeaderShowCommand(path);
  return f;
}

void ExpectProgramsOwnLink(const std::string& path) {
  LinkFields f = ReadBack(path);
  EXPECT_EQ(ExePath(), f.target);
  EXPECT_EQ("", f.arguments);
  EXPECT_EQ(ExeFolder(), f.workingDirectory);
  EXPECT_EQ('\\', f.workingDirectory.back());
  EXPECT_EQ(SW_SHOWNORMAL, f.showCommand);
  EXPECT_EQ(0, f.hotKey);
  EXPECT_EQ("Dabrelle", f.description);
  EXPECT_EQ("", f.iconLocation);
  EXPECT_EQ(0, f.iconIndex);
}

void RemoveFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int ShellShowCommand(const std::string& path) {
  Com<IShellLinkA> link;
  Com<IPersistFile> file;
  int show = -1;
  std::wstring wide(path.begin(), path.end());
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 link.Out())) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.Out())) &&
      file->Load(wide.c_str(), STGM_READ) == S_OK) {
    link->GetShowCmd(&show);
  }
  return show;
}

// ---- the component ----

TEST(ShellHotKey, MovesTheModifiersIntoTheHighByte) {
  struct Case {
    uint16_t shortcut, shell;
  };
  const Case cases[] = {
      {0, 0},
      {'D', 'D'},
      {VK_F5, VK_F5},
      {0x2000 | 'D', (HOTKEYF_SHIFT << 8) | 'D'},
      {0x4000 | 'D', (HOTKEYF_CONTROL << 8) | 'D'},
      {0x8000 | 'D', (HOTKEYF_ALT << 8) | 'D'},
      {0x4000 | 0x8000 | VK_F5, ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F5},
      {0xE000 | VK_HOME, ((HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_HOME},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shell, components::ShellHotKey(c.shortcut)) << std::hex << c.shortcut;
  }
}

class ShortcutComponent : public testing::Test {
 protected:
  void SetUp() override { RemoveFile(path_); }
  void TearDown() override { RemoveFile(path_); }
  const std::string path_ = ExeFolder() + "ShortcutFields.lnk";
};

struct FieldCase {
  const char* name;
  std::function<void(TacShortcut&)> fill;
  LinkFields expected;
};

TEST_F(ShortcutComponent, WritesEveryFieldThroughTheShellsLinkObject) {
  const std::string shell32 = "C:\\windows\\system32\\shell32.dll";
  const FieldCase cases[] = {
      {"the program's own link",
       [](TacShortcut& s) {
         s.LinkTarget = ExePath();
         s.WorkingDirectory = ExeFolder();
         s.ShortDescription = "Dabrelle";
       },
       {ExePath(), "", ExeFolder(), "Dabrelle", "", SW_SHOWNORMAL, 0, 0}},
      {"minimized, with arguments and a hot key",
       [](TacShortcut& s) {
         s.LinkTarget = ExePath();
         s.Parameters = "/quiet two";
         s.RunAs = TacShortcutRunAs::raMinimized;
         s.HotKey = 0x4000 | 0x8000 | 'D';
       },
       {ExePath(), "/quiet two", "", "", "", SW_SHOWMINNOACTIVE, 0,
        ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | 'D'}},
      {"maximized, with an icon of its own",
       [&shell32](TacShortcut& s) {
         s.LinkTarget = ExePath();
         s.RunAs = TacShortcutRunAs::raMaximized;
         s.IconLocation = shell32;
         s.IconIndex = 3;
         s.HotKey = 0x2000 | VK_F5;
       },
       {ExePath(), "", "", "", shell32, SW_SHOWMAXIMIZED, 3, (HOTKEYF_SHIFT << 8) | VK_F5}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveFile(path_);
    TacShortcut shortcut(nullptr);
    c.fill(shortcut);
    ASSERT_TRUE(shortcut.WriteLink(path_));
    LinkFields f = ReadBack(path_);
    EXPECT_EQ(c.expected.target, f.target);
    EXPECT_EQ(c.expected.arguments, f.arguments);
    EXPECT_EQ(c.expected.workingDirectory, f.workingDirectory);
    EXPECT_EQ(c.expected.description, f.description);
    EXPECT_EQ(c.expected.iconLocation, f.iconLocation);
    EXPECT_EQ(c.expected.showCommand, f.showCommand);
    EXPECT_EQ(c.expected.iconIndex, f.iconIndex);
    EXPECT_EQ(c.expected.hotKey, f.hotKey);
  }
}

void FillEveryField(TacShortcut& s) {
  s.LinkTarget = "C:\\old\\target.exe";
  s.Parameters = "/old";
  s.WorkingDirectory = "C:\\old\\";
  s.RunAs = TacShortcutRunAs::raMaximized;
  s.HotKey = 0x4000 | 'O';
  s.ShortDescription = "old";
  s.IconLocation = "C:\\old\\icons.dll";
  s.IconIndex = 7;
}

void ExpectEveryFieldReset(const TacShortcut& s) {
  EXPECT_EQ("", s.LinkTarget);
  EXPECT_EQ("", s.Parameters);
  EXPECT_EQ("", s.WorkingDirectory);
  EXPECT_EQ(TacShortcutRunAs::raNormal, s.RunAs);
  EXPECT_EQ(0, s.HotKey);
  EXPECT_EQ("", s.ShortDescription);
  EXPECT_EQ("", s.IconLocation);
  EXPECT_EQ(0, s.IconIndex);
}

TEST_F(ShortcutComponent, SettingANameResetsEveryFieldUnlessBothNamesAreEmpty) {
  TacShortcut shortcut(nullptr);
  FillEveryField(shortcut);
  shortcut.SetFILENAME("");
  EXPECT_EQ("/old", shortcut.Parameters) << "no name before, none given: nothing changes";

  shortcut.SetFILENAME("win32_tests.exe");
  EXPECT_EQ("win32_tests.exe", shortcut.FILENAME());
  ExpectEveryFieldReset(shortcut);

  FillEveryField(shortcut);
  shortcut.SetFILENAME("win32_tests.exe");
  ExpectEveryFieldReset(shortcut);  // the same name again

  FillEveryField(shortcut);
  shortcut.SetFILENAME("");
  EXPECT_EQ("", shortcut.FILENAME());
  ExpectEveryFieldReset(shortcut);  // a name before, none given
}

TEST_F(ShortcutComponent, NamingAnExistingLinkTakesOverItsFields) {
  {
    TacShortcut writer(nullptr);
    writer.LinkTarget = ExePath();
    writer.Parameters = "/from-link";
    writer.WorkingDirectory = ExeFolder();
    writer.RunAs = TacShortcutRunAs::raMinimized;
    writer.HotKey = 0x2000 | 0x4000 | 'K';
    writer.ShortDescription = "read me";
    writer.IconLocation = "C:\\windows\\system32\\shell32.dll";
    writer.IconIndex = 5;
    ASSERT_TRUE(writer.WriteLink(path_));
  }
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  SetCurrentDirectoryA(ExeFolder().c_str());
  // A full path, and a bare name looked for in the current folder.
  for (const std::string& name : {path_, gui::ExtractFileName(path_)}) {
    SCOPED_TRACE(name);
    TacShortcut reader(nullptr);
    FillEveryField(reader);
    reader.SetFILENAME(name);
    EXPECT_EQ(ExePath(), reader.LinkTarget);
    EXPECT_EQ("/from-link", reader.Parameters);
    EXPECT_EQ(ExeFolder(), reader.WorkingDirectory);
    // The show command that the shell's object gives back for the file (see
    // HeaderShowCommand), in the component's terms.
    const int shown = ShellShowCommand(path_);
    EXPECT_EQ(shown == SW_SHOWMINNOACTIVE ? TacShortcutRunAs::raMinimized
              : shown == SW_SHOWMAXIMIZED ? TacShortcutRunAs::raMaximized
                                          : TacShortcutRunAs::raNormal,
              reader.RunAs);
    EXPECT_EQ(0x2000 | 0x4000 | 'K', reader.HotKey);
    EXPECT_EQ("read me", reader.ShortDescription);
    EXPECT_EQ("C:\\windows\\system32\\shell32.dll", reader.IconLocation);
    EXPECT_EQ(5, reader.IconIndex);
  }
  SetCurrentDirectoryA(current);

  // A file that is no link gives the reset fields alone.
  WriteBytes(path_, "not a shell link");
  TacShortcut reader(nullptr);
  FillEveryField(reader);
  reader.SetFILENAME(path_);
  ExpectEveryFieldReset(reader);
}

TEST_F(ShortcutComponent, AnswersFalseWhenTheShellCannotSaveTheFile) {
  TacShortcut shortcut(nullptr);
  shortcut.LinkTarget = ExePath();
  const std::string nowhere = ExeFolder() + "ShortcutNoSuchFolder\\Dabrelle.lnk";
  EXPECT_FALSE(shortcut.WriteLink(nowhere));
  EXPECT_FALSE(gui::FileExists(nowhere));
}

TEST_F(ShortcutComponent, RaisesEOleSysErrorWhenTheLinkObjectCannotBeMade) {
  // A thread that never initialised COM cannot make the shell's object.
  std::string className, message;
  std::thread([&] {
    TacShortcut shortcut(nullptr);
    shortcut.LinkTarget = ExePath();
    try {
      shortcut.WriteLink(path_);
    } catch (const gui::Exception& e) {
      className = e.ClassName();
      message = e.Message();
    }
  }).join();
  EXPECT_EQ("EOleSysError", className);
  char* expected = nullptr;
  FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(CO_E_NOTINITIALIZED), 0, reinterpret_cast<char*>(&expected), 0,
      nullptr);
  if (expected) {
    // The system's text, without its closing full stop and line break.
    const std::string text = expected;
    LocalFree(expected);
    EXPECT_EQ(0u, text.find(message)) << message;
    EXPECT_EQ(std::string::npos, text.find_first_not_of(".\r\n ", message.size())) << message;
    EXPECT_FALSE(message.empty());
  } else {
    EXPECT_EQ("OLE error 800401F0", message) << "the system has no text for it";
  }
  EXPECT_FALSE(gui::FileExists(path_));
}

// ---- the Startup folder ----

constexpr const char* kNone = "(no value)";

// One registry value under HKEY_CURRENT_USER, kept and put back when the test ends.
class SavedValue {
 public:
  SavedValue(const char* keyPath, const char* name) : name_(name) {
    RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    DWORD size = 0;
    saved_ = RegQueryValueExA(key_, name_, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS;
    if (saved_) {
      data_.resize(size);
      RegQueryValueExA(key_, name_, nullptr, &type_, reinterpret_cast<BYTE*>(&data_[0]), &size);
    }
  }
  ~SavedValue() {
    if (saved_) {
      Write(type_, data_);
    } else {
      Remove();
    }
    RegCloseKey(key_);
  }
  SavedValue(const SavedValue&) = delete;
  SavedValue& operator=(const SavedValue&) = delete;

  bool Write(DWORD type, const std::string& bytes) {
    return RegSetValueExA(key_, name_, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
  }
  std::string Read() const {
    char data[1024];
    DWORD size = sizeof data;
    if (RegQueryValueExA(key_, name_, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) !=
        ERROR_SUCCESS) {
      return kNone;
    }
    return std::string(data, size);
  }
  void Remove() { RegDeleteValueA(key_, name_); }

 private:
  HKEY key_ = nullptr;
  const char* name_;
  bool saved_ = false;
  DWORD type_ = REG_SZ;
  std::string data_;
};

// The user's Startup folder for the test's time. The program reads "Shell Folders"; the
// shell keeps its own record in "User Shell Folders" and copies it over the first whenever
// it notices a change (a link written anywhere will do), so a folder is given to both.
class StartupValue {
 public:
  void SetFolder(const std::string& folder) {
    ASSERT_TRUE(userShellFolder_.Write(REG_EXPAND_SZ, folder + '\0'));
    ASSERT_TRUE(shellFolder_.Write(REG_SZ, folder + '\0'));
  }
  // A value the shell would not write itself (the bytes as stored: a text carries its own
  // terminating zero), in "Shell Folders" alone. A copy still on its way from an earlier
  // change would overwrite it, so it is written until it stays.
  void Set(DWORD type, const std::string& bytes) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      ASSERT_TRUE(shellFolder_.Write(type, bytes));
      Sleep(250);
      if (shellFolder_.Read() == bytes) return;
    }
    FAIL() << "the shell keeps rewriting the Startup folder";
  }
  void Remove() {
    for (int attempt = 0; attempt < 8; ++attempt) {
      shellFolder_.Remove();
      Sleep(250);
      if (shellFolder_.Read() == kNone) return;
    }
    FAIL() << "the shell keeps rewriting the Startup folder";
  }

 private:
  // Put back in the reverse order: the shell's record first.
  SavedValue shellFolder_{kShellFolders, "Startup"};
  SavedValue userShellFolder_{kUserShellFolders, "Startup"};
};

TEST(StartupFolder, ReadsTheRegistryValueAsStored) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
    std::string expected;
  };
  const std::string longest(255, 'a');  // 256 bytes with its zero: fits
  const std::string tooLong(256, 'b');  // 257 bytes with its zero: does not
  const Case cases[] = {
      {"a folder", REG_SZ, std::string("C:\\Startup\0", 11), "C:\\Startup"},
      {"nothing expanded", REG_EXPAND_SZ, std::string("%USERPROFILE%\\Start\0", 20),
       "%USERPROFILE%\\Start"},
      {"the type not looked at", REG_BINARY, std::string("D:\\Boot\0junk", 12), "D:\\Boot"},
      {"255 characters", REG_SZ, longest + '\0', longest},
      {"256 characters", REG_SZ, tooLong + '\0', ""},
      {"300 characters", REG_SZ, std::string(300, 'c') + '\0', ""},
  };
  StartupValue value;
  components::TacSystemInfo info(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value.Set(c.type, c.bytes);
    EXPECT_EQ(c.expected, info.DirStartup());
  }
  value.Remove();
  EXPECT_EQ("", info.DirStartup()) << "no value";
}

// ---- the menu item on a real main window ----

std::vector<std::string>* g_messages = nullptr;

std::string NameOf(HWND hwnd) {
  char name[64] = {};
  auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "Name")));
  if (atom) GlobalGetAtomNameA(atom, name, sizeof name);
  return name;
}

BOOL CALLBACK FindMessageParts(HWND child, LPARAM lp) {
  auto* parts = reinterpret_cast<std::pair<HWND, HWND>*>(lp);
  char cls[32] = {};
  GetClassNameA(child, cls, sizeof cls);
  if (NameOf(child) == "Message") parts->first = child;
  if (_stricmp(cls, "Button") == 0) parts->second = child;
  return TRUE;
}

BOOL CALLBACK AnswerOne(HWND hwnd, LPARAM) {
  if (!IsWindowVisible(hwnd)) return TRUE;
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  char text[512] = {};
  if (std::strcmp(cls, "TMessageForm") == 0) {
    std::pair<HWND, HWND> parts{nullptr, nullptr};
    EnumChildWindows(hwnd, &FindMessageParts, reinterpret_cast<LPARAM>(&parts));
    if (parts.first) GetWindowTextA(parts.first, text, sizeof text);
    g_messages->push_back(text);
    if (parts.second) SendMessageA(parts.second, BM_CLICK, 0, 0);
  } else if (std::strcmp(cls, "#32770") == 0) {
    // A system message box (the error box, the warning): recorded so the test fails, then
    // closed so that it does not hang.
    GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);
    g_messages->push_back(std::string("system box: ") + text);
    PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

void CALLBACK AnswerTick(HWND, UINT, UINT_PTR, DWORD) {
  // Nothing may unwind into the message loop that called us.
  try {
    if (g_messages) EnumThreadWindows(GetCurrentThreadId(), &AnswerOne, 0);
  } catch (...) {
    ADD_FAILURE() << "answering a message dialog failed";
  }
}

// Runs the action and answers each message dialog that comes up meanwhile with OK; gives
// the texts the dialogs showed, in order.
std::vector<std::string> AnswerMessagesDuring(const std::function<void()>& action) {
  std::vector<std::string> messages;
  g_messages = &messages;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerTick);
  action();
  KillTimer(nullptr, timer);
  g_messages = nullptr;
  return messages;
}

class StartupShortcut : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The main window warns at creation when screen saving is off; this process must have
    // read the pointer before the switch reaches the display as well as the registry.
    POINT p;
    GetCursorPos(&p);
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &screenSaving_, 0);
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr,
                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
  static void TearDownTestSuite() {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, screenSaving_, nullptr,
                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }

  void SetUp() override {
    // Away from the corner, so that the main window's watch does nothing meanwhile.
    testsupport::MovePointer(600, 400);
    CreateDirectoryA(folder_.c_str(), nullptr);
    RemoveFile(link_);
    startup_.SetFolder(folder_);
  }
  void TearDown() override {
    CloseMainWindow();
    RemoveFile(link_);
  }

  static void CloseMainWindow() { testsupport::FreeForm(Form1); }
  void OpenMainWindow() {
    std::vector<std::string> messages = AnswerMessagesDuring([] { testsupport::MakeMainWindow(); });
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
  bool Marked() const { return Form1->StartAutomaticallywithWindows1->Checked(); }
  // What the user sees when choosing Utilities > "Start Automatically with Windows".
  std::vector<std::string> ChooseTheItem() {
    return AnswerMessagesDuring([this] {
      SendMessageA(Form1->Handle(), WM_COMMAND,
                   MAKEWPARAM(Form1->StartAutomaticallywithWindows1->Command(), 0), 0);
    });
  }

  using Messages = std::vector<std::string>;
  const std::string folder_ = ExeFolder() + "ShortcutStartup";
  const std::string link_ = folder_ + "\\Dabrelle.lnk";
  StartupValue startup_;
  static BOOL screenSaving_;
};

BOOL StartupShortcut::screenSaving_ = TRUE;

TEST_F(StartupShortcut, ChoosingTheItemWritesTheLinkAndChoosingAgainRemovesIt) {
  OpenMainWindow();
  EXPECT_FALSE(Marked());

  EXPECT_EQ(Messages{kDone}, ChooseTheItem());
  EXPECT_TRUE(Marked());
  ASSERT_TRUE(gui::FileExists(link_));
  ExpectProgramsOwnLink(link_);

  EXPECT_EQ(Messages{kRemoved}, ChooseTheItem());
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(gui::FileExists(link_));
}

TEST_F(StartupShortcut, FieldsOfAnEarlierLinkNeverReachALaterOne) {
  OpenMainWindow();
  // What an earlier use of the writer left in it.
  FillEveryField(*Form1->acShortcut1);
  EXPECT_EQ(Messages{kDone}, ChooseTheItem());
  ExpectProgramsOwnLink(link_);
  // Kept beside the test program for the check by an independent reader of the format.
  const std::string kept = ExeFolder() + "ShortcutWritten.lnk";
  RemoveFile(kept);
  EXPECT_TRUE(CopyFileA(link_.c_str(), kept.c_str(), FALSE));
}

TEST_F(StartupShortcut, MarkAtCreationSaysWhetherTheLinkExists) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "link present" : "no link");
    RemoveFile(link_);
    if (present) WriteBytes(link_, "any file of that name");
    OpenMainWindow();
    EXPECT_EQ(present, Marked());
    CloseMainWindow();
  }
}

TEST_F(StartupShortcut, AReadOnlyLinkIsNotDeleted) {
  {
    TacShortcut other(nullptr);
    other.LinkTarget = ExePath();
    ASSERT_TRUE(other.WriteLink(link_));
  }
  const std::string before = ReadBytes(link_);
  SetFileAttributesA(link_.c_str(), FILE_ATTRIBUTE_READONLY);
  OpenMainWindow();
  ASSERT_TRUE(Marked());

  EXPECT_EQ(Messages{kNotDeleted}, ChooseTheItem());
  EXPECT_TRUE(Marked());
  EXPECT_EQ(before, ReadBytes(link_));
}

TEST_F(StartupShortcut, ALinkDeletedMeanwhileGivesTheErrorEachTimeAndKeepsTheMark) {
  WriteBytes(link_, "a link");
  OpenMainWindow();
  ASSERT_TRUE(Marked());
  RemoveFile(link_);
  for (int choice = 1; choice <= 2; ++choice) {
    SCOPED_TRACE(choice);
    EXPECT_EQ(Messages{kNotDeleted}, ChooseTheItem());
    EXPECT_TRUE(Marked());
  }
}

TEST_F(StartupShortcut, ALinkMadeMeanwhileIsReplacedByTheProgramsOwn) {
  OpenMainWindow();
  ASSERT_FALSE(Marked());
  WriteBytes(link_, "made by other means");
  EXPECT_EQ(Messages{kDone}, ChooseTheItem());
  EXPECT_TRUE(Marked());
  ExpectProgramsOwnLink(link_);
}

TEST_F(StartupShortcut, ALinkThatCannotBeWrittenIsReportedAndTheMarkTakenBack) {
  const std::string missing = ExeFolder() + "ShortcutNoSuchFolder";
  startup_.SetFolder(missing);
  OpenMainWindow();
  EXPECT_EQ(Messages{kNotCreated}, ChooseTheItem());
  EXPECT_FALSE(Marked());
  EXPECT_FALSE(gui::FileExists(missing + "\\Dabrelle.lnk"));
  EXPECT_FALSE(gui::FileExists(missing));
}

std::wstring Wide(const std::string& path) {
  return L"\\\\?\\" + std::wstring(path.begin(), path.end());
}

bool ExistsThroughWidePath(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

const std::string& LongFoldersTop() {
  static const std::string top = ExeFolder() + "LongStartup";
  return top;
}

// A folder path of exactly that many characters under the tests' folder, made through the
// wide file routines, which have no MAX_PATH limit.
std::string MakeFolderOfLength(size_t length) {
  std::string folder = LongFoldersTop();
  CreateDirectoryW(Wide(folder).c_str(), nullptr);
  while (folder.size() < length) {
    // Each step adds a backslash and at least one character; the last one ends exactly.
    const size_t remaining = length - folder.size();
    const size_t part = remaining <= 101 ? remaining - 1 : std::min<size_t>(100, remaining - 3);
    folder += "\\" + std::string(part, 'd');
    CreateDirectoryW(Wide(folder).c_str(), nullptr);
  }
  return folder;
}

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::string child = folder + "\\" + std::string(name.begin(), name.end());
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileW(Wide(child).c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(Wide(folder).c_str());
}

TEST_F(StartupShortcut, ALinkPathTheFileRoutinesCannotReachIsRefusedBeforeAnythingIsWritten) {
  // The link path is the folder, a backslash and "Dabrelle.lnk": 13 characters more.
  struct Case {
    size_t folderLength;
    bool written;
    // Windows' ANSI routines take at most MAX_PATH - 1 characters; Wine's take one more, so
    // only from 261 characters on is a link put there by other means out of their sight.
    bool unseen;
  };
  const Case cases[] = {
      {246, true, false}, {247, false, false}, {250, false, true}, {255, false, true}};
  RemoveTree(LongFoldersTop());
  for (const Case& c : cases) {
    SCOPED_TRACE("a Startup folder of " + std::to_string(c.folderLength) + " characters");
    const std::string folder = MakeFolderOfLength(c.folderLength);
    ASSERT_EQ(c.folderLength, folder.size());
    ASSERT_TRUE(ExistsThroughWidePath(folder));
    const std::string link = folder + "\\Dabrelle.lnk";
    startup_.SetFolder(folder);
    OpenMainWindow();
    EXPECT_FALSE(Marked());
    if (c.written) {
      EXPECT_EQ(Messages{kDone}, ChooseTheItem());
      EXPECT_TRUE(Marked());
      EXPECT_TRUE(gui::FileExists(link));
      EXPECT_EQ(Messages{kRemoved}, ChooseTheItem());
      EXPECT_FALSE(Marked());
      EXPECT_FALSE(ExistsThroughWidePath(link));
    } else {
      EXPECT_EQ(Messages{kNotCreated}, ChooseTheItem());
      EXPECT_FALSE(Marked());
      EXPECT_FALSE(ExistsThroughWidePath(link));
    }
    if (c.unseen) {
      // A link put there by other means cannot be seen either, so it carries no mark that
      // the program could never take back.
      CloseMainWindow();
      HANDLE made =
          CreateFileW(Wide(link).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(INVALID_HANDLE_VALUE, made);
      CloseHandle(made);
      OpenMainWindow();
      EXPECT_FALSE(Marked());
    }
    CloseMainWindow();
  }
  startup_.SetFolder(folder_);
  RemoveTree(LongFoldersTop());
}

// Somebody else's file at the root of the current drive, where the link path points when
// the Startup folder reads as empty; put back as it was when the test ends.
class RootDecoy {
 public:
  RootDecoy() {
    GetCurrentDirectoryA(MAX_PATH, current_);
    SetCurrentDirectoryA("C:\\");
    WriteBytes(kPath, kText);
  }
  ~RootDecoy() {
    RemoveFile(kPath);
    SetCurrentDirectoryA(current_);
  }
  RootDecoy(const RootDecoy&) = delete;
  RootDecoy& operator=(const RootDecoy&) = delete;
  static bool Untouched() { return ReadBytes(kPath) == kText; }

 private:
  static constexpr const char* kPath = "C:\\Dabrelle.lnk";
  static constexpr const char* kText = "somebody else's file";
  char current_[MAX_PATH] = {};
};

TEST_F(StartupShortcut, AStartupFolderThatCannotBeReadWhenRemovingLeavesTheRootAlone) {
  WriteBytes(link_, "a link");
  OpenMainWindow();
  ASSERT_TRUE(Marked());
  // Too long for the reader's buffer: from now on it reads as no folder at all.
  startup_.Set(REG_SZ, std::string(300, 'x') + '\0');
  RootDecoy decoy;
  EXPECT_EQ(Messages{kNotDeleted}, ChooseTheItem());
  EXPECT_TRUE(Marked());
  EXPECT_TRUE(RootDecoy::Untouched());
  EXPECT_EQ("a link", ReadBytes(link_));
}

TEST_F(StartupShortcut, WithoutAStartupFolderTheRootOfTheDriveIsLeftAlone) {
  // A value too long for the reader's buffer reads as no folder at all; the path would
  // then name Dabrelle.lnk at the root of the current drive.
  startup_.Set(REG_SZ, std::string(300, 'x') + '\0');
  RootDecoy decoy;

  OpenMainWindow();
  EXPECT_FALSE(Marked()) << "the file at the root is none of ours";
  EXPECT_EQ(Messages{kNoFolder}, ChooseTheItem());
  EXPECT_FALSE(Marked());
  EXPECT_TRUE(RootDecoy::Untouched());
}

}  // namespace
