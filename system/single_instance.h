// One installer at a time. Every copy of setup.exe takes a named mutex of the
// product before its window exists; a copy that finds the mutex held by another
// copy shows that copy's window (when it has one on screen) and ends, so that two
// copies never install into the same folder at once. The mutex lives in the
// Global namespace, so that copies started in other sessions meet it too.
#pragma once

#include <windows.h>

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

  // Acquired: this copy is the only one. HeldElsewhere: another copy holds the
  // name (also when it exists with a security descriptor that refuses us).
  // Unavailable: no mutex could be made for another reason; the caller runs on.
  Result Acquire(std::u16string_view name);

 private:
  UniqueHandleNull mutex_;
};

// Shows the window of the copy that holds the mutex: found by its class name and
// title, restored when minimised and brought to the foreground. A hidden window
// (an unattended copy) stays hidden. True when a visible window was found.
bool BringOtherCopyForward(const std::u16string& className, const std::u16string& title);

}  // namespace touch
