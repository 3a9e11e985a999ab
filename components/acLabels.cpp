#include "components/acLabels.h"

#include <shellapi.h>
#include <windowsx.h>

#include "gui/Exceptions.h"
#include "gui/Handles.h"

namespace components {

namespace {

std::string RegistryDefault(HKEY root, const std::string& path) {
  gui::RegistryKey key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return {};
  char buffer[1024];
  DWORD size = sizeof buffer - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                       &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return {};
  }
  buffer[size] = 0;
  return buffer;
}

}  // namespace

std::string CompleteAddress(const std::string& address) {
  if (address.find("://") != std::string::npos) return address;
  return "http://" + address;
}

std::string HtmlBrowser() {
  std::string type = RegistryDefault(HKEY_CLASSES_ROOT, ".html");
  if (type.empty()) return {};
  std::string command = RegistryDefault(HKEY_CLASSES_ROOT, type + "\\shell\\open\\command");
  // The program alone: a quoted path up to its closing quote, else up to the first blank.
  size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  if (command[start] == '"') {
    size_t end = command.find('"', start + 1);
    return command.substr(start + 1,
                          end == std::string::npos ? std::string::npos : end - start - 1);
  }
  size_t end = command.find(' ', start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace {

// Starts the file (with its arguments) through the shell's "open"; a failure shows nothing.
void ShellOpen(const std::string& file, const char* arguments) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "open";
  info.lpFile = file.c_str();
  info.lpParameters = arguments;
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExA(&info);
}

}  // namespace

std::string QuotedArgument(const std::string& address) {
  // A quote inside would end the argument early: it is percent-encoded, as an address may
  // carry it. Backslashes are literal except before a quote, so those at the end, which
  // stand before the closing quote, are doubled.
  std::string argument = "\"";
  for (char c : address) {
    if (c == '"') {
      argument += "%22";
    } else {
      argument += c;
    }
  }
  const size_t trailing = argument.size() - 1 - argument.find_last_not_of('\\');
  argument.append(trailing, '\\');
  return argument + '"';
}

void BrowseAddress(const std::string& address) {
  std::string url = CompleteAddress(address);
  std::string browser = HtmlBrowser();
  if (!browser.empty()) {
    // The address goes as one quoted argument, so that nothing in it can add others.
    ShellOpen(browser, QuotedArgument(url).c_str());
    return;
  }
  ShellOpen(url, nullptr);
}

TacURLLabel::TacURLLabel(gui::Component* owner) : gui::TLabel(owner) {
  usesHandCursor_ = true;
  hoverFont_.color = gui::clRed;
  hoverFont_.underline = true;
  clickFont_ = hoverFont_;
}

bool TacURLLabel::ReadProperty(const std::string& key, const gui::LayoutValue& value,
                               gui::LayoutReader& reader) {
  if (key == "URL") {
    url_ = gui::AsText(value);
  } else if (key.compare(0, 10, "FontHover.") == 0) {
    return gui::ReadFontProperty(hoverFont_, "Font." + key.substr(10), value);
  } else if (key.compare(0, 10, "FontClick.") == 0) {
    return gui::ReadFontProperty(clickFont_, "Font." + key.substr(10), value);
  } else if (key == "Highlight" || key == "Shadow" || key == "UseHoverFont") {
    // Only the plain and hover looks are used.
  } else {
    return gui::TLabel::ReadProperty(key, value, reader);
  }
  return true;
}

gui::FontDescription TacURLLabel::TextFont() const {
  gui::FontDescription font = pressed_ ? clickFont_ : hovering_ ? hoverFont_ : Font();
  if (pressed_ || hovering_) {
    // The hover and click looks change colour and style, not the face or size.
    font.name = Font().name;
    font.height = Font().height;
    font.charset = Font().charset;
  }
  return font;
}

void TacURLLabel::Click() {
  BrowseAddress(url_.empty() ? caption_ : url_);
}

LRESULT TacURLLabel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!hovering_) {
        hovering_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
        // A move handled after the pointer has already gone (Wine then tracks nothing and
        // would never report the leave) must not leave the label in its hover colour.
        TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
        if (!TrackMouseEvent(&query) || query.hwndTrack != Handle() ||
            !(query.dwFlags & TME_LEAVE)) {
          PostMessageA(Handle(), WM_MOUSELEAVE, 0, 0);
        }
        Invalidate();
      }
      return 0;
    case WM_MOUSELEAVE:
      hovering_ = false;
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      SetCapture(Handle());
      Invalidate();
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      pressed_ = false;
      ReleaseCapture();
      Invalidate();
      RECT client;
      GetClientRect(Handle(), &client);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (PtInRect(&client, p)) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (pressed_) {
        pressed_ = false;
        Invalidate();
      }
      break;
  }
  return gui::TLabel::HandleMessage(msg, wp, lp);
}

}  // namespace components
