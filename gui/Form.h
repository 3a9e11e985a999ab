// Forms: top-level windows made from a stored layout, owned by the application window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/Controls.h"
#include "gui/NameTable.h"

namespace gui {

class TMainMenu;
class TButton;

enum class TBorderStyle { None, Single, Sizeable, Dialog };
enum class TPosition { Designed, ScreenCenter, DesktopCenter };
enum class TWindowState { Normal, Minimized, Maximized };
enum class TCloseAction { None, Hide, Free, Minimize };
using CloseEvent = std::function<void(Component* sender, TCloseAction& action)>;

constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

// A component that watches the messages of the form it belongs to, as the form hook and
// the size restriction do. Hooks see a message before the form's own handling (and may
// answer it) and its result after.
class FormHook : public MessageHook {
 public:
  // The form's window was made anew.
  virtual void HandleRecreated() {}
};

class TForm : public TWinControl {
 public:
  // className is the window class, the form class's name ("TForm1").
  TForm(Component* owner, const char* className);
  ~TForm() override;

  const std::string& FormClassName() const { return className_; }
  // Reads the stored layout (an RCDATA resource of that name) and runs the creation event.
  void LoadLayout(const char* resourceName);
  // A form built by code: only the window, with the current settings.
  void CreateNew();
  // Runs the destroy event; the application calls it before freeing the form.
  void BeforeDestruction();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  void Show();
  void Hide() { SetVisible(false); }
  void SetVisible(bool visible) override;
  int ShowModal();
  void Close();
  bool Modal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  // Where the first showing places the form.
  void SetPosition(TPosition position) { position_ = position; }
  void SetBorderStyle(TBorderStyle style);
  void SetBounds(int left, int top, int width, int height) override;
  void SetClientSize(int width, int height);
  TMainMenu* Menu() const { return menu_; }
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control) { activeControl_ = control; }

  void AddHook(FormHook* hook) { hooks_.Add(hook); }
  void RemoveHook(FormHook* hook) { hooks_.Remove(hook); }
  // Makes the window anew with the current settings, as changing the frame style does.
  void RecreateHandle();

  // The application's record of its focused form calls these.
  void Activated();
  void Deactivated();

  NotifyEvent OnCreate, OnShow, OnActivate, OnDeactivate, OnClick, OnDestroy;
  CloseEvent OnClose;

  // Published handlers and fields, bound by name while the layout is read.
  NotifyEvent FindHandler(const std::string& name) const;
  CloseEvent FindCloseHandler(const std::string& name) const;
  void ComponentCreated(Component* c);
  // After the layout's components are read: a field that none of them filled is a read
  // error, as a misspelt name would leave its pointer null.
  void CheckFieldsBound() const;

  bool ReadProperty(const std::string& key, const LayoutValue& value,
                    LayoutReader& reader) override;
  void ResolveReferences(LayoutReader& reader) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  // The names are texts rather than strings, so that the many calls of a form's constructor
  // each pass a pointer and no more.
  void Publish(const char* name, NotifyEvent handler);
  // A handler that is a method of the form's own class, as the program's forms publish them.
  template <typename Form>
  void Publish(const char* name, void (Form::*method)(Component*)) {
    Form* form = static_cast<Form*>(this);
    Publish(name, [form, method](Component* sender) { (form->*method)(sender); });
  }
  template <typename Form>
  void PublishClose(const char* name, void (Form::*method)(Component*, TCloseAction&)) {
    Form* form = static_cast<Form*>(this);
    PublishClose(name, [form, method](Component* sender, TCloseAction& action) {
      (form->*method)(sender, action);
    });
  }
  void PublishClose(const char* name, CloseEvent handler);
  // The field that the component of that name goes into when the layout makes it; it must
  // be of the field's class.
  template <typename T>
  void Field(const char* name, T*& field) {
    AddField(name, &field, &BindField<T>);
  }
  void GetCreateParams(CreateParams& params) override;
  void HandleCreated() override;
  virtual LRESULT FormWndProc(UINT msg, WPARAM wp, LPARAM lp);

 private:
  void ApplyPosition();
  void CloseModal();
  TButton* DefaultButton() const;
  void FocusFirstControl();

  std::string className_;
  std::string caption_;
  TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
  bool systemMenu_ = true, minimizeBox_ = true, maximizeBox_ = true;
  bool stayOnTop_ = false;
  TPosition position_ = TPosition::Designed;
  TWindowState windowState_ = TWindowState::Normal;
  int pendingClientWidth_ = -1, pendingClientHeight_ = -1;
  std::string iconName_;
  HICON icon_ = nullptr;
  std::string menuName_, activeControlName_;
  TMainMenu* menu_ = nullptr;
  TWinControl* activeControl_ = nullptr;
  HWND lastFocus_ = nullptr;
  bool shownOnce_ = false;
  bool modal_ = false;
  int modalResult_ = mrNone;
  bool leftPressed_ = false;
  bool destroying_ = false;
  HookList<FormHook> hooks_;
  NameTable<NotifyEvent> handlers_;
  NameTable<CloseEvent> closeHandlers_;
  // Where a field is and how a component goes into it: one function for each class of
  // field, not one for each field.
  struct FieldSlot {
    void* field;
    bool (*bind)(Component* component, void* field);
    bool bound;
  };
  template <typename T>
  static bool BindField(Component* component, void* field) {
    T* typed = dynamic_cast<T*>(component);
    *static_cast<T**>(field) = typed;
    return typed != nullptr;
  }
  void AddField(const char* name, void* field, bool (*bind)(Component*, void*));
  NameTable<FieldSlot> fields_;
};

}  // namespace gui
