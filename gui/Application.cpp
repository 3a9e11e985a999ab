#include "gui/Application.h"

#include <objbase.h>

#include <algorithm>

#include "gui/ErrorText.h"
#include "gui/Form.h"
#include "resources/ResourceNames.h"

namespace gui {

TApplication* Application = nullptr;

namespace {

std::string ModulePath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

}  // namespace

TApplication::TApplication() : previous_(Application) {
  Application = this;
  title_ = InitialApplicationTitle(ModulePath());
  WindowClass windowClass;
  windowClass.name = "TApplication";
  windowClass.icon = LoadIconA(GetModuleHandleA(nullptr), RES_TEXT(RES_MAIN_ICON));
  // A zero-sized window in the middle of the screen: never seen itself, but it owns the
  // forms and its taskbar button stands for the program.
  WindowPlacement placement;
  placement.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
  placement.caption = title_;
  placement.x = GetSystemMetrics(SM_CXSCREEN) / 2;
  placement.y = GetSystemMetrics(SM_CYSCREEN) / 2;
  try {
    CreateOwnWindow(windowClass, placement);
  } catch (...) {
    Application = previous_;
    throw;
  }
}

TApplication::~TApplication() {
  DestroyForms();
  DestroyOwnWindow();
  com_.reset();
  Application = previous_;
}

void TApplication::Initialize() {
  if (!com_) com_ = std::make_unique<ComApartment>();
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  SetWindowTextA(Handle(), title_.c_str());
}

std::string TApplication::ExeName() const {
  return ModulePath();
}

void TApplication::FormCreated(TForm* form) {
  forms_.push_back(form);
  if (!mainForm_) {
    // mainForm_ is still null while CreateNew runs; if that throws, no main form is recorded. A
    // form shown in that time falls under the !mainForm_ case of FormShown.
    if (!form->HandleAllocated()) form->CreateNew();
    mainForm_ = form;
  }
}

void TApplication::Run() {
  if (mainForm_) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    GetStartupInfoA(&si);
    // wShowWindow means something only with this flag. Values other than the two tested here leave
    // the form's own window state alone.
    if (si.dwFlags & STARTF_USESHOWWINDOW) {
      if (si.wShowWindow == SW_SHOWMAXIMIZED) {
        mainForm_->SetWindowState(TWindowState::Maximized);
      } else if (si.wShowWindow == SW_SHOWMINNOACTIVE) {
        mainForm_->SetWindowState(TWindowState::Minimized);
      }
    }
    if (ShowMainForm) {
      if (mainForm_->WindowState() == TWindowState::Minimized) {
        Minimize();
      } else {
        mainForm_->Show();
      }
    }
  }
  while (!terminated_) HandleMessage();
}

void TApplication::HandleMessage() {
  MSG msg;
  BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  // GetMessageA gives 0 for WM_QUIT and -1 for an error. Both end the loop; a plain test for
  // nonzero would take -1 for a message.
  if (got == 0 || got == -1) {
    terminated_ = true;
    return;
  }
  try {
    // Keyboard navigation (Tab, Enter for the default button) inside our forms.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
      // The key goes to a child window, so the form is looked up from its root. When
      // IsDialogMessageA returns true it has already dispatched the message, and dispatching it
      // again would handle the key twice.
      HWND root = GetAncestor(msg.hwnd, GA_ROOT);
      if (root && dynamic_cast<TForm*>(TWinControl::FromHandle(root)) &&
          IsDialogMessageA(root, &msg)) {
        return;
      }
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  } catch (...) {
    HandleWindowException();
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  // Only looks at the queue: HandleMessage takes the message off itself.
  while (!terminated_ && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) {
      PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
      // WM_QUIT is used up here, so this flag is what makes Run's loop end afterwards.
      terminated_ = true;
      break;
    }
    HandleMessage();
  }
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

void TApplication::Minimize() {
  ShowWindow(Handle(), SW_MINIMIZE);
}

void TApplication::Restore() {
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
}

void TApplication::DestroyForms() {
  // From the closing step on the application counts as terminated, also when no message
  // loop ran: nothing the forms still do meanwhile (a timer ticking inside the error box of
  // a failed write) may act on a form that is gone or going.
  terminated_ = true;
  for (TForm* form : forms_) {
    if (form->Handle()) ShowWindow(form->Handle(), SW_HIDE);
  }
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    form->BeforeDestruction();
    delete form;  // FormDestroyed takes it off the list
  }
}

void TApplication::ShowException(const std::exception& e) {
  std::string text = ErrorBoxText(e.what());
  HWND owner = GetActiveWindow();
  if (!owner) owner = Handle();
  MessageBoxA(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::FormActivated(TForm* form) {
  if (focusedForm_ == form) return;
  TForm* previous = focusedForm_;
  // The record changes before either event, so handlers already see the new form, and a nested
  // call for the same form returns at once.
  focusedForm_ = form;
  if (previous) previous->Deactivated();
  form->Activated();
}

bool TApplication::AnyFormVisible() const {
  return std::any_of(forms_.begin(), forms_.end(), [](TForm* f) { return f->Visible(); });
}

void TApplication::FormShown(TForm* form) {
  // The taskbar button comes with the first form, or with the main window.
  if (IsWindowVisible(Handle())) return;
  // Shown normally (not merely without activation), or some taskbars leave the button out.
  if (!mainForm_ || form == mainForm_) ShowWindow(Handle(), SW_SHOWNORMAL);
}

void TApplication::FormHidden(TForm*) {
  if (!AnyFormVisible() && IsWindowVisible(Handle()) && !IsIconic(Handle())) {
    ShowWindow(Handle(), SW_HIDE);
  }
}

void TApplication::FormDestroyed(TForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (focusedForm_ == form) focusedForm_ = nullptr;
  if (mainForm_ == form) mainForm_ = nullptr;
}

namespace {
struct DisableContext {
  HWND except;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND hwnd, LPARAM lp) {
  auto* c = reinterpret_cast<DisableContext*>(lp);
  // Windows already disabled are left off the list, so nested modal windows undo just their own
  // work. If the first disables A and the second disables B, closing the second enables B and A
  // stays disabled.
  if (hwnd != c->except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    EnableWindow(hwnd, FALSE);
    c->windows.push_back(hwnd);
  }
  return TRUE;
}
}  // namespace

std::vector<HWND> TApplication::DisableTaskWindows(HWND except) {
  DisableContext context{except, {}};
  EnumThreadWindows(GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&context));
  return context.windows;
}

void TApplication::EnableTaskWindows(const std::vector<HWND>& windows) {
  for (HWND hwnd : windows) {
    // A window may have been destroyed while the modal one was open.
    if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
  }
}

LRESULT TApplication::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (hooks_.Before(msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_ENDSESSION:
      if (wp) terminated_ = true;
      return 0;
    case WM_CLOSE:
      // The taskbar button's Close closes the main form, which ends the program.
      if (mainForm_) mainForm_->Close();
      return 0;
    case WM_ACTIVATE:
      // The application window itself is never worked in: pass the activation on.
      if (LOWORD(wp) != WA_INACTIVE && mainForm_ && mainForm_->Visible() &&
          IsWindowEnabled(mainForm_->Handle())) {
        SetActiveWindow(mainForm_->Handle());
        return 0;
      }
      break;
  }
  result = DefaultHandling(msg, wp, lp);
  hooks_.After(msg, wp, lp, result);
  return result;
}

}  // namespace gui
