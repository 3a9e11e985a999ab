// The application object: the hidden application window that owns every form and
// carries the taskbar button, the forms it creates, the message loop and the error box.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gui/Handles.h"
#include "gui/Window.h"

namespace gui {

class TForm;

class TApplication : public Window {
 public:
  TApplication();
  ~TApplication() override;

  // COM for the GUI thread, undone when the application object goes.
  void Initialize();
  // Components that look at the application window's messages before it handles them, as
  // the tray icon watches for the application being minimized.
  void AddHook(MessageHook* hook) { hooks_.Add(hook); }
  void RemoveHook(MessageHook* hook) { hooks_.Remove(hook); }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  // The full path of the program's executable module.
  std::string ExeName() const;

  // Creates a form owned by the application (which frees it at the end). The variable holds the
  // form while its constructor runs and is cleared when the constructor fails; the first form so
  // created becomes the main form once its constructor has returned.
  template <typename T>
  void CreateForm(T*& ref) {
    void* memory = ::operator new(sizeof(T));
    ref = static_cast<T*>(memory);
    try {
      new (memory) T(nullptr);
    } catch (...) {
      ::operator delete(memory);
      ref = nullptr;
      throw;
    }
    FormCreated(ref);
  }
  TForm* MainForm() const { return mainForm_; }
  bool ShowMainForm = true;

  void Run();
  // Handles one message, waiting for one when none is queued.
  void HandleMessage();
  // Handles the messages that are waiting, then returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // The run ends without a quit request: the start-up failed before the message loop, and
  // nothing may act behind the box that reports it.
  void SetTerminated() { terminated_ = true; }
  // Minimizes the application window (and so the main window with it).
  void Minimize();
  // Restores the application window when it is minimized; otherwise does nothing.
  void Restore();
  // The closing step: the application counts as terminated from here on; hides the
  // windows the application owns and frees the forms, the last created first.
  void DestroyForms();

  // The error box: the message with a full stop added where it lacks one, titled with
  // the application title, the error icon and one OK button.
  void ShowException(const std::exception& e);

  // The record of the form that has the keyboard focus (see FormActivated).
  TForm* FocusedForm() const { return focusedForm_; }
  // Puts the record back without any event, as a modal window does when it closes.
  void SetFocusedForm(TForm* form) { focusedForm_ = form; }
  // The focus entered the form: when the record names another form (or none), that form
  // is deactivated, the record set, and the entered form activated.
  void FormActivated(TForm* form);

  void FormShown(TForm* form);
  void FormHidden(TForm* form);
  void FormDestroyed(TForm* form);
  std::vector<HWND> DisableTaskWindows(HWND except);
  void EnableTaskWindows(const std::vector<HWND>& windows);

 private:
  void FormCreated(TForm* form);
  bool AnyFormVisible() const;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

  HookList<MessageHook> hooks_;
  std::string title_;
  std::vector<TForm*> forms_;
  TForm* mainForm_ = nullptr;
  TForm* focusedForm_ = nullptr;
  bool terminated_ = false;
  std::unique_ptr<ComApartment> com_;
  // The application object that was current before this one, put back when this one goes.
  TApplication* previous_;
};

// The one application object, made at program start.
extern TApplication* Application;

// Primary screen, as the layouts place their forms on it.
struct TScreen {
  static int Width() { return GetSystemMetrics(SM_CXSCREEN); }
  static int Height() { return GetSystemMetrics(SM_CYSCREEN); }
};

}  // namespace gui
