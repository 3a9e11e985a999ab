// Owners of the Windows resources the program holds: each releases its resource when it goes
// and cannot be copied, so nothing leaks when an exception passes between acquiring and
// releasing. Code that only uses a resource takes the raw handle.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <utility>

namespace gui {

// Owns one handle of type H, released with Release; kNone is the empty handle.
template <typename H, auto Release, H kNone = H{}>
class Owned {
 public:
  Owned() = default;
  explicit Owned(H h) : h_(h) {}
  ~Owned() { Reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  H Get() const { return h_; }
  explicit operator bool() const { return h_ != kNone; }
  void Reset(H h = kNone) {
    if (h_ != kNone) Release(h_);
    h_ = h;
  }
  // Where a call that hands out a handle puts it; releases the one held before.
  H* Out() {
    Reset();
    return &h_;
  }

 private:
  H h_ = kNone;
};

namespace handles {
inline void FreeLocal(void* memory) {
  LocalFree(memory);
}
}  // namespace handles

// A kernel object: a mutex, a file.
using KernelHandle = Owned<HANDLE, &CloseHandle>;
// A GDI object made by the program: a font, a brush, a pen, a bitmap.
template <typename H>
using GdiObject = Owned<H, &DeleteObject>;
using EnhancedMetafile = Owned<HENHMETAFILE, &DeleteEnhMetaFile>;
// A device context made by CreateCompatibleDC.
using MemoryDC = Owned<HDC, &DeleteDC>;
using MenuHandle = Owned<HMENU, &DestroyMenu>;
using RegistryKey = Owned<HKEY, &RegCloseKey>;
using LoadedModule = Owned<HMODULE, &FreeLibrary>;
using GlobalAtom = Owned<ATOM, &GlobalDeleteAtom, ATOM{0}>;
// A window made without an object of ours behind it.
using WindowHandle = Owned<HWND, &DestroyWindow>;
// Memory the system allocated for the caller with LocalAlloc (FormatMessage's buffer).
using LocalMemory = Owned<void*, &handles::FreeLocal>;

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

// A device context of a window (or of the screen, for null), from GetDC to ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~WindowDC() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// The painting of a window's invalid part, from BeginPaint to EndPaint.
class PaintDC {
 public:
  explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
  ~PaintDC() { EndPaint(hwnd_, &paint_); }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// An object selected into a device context for the scope, the one it replaced put back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// COM for the calling thread, in a single-threaded apartment, for the scope; undone only
// when this scope did it.
class ComApartment {
 public:
  ComApartment() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (initialized_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialized_;
};

// One COM interface pointer, released on every way out.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  // Where a call that hands out an interface puts it.
  void** Out() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

}  // namespace gui
