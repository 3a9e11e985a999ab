// The single-copy check: a copy started while another runs brings the running copy's
// application window forward and ends.
#pragma once

#include <windows.h>

#include <string>

#include "gui/Component.h"

namespace components {

// Owns a kernel handle; not copyable.
class KernelHandle {
 public:
  KernelHandle() = default;
  explicit KernelHandle(HANDLE h) : h_(h) {}
  ~KernelHandle() { Reset(); }
  KernelHandle(const KernelHandle&) = delete;
  KernelHandle& operator=(const KernelHandle&) = delete;
  void Reset(HANDLE h = nullptr) {
    if (h_) CloseHandle(h_);
    h_ = h;
  }
  HANDLE Get() const { return h_; }

 private:
  HANDLE h_ = nullptr;
};

// A named mutex this thread may own: released, when owned, before its handle closes.
class OwnedMutex {
 public:
  OwnedMutex() = default;
  ~OwnedMutex() { Reset(); }
  OwnedMutex(const OwnedMutex&) = delete;
  OwnedMutex& operator=(const OwnedMutex&) = delete;
  void Reset(HANDLE h = nullptr, bool owned = false) {
    if (owned_) ReleaseMutex(handle_.Get());
    handle_.Reset(h);
    owned_ = owned && h;
  }
  HANDLE Get() const { return handle_.Get(); }
  bool Owned() const { return owned_; }

 private:
  KernelHandle handle_;
  bool owned_ = false;
};

class TabfOneInstance : public gui::Component {
 public:
  explicit TabfOneInstance(gui::Component* owner) : gui::Component(owner) {}

  const std::string& Identifier() const { return identifier_; }
  // Whether this copy's check obtained the instance mutex.
  bool OwnsInstanceMutex() const { return instanceMutex_.Owned(); }

  bool ReadProperty(const std::string& key, const gui::LayoutValue& value,
                    gui::LayoutReader& reader) override;
  // The check.
  void Loaded() override;

 private:
  bool AnotherCopyRuns(const std::string& title);
  void ActivateRunningCopy(const std::string& title);

  std::string identifier_;
  bool activatePrevInstance_ = true;
  bool showMessage_ = false;
  std::string message_;
  // A guard that another copy made is left open for the whole run, like the instance
  // mutex, whose handle marks this copy as the running one until it ends.
  KernelHandle foreignGuard_;
  OwnedMutex instanceMutex_;
};

}  // namespace components
