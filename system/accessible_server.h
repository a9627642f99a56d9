// The window's side of Microsoft Active Accessibility, which every Windows
// screen reader reads (through the UI Automation proxy too): WM_GETOBJECT for
// the client is answered with an IAccessible whose children are the items of an
// AccessibleView, and the changes between two views are raised as WinEvents.
//
// oleacc.dll is no KnownDLL: imported, the loader would take it from the
// program's own folder before the first statement runs. It is loaded from the
// system folder by its full path when a reader first asks, and LresultFromObject
// and CreateStdAccessibleObject are looked up in it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/accessible_view.h"

namespace touch {

// What the server asks of the window; every call comes on the window thread.
class AccessibleSource {
 public:
  virtual ~AccessibleSource() = default;
  virtual AccessibleView Describe() = 0;
  // A layout rectangle of the client in screen pixels.
  virtual RECT ToScreen(const SkinRect& layout) = 0;
  // The default action of a button (its AccessibleItem::action). Called from a
  // posted message, never inside the reader's call: the action may open a box.
  virtual void Press(std::uint32_t action) = 0;
};

class AccessibleObject;

class AccessibleServer {
 public:
  AccessibleServer(HWND window, AccessibleSource& source);
  ~AccessibleServer();  // disconnects the object from readers that still hold it
  AccessibleServer(const AccessibleServer&) = delete;
  AccessibleServer& operator=(const AccessibleServer&) = delete;

  // WM_GETOBJECT: the client's object for OBJID_CLIENT; 0 (the system's
  // default) for anything else or when the library cannot be had.
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  // Raises the events between the last view and the window's view now.
  void Notify();
  // An alert for the client: an error box is about to open over it.
  void Alert();
  // The message the default actions are posted with; the window hands it back
  // with OnPressMessage.
  static constexpr UINT kPressMessage = WM_APP + 0x41;
  void OnPressMessage(WPARAM action);

  // For the object: the window, the source, and the press posted.
  HWND window() const { return window_; }
  AccessibleSource& source() { return source_; }
  void PostPress(std::uint32_t action);

 private:
  HWND window_;
  AccessibleSource& source_;
  AccessibleObject* object_ = nullptr;  // one reference held while the server lives
  bool comStarted_ = false;
  AccessibleView last_;
  bool described_ = false;
};

}  // namespace touch
