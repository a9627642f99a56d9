// One installer at a time. Every copy of setup.exe takes a named mutex of the
// product before its window exists; a copy that finds the mutex held by another
// copy shows that copy's window (when it has one on screen) and ends, so that two
// copies never install into the same folder at once.
//
// The mutex lives in a private namespace whose boundary holds the Administrators
// group: only a process that holds that group may create or open the namespace,
// so no ordinary user's program can take the name first and keep every
// installation out (with 1618). Where the system makes no private namespace
// (Wine has none), the mutex falls back to the Global namespace, so that copies
// started in other sessions meet it too.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "system/win_handles.h"

namespace touch {

// "Global\" and the last component of the product key's path, then "Setup":
// Global\OrvanelV5Setup for SOFTWARE\OrvanelV5.
std::u16string InstanceMutexName(std::u16string_view productKeyPath);

// The mutex of one running copy; the system releases it when the process ends.
class SingleInstance {
 public:
  enum class Result { Acquired, HeldElsewhere, Unavailable };

  // name is the Global name of InstanceMutexName; its part after "Global\" also
  // names the private namespace. Acquired: this copy is the only one.
  // HeldElsewhere: another copy holds the name (also when it exists with a
  // security descriptor that refuses us). Unavailable: no mutex could be made for
  // another reason; the caller runs on.
  Result Acquire(std::u16string_view name);

  // Whether the mutex taken lives in the administrators' private namespace (false
  // after the fallback to the Global name).
  bool inPrivateNamespace() const { return namespace_ != nullptr; }

 private:
  Result AcquireNamed(const std::u16string& name);

  struct NamespaceCloser {
    void operator()(HANDLE h) const;
  };
  std::unique_ptr<void, NamespaceCloser> namespace_;  // kept for the process's life
  UniqueHandleNull mutex_;
};

// Opens, or creates, the private namespace alias bounded by the Administrators
// group; null where the system has none or refuses this process.
HANDLE OpenAdminNamespace(const std::u16string& alias);

// Shows the window of the copy that holds the mutex: found by its class name and
// title, restored when minimised and brought to the foreground. A hidden window
// (an unattended copy) stays hidden. True when a visible window was found.
bool BringOtherCopyForward(const std::u16string& className, const std::u16string& title);

}  // namespace touch
