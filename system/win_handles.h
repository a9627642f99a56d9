// Owners for the Win32 handles the installer opens. Every operation that opens a
// system handle closes it before it returns; these types make that automatic.
// Handles whose invalid value is NULL and those whose invalid value is
// INVALID_HANDLE_VALUE get distinct types.
#pragma once

#include <windows.h>
#include <winsvc.h>
#include <tlhelp32.h>

#include <string>
#include <string_view>
#include <utility>

namespace touch {

// Traits name the handle type, its invalid value and how to close it.
template <typename Traits>
class UniqueHandle {
  using T = typename Traits::Type;

 public:
  UniqueHandle() = default;
  explicit UniqueHandle(T h) : h_(h) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
  UniqueHandle& operator=(UniqueHandle&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  T get() const { return h_; }
  T* put() {
    reset();
    return &h_;
  }
  T release() { return std::exchange(h_, Traits::invalid()); }
  void reset(T h = Traits::invalid()) {
    if (h_ != Traits::invalid()) Traits::close(h_);
    h_ = h;
  }
  explicit operator bool() const { return h_ != Traits::invalid(); }

 private:
  T h_ = Traits::invalid();
};

template <typename T, auto Close>
struct NullTraits {
  using Type = T;
  static T invalid() { return nullptr; }
  static void close(T h) { Close(h); }
};
template <auto Close>
struct InvalidValueTraits {
  using Type = HANDLE;
  static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
  static void close(HANDLE h) { Close(h); }
};

inline void CloseHandleFn(HANDLE h) { ::CloseHandle(h); }
inline void RegCloseKeyFn(HKEY h) { ::RegCloseKey(h); }
inline void CloseServiceFn(SC_HANDLE h) { ::CloseServiceHandle(h); }
inline void FindCloseFn(HANDLE h) { ::FindClose(h); }
inline void DeleteDcFn(HDC h) { ::DeleteDC(h); }
inline void DeleteObjectFn(HGDIOBJ h) { ::DeleteObject(h); }
inline void LocalFreeFn(HLOCAL h) { ::LocalFree(h); }
inline void FreeLibraryFn(HMODULE h) { ::FreeLibrary(h); }

// Kernel objects whose failure value is NULL: threads, processes, tokens.
using UniqueHandleNull = UniqueHandle<NullTraits<HANDLE, CloseHandleFn>>;
// Files and snapshots, whose failure value is INVALID_HANDLE_VALUE.
using UniqueFile = UniqueHandle<InvalidValueTraits<CloseHandleFn>>;
using UniqueSnapshot = UniqueFile;
using UniqueFind = UniqueHandle<InvalidValueTraits<FindCloseFn>>;
using UniqueKey = UniqueHandle<NullTraits<HKEY, RegCloseKeyFn>>;
using UniqueService = UniqueHandle<NullTraits<SC_HANDLE, CloseServiceFn>>;
using UniqueMemDc = UniqueHandle<NullTraits<HDC, DeleteDcFn>>;
using UniqueGdiObject = UniqueHandle<NullTraits<HGDIOBJ, DeleteObjectFn>>;
// Memory the system hands back for the caller to free with LocalFree (security
// descriptors among others).
using UniqueLocal = UniqueHandle<NullTraits<HLOCAL, LocalFreeFn>>;
using UniqueModule = UniqueHandle<NullTraits<HMODULE, FreeLibraryFn>>;

// A COM interface pointer released on scope exit.
template <typename I>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  I* get() const { return p_; }
  I* operator->() const { return p_; }
  I** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  I* p_ = nullptr;
};

// char16_t and wchar_t are both 16 bits under mingw: the Win32 layer passes the
// portable core's strings straight through.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wchar_t is UTF-16");
inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline wchar_t* W(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }
inline const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
inline std::u16string U(const wchar_t* s) { return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string(); }
inline std::u16string U(const wchar_t* s, std::size_t n) { return std::u16string(reinterpret_cast<const char16_t*>(s), n); }

}  // namespace touch
