// The installer's single-instance mutex; see single_instance.h.
#include "system/single_instance.h"

#include <sddl.h>

namespace touch {

std::u16string InstanceMutexName(std::u16string_view productKeyPath) {
  const std::size_t cut = productKeyPath.rfind(u'\\');
  const std::u16string_view product = cut == std::u16string_view::npos ? productKeyPath : productKeyPath.substr(cut + 1);
  std::u16string name = u"Global\\";
  name += product;
  name += u"Setup";
  return name;
}

void SingleInstance::NamespaceCloser::operator()(HANDLE h) const { ClosePrivateNamespace(h, 0); }

HANDLE OpenAdminNamespace(const std::u16string& alias) {
  HANDLE boundary = CreateBoundaryDescriptorW(W(alias), 0);
  if (!boundary) return nullptr;
  HANDLE space = nullptr;
  BYTE admins[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(admins);
  if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &size) &&
      AddSIDToBoundaryDescriptor(&boundary, admins)) {
    // The namespace itself only for SYSTEM and the administrators.
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;SY)(A;;GA;;;BA)", SDDL_REVISION_1, &raw,
                                                             nullptr)) {
      UniqueLocal descriptor(raw);
      SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor.get(), FALSE};
      space = CreatePrivateNamespaceW(&attributes, boundary, W(alias));
      // Another copy made it: the same boundary and name open it.
      if (!space && GetLastError() == ERROR_ALREADY_EXISTS) space = OpenPrivateNamespaceW(boundary, W(alias));
    }
  }
  DeleteBoundaryDescriptor(boundary);
  return space;
}

SingleInstance::Result SingleInstance::Acquire(std::u16string_view name) {
  std::u16string alias(name);
  constexpr std::u16string_view kGlobal = u"Global\\";
  if (alias.rfind(kGlobal, 0) == 0) alias.erase(0, kGlobal.size());
  namespace_.reset(OpenAdminNamespace(alias));
  if (namespace_) return AcquireNamed(alias + u"\\Setup");
  return AcquireNamed(std::u16string(name));
}

SingleInstance::Result SingleInstance::AcquireNamed(const std::u16string& name) {
  // Not taken as owner: the name alone marks the running copy, and no thread has
  // to release it; the handle is closed when this copy ends.
  mutex_.reset(CreateMutexW(nullptr, FALSE, W(name)));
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
