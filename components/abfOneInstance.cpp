#include "components/abfOneInstance.h"

#include <vector>

#include "components/OneInstanceNames.h"
#include "gui/Application.h"
#include "gui/Dialogs.h"
#include "gui/ErrorText.h"
#include "gui/Exceptions.h"

namespace components {

namespace {

// The title as the application window carries it, which is what a running copy shows.
std::string WindowText(HWND hwnd) {
  std::vector<char> text(GetWindowTextLengthA(hwnd) + 1);
  int n = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  return std::string(text.data(), n > 0 ? n : 0);
}

}  // namespace

bool TabfOneInstance::ReadProperty(const std::string& key, const gui::LayoutValue& value,
                                   gui::LayoutReader& reader) {
  if (key == "Identifier") {
    identifier_ = gui::AsText(value);
  } else if (key == "ActivatePrevInstance") {
    activatePrevInstance_ = gui::AsBool(value);
  } else if (key == "ShowMessage") {
    showMessage_ = gui::AsBool(value);
  } else if (key == "Message") {
    message_ = gui::AsText(value);
  } else if (key == "ExeNameAsIdentifier") {
    if (gui::AsBool(value))
      throw gui::EReadError(gui::Join({"TabfOneInstance.", key, " is not supported"}));
  } else {
    return gui::Component::ReadProperty(key, value, reader);
  }
  return true;
}

void TabfOneInstance::Loaded() {
  const std::string title = WindowText(gui::Application->Handle());
  if (!AnotherCopyRuns(title)) return;
  gui::Application->ShowMainForm = false;
  if (showMessage_) gui::ShowMessage(message_);
  if (activatePrevInstance_) ActivateRunningCopy(title);
  // The rest of the start-up still runs; the copy ends when its loop takes the request.
  gui::Application->Terminate();
}

bool TabfOneInstance::AnotherCopyRuns(const std::string& title) {
  const std::string stem = OneInstanceStem(title, identifier_);
  // The guard keeps two copies that check at the same moment apart: the one that finds it
  // already made counts the other as running.
  SetLastError(0);
  HANDLE guard = CreateMutexA(nullptr, TRUE, OneInstanceGuardName(stem).c_str());
  if (GetLastError() != 0 || !guard) {
    foreignGuard_.Reset(guard);
    return true;
  }
  // Released and closed as the check ends, once the instance mutex has been decided.
  gui::OwnedMutex ownGuard;
  ownGuard.Reset(guard, true);

  HANDLE instance = CreateMutexA(nullptr, FALSE, OneInstanceMutexName(stem).c_str());
  const DWORD wait = WaitForSingleObject(instance, 0);
  // A copy that died without releasing the mutex left it abandoned: the wait obtains it
  // all the same, and a failed wait is no running copy either.
  instanceMutex_.Reset(instance, wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED);
  return wait == WAIT_TIMEOUT;
}

void TabfOneInstance::ActivateRunningCopy(const std::string& title) {
  const HWND own = gui::Application->Handle();
  HWND found = nullptr;
  do {
    found = FindWindowExA(nullptr, found, "TApplication", title.c_str());
  } while (found && found == own);
  if (!IsWindow(found)) return;
  if (IsIconic(found)) {
    OpenIcon(found);
  } else {
    SetForegroundWindow(found);
  }
}

}  // namespace components
