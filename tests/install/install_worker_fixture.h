// The fixture of the install worker's scenarios: each test loads a package into a
// plan of its own and installs it below the program-files folder of a fresh Wine
// prefix, through a TestHost standing in for the window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/install_log.h"
#include "core/install_plan.h"
#include "core/package_container.h"
#include "core/package_tree.h"
#include "system/watched_pause.h"
#include "system/win_handles.h"
#include "tests/core/envelope_for_tests.h"
#include "tests/install/sample_package.h"
#include "tests/install/worker_test_host.h"
#include "tests/system/machine_snapshot.h"

namespace touch::test {

class InstallWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryW(W(std::u16string(kRunsFolder)), nullptr);
    DeleteFileW(W(std::u16string(kRunsLog)));
    target_ = Folder(CSIDL_PROGRAM_FILES);
  }

  // The tree points into the package bytes: the fixture keeps them while it installs.
  void Load(const std::string& package) {
    package_ = package;
    ASSERT_TRUE(LoadPackage(reinterpret_cast<const std::uint8_t*>(package_.data()), package_.size(), plan_));
    ASSERT_TRUE(plan_.tree);
  }

  // The same package as an envelope of 64 KiB pieces, compressed and stored in
  // turn, as setup.exe finds a compressed one: the tree is read from its pieces
  // and the worker writes each file from them, piece by piece.
  void LoadInPieces(const std::string& package) {
    package_ = package;
    const Bytes container(package_.begin(), package_.end());
    envelope_ = MakeEnvelope(container, kSmallestPiece, {PieceForm::kZstd, PieceForm::kZstd, PieceForm::kStored});
    ASSERT_TRUE(container_.Open(envelope_.data(), envelope_.size()));
    ASSERT_NE(container_.pieces(), nullptr);
    ASSERT_TRUE(container_.Check().Whole());
    ASSERT_TRUE(LoadPackage(container_, plan_));
    ASSERT_TRUE(plan_.tree);
  }

  WorkerParams Params(bool unattended = false) {
    WorkerParams params;
    params.targetFolder = target_;
    params.unattended = unattended;
    params.showPanel = false;
    params.hidCount = 0;
    params.languageId = 1031;
    return params;
  }

  std::u16string InstallFolder(const std::u16string& target) const {
    return target + u"\\" + kCompany + u"\\" + kProduct;
  }
  std::u16string Installed(std::u16string_view relative) const {
    return InstallFolder(target_) + u"\\" + std::u16string(relative);
  }
  // Installed paths in the worker's order: the tree's all-files list.
  std::vector<std::u16string> InstalledFiles() const {
    std::vector<std::u16string> out;
    for (const auto& f : plan_.tree->allFiles)
      out.push_back(Installed(f->directory ? f->directory->name + u"\\" + f->name : f->name));
    return out;
  }

  // The run's parameters make none of the pauses of someone watching (3000 ms on
  // completion, 500 after the launch, 50 per file, 30 per record of the earlier
  // installation's removal): run again over the installation just made, it takes
  // well over a second less than an attended run over it (under load here, 2 to
  // 2.5 s less; a run that made them would take as long). Both runs are timed as
  // the same kind of run on a prefix past its first start, so that a busy machine
  // slows both alike, where a bound on one run's time would not hold.
  void ExpectNoPausesOfSomeoneWatching(TestHost& host, const std::string& package, const WorkerParams& run) {
    host.Clear();
    Load(package);
    const std::uint64_t before = PausedForSomeoneWatchingMs();
    ASSERT_TRUE(host.Install(run));
    EXPECT_EQ(PausedForSomeoneWatchingMs() - before, 0u) << "the run paused as for someone watching";
    // Its attended twin makes them: the end's pause alone is 3 s.
    host.Clear();
    Load(package);
    const std::uint64_t attended = PausedForSomeoneWatchingMs();
    ASSERT_TRUE(host.Install(Params()));
    EXPECT_GE(PausedForSomeoneWatchingMs() - attended, 1500u) << "the attended run made no pauses";
  }

  // The machine as far as these installations can change it, the product's
  // service and the one that blocks its name included.
  static MachineState Snapshot() { return test::Snapshot({u"touchsvc", u"t2blocker"}); }

  std::string package_;  // declared before the plan, so it outlives the tree
  Bytes envelope_;  // the same for LoadInPieces' envelope
  PackageContainer container_;  // and the pieces it reads
  InstallPlan plan_;
  std::u16string target_;
};

// The install log as it stands on disk now, or an empty list when it cannot be read.
inline std::vector<std::pair<int, std::u16string>> LogOnDisk(const std::u16string& path) {
  std::vector<std::pair<int, std::u16string>> out;
  InstallLog log;
  if (!ReadInstallLog(log, path)) return out;
  for (const LogRecord& r : log.records) {
    std::u16string text;
    std::uint32_t root = 0;
    if (r.type == LogRegistryKey ? LogPayloadRegistryKey(r, root, text) : LogPayloadText(r, text))
      out.push_back({r.type, text});
  }
  return out;
}

// A file of the package that another program makes and holds open, without
// sharing, from the moment the first file is reported: it then fails in its turn
// among the files (one held from the start is found by the checks before the
// first change). OnMessage goes into the host's react.
class HeldFromFirstFile {
 public:
  explicit HeldFromFirstFile(std::u16string path) : path_(std::move(path)) {}
  void OnMessage(const Message& m) {
    if (m.code != 0 || taken_) return;
    taken_ = true;
    file_.reset(CreateFileW(W(path_), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    EXPECT_TRUE(file_) << GetLastError();
  }
  void Release() { file_.reset(); }
  // Lets go and deletes the file the holder made.
  void Remove() {
    Release();
    DeleteFileW(W(path_));
  }

 private:
  std::u16string path_;
  UniqueFile file_;
  bool taken_ = false;
};

// Another service already uses the display name the product's service needs, so
// the product's service cannot be created.
inline void BlockServiceName() {
  UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  ASSERT_TRUE(manager);
  UniqueService blocker(CreateServiceW(manager.get(), L"t2blocker", L"touchsvc", SERVICE_ALL_ACCESS,
                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                       L"C:\\windows\\system32\\t2blocker.exe", nullptr, nullptr, nullptr,
                                       nullptr, nullptr));
  ASSERT_TRUE(blocker) << GetLastError();
}

}  // namespace touch::test
