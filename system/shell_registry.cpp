#include "system/shell_registry.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "core/disk_path.h"
#include "core/path_helpers.h"
#include "core/text16.h"
#include "system/file_write.h"
#include "system/full_path.h"
#include "system/win_handles.h"

namespace touch {
namespace {

constexpr char16_t kMenuShellKey[] = u"DesktopBackground\\Shell";
constexpr char16_t kUninstallKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char16_t kRunKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The registry functions return their error rather than setting it: a failure is
// made the thread's last error too, which the run log reports.
bool Succeeded(LSTATUS status) {
  if (status == ERROR_SUCCESS) return true;
  ::SetLastError(static_cast<DWORD>(status));
  return false;
}

UniqueKey CreateKey(HKEY root, const std::u16string& path) {
  UniqueKey key;
  if (!Succeeded(::RegCreateKeyExW(root, W(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                   key.put(), nullptr))) {
    key.release();
  }
  return key;
}

UniqueKey OpenKey(HKEY root, const std::u16string& path) {
  UniqueKey key;
  if (!Succeeded(::RegOpenKeyExW(root, W(path), 0, KEY_ALL_ACCESS, key.put()))) key.release();
  return key;
}

// REG_SZ with its terminating zero counted in the size.
bool WriteString(HKEY key, const wchar_t* name, const std::u16string& data) {
  const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(char16_t));
  return Succeeded(::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(W(data)), bytes));
}

bool WriteDword(HKEY key, const wchar_t* name, std::uint32_t value) {
  const DWORD data = value;
  return Succeeded(::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)));
}

// Releases COM on the calling thread when the call that initialised it ends.
struct ComScope {
  bool ok = SUCCEEDED(::CoInitialize(nullptr));
  ~ComScope() {
    if (ok) ::CoUninitialize();
  }
};

}  // namespace

bool SpecialFolder(int csidl, bool create, std::u16string& out) {
  wchar_t folder[MAX_PATH] = {};
  if (!::SHGetSpecialFolderPathW(nullptr, folder, csidl, create ? TRUE : FALSE)) return false;
  out = U(folder);
  return true;
}

bool CreateShortcut(const std::u16string& linkPath, const std::u16string& target) {
  const std::u16string file = linkPath + u".lnk";
  if (!FitsPath(file)) return false;
  ComScope com;
  if (!com.ok) return false;
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.put_void()))) {
    return false;
  }
  // A link with only its target set still opens the program; these results do not
  // decide anything.
  link->SetPath(W(target));
  link->SetDescription(L"");
  link->SetShowCmd(SW_SHOW);
  ComPtr<IPersistFile> persist;
  if (FAILED(link->QueryInterface(IID_IPersistFile, persist.put_void()))) return false;
  // The install log records the link only when it exists, so only a saved link
  // counts as created.
  return SUCCEEDED(persist->Save(W(file), TRUE));
}

bool AddDesktopMenuEntry(const std::u16string& program, const std::u16string& text) {
  if (text.empty()) return false;
  const std::u16string path = std::u16string(kMenuShellKey) + u"\\" + text;
  {
    UniqueKey key = CreateKey(HKEY_CLASSES_ROOT, path);
    if (!key) return false;
    if (!WriteString(key.get(), L"Icon", program) || !WriteString(key.get(), L"Position", u"Bottom")) {
      return false;
    }
  }
  UniqueKey command = CreateKey(HKEY_CLASSES_ROOT, path + u"\\command");
  if (!command) return false;
  return WriteString(command.get(), nullptr, QuotedCommand(program));
}

bool RemoveDesktopMenuEntry(const std::u16string& text) {
  // An empty text would name the Shell key itself.
  if (text.empty()) return true;
  const std::u16string path = std::u16string(kMenuShellKey) + u"\\" + text;
  if (UniqueKey entry = OpenKey(HKEY_CLASSES_ROOT, path)) {
    ::RegDeleteKeyW(entry.get(), L"command");
    entry.reset();
    if (UniqueKey shell = OpenKey(HKEY_CLASSES_ROOT, kMenuShellKey)) ::RegDeleteKeyW(shell.get(), W(text));
  }
  return true;
}

bool CopyToSystemFolder(const FileRef& entry, std::u16string& outPath) {
  std::u16string system;
  if (!SpecialFolder(CSIDL_SYSTEM, true, system)) return false;
  if (!entry.file) return false;
  const PackageFile& file = *entry.file;
  // The file goes into the system folder itself, never below or beside it.
  if (file.name.empty() || FileNameOf(file.name) != file.name || file.name.find(u'/') != std::u16string::npos ||
      file.name == u"." || file.name == u"..") {
    return false;
  }
  std::u16string path;
  if (!JoinPath(path, {system, file.name}) || !FullPathBelow(path, system)) return false;
  bool written = false;
  UniqueFile handle(::CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle) {
    written = file.size == 0 || (file.data && WriteWhole(handle.get(), file.data.get(), file.size));
    handle.reset();
    // A short copy is not recorded, so it must not stay behind.
    if (!written) ::DeleteFileW(W(path));
  }
  outPath = path;
  return written;
}

bool WriteUninstallEntry(const UninstallEntry& entry) {
  if (entry.name.empty()) return false;
  UniqueKey key = CreateKey(HKEY_LOCAL_MACHINE, std::u16string(kUninstallKey) + u"\\" + entry.name);
  if (!key) return false;
  HKEY k = key.get();
  static const std::u16string kQuiet = u"/quiet";
  // The four values every entry has come first; then what deployment tools and the
  // Settings app look for. The entry can neither be changed nor repaired: only
  // removed, by the uninstaller.
  return WriteString(k, L"DisplayIcon", entry.uninstaller) && WriteString(k, L"DisplayName", entry.name) &&
         WriteString(k, L"Publisher", entry.publisher) &&
         WriteString(k, L"UninstallString", QuotedCommand(entry.uninstaller)) &&
         (entry.version.empty() || WriteString(k, L"DisplayVersion", entry.version)) &&
         WriteString(k, L"InstallLocation", entry.location) && WriteDword(k, L"EstimatedSize", entry.sizeKiB) &&
         WriteDword(k, L"NoModify", 1) && WriteDword(k, L"NoRepair", 1) &&
         WriteString(k, L"QuietUninstallString", QuotedCommand(entry.uninstaller, &kQuiet)) &&
         (!entry.versionMajor || WriteDword(k, L"VersionMajor", *entry.versionMajor)) &&
         (!entry.versionMinor || WriteDword(k, L"VersionMinor", *entry.versionMinor)) &&
         (entry.installDate.empty() || WriteString(k, L"InstallDate", entry.installDate));
}

bool ReadEntryUninstaller(const std::u16string& name, std::u16string& uninstaller) {
  if (name.empty()) return false;
  UniqueKey key = OpenKey(HKEY_LOCAL_MACHINE, std::u16string(kUninstallKey) + u"\\" + name);
  if (!key) return false;
  wchar_t buffer[kMaxPathChars + 1] = {};
  DWORD type = 0, bytes = sizeof(buffer) - sizeof(wchar_t);
  if (::RegQueryValueExW(key.get(), L"DisplayIcon", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return false;
  uninstaller = U(buffer);  // terminated: the buffer's last unit is never written
  return !uninstaller.empty();
}

bool DeleteUninstallEntry(const std::u16string& name) {
  // An empty name would delete the Uninstall key itself.
  if (name.empty()) return true;
  if (UniqueKey key = OpenKey(HKEY_LOCAL_MACHINE, kUninstallKey)) ::RegDeleteKeyW(key.get(), W(name));
  return true;
}

bool SetRunValue(const std::u16string& command) {
  UniqueKey key;
  if (!Succeeded(::RegOpenKeyW(HKEY_CURRENT_USER, W(kRunKey), key.put()))) return false;
  const std::u16string name = BaseNameOf(command);
  // An empty name would be the key's default value, which is not ours.
  if (name.empty()) return false;
  return WriteString(key.get(), W(name), command);
}

bool DeleteRunValue(const std::u16string& command) {
  UniqueKey key;
  if (::RegOpenKeyW(HKEY_CURRENT_USER, W(kRunKey), key.put()) != ERROR_SUCCESS) return false;
  const std::u16string name = BaseNameOf(command);
  if (name.empty()) return false;
  return ::RegDeleteValueW(key.get(), W(name)) == ERROR_SUCCESS;
}

bool WriteProductKey(const InstallPlan& plan, RegistryKeyRef& out) {
  UniqueKey key = CreateKey(HKEY_LOCAL_MACHINE, kProductKeyPath);
  if (!key) return false;
  if (plan.mainApplication) {
    // The values only describe the installation; a missing one leaves the product
    // working, so their results are passed over. A path too long for the system
    // is left out rather than written cut short.
    std::u16string path;
    WriteString(key.get(), L"Company", plan.companyFolder);
    if (DiskPathOf(*plan.mainApplication, path)) WriteString(key.get(), L"MainAppPath", path);
    WriteDword(key.get(), L"LanguageID", plan.workerParams.languageId);
    if (!plan.services.empty() && plan.services.front().file) {
      const ServiceEntry& service = plan.services.front();
      WriteString(key.get(), L"MainServiceName", BaseNameOf(service.file->name));
      if (DiskPathOf(*service.file, path)) WriteString(key.get(), L"MainServicePath", path);
      if (service.description) WriteString(key.get(), L"MainServiceDescription", *service.description);
    }
  }
  out.root = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE));
  out.subKey = kProductKeyPath;
  return true;
}

}  // namespace touch
