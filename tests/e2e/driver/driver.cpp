// The end-to-end driver: a console program that runs in the same Wine desktop as Dabrelle
// and looks at its windows from outside, the way an accessibility tool would.
//
// It reads one command per line on stdin and answers exactly one line on stdout:
//   a number (window handles in hex, 0 for none), a JSON string or array, or "error: ...".
// Arguments are separated by spaces; an argument holding spaces is written in double quotes,
// with \" and \\ inside. Numbers may be decimal or 0x-prefixed hex.
//
// Commands:
//   find CLASS [TITLE]               first top-level window of that class (and caption), or 0;
//                                    CLASS "*" matches any class
//   find-visible CLASS [TITLE]       the same among visible windows only
//   wait CLASS [TITLE] TIMEOUT_MS    waits for a visible window to match; its handle or 0
//   wait-gone CLASS [TITLE] TIMEOUT_MS  waits until no visible window matches; 1, or 0 on time-out
//   child HWND NAME                  the descendant whose "Name" property names NAME, or 0
//   text HWND                        the window's text through WM_GETTEXT (JSON string)
//   caption HWND                     the window's caption through GetWindowTextA (JSON string)
//   class HWND                       the window's class name (JSON string)
//   name HWND                        the component name in its "Name" property (JSON string)
//   rect HWND                        outer rectangle on the screen: LEFT TOP RIGHT BOTTOM
//   client HWND                      client rectangle on the screen: LEFT TOP RIGHT BOTTOM
//   visible|enabled|exists|topmost|iconic|zoomed HWND   1 or 0
//   style|exstyle HWND               the window's style bits in hex
//   owner|parent HWND                the owner or parent window, or 0
//   pid HWND                         the id of the process that made the window
//   foreground                       the foreground window, or 0
//   setcursor X Y                    moves the pointer; 1 or 0
//   getcursor                        X Y
//   post HWND MSG WPARAM LPARAM      PostMessageA; 1 or 0
//   send HWND MSG WPARAM LPARAM      SendMessageTimeoutA (5 s); the result, or "error: ..."
//   screensaver on|off|get           switches or reads whether screen saving is enabled; 1 or 0
//   list                             the top-level windows: JSON array of {"hwnd", "class",
//                                    "caption", "visible", "rect", "pid", "style"}
//   children HWND                    the window's descendants: the same, with "id", "name"
//                                    and "text"
//   msgbox-text HWND                 the text of a message box (its static control 0xFFFF)
//   click-button HWND TEXT           posts a click to the button of that text (access-key '&'
//                                    ignored) among HWND's descendants; 1 or 0
//   processes                        the running processes: JSON array of {"pid","exe"}
//   wait-process EXE TIMEOUT_MS      waits for a process of that file name (any case) to run;
//                                    its id, or 0 on time-out
//   hold-file PATH                   opens the file for reading and writing and shares it with
//                                    nobody, as an editor or a backup tool may; 1 or 0
//   release-file PATH                closes the file that hold-file opened; 1 or 0
//   quit                             ends the driver
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Splits a command line into words; a word may be double-quoted with \" and \\ escapes.
Args SplitWords(const std::string& line) {
  Args words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i++];
      }
      ++i;  // the closing quote
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Texts are ANSI; a byte above 0x7F goes out as the Latin-1 character of that code,
        // so that the answer stays plain ASCII.
        if (c < 0x20 || c >= 0x80) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Hex(UINT_PTR value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%lx", static_cast<unsigned long>(value));
  return buf;
}

std::string Dec(long value) {
  return std::to_string(value);
}

UINT_PTR Number(const std::string& s) {
  return static_cast<UINT_PTR>(std::strtoul(s.c_str(), nullptr, 0));
}

HWND Window(const std::string& s) {
  return reinterpret_cast<HWND>(Number(s));
}

std::string ClassOf(HWND hwnd) {
  char buf[256] = "";
  GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

std::string CaptionOf(HWND hwnd) {
  char buf[1024] = "";
  GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

// Asks the window itself, so that controls of another process answer with what they show.
// Falls back on the stored caption when the window does not answer in time.
std::string TextOf(HWND hwnd) {
  std::vector<char> buf(4096, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied))
    return CaptionOf(hwnd);
  return std::string(buf.data(), copied);
}

std::string ComponentNameOf(HWND hwnd) {
  ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "Name")));
  if (!atom) return "";
  char buf[256] = "";
  GlobalGetAtomNameA(atom, buf, sizeof buf);
  return buf;
}

std::string WithoutAccessKeys(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

struct Match {
  std::string cls;
  const std::string* title;  // null: any caption
  bool visible_only;
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM param) {
  Match& m = *reinterpret_cast<Match*>(param);
  if (m.visible_only && !IsWindowVisible(hwnd)) return TRUE;
  if (m.cls != "*" && ClassOf(hwnd) != m.cls) return TRUE;
  if (m.title && CaptionOf(hwnd) != *m.title) return TRUE;
  m.found = hwnd;
  return FALSE;
}

HWND FindTopLevel(const std::string& cls, const std::string* title, bool visible_only) {
  Match m{cls, title, visible_only, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&m));
  return m.found;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> all;
  EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&all));
  return all;
}

std::string RectText(const RECT& r) {
  return Dec(r.left) + " " + Dec(r.top) + " " + Dec(r.right) + " " + Dec(r.bottom);
}

std::string WindowJson(HWND hwnd, bool with_name) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  std::string out = "{\"hwnd\":" + Json(Hex(reinterpret_cast<UINT_PTR>(hwnd))) +
                    ",\"class\":" + Json(ClassOf(hwnd)) + ",\"caption\":" + Json(CaptionOf(hwnd)) +
                    ",\"visible\":" + (IsWindowVisible(hwnd) ? "true" : "false") + ",\"rect\":[" +
                    Dec(r.left) + "," + Dec(r.top) + "," + Dec(r.right) + "," + Dec(r.bottom) +
                    "],\"pid\":" + Dec(static_cast<long>(pid)) + ",\"style\":" +
                    std::to_string(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)));
  if (with_name) {
    out += ",\"id\":" + Dec(GetDlgCtrlID(hwnd)) + ",\"name\":" + Json(ComponentNameOf(hwnd)) +
           ",\"text\":" + Json(TextOf(hwnd));
  }
  return out + "}";
}

std::string JsonList(const std::vector<HWND>& windows, bool with_name) {
  std::string out = "[";
  for (size_t i = 0; i < windows.size(); ++i) {
    if (i) out += ",";
    out += WindowJson(windows[i], with_name);
  }
  return out + "]";
}

// The optional caption sits between the class and a trailing time-out.
const std::string* OptionalTitle(const Args& a, size_t trailing) {
  return a.size() > 2 + trailing ? &a[2] : nullptr;
}

std::string Find(const Args& a, bool visible_only) {
  if (a.size() < 2) return "error: find CLASS [TITLE]";
  return Hex(reinterpret_cast<UINT_PTR>(FindTopLevel(a[1], OptionalTitle(a, 0), visible_only)));
}

std::string Wait(const Args& a) {
  if (a.size() < 3) return "error: wait CLASS [TITLE] TIMEOUT_MS";
  DWORD timeout = static_cast<DWORD>(Number(a.back()));
  DWORD start = GetTickCount();
  for (;;) {
    HWND hwnd = FindTopLevel(a[1], OptionalTitle(a, 1), true);
    if (hwnd) return Hex(reinterpret_cast<UINT_PTR>(hwnd));
    if (GetTickCount() - start >= timeout) return "0";
    Sleep(50);
  }
}

std::string WaitGone(const Args& a) {
  if (a.size() < 3) return "error: wait-gone CLASS [TITLE] TIMEOUT_MS";
  DWORD timeout = static_cast<DWORD>(Number(a.back()));
  DWORD start = GetTickCount();
  for (;;) {
    if (!FindTopLevel(a[1], OptionalTitle(a, 1), true)) return "1";
    if (GetTickCount() - start >= timeout) return "0";
    Sleep(50);
  }
}

std::string Child(const Args& a) {
  if (a.size() < 3) return "error: child HWND NAME";
  for (HWND hwnd : Descendants(Window(a[1])))
    if (ComponentNameOf(hwnd) == a[2]) return Hex(reinterpret_cast<UINT_PTR>(hwnd));
  return "0";
}

std::string Rect(const Args& a) {
  RECT r{};
  if (!GetWindowRect(Window(a[1]), &r)) return "error: no such window";
  return RectText(r);
}

std::string Client(const Args& a) {
  HWND hwnd = Window(a[1]);
  RECT r{};
  if (!GetClientRect(hwnd, &r)) return "error: no such window";
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return RectText(r);
}

std::string Flag(bool value) {
  return value ? "1" : "0";
}

std::string Pid(const Args& a) {
  DWORD pid = 0;
  GetWindowThreadProcessId(Window(a[1]), &pid);
  return Dec(static_cast<long>(pid));
}

std::string SetCursor(const Args& a) {
  if (a.size() < 3) return "error: setcursor X Y";
  return Flag(SetCursorPos(std::atoi(a[1].c_str()), std::atoi(a[2].c_str())));
}

std::string GetCursor() {
  POINT p{};
  GetCursorPos(&p);
  return Dec(p.x) + " " + Dec(p.y);
}

std::string Post(const Args& a) {
  if (a.size() < 5) return "error: post HWND MSG WPARAM LPARAM";
  return Flag(PostMessageA(Window(a[1]), static_cast<UINT>(Number(a[2])), Number(a[3]),
                           static_cast<LPARAM>(Number(a[4]))));
}

std::string Send(const Args& a) {
  if (a.size() < 5) return "error: send HWND MSG WPARAM LPARAM";
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(Window(a[1]), static_cast<UINT>(Number(a[2])), Number(a[3]),
                           static_cast<LPARAM>(Number(a[4])), SMTO_ABORTIFHUNG, 5000, &result))
    return "error: no answer";
  return Dec(static_cast<long>(result));
}

// Wine answers from the registry until the display driver is loaded in this process and from
// the X server's screen-saver setting afterwards; reading the pointer loads the driver, so
// that both places are set and read consistently.
std::string ScreenSaver(const Args& a) {
  if (a.size() < 2) return "error: screensaver on|off|get";
  POINT p;
  GetCursorPos(&p);
  if (a[1] == "on" || a[1] == "off") {
    BOOL on = a[1] == "on";
    if (!SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on, nullptr,
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
      return "error: SPI_SETSCREENSAVEACTIVE failed";
  }
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return Flag(active);
}

std::string MessageBoxText(const Args& a) {
  HWND text = GetDlgItem(Window(a[1]), 0xFFFF);
  if (!text) return "error: no message text";
  return Json(TextOf(text));
}

// Posted, not sent: the click runs a modal box's ending inside its own loop, and the driver
// must not wait for that.
std::string ClickButton(const Args& a) {
  if (a.size() < 3) return "error: click-button HWND TEXT";
  for (HWND hwnd : Descendants(Window(a[1]))) {
    if (ClassOf(hwnd) != "Button") continue;
    if (WithoutAccessKeys(TextOf(hwnd)) != WithoutAccessKeys(a[2])) continue;
    return Flag(PostMessageA(hwnd, BM_CLICK, 0, 0));
  }
  return "0";
}

struct Process {
  DWORD pid;
  std::string exe;
};

std::vector<Process> Processes() {
  std::vector<Process> all;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return all;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    all.push_back({entry.th32ProcessID, entry.szExeFile});
  CloseHandle(snapshot);
  return all;
}

std::string ProcessList() {
  std::string out = "[";
  for (const Process& p : Processes()) {
    if (out.size() > 1) out += ",";
    out += "{\"pid\":" + Dec(static_cast<long>(p.pid)) + ",\"exe\":" + Json(p.exe) + "}";
  }
  return out + "]";
}

std::string WaitProcess(const Args& a) {
  if (a.size() < 3) return "error: wait-process EXE TIMEOUT_MS";
  DWORD timeout = static_cast<DWORD>(Number(a[2]));
  DWORD start = GetTickCount();
  for (;;) {
    for (const Process& p : Processes())
      if (lstrcmpiA(p.exe.c_str(), a[1].c_str()) == 0) return Dec(static_cast<long>(p.pid));
    if (GetTickCount() - start >= timeout) return "0";
    Sleep(20);
  }
}

// The files that hold-file keeps open, by the path it was given.
std::map<std::string, HANDLE> g_heldFiles;

std::string HoldFile(const Args& a) {
  if (a.size() < 2) return "error: hold-file PATH";
  if (g_heldFiles.count(a[1])) return "error: already held";
  HANDLE file = CreateFileA(a[1].c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "0";
  g_heldFiles[a[1]] = file;
  return "1";
}

std::string ReleaseFile(const Args& a) {
  if (a.size() < 2) return "error: release-file PATH";
  auto it = g_heldFiles.find(a[1]);
  if (it == g_heldFiles.end()) return "0";
  CloseHandle(it->second);
  g_heldFiles.erase(it);
  return "1";
}

std::string Run(const Args& a) {
  const std::string& c = a[0];
  bool has_window = a.size() >= 2;
  if (c == "find") return Find(a, false);
  if (c == "find-visible") return Find(a, true);
  if (c == "wait") return Wait(a);
  if (c == "wait-gone") return WaitGone(a);
  if (c == "child") return Child(a);
  if (c == "foreground") return Hex(reinterpret_cast<UINT_PTR>(GetForegroundWindow()));
  if (c == "setcursor") return SetCursor(a);
  if (c == "getcursor") return GetCursor();
  if (c == "post") return Post(a);
  if (c == "send") return Send(a);
  if (c == "screensaver") return ScreenSaver(a);
  if (c == "list") return JsonList(TopLevelWindows(), false);
  if (c == "processes") return ProcessList();
  if (c == "wait-process") return WaitProcess(a);
  if (c == "hold-file") return HoldFile(a);
  if (c == "release-file") return ReleaseFile(a);
  if (!has_window) return "error: unknown command or missing window: " + c;
  HWND hwnd = Window(a[1]);
  if (c == "text") return Json(TextOf(hwnd));
  if (c == "caption") return Json(CaptionOf(hwnd));
  if (c == "class") return Json(ClassOf(hwnd));
  if (c == "name") return Json(ComponentNameOf(hwnd));
  if (c == "rect") return Rect(a);
  if (c == "client") return Client(a);
  if (c == "visible") return Flag(IsWindowVisible(hwnd));
  if (c == "enabled") return Flag(IsWindowEnabled(hwnd));
  if (c == "exists") return Flag(IsWindow(hwnd));
  if (c == "topmost") return Flag(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  if (c == "iconic") return Flag(IsIconic(hwnd));
  if (c == "zoomed") return Flag(IsZoomed(hwnd));
  if (c == "style") return Hex(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)));
  if (c == "exstyle") return Hex(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
  if (c == "owner") return Hex(reinterpret_cast<UINT_PTR>(GetWindow(hwnd, GW_OWNER)));
  if (c == "parent") return Hex(reinterpret_cast<UINT_PTR>(GetAncestor(hwnd, GA_PARENT)));
  if (c == "pid") return Pid(a);
  if (c == "children") return JsonList(Descendants(hwnd), true);
  if (c == "msgbox-text") return MessageBoxText(a);
  if (c == "click-button") return ClickButton(a);
  return "error: unknown command: " + c;
}

}  // namespace

int main() {
  char line[4096];
  while (std::fgets(line, sizeof line, stdin)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    Args words = SplitWords(text);
    if (words.empty()) continue;
    if (words[0] == "quit") break;
    std::string answer = Run(words);
    std::fputs(answer.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  return 0;
}
