// The sample package of the install worker's tests; see sample_package.h.
#include "tests/install/sample_package.h"

#include <gtest/gtest.h>

#include "core/package_writer.h"
#include "core/text16.h"
#include "system/win_handles.h"
#include "tests/system/machine_snapshot.h"

namespace touch::test {
namespace {

// The demo service program, built beside the test: installed as the product's service.
std::string ServiceProgram() {
  // A failed read only marks the test as failed. The bytes read so far, possibly none, are still
  // returned, so the package is built anyway.
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(ModuleFolder() + u"\\touchsvc.exe", bytes)) << "touchsvc.exe beside the test";
  return bytes;
}

}  // namespace

std::string Batch(std::string_view extra, int exitCode) {
  // %~n0 is the batch's own name without its extension and %1 its first argument, so hid_in86.bat
  // run without one logs "hid_in86 " with a trailing space. The extra text is pasted in as it
  // stands and has to end with its own line break, or the echo would join its last line. The
  // redirection makes runs.log but not its folder.
  return "@echo off\r\n" + std::string(extra) + "echo %~n0 %1>>C:\\t2runs\\runs.log\r\nexit /b " +
         std::to_string(exitCode) + "\r\n";
}

std::string MakePackage(const PackageOptions& options) {
  PackageSpec pkg;
  // The root may differ from kProduct: the product folder is named by the script entry below.
  pkg.root = options.root;
  pkg.AddFile(u"panel.exe", "panel program bytes");
  pkg.AddFile(u"uninst.exe", "uninstaller bytes");
  pkg.AddFile(u"launch.bat", Batch());
  pkg.AddFile(u"t2sys.dll", "system file bytes");
  pkg.AddFile(u"data\\empty.txt", "");
  pkg.AddFile(u"data\\sub\\config.ini", "[touch]\r\nmode=1\r\n");
  pkg.AddDir(u"data\\unused");
  ScriptWriter& s = pkg.script;
  s.CompanyFolder(kCompany);
  s.ProductFolder(kProduct);
  s.MainApplication(u"panel.exe");
  s.Uninstaller(u"uninst.exe");
  s.StartMenuShortcut(u"panel.exe", u"Touch Panel");
  s.DesktopShortcut(u"panel.exe", u"Touch Panel");
  s.DesktopMenuEntry(u"panel.exe", u"Touch.Panel");
  s.SystemFile(u"t2sys.dll");
  s.AutoStart(u"panel.exe");
  // Counting from 10000 keeps the names five digits long, so they sort by number up to i = 89999.
  // The number stands at both ends of the content, so a cut or swapped file shows: i = 98 gives
  // "10098x10098".
  for (int i = 0; i < options.extraFiles; ++i) {
    const std::string number = std::to_string(10000 + i);
    pkg.AddFile(u"many\\f" + U(std::to_wstring(10000 + i).c_str()) + u".bin",
                number + std::string(static_cast<std::size_t>(i % 97), 'x') + number);
  }
  for (int i = 0; i < options.largeFiles; ++i) {
    std::string text;
    while (text.size() < 150 * 1024)
      text += "line " + std::to_string(text.size()) + " of file " + std::to_string(i) + "\r\n";
    // The loop stops at or just past 153600 bytes; the resize then gives each file its own length,
    // 153600 for the first and 153601 for the second.
    text.resize(150 * 1024 + i);
    pkg.AddFile(u"large\\l" + U(std::to_wstring(10 + i).c_str()) + u".txt", text);
  }
  for (int i = 0; i < options.extraAutoStarts; ++i) {
    const std::u16string name = u"auto\\a" + U(std::to_wstring(10000 + i).c_str()) + u".exe";
    pkg.AddFile(name, "a");
    s.AutoStart(name);
  }
  s.LaunchAfterInstall(u"launch.bat");
  if (options.service) {
    // The folder is joined to the name without a separator, so a non-empty one must end in a
    // backslash.
    pkg.AddFile(options.serviceFolder + u"touchsvc.exe", ServiceProgram());
    s.Service(options.serviceFolder + u"touchsvc.exe", std::u16string(u"Touch screen service"));
  }
  // Added ahead of the other sets, because script order decides the order within the HID group.
  // Without drivers, mixedHid has no effect.
  if (options.drivers && options.mixedHid) {
    pkg.AddFile(u"drivers\\touchhid_in86.bat", Batch());
    pkg.AddFile(u"drivers\\mix_in64.bat", Batch());
    s.DriverSet({{kX86Install, u"drivers\\touchhid_in86.bat"}, {kX64Install, u"drivers\\mix_in64.bat"}});
  }
  if (options.drivers) {
    for (const char16_t* name : {u"drivers\\serial_in86.bat", u"drivers\\serial_in64.bat", u"drivers\\serial_un86.bat",
                                 u"drivers\\serial_un64.bat", u"drivers\\hid_in86.bat", u"drivers\\hid_un86.bat",
                                 u"drivers\\hid_un64.bat"})
      pkg.AddFile(name, Batch());
    // Kept out of the list above because its content depends on the options. Three pings wait
    // about a second between each, hence the two seconds.
    pkg.AddFile(u"drivers\\HID_in64.bat",
                 Batch(options.slowHidInstall ? "ping -n 3 127.0.0.1 >nul\r\n" : "", options.hidInstallExit));
    s.DriverSet({{kX86Install, u"drivers\\serial_in86.bat"},
                 {kX64Install, u"drivers\\serial_in64.bat"},
                 {kX86Uninstall, u"drivers\\serial_un86.bat"},
                 {kX64Uninstall, u"drivers\\serial_un64.bat"}});
    s.DriverSet({{kX86Install, u"drivers\\hid_in86.bat"},
                 {kX64Install, u"drivers\\HID_in64.bat"},
                 {kX86Uninstall, u"drivers\\hid_un86.bat"},
                 {kX64Uninstall, u"drivers\\hid_un64.bat"}});
    pkg.AddFile(u"drivers\\pen_in64.bat", Batch());
    pkg.AddFile(u"drivers\\pen_un64.bat", Batch());
    s.DriverSet({{kX64Install, u"drivers\\pen_in64.bat"}, {kX64Uninstall, u"drivers\\pen_un64.bat"}});
    // Nothing to install on x64: skipped without a message, a run or a record.
    pkg.AddFile(u"drivers\\only_in86.bat", Batch());
    // On 32-bit Windows this batch does run, and its missing uninstall slot is logged as an empty
    // record.
    s.DriverSet({{kX86Install, u"drivers\\only_in86.bat"}});
  }
  return BuildPackageBytes(pkg);
}

}  // namespace touch::test
