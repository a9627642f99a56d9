// The package the install worker's tests install: a product with every kind of
// entry (files, drivers, a service, shortcuts, a desktop menu entry, a system
// file, the uninstall entry, autostart and a program run afterwards), built in
// memory with the package writer. Options leave parts out or add to it.
#pragma once

#include <string>
#include <string_view>

namespace touch::test {

constexpr char16_t kCompany[] = u"T2 Maker";
constexpr char16_t kProduct[] = u"Touch Product";
// The batches note their runs outside the installation, so that the folders can
// be compared before and after.
constexpr char16_t kRunsFolder[] = u"C:\\t2runs";
constexpr char16_t kRunsLog[] = u"C:\\t2runs\\runs.log";

// A driver batch that notes its run ("name argument") in the runs log and ends with
// the exit code; extra runs first.
std::string Batch(std::string_view extra = {}, int exitCode = 0);

struct PackageOptions {
  std::u16string root = kProduct;  // the package's root folder name
  bool drivers = true;
  bool service = true;
  std::u16string serviceFolder = u"";  // where the service program lies: "" or "bin\\"
  bool slowHidInstall = false;  // the HID install batch takes about two seconds
  int hidInstallExit = 0;       // the HID install batch's exit code
  // A first driver entry whose x86 install batch is tagged HID while its x64 one
  // is not: an HID entry either way.
  bool mixedHid = false;
  int extraAutoStarts = 0;  // more autostart programs, auto\aNNNNN.exe
  int extraFiles = 0;       // more data files, many\fNNNNN.bin, each with bytes of its own
  int largeFiles = 0;       // text files of 150 KiB that compress, large\lNN.txt
};

// A product with every kind of entry. Script order of the drivers: serial, HID,
// pen, x86-only; the worker installs HID, serial, pen, which is neither the
// script's order nor the list's head-first order.
std::string MakePackage(const PackageOptions& options = {});

}  // namespace touch::test
