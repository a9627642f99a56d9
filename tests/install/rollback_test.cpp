// Failures roll back to the machine as it was: a path too long, a locked file (or
// written after all when the person retries once it is free), the product key and
// Start-menu folders recorded after a failure, and a service that cannot be created.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstring>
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

// A file whose installed path would exceed 259 characters fails like a file that
// cannot be created, found before the first change; nothing is written under a
// shortened name.
TEST_F(InstallWorkerTest, OverlongPathFailsWithoutCuttingIt) {
  PackageSpec pkg;
  pkg.root = kProduct;
  pkg.AddFile(u"first.txt", "one");
  const std::u16string longName = std::u16string(240, u'n') + u".txt";
  pkg.AddFile(longName, "two");
  pkg.AddFile(u"last.txt", "three");
  pkg.script.CompanyFolder(kCompany);
  pkg.script.ProductFolder(kProduct);
  Load(BuildPackageBytes(pkg));
  std::set<std::u16string> before = Snapshot();
  const std::u16string overlong = Installed(longName);
  ASSERT_GT(overlong.size(), kMaxPathChars);
  TestHost host(plan_);
  std::set<std::u16string> whileReported;
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> loggedWhileReported;
  host.react = [&](const Message& m, InstallPlan&) {
    if (m.code != 11) return;
    ListFiles(InstallFolder(target_), whileReported);
    loggedWhileReported = LogOnDisk(logPath);
  };
  ASSERT_TRUE(host.Install(Params(true)));
  EXPECT_EQ(host.messages(), (std::vector<Message>{{11, overlong}, {18, u""}})) << Show(host.messages());
  // While the error was shown, nothing had been made: no file, no log.
  EXPECT_TRUE(loggedWhileReported.empty());
  EXPECT_TRUE(whileReported.empty()) << ToUtf8(*whileReported.begin());
  EXPECT_EQ(Difference(before, Snapshot()), "");
}


TEST_F(InstallWorkerTest, LockedFileRollsBackEverything) {
  Load(MakePackage());
  // A file of the package, made by something else and held open without sharing
  // once the files are being written.
  const std::vector<std::u16string> files = InstalledFiles();
  const std::u16string locked = Installed(u"panel.exe");
  auto lockedAt = std::find(files.begin(), files.end(), locked);
  ASSERT_NE(lockedAt, files.end());
  ASSERT_NE(lockedAt, files.begin()) << "the fixture needs files written before the locked one";
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  HeldFromFirstFile holder(locked);
  // Only a successful installation clears the company's shared documents.
  const std::u16string shared = Folder(CSIDL_COMMON_DOCUMENTS) + u"\\" + kCompany;
  ASSERT_TRUE(CreateDirectoryW(W(shared), nullptr));
  std::set<std::u16string> before = Snapshot();

  TestHost host(plan_);
  // The locked file's record, written ahead of its creation, is off the log again
  // when the error is reported.
  const std::u16string logPath = InstallFolder(target_) + u"\\uninstall.log";
  std::vector<std::pair<int, std::u16string>> loggedAtError;
  host.react = [&](const Message& m, InstallPlan&) {
    holder.OnMessage(m);
    if (m.code == 11) loggedAtError = LogOnDisk(logPath);
  };
  // The run log of this failure, kept where the comparison does not look.
  const std::u16string runLogPath = TempFolder() + u"t2-locked-run.log";
  WorkerParams params = Params();
  params.runLog = RunLogFile::Open(runLogPath);
  ASSERT_TRUE(params.runLog);
  ASSERT_TRUE(host.Install(params));
  holder.Remove();
  params.runLog.reset();
  plan_.workerParams.runLog.reset();
  std::vector<std::pair<int, std::u16string>> loggedBefore;
  for (auto it = files.begin(); it != lockedAt; ++it) loggedBefore.push_back({LogFile, *it});
  EXPECT_EQ(loggedAtError, loggedBefore);

  // It names the locked file with the system's error, then every record undone,
  // newest first, and the rollback's end.
  const std::vector<std::string> lines = Lines(runLogPath);
  auto at = [&](std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
  };
  const std::string all = [&] {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }();
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    // "YYYY-MM-DD hh:mm:ss.mmm  " before every event.
    ASSERT_GT(line.size(), 25u) << line;
    EXPECT_EQ(line.substr(4, 1) + line.substr(7, 1) + line.substr(13, 1) + line.substr(16, 1) + line.substr(19, 1) +
                  line.substr(23, 2),
              "--::.  ")
        << line;
  }
  const std::size_t failure = at("file " + ToUtf8(locked) + ": failed, error 32: ");
  ASSERT_LT(failure, lines.size()) << all;
  EXPECT_LT(at("phase: write the package files"), failure) << all;
  const std::size_t rollback = at("phase: rollback", failure);
  ASSERT_LT(rollback, lines.size()) << all;
  std::size_t next = rollback;
  for (auto it = std::make_reverse_iterator(lockedAt); it != files.rend(); ++it) {
    const std::size_t found = at("rollback: LogFile " + ToUtf8(*it), next);
    EXPECT_LT(found, lines.size()) << ToUtf8(*it) << "\n" << all;
    next = found;
  }
  EXPECT_NE(lines.back().find("installation: rolled back"), std::string::npos) << all;
  DeleteFileW(W(runLogPath));

  std::vector<Message> messages = host.messages();
  EXPECT_EQ(OnlyCodes(messages, {11, 13, 14, 18}),
            (std::vector<Message>{{11, locked}, {14, u""}, {18, u""}}))
      << Show(messages);
  // Copy messages up to the locked file, then the deletions in reverse order.
  std::vector<Message> expected;
  for (auto it = files.begin(); it != lockedAt + 1; ++it) expected.push_back({0, *it});
  expected.push_back({11, locked});
  for (auto it = std::make_reverse_iterator(lockedAt); it != files.rend(); ++it) expected.push_back({1, *it});
  expected.push_back({14, u""});
  expected.push_back({18, u""});
  EXPECT_EQ(messages, expected) << Show(messages);

  EXPECT_FALSE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
  EXPECT_EQ(Difference(before, Snapshot()), "");
  EXPECT_TRUE(Lines(kRunsLog).empty());
}

// A file held open by another program: the box names the system's reason (32,
// a sharing violation) and offers Retry. Once the program lets go, Retry writes
// the same file and the installation goes on to its end; the file's record is
// there once. Retry while it is still held asks again, and Cancel then rolls
// everything back as before.
TEST_F(InstallWorkerTest, RetryWritesTheSameFileOnceItIsReleased) {
  struct Case {
    const char* what;
    int retriesWhileHeld;  // Retry answered while the file is still held
    bool releaseThenRetry;  // then the holder lets go and Retry is answered
  } const cases[] = {{"released, then retried", 0, true},
                     {"retried twice while held, then released", 2, true},
                     {"retried once while held, then cancelled", 1, false}};
  const std::u16string programFiles = Folder(CSIDL_PROGRAM_FILES);
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A base folder of its own each: an earlier case's installation is then only
    // a previous installation somewhere else, removed on the way.
    target_ = programFiles + u"\\Retry" + static_cast<char16_t>(u'0' + number++);
    Load(MakePackage({.drivers = false, .service = false}));
    const std::u16string locked = Installed(u"panel.exe");
    CreateDirectoryW(W(target_), nullptr);
    CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
    CreateDirectoryW(W(InstallFolder(target_)), nullptr);
    HeldFromFirstFile holder(locked);
    TestHost host(plan_);
    host.react = [&](const Message& m, InstallPlan&) { holder.OnMessage(m); };
    int asked = 0;
    host.answerRetry = [&](const Message& m) {
      EXPECT_EQ(m.text, locked);
      if (asked++ < c.retriesWhileHeld) return true;
      if (!c.releaseThenRetry) return false;
      holder.Release();
      return true;
    };
    ASSERT_TRUE(host.Install(Params()));
    holder.Release();
    const std::size_t boxes = static_cast<std::size_t>(c.retriesWhileHeld) + 1;
    EXPECT_EQ(host.fileErrors(), std::vector<std::uint32_t>(boxes, ERROR_SHARING_VIOLATION)) << Show(host.messages());
    if (c.releaseThenRetry) {
      EXPECT_EQ(OnlyCodes(host.messages(), {11, 14, 15, 18}).back(), (Message{18, u""}));
      EXPECT_EQ(OnlyCodes(host.messages(), {14, 15}), (std::vector<Message>{{15, u""}})) << Show(host.messages());
      EXPECT_TRUE(Exists(locked));
      const std::u16string log = InstallFolder(target_) + u"\\uninstall.log";
      ASSERT_TRUE(Exists(log));
      EXPECT_EQ(plan_.runFlag.load(), true);
    } else {
      EXPECT_EQ(OnlyCodes(host.messages(), {14, 15}), (std::vector<Message>{{14, u""}})) << Show(host.messages());
      EXPECT_FALSE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
    }
  }
}

// After a failure the product key and the two Start-menu folders (the phases
// that work whatever the run flag says) are still written and recorded, so the
// rollback removes them, newest first, before the files. They were there
// already, so their going shows both: the error is reported before the key and
// the folders are touched, and by the first file's deletion their records have
// been undone.
TEST_F(InstallWorkerTest, ProductKeyAndMenuFoldersAreRecordedAfterAFailure) {
  Load(MakePackage({.drivers = false, .service = false}));
  const std::u16string key = u"SOFTWARE\\OrvanelV5";
  {
    UniqueKey k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(key), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k.get(), L"T2Marker", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"before"), 14),
              ERROR_SUCCESS);
  }
  const std::u16string menuFolder = Folder(CSIDL_PROGRAMS) + u"\\" + kCompany;
  const std::u16string productMenu = menuFolder + u"\\" + kProduct;
  ASSERT_TRUE(CreateDirectoryW(W(menuFolder), nullptr));
  ASSERT_TRUE(CreateDirectoryW(W(productMenu), nullptr));
  const std::u16string locked = Installed(u"panel.exe");  // files are written before it
  CreateDirectoryW(W(target_ + u"\\" + kCompany), nullptr);
  CreateDirectoryW(W(InstallFolder(target_)), nullptr);
  HeldFromFirstFile holder(locked);
  std::set<std::u16string> before = Snapshot();

  // What the machine shows when the error is reported and when the rollback
  // reaches the files.
  struct Seen {
    bool key = false, written = false, menu = false, product = false;
  };
  auto look = [&] {
    Seen seen;
    std::u16string value;
    seen.key = RegString(HKEY_LOCAL_MACHINE, key, L"T2Marker", value);
    seen.written = RegString(HKEY_LOCAL_MACHINE, key, L"Company", value);
    seen.menu = Exists(menuFolder);
    seen.product = Exists(productMenu);
    return seen;
  };
  Seen atError, atFirstDeletion;
  bool deletionSeen = false;
  TestHost host(plan_);
  host.react = [&](const Message& m, InstallPlan&) {
    holder.OnMessage(m);
    if (m.code == 11) atError = look();
    if (m.code == 1 && !deletionSeen) {
      deletionSeen = true;
      atFirstDeletion = look();
    }
  };
  ASSERT_TRUE(host.Install(Params()));
  holder.Remove();

  EXPECT_EQ(OnlyCodes(host.messages(), {11, 14, 18}), (std::vector<Message>{{11, locked}, {14, u""}, {18, u""}}))
      << Show(host.messages());
  ASSERT_TRUE(deletionSeen) << Show(host.messages());
  EXPECT_TRUE(atError.key && !atError.written && atError.menu && atError.product)
      << "the key and the folders are touched only after the error";
  EXPECT_FALSE(atFirstDeletion.key) << "the product key's record was not undone before the files";
  EXPECT_FALSE(atFirstDeletion.menu || atFirstDeletion.product)
      << "the Start-menu folders' records were not undone before the files";

  // Everything else is as it was; the key and the two folders went with the
  // rollback because the installation recorded them as its own.
  std::set<std::u16string> expected;
  for (const std::u16string& entry : before)
    if (entry.rfind(u"reg:" + key, 0) != 0 && entry.rfind(menuFolder + u"\\", 0) != 0) expected.insert(entry);
  EXPECT_EQ(Difference(expected, Snapshot()), "");
}

// What was in the product folder before the installation: a file the package
// replaces is kept aside, put back by the rollback and deleted once the
// installation is complete; the folders that were there, an empty one among them,
// stay either way.
TEST_F(InstallWorkerTest, WhatWasThereBeforeOutlivesTheRollback) {
  struct Case {
    const char* what;
    bool fails;
  } const cases[] = {{"rolled back", true}, {"completed", false}};
  const std::u16string programFiles = Folder(CSIDL_PROGRAM_FILES);
  const std::string mine = "the user's own settings";
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target_ = programFiles + u"\\Kept" + static_cast<char16_t>(u'0' + number++);
    for (const std::u16string& folder : {target_, target_ + u"\\" + kCompany, InstallFolder(target_),
                                         Installed(u"data"), Installed(u"data\\sub"), Installed(u"data\\unused")})
      ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr)) << ToUtf8(folder);
    const std::u16string settings = Installed(u"data\\sub\\config.ini");
    {
      UniqueFile file(CreateFileW(W(settings), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      DWORD written = 0;
      ASSERT_TRUE(file && WriteFile(file.get(), mine.data(), static_cast<DWORD>(mine.size()), &written, nullptr));
    }
    if (c.fails) ASSERT_NO_FATAL_FAILURE(BlockServiceName());
    Load(MakePackage({.drivers = false, .service = true}));
    const MachineState before = Snapshot();
    TestHost host(plan_);
    ASSERT_TRUE(host.Install(Params(true)));
    EXPECT_EQ(OnlyCodes(host.messages(), {13}).size(), c.fails ? 1u : 0u) << Show(host.messages());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(settings, bytes));
    EXPECT_FALSE(Exists(settings + u"~kept"));
    EXPECT_TRUE(Exists(Installed(u"data\\unused")));
    if (c.fails) {
      EXPECT_EQ(bytes, mine);
      EXPECT_EQ(Difference(before, Snapshot()), "");
      UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
      UniqueService blocker(OpenServiceW(manager.get(), L"t2blocker", DELETE));
      ASSERT_TRUE(blocker && DeleteService(blocker.get()));
    } else {
      EXPECT_EQ(bytes, "[touch]\r\nmode=1\r\n");
    }
  }
}

// A product folder that others could change when the run found it may hold what
// a user put there for the service or a driver batch to load or run: nothing of it
// stays in the product folder, whether the installation completes or rolls back,
// not even a file at a name the package writes, nor one under the name a rollback
// puts back. It waits in "<product folder>~found", and the run log names each
// entry moved. Wine keeps no descriptor and names the prefix's one user as every
// file's owner, and the installer trusts its own account; the worker is handed
// SYSTEM's account instead, so the prefix user who made the folders counts as an
// account that could change them. That Windows reads a folder users may write as
// such is the descriptor rule's test (tests/core/folder_trust_test.cpp); that the
// folder is then the administrators' own Wine cannot show.
TEST_F(InstallWorkerTest, WhatAFolderOthersCouldChangeHeldIsMovedAside) {
  struct Case {
    const char* what;
    bool fails;
  } const cases[] = {{"rolled back", true}, {"completed", false}};
  struct Planted {
    const char16_t* relative;
    const char* text;
  } const planted[] = {
      {u"version.dll", "a library the programs would load"},
      {u"data\\sub\\config.ini", "settings at a name the package writes"},
      {u"data\\sub\\config.ini~kept", "what a rollback would put back"},
      {u"data\\unused\\tool.exe", "a program in a folder the package has, empty"},
      {u"stash\\tool.exe", "a program in a folder the package lacks"},
  };
  // What goes as a whole: a folder the package lacks is moved with what is in it.
  const char16_t* const moved[] = {u"version.dll", u"data\\sub\\config.ini", u"data\\sub\\config.ini~kept",
                                   u"data\\unused\\tool.exe", u"stash"};
  const std::u16string programFiles = Folder(CSIDL_PROGRAM_FILES);
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target_ = programFiles + u"\\Found" + static_cast<char16_t>(u'0' + number++);
    for (const std::u16string& folder : {target_, target_ + u"\\" + kCompany, InstallFolder(target_),
                                         Installed(u"data"), Installed(u"data\\sub"), Installed(u"data\\unused"),
                                         Installed(u"stash")})
      ASSERT_TRUE(CreateDirectoryW(W(folder), nullptr)) << ToUtf8(folder);
    for (const Planted& p : planted) {
      UniqueFile file(CreateFileW(W(Installed(p.relative)), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
      DWORD written = 0;
      ASSERT_TRUE(file && WriteFile(file.get(), p.text, static_cast<DWORD>(std::strlen(p.text)), &written, nullptr));
    }
    if (c.fails) ASSERT_NO_FATAL_FAILURE(BlockServiceName());
    Load(MakePackage({.drivers = false, .service = true}));
    TestHost host(plan_);
    WorkerParams params = Params(true);
    params.account = {std::u16string(kLocalSystemSid), {u"S-1-5-32-544", u"S-1-1-0", u"S-1-5-11"}};
    params.launchPrograms = false;
    const std::u16string runLogPath = TempFolder() + u"t2-found-run.log";
    DeleteFileW(W(runLogPath));
    params.runLog = RunLogFile::Open(runLogPath);
    ASSERT_TRUE(params.runLog);
    ASSERT_TRUE(host.Install(params));
    params.runLog.reset();
    plan_.workerParams.runLog.reset();
    EXPECT_EQ(OnlyCodes(host.messages(), {13}).size(), c.fails ? 1u : 0u) << Show(host.messages());

    const std::u16string holding = InstallFolder(target_) + u"~found";
    for (const Planted& p : planted) {
      SCOPED_TRACE(ToUtf8(p.relative));
      std::string bytes;
      if (ReadFileBytes(Installed(p.relative), bytes)) EXPECT_NE(bytes, p.text) << "stayed where the product runs";
      EXPECT_TRUE(ReadFileBytes(holding + u"\\" + p.relative, bytes) && bytes == p.text) << bytes;
    }
    EXPECT_FALSE(Exists(Installed(u"version.dll")));
    EXPECT_FALSE(Exists(Installed(u"stash")));
    EXPECT_FALSE(Exists(Installed(u"data\\unused\\tool.exe")));
    EXPECT_TRUE(Exists(Installed(u"data\\unused"))) << "a folder of the package, found: it stays";
    EXPECT_FALSE(Exists(Installed(u"data\\sub\\config.ini~kept")));
    std::string settings;
    if (c.fails) {
      EXPECT_FALSE(Exists(Installed(u"data\\sub\\config.ini")));
    } else {
      EXPECT_TRUE(ReadFileBytes(Installed(u"data\\sub\\config.ini"), settings) && settings == "[touch]\r\nmode=1\r\n");
    }
    const std::vector<std::string> lines = Lines(runLogPath);
    for (const char16_t* relative : moved) {
      const std::string named = "found " + ToUtf8(Installed(relative)) + ", which others could have put there: moved to " +
                                ToUtf8(holding + u"\\" + relative);
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.find(named) != std::string::npos; }),
                1)
          << named;
    }
    DeleteFileW(W(runLogPath));
    if (c.fails) {
      UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
      UniqueService blocker(OpenServiceW(manager.get(), L"t2blocker", DELETE));
      ASSERT_TRUE(blocker && DeleteService(blocker.get()));
    }
  }
}

TEST_F(InstallWorkerTest, ServiceThatCannotBeCreatedRollsBackEverything) {
  ASSERT_NO_FATAL_FAILURE(BlockServiceName());
  Load(MakePackage());
  std::set<std::u16string> before = Snapshot();
  TestHost host(plan_);
  ASSERT_TRUE(host.Install(Params()));

  std::vector<Message> messages = host.messages();
  const std::u16string service = Installed(u"touchsvc.exe");
  EXPECT_EQ(OnlyCodes(messages, {4, 11, 13, 14, 18}),
            (std::vector<Message>{{4, service}, {13, service}, {14, u""}, {18, u""}}))
      << Show(messages);
  // The drivers installed before are uninstalled by the rollback, newest first.
  EXPECT_EQ(OnlyCodes(messages, {5}), (std::vector<Message>{{5, Installed(u"drivers\\pen_un64.bat")},
                                                            {5, Installed(u"drivers\\serial_un64.bat")},
                                                            {5, Installed(u"drivers\\hid_un64.bat")}}))
      << Show(messages);
  std::vector<std::string> runs = Lines(kRunsLog);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(runs.end() - 3, runs.end()),
            (std::vector<std::string>{"pen_un64 ", "serial_un64 ", "hid_un64 "}));
  EXPECT_FALSE(Exists(InstallFolder(target_) + u"\\uninstall.log"));
  EXPECT_EQ(Difference(before, Snapshot()), "");
}

}  // namespace
}  // namespace touch::test
