#include "system/shell_registry.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "core/disk_path.h"
#include "core/path_helpers.h"
#include "core/text16.h"
#include "system/file_replace.h"
#include "system/file_write.h"
#include "system/full_path.h"
#include "system/link_guard.h"
#include "system/win_handles.h"

namespace touch {
namespace {

constexpr char16_t kMenuShellKey[] = u"DesktopBackground\\Shell";
constexpr char16_t kUninstallKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char16_t kRunKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// A failed call leaves key empty.
Result CreateKey(HKEY root, const std::u16string& path, UniqueKey& key) {
  const Result result = FromStatus(::RegCreateKeyExW(root, W(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                     KEY_ALL_ACCESS, nullptr, key.put(), nullptr));
  if (!result) key.release();
  return result;
}

UniqueKey OpenKey(HKEY root, const std::u16string& path) {
  UniqueKey key;
  if (::RegOpenKeyExW(root, W(path), 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS) key.release();
  return key;
}

// REG_SZ with its terminating zero counted in the size.
Result WriteString(HKEY key, const wchar_t* name, const std::u16string& data) {
  const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(char16_t));
  return FromStatus(::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(W(data)), bytes));
}

Result WriteDword(HKEY key, const wchar_t* name, std::uint32_t value) {
  const DWORD data = value;
  return FromStatus(::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)));
}

// Releases COM on the calling thread when the call that initialised it ends.
struct ComScope {
  HRESULT hr = ::CoInitialize(nullptr);
  explicit operator bool() const { return SUCCEEDED(hr); }
  ~ComScope() {
    if (SUCCEEDED(hr)) ::CoUninitialize();
  }
};

}  // namespace

bool SpecialFolder(int csidl, bool create, std::u16string& out) {
  wchar_t folder[MAX_PATH] = {};
  if (!::SHGetSpecialFolderPathW(nullptr, folder, csidl, create ? TRUE : FALSE)) return false;
  out = U(folder);
  return true;
}

int StartMenuFolderOf(ShellPlaces places) {
  return places == ShellPlaces::AllUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS;
}

int DesktopFolderOf(ShellPlaces places) {
  return places == ShellPlaces::AllUsers ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOP;
}

Result CreateShortcut(const std::u16string& linkPath, const std::u16string& target, const std::u16string& place) {
  const std::u16string file = linkPath + u".lnk";
  if (!FitsPath(file)) return Failed(ERROR_FILENAME_EXCED_RANGE);
  ComScope com;
  if (!com) return FromHresult(com.hr);
  ComPtr<IShellLinkW> link;
  if (const HRESULT hr =
          ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void());
      FAILED(hr)) {
    return FromHresult(hr);
  }
  // A link with only its target set still opens the program; these results do not
  // decide anything.
  link->SetPath(W(target));
  link->SetDescription(L"");
  link->SetShowCmd(SW_SHOW);
  // The shell writes the link into memory only: saved to a path, it would write
  // through whatever stands there. The file is put in place by this program.
  ComPtr<IPersistStream> persist;
  if (const HRESULT hr = link->QueryInterface(IID_IPersistStream, persist.put_void()); FAILED(hr))
    return FromHresult(hr);
  ComPtr<IStream> stream;
  if (const HRESULT hr = ::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()); FAILED(hr)) return FromHresult(hr);
  if (const HRESULT hr = persist->Save(stream.get(), TRUE); FAILED(hr)) return FromHresult(hr);
  ULARGE_INTEGER end{};
  HGLOBAL memory = nullptr;
  if (const HRESULT hr = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &end); FAILED(hr)) return FromHresult(hr);
  if (const HRESULT hr = ::GetHGlobalFromStream(stream.get(), &memory); FAILED(hr)) return FromHresult(hr);
  const auto* bytes = static_cast<const std::uint8_t*>(::GlobalLock(memory));
  if (!bytes || end.QuadPart > ::GlobalSize(memory)) return Failed(ERROR_NOT_ENOUGH_MEMORY);
  // The install log records the link only when it exists, so only a link in place
  // counts as created.
  const Result put = PutFileInPlace(file, place, bytes, static_cast<std::size_t>(end.QuadPart));
  ::GlobalUnlock(memory);
  if (put) ::SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, W(file), nullptr);
  return put;
}

Result AddDesktopMenuEntry(const std::u16string& program, const std::u16string& text) {
  if (text.empty()) return Failed(ERROR_INVALID_NAME);
  const std::u16string path = std::u16string(kMenuShellKey) + u"\\" + text;
  UniqueKey key, command;
  return InOrder([&] { return CreateKey(HKEY_CLASSES_ROOT, path, key); },
                 [&] { return WriteString(key.get(), L"Icon", program); },
                 [&] { return WriteString(key.get(), L"Position", u"Bottom"); },
                 [&] {
                   key.reset();
                   return CreateKey(HKEY_CLASSES_ROOT, path + u"\\command", command);
                 },
                 [&] { return WriteString(command.get(), nullptr, QuotedCommand(program)); });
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

Result CopyToSystemFolder(const FileRef& entry, std::u16string& outPath) {
  std::u16string system;
  if (!SpecialFolder(CSIDL_SYSTEM, true, system)) return Failed(ERROR_PATH_NOT_FOUND);
  if (!entry.file) return Failed(0);
  const PackageFile& file = *entry.file;
  // The file goes into the system folder itself, never below or beside it.
  if (file.name.empty() || FileNameOf(file.name) != file.name || file.name.find(u'/') != std::u16string::npos ||
      file.name == u"." || file.name == u"..") {
    return Failed(ERROR_INVALID_NAME);
  }
  std::u16string path;
  if (!JoinPath(path, {system, file.name})) return Failed(ERROR_FILENAME_EXCED_RANGE);
  if (!FullPathBelow(path, system)) return Failed(ERROR_INVALID_NAME);
  // The copy's own handle must lie in the system folder as the file system finds it.
  std::u16string place;
  if (!FinalPathOf(system, place)) return Failed(ERROR_PATH_NOT_FOUND);
  outPath = path;
  // A short copy is not recorded, so it must not stay behind.
  return WriteWholeOrNothing(path, place, file.data, file.size, CREATE_ALWAYS);
}

Result WriteUninstallEntry(const UninstallEntry& entry) {
  if (entry.name.empty()) return Failed(ERROR_INVALID_NAME);
  UniqueKey key;
  if (Result created = CreateKey(HKEY_LOCAL_MACHINE, std::u16string(kUninstallKey) + u"\\" + entry.name, key);
      !created) {
    return created;
  }
  HKEY k = key.get();
  static const std::u16string kQuiet = u"/quiet";
  // The four values every entry has come first; then what deployment tools and the
  // Settings app look for. The entry can neither be changed nor repaired: only
  // removed, by the uninstaller.
  return InOrder([&] { return WriteString(k, L"DisplayIcon", entry.uninstaller); },
                 [&] { return WriteString(k, L"DisplayName", entry.name); },
                 [&] { return WriteString(k, L"Publisher", entry.publisher); },
                 [&] { return WriteString(k, L"UninstallString", QuotedCommand(entry.uninstaller)); },
                 [&] { return entry.version.empty() ? Done() : WriteString(k, L"DisplayVersion", entry.version); },
                 [&] { return WriteString(k, L"InstallLocation", entry.location); },
                 [&] { return WriteDword(k, L"EstimatedSize", entry.sizeKiB); },
                 [&] { return WriteDword(k, L"NoModify", 1); }, [&] { return WriteDword(k, L"NoRepair", 1); },
                 [&] { return WriteString(k, L"QuietUninstallString", QuotedCommand(entry.uninstaller, &kQuiet)); },
                 [&] { return entry.versionMajor ? WriteDword(k, L"VersionMajor", *entry.versionMajor) : Done(); },
                 [&] { return entry.versionMinor ? WriteDword(k, L"VersionMinor", *entry.versionMinor) : Done(); },
                 [&] { return entry.installDate.empty() ? Done() : WriteString(k, L"InstallDate", entry.installDate); });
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

Result SetRunValue(HKEY root, const std::u16string& command) {
  UniqueKey key;
  if (Result opened = FromStatus(::RegOpenKeyW(root, W(kRunKey), key.put())); !opened) {
    key.release();
    return opened;
  }
  const std::u16string name = BaseNameOf(command);
  // An empty name would be the key's default value, which is not ours.
  if (name.empty()) return Failed(ERROR_INVALID_NAME);
  return WriteString(key.get(), W(name), command);
}

bool DeleteRunValue(HKEY root, const std::u16string& command) {
  UniqueKey key;
  if (::RegOpenKeyW(root, W(kRunKey), key.put()) != ERROR_SUCCESS) return false;
  const std::u16string name = BaseNameOf(command);
  if (name.empty()) return false;
  return ::RegDeleteValueW(key.get(), W(name)) == ERROR_SUCCESS;
}

Result WriteProductKey(const InstallPlan& plan, const std::u16string& logPath, RegistryKeyRef& out) {
  UniqueKey key;
  if (Result created = CreateKey(HKEY_LOCAL_MACHINE, kProductKeyPath, key); !created) return created;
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
  // Like the values above, it only helps to find the installation; the next one
  // still looks beside the service when it is missing.
  if (!logPath.empty())
    WriteString(key.get(), kUninstallLogValue, logPath);
  else
    ::RegDeleteValueW(key.get(), kUninstallLogValue);
  out.root = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(HKEY_LOCAL_MACHINE));
  out.subKey = kProductKeyPath;
  return Done();
}

}  // namespace touch
