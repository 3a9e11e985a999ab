#include "components/acShortcut.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <vector>

#include "gui/Exceptions.h"
#include "gui/Handles.h"
#include "gui/SysUtils.h"

namespace components {

namespace {

constexpr uint16_t kShiftKey = 0x2000, kCtrlKey = 0x4000, kAltKey = 0x8000;

using gui::ComPtr;

// The shell's link object and the interfaces the writer asks of it. Given here rather than
// taken from the system's GUID library, which would bring every GUID it knows into the program.
constexpr CLSID kShellLinkClass = {
    0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kUnknownInterface = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kShellLinkInterface = {
    0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kPersistFileInterface = {
    0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The system's text for a COM failure, without the line break that ends it; the error box
// adds its own full stop.
std::string SystemMessage(HRESULT hr) {
  gui::LocalMemory buffer;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<char*>(buffer.Out()), 0, nullptr);
  std::string text =
      n && buffer ? std::string(static_cast<const char*>(buffer.Get()), n) : std::string();
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) {
    char code[40];
    wsprintfA(code, "OLE error %08X", static_cast<unsigned>(hr));
    text = code;
  }
  return text;
}

// The link object as IUnknown, or EOleSysError when the shell cannot make one.
void CreateShellLink(ComPtr<IUnknown>& object) {
  HRESULT hr =
      CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                       kUnknownInterface, object.Out());
  if (FAILED(hr)) throw gui::EOleSysError(SystemMessage(hr));
}

template <typename T>
void QueryOrThrow(IUnknown* object, REFIID iid, ComPtr<T>& result) {
  if (FAILED(object->QueryInterface(iid, result.Out())) || !result.Get()) {
    throw gui::EIntfCastError("Interface not supported");
  }
}

// The path as the shell's file interfaces take it: widened through the ANSI code page.
// The zero-terminated text, in a vector: the program needs no wide string class otherwise.
std::vector<wchar_t> Widen(const std::string& text) {
  const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
  return wide;
}

// The shell's hot-key word back into a shortcut value.
uint16_t ShortCutFromShell(WORD hotkey) {
  const BYTE modifiers = HIBYTE(hotkey);
  uint16_t shortcut = LOBYTE(hotkey);
  if (modifiers & HOTKEYF_SHIFT) shortcut |= kShiftKey;
  if (modifiers & HOTKEYF_CONTROL) shortcut |= kCtrlKey;
  if (modifiers & HOTKEYF_ALT) shortcut |= kAltKey;
  return shortcut;
}

}  // namespace

uint16_t ShellHotKey(uint16_t shortcut) {
  BYTE modifiers = 0;
  if (shortcut & kShiftKey) modifiers |= HOTKEYF_SHIFT;
  if (shortcut & kCtrlKey) modifiers |= HOTKEYF_CONTROL;
  if (shortcut & kAltKey) modifiers |= HOTKEYF_ALT;
  return static_cast<uint16_t>(MAKEWORD(LOBYTE(shortcut), modifiers));
}

TacShortcut::TacShortcut(gui::Component* owner) : gui::Component(owner) {}

void TacShortcut::SetFILENAME(const std::string& name) {
  const bool bothEmpty = fileName_.empty() && name.empty();
  fileName_ = name;
  if (bothEmpty) return;
  // Every new name starts from empty fields, the same name too: nothing of an earlier
  // link reaches the next one.
  ResetFields();
  if (gui::FileExists(name)) ReadLink(name);
}

void TacShortcut::ResetFields() {
  HotKey = 0;
  LinkTarget.clear();
  Parameters.clear();
  WorkingDirectory.clear();
  IconLocation.clear();
  ShortDescription.clear();
  RunAs = TacShortcutRunAs::raNormal;
  IconIndex = 0;
}

void TacShortcut::ReadLink(const std::string& path) {
  // Trying is all: a file that is no link, or a shell that cannot read it, leaves the
  // fields as they were reset.
  ComPtr<IUnknown> object;
  if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              kUnknownInterface, object.Out()))) {
    return;
  }
  ComPtr<IShellLinkA> link;
  ComPtr<IPersistFile> file;
  if (FAILED(object->QueryInterface(kShellLinkInterface, link.Out())) || !link.Get()) return;
  if (FAILED(object->QueryInterface(kPersistFileInterface, file.Out())) || !file.Get()) return;
  // A name without folder is looked for in the current folder.
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) return;
  if (file->Load(Widen(full).data(), STGM_READ) != S_OK) return;

  char text[1025];  // room for the longest description the shell keeps
  auto take = [&text](HRESULT hr, std::string& field) {
    if (hr == S_OK) field = text;
  };
  text[0] = 0;
  take(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH), LinkTarget);
  text[0] = 0;
  take(link->GetArguments(text, sizeof text), Parameters);
  text[0] = 0;
  take(link->GetWorkingDirectory(text, sizeof text), WorkingDirectory);
  text[0] = 0;
  take(link->GetDescription(text, sizeof text), ShortDescription);
  int index = 0;
  text[0] = 0;
  if (link->GetIconLocation(text, sizeof text, &index) == S_OK) {
    IconLocation = text;
    IconIndex = index;
  }
  int show = SW_SHOWNORMAL;
  if (link->GetShowCmd(&show) == S_OK) {
    RunAs = show == SW_SHOWMINNOACTIVE || show == SW_SHOWMINIMIZED ? TacShortcutRunAs::raMinimized
            : show == SW_SHOWMAXIMIZED                             ? TacShortcutRunAs::raMaximized
                                                                   : TacShortcutRunAs::raNormal;
  }
  WORD hotkey = 0;
  if (link->GetHotkey(&hotkey) == S_OK) HotKey = ShortCutFromShell(hotkey);
}

bool TacShortcut::WriteLink(const std::string& path) {
  // The shell saves through a wide path of any length, but the program tests for its link
  // and deletes it through the ANSI file routines, which stop short of MAX_PATH: a link
  // beyond their reach could be written and then never found or removed.
  if (path.size() >= MAX_PATH) return false;
  ComPtr<IUnknown> object;
  CreateShellLink(object);
  ComPtr<IShellLinkA> link;
  QueryOrThrow(object.Get(), kShellLinkInterface, link);

  // Each call must answer S_OK exactly; anything else ends the write there. The strings
  // reach the shell as texts, an empty one as "" and never as a null pointer.
  if (link->SetPath(LinkTarget.c_str()) != S_OK) return false;
  if (link->SetArguments(Parameters.c_str()) != S_OK) return false;
  if (link->SetWorkingDirectory(WorkingDirectory.c_str()) != S_OK) return false;
  const int show = RunAs == TacShortcutRunAs::raMinimized   ? SW_SHOWMINNOACTIVE
                   : RunAs == TacShortcutRunAs::raMaximized ? SW_SHOWMAXIMIZED
                                                            : SW_SHOWNORMAL;
  if (link->SetShowCmd(show) != S_OK) return false;
  if (link->SetHotkey(ShellHotKey(HotKey)) != S_OK) return false;
  if (link->SetDescription(ShortDescription.c_str()) != S_OK) return false;
  if (link->SetIconLocation(IconLocation.c_str(), IconIndex) != S_OK) return false;

  ComPtr<IPersistFile> file;
  QueryOrThrow(object.Get(), kPersistFileInterface, file);
  // fRemember is true with every bit set.
  return file->Save(Widen(path).data(), static_cast<BOOL>(-1)) == S_OK;
}

}  // namespace components
