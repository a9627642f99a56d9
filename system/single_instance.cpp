// The installer's single-instance mutex; see single_instance.h.
#include "system/single_instance.h"

namespace touch {

std::u16string InstanceMutexName(std::u16string_view productKeyPath) {
  const std::size_t cut = productKeyPath.rfind(u'\\');
  const std::u16string_view product = cut == std::u16string_view::npos ? productKeyPath : productKeyPath.substr(cut + 1);
  std::u16string name = u"Global\\";
  name += product;
  name += u"Setup";
  return name;
}

SingleInstance::Result SingleInstance::Acquire(std::u16string_view name) {
  const std::u16string terminated(name);
  // Not taken as owner: the name alone marks the running copy, and no thread has
  // to release it; the handle is closed when this copy ends.
  mutex_.reset(CreateMutexW(nullptr, FALSE, W(terminated)));
  const DWORD error = GetLastError();
  if (!mutex_) return error == ERROR_ACCESS_DENIED ? Result::HeldElsewhere : Result::Unavailable;
  if (error == ERROR_ALREADY_EXISTS) {
    mutex_.reset();
    return Result::HeldElsewhere;
  }
  return Result::Acquired;
}

bool BringOtherCopyForward(const std::u16string& className, const std::u16string& title) {
  HWND other = FindWindowW(W(className), W(title));
  if (other == nullptr || !IsWindowVisible(other)) return false;
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  // Windows grants the foreground only under its own rules; a refusal leaves the
  // other window where it is, which is all that can be done from here.
  SetForegroundWindow(other);
  return true;
}

}  // namespace touch
