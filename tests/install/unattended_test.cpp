// Unattended runs: only the error and completion messages, no pauses, and many
// files made ahead of their turn in the tree's order, or left alone after a failure.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/install_log.h"
#include "core/package_writer.h"
#include "core/text16.h"
#include "removal/removal_worker.h"
#include "system/install_marker.h"
#include "system/run_log_file.h"
#include "system/win_handles.h"
#include "tests/install/install_worker_fixture.h"

namespace touch::test {
namespace {

// ---- Unattended ----

TEST_F(InstallWorkerTest, UnattendedSuccessSendsOnlyCompletionAndDoesNotPause) {
  // No drivers and no service. Attended, this package pauses at least 3800 ms
  // (3000 on completion, 500 after the launch, 50 per file); unattended it pauses
  // nothing.
  // The package's root folder is named differently from the product folder: the
  // files and their log both go to the product folder.
  const std::string package = MakePackage({.root = u"PackageRoot", .drivers = false, .service = false});
  Load(package);
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  EXPECT_TRUE(host.steps().empty()) << "no step counts in an unattended run";
  EXPECT_TRUE(Exists(Installed(u"panel.exe")));
  EXPECT_TRUE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
  EXPECT_FALSE(Exists(target_ + u"\\" + kCompany + u"\\PackageRoot"));
  for (int i = 0; i < 50 && Lines(kRunsLog).empty(); ++i) Sleep(100);
  EXPECT_EQ(Lines(kRunsLog), (std::vector<std::string>{"launch -h"}));
  ExpectNoPausesOfSomeoneWatching(host, package, Params(true));
}

// A passive run: unattended, but its window shows the progress bar, so the step
// counts reach it, from 0 to the total one step at a time; every other message
// is as in a silent run, and it makes no pause.
TEST_F(InstallWorkerTest, PassiveRunMovesTheProgressBar) {
  const std::string package = MakePackage({.drivers = false, .service = false});
  Load(package);
  TestHost host(plan_);
  WorkerParams params = Params(true);
  params.showsProgress = true;
  ASSERT_TRUE(host.Install(params));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  const std::vector<Steps> steps = host.steps();
  ASSERT_GT(steps.size(), 2u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].total, steps.back().total) << i;
    EXPECT_EQ(steps[i].done, i) << "one step at a time";
  }
  EXPECT_EQ(steps.back().done, steps.back().total);
  ExpectNoPausesOfSomeoneWatching(host, package, params);
}

// A driver that is in place only after a restart: the installation stands and says
// so with code 25 (on which the window ends with 3010), even unattended; a batch
// that removes a driver decides nothing. A silent run from the command line starts
// no program after the installation.
TEST_F(InstallWorkerTest, DriverThatAsksForARestartIsReportedAndSilentRunsLaunchNothing) {
  for (int code : {3010, 1641}) {
    Load(MakePackage({.service = false, .hidInstallExit = code}));
    TestHost host(plan_);
    WorkerParams params = Params(true);
    params.launchPrograms = false;
    ASSERT_TRUE(host.Install(params));
    EXPECT_EQ(host.messages(), (std::vector<Message>{{25, u""}, {18, u""}})) << code << Show(host.messages());
    EXPECT_TRUE(Exists(InstallFolder(target_) + u"\\uninstall.log")) << code;
  }
  // Every batch but the HID install exits 0, the launch batch included.
  Load(MakePackage({.service = false}));
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  std::vector<std::string> runs;
  for (int i = 0; i < 50 && (runs = Lines(kRunsLog), runs.empty() || runs.back() != "launch -h"); ++i) Sleep(100);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "launch -h"), 1) << "only the run that may launch";
}

// Installed as LocalSystem, as deployment tools run it: the shortcuts go to the
// all-users Start menu and desktop and the autostart to HKLM's Run key, nothing to
// the installing account's own places, and the log names those places, so that
// the removal takes them away again. Wine cannot run a program as LocalSystem
// (every program runs as the prefix's one user): the worker is handed SYSTEM's
// account as the window would read it from such a token. That the rule picks
// these places for SYSTEM's token is the native rule's test; that a person's
// installation keeps its own places is FreshInstall's.
TEST_F(InstallWorkerTest, InstalledAsSystemPutsShortcutsAndAutostartForEveryUser) {
  Load(MakePackage({.drivers = false, .service = false}));
  CreateDesktopMenuKey();
  const MachineState before = Snapshot();
  TestHost host(plan_);
  WorkerParams params = Params(true);
  params.account = {std::u16string(kLocalSystemSid), {u"S-1-5-32-544", u"S-1-1-0", u"S-1-5-11"}};
  params.launchPrograms = false;
  ASSERT_TRUE(host.Install(params));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());

  const std::u16string runKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  const std::u16string command = u"\"" + Installed(u"panel.exe") + u"\" -h";
  std::u16string value;
  EXPECT_TRUE(RegString(HKEY_LOCAL_MACHINE, runKey, L"panel", value) && value == command);
  EXPECT_FALSE(RegString(HKEY_CURRENT_USER, runKey, L"panel", value));
  const std::u16string menuFolder = Folder(CSIDL_COMMON_PROGRAMS) + u"\\" + kCompany;
  const std::u16string productMenu = menuFolder + u"\\" + kProduct;
  const std::u16string menuLink = productMenu + u"\\Touch Panel";
  const std::u16string desktopLink = Folder(CSIDL_COMMON_DESKTOPDIRECTORY) + u"\\Touch Panel";
  EXPECT_TRUE(Exists(menuLink + u".lnk"));
  EXPECT_TRUE(Exists(desktopLink + u".lnk"));
  EXPECT_FALSE(Exists(Folder(CSIDL_PROGRAMS) + u"\\" + kCompany));
  EXPECT_FALSE(Exists(Folder(CSIDL_DESKTOP) + u"\\Touch Panel.lnk"));

  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  const std::vector<std::pair<int, std::u16string>> logged = LogOnDisk(logPath);
  const std::pair<int, std::u16string> places[] = {{LogFolder, menuFolder},
                                                    {LogFolder, productMenu},
                                                    {LogStartMenuShortcut, menuLink},
                                                    {LogDesktopShortcut, desktopLink},
                                                    {LogMachineAutoStart, command}};
  for (const auto& place : places)
    EXPECT_NE(std::find(logged.begin(), logged.end(), place), logged.end())
        << place.first << " " << ToUtf8(place.second);
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(), [](const auto& r) { return r.first == LogAutoStart; }), 0);

  RemovalJob job;
  ASSERT_TRUE(LoadRemovalLog(job, logPath));
  ASSERT_TRUE(StartRemoval(job));
  WaitForSingleObject(job.thread.get(), INFINITE);
  StopRemoval(job);
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

TEST_F(InstallWorkerTest, UnattendedFailureSendsOnlyTheErrorAndCompletion) {
  Load(MakePackage({.drivers = false, .service = false}));
  const std::u16string locked = Installed(u"data\\sub\\config.ini");
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  CreateDirectoryW(W(Installed(u"data")), nullptr);
  // A folder where the file should be: it cannot be created either. What it holds
  // keeps it, and the folders above it, through the rollback's clean-up.
  ASSERT_TRUE(CreateDirectoryW(W(Installed(u"data\\sub")), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(locked), nullptr));
  UniqueFile keep(CreateFileW(W(locked + u"\\keep.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(keep);
  keep.reset();
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{11, locked}, {18, u""}})) << Show(host.messages());
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

// Unattended, files are made ahead of their turn, two at a time, in runs of a few
// hundred. More files than one run: each one whole, and the log lists them in the
// tree's order, as one file after the other would have.
TEST_F(InstallWorkerTest, ManyFilesUnattendedInScriptOrder) {
  Load(MakePackage({.drivers = false, .service = false, .extraFiles = 700}));
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{18, u""}})) << Show(host.messages());
  for (const auto& f : plan_.tree->allFiles) {
    std::u16string path = Installed(f->directory ? f->directory->name + u"\\" + f->name : f->name);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes)) << ToUtf8(path);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(f->data.get()), f->size)) << ToUtf8(path);
  }
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> logged = LogOnDisk(logPath);
  const std::vector<std::u16string> files = InstalledFiles();
  ASSERT_GT(logged.size(), files.size());
  std::vector<std::pair<int, std::u16string>> expected;
  for (const std::u16string& path : files) expected.push_back({LogFile, path});
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), logged.begin())) << "the files first, in the tree's order";
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(logPath, bytes));
  InstallLog final;
  ASSERT_TRUE(ReadInstallLog(final, logPath));
  EXPECT_EQ(SerializeInstallLog(final), bytes) << "a torn or extra tail";
}

// A file that cannot be made in the middle of a run: the files made ahead after it
// go again before the error is reported, their records are off the log, and a file
// that was there already after it is never touched, as when the files are made one
// after the other. The rollback then leaves everything as it was.
TEST_F(InstallWorkerTest, ManyFilesUnattendedFailureLeavesLaterFilesAlone) {
  Load(MakePackage({.drivers = false, .service = false, .extraFiles = 700}));
  const std::vector<std::u16string> files = InstalledFiles();
  ASSERT_GT(files.size(), 400u);
  const std::u16string locked = files[300];    // in the second run of files
  const std::u16string there = files[310];  // after it, in the same run
  const std::u16string mine = u"bytes of something else";
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  CreateDirectoryW(W(Installed(u"many")), nullptr);
  {
    UniqueFile file(CreateFileW(W(there), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), mine.data(), static_cast<DWORD>(mine.size() * 2), &written, nullptr));
  }
  // A folder stands where the file goes (with a file of its own): it cannot be
  // made, and nothing found it in advance.
  ASSERT_TRUE(CreateDirectoryW(W(locked), nullptr));
  ASSERT_TRUE(UniqueFile(CreateFileW(W(locked + u"\\keep.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)));
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> loggedAtError;
  std::vector<std::u16string> laterAtError;
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code != 11) return;
    loggedAtError = LogOnDisk(logPath);
    for (std::size_t i = 301; i < files.size(); ++i)
      if (files[i] != there && Exists(files[i])) laterAtError.push_back(files[i]);
  };
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{11, locked}, {18, u""}})) << Show(host.messages());
  std::vector<std::pair<int, std::u16string>> loggedBefore;
  for (std::size_t i = 0; i < 300; ++i) loggedBefore.push_back({LogFile, files[i]});
  EXPECT_EQ(loggedAtError, loggedBefore);
  EXPECT_TRUE(laterAtError.empty()) << ToUtf8(laterAtError.front());
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(there, bytes));
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(mine.data()), mine.size() * 2));
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

TEST_F(InstallWorkerTest, UnattendedServiceFailureSendsOnlyTheErrorAndCompletion) {
  ASSERT_NO_FATAL_FAILURE(BlockServiceName());
  Load(MakePackage({.drivers = false, .service = true}));
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{13, Installed(u"touchsvc.exe")}, {18, u""}}))
      << Show(host.messages());
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

}  // namespace
}  // namespace touch::test
