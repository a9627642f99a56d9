// The install plan: what the install script fills from the package, plus the
// fields the install worker uses while it runs. One plan exists per program run.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/languages.h"
#include "core/package_tree.h"
#include "core/run_log.h"
#include "core/script_format.h"
#include "core/shell_places.h"

namespace touch {

struct FileRef {
  PackageFile* file = nullptr;
};

struct ShortcutEntry {
  PackageFile* file = nullptr;
  std::u16string text;  // display text, at most 259 characters
};

struct ServiceEntry {
  PackageFile* file = nullptr;
  std::optional<std::u16string> description;
};

// The batches of one driver, indexed by DriverSlot (core/script_format.h).
struct DriverSet {
  std::array<PackageFile*, kDriverSlotCount> slots{};
};

struct LicenseEntry {
  std::uint8_t code = 0;  // a language's license code (core/languages.h), or any byte the package holds
  PackageFile* file = nullptr;
};

// What the window hands to the install worker; copied by value when it starts.
struct WorkerParams {
  void* window = nullptr;        // HWND receiving progress messages; null: no messages
  std::u16string targetFolder;   // base folder, at most 259 characters
  // targetFolder is the product folder itself (a folder given on the command line),
  // not the base below which the company and product folders go.
  bool targetIsProductFolder = false;
  bool unattended = false;
  // An unattended run whose window shows the progress bar (a passive run): it
  // receives the step counts, nothing else that an attended run's window does.
  bool showsProgress = false;
  bool showPanel = true;
  std::int32_t hidCount = 0;
  std::uint32_t languageId = kDefaultLanguageId;
  // Whether the programs the package starts after the installation are started: a
  // silent run from the command line starts them only when /launch asks.
  bool launchPrograms = true;
  // The account that installs: where the shortcuts and the autostart go follows
  // from it (core/shell_places.h). Left empty, they go where a person's go.
  InstallingAccount account;
  // The run log asked for by the settings; null: none. Shared, since the worker
  // may still note its last events while the window goes.
  std::shared_ptr<RunLog> runLog;
};

// The handle of a worker thread. The Windows side derives from it and closes the
// thread handle in its destructor, without waiting for the thread.
class WorkerThread {
 public:
  virtual ~WorkerThread() = default;
};

struct InstallPlan {
  std::u16string companyFolder;  // kept across ResetInstallPlan
  std::u16string productFolder;  // kept across ResetInstallPlan
  PackageFile* mainApplication = nullptr;
  PackageFile* mainService = nullptr;
  PackageFile* uninstaller = nullptr;

  // Every list head first: index 0 is the entry of the last directive read.
  std::vector<FileRef> launchAfterInstall;
  std::vector<FileRef> autoStart;
  std::vector<ShortcutEntry> startMenuShortcuts;
  std::vector<ShortcutEntry> desktopMenuEntries;
  std::vector<FileRef> systemFiles;
  std::vector<ShortcutEntry> desktopShortcuts;
  std::vector<ServiceEntry> services;
  std::vector<DriverSet> driverSets;
  std::vector<LicenseEntry> licenses;

  std::unique_ptr<PackageTree> tree;

  // The worker's fields.
  WorkerParams workerParams;
  std::atomic<bool> runFlag{false};
  std::unique_ptr<WorkerThread> workerThread;
};

// Parses the script block (starting at its length field) into the plan. True when
// the whole block was read; on failure what was read before stays.
bool ParseInstallScript(const std::uint8_t* script, std::size_t size, InstallPlan& plan);

// Drops a held worker handle (clearing the run flag first), empties every list and
// clears the three designated files. Folder names and the tree stay.
void ResetInstallPlan(InstallPlan& plan);

}  // namespace touch
