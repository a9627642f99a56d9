/*
 * Runs real batch files and programs from folders on drive C: and checks how the functions under
 * test start them, wait for them and stop them. Batches leave text files behind, which the tests
 * read back to learn where and how they ran. For programs, a test copies an executable to the path
 * it needs, Launch starts it and waits until it can be found, StopProcessesOfImage is timed
 * against it, and EndAll clears what should have survived. ProcessesOf underlies these helpers: it
 * looks processes up by image path, so copies of one executable in different folders count as
 * different programs.
 */
#include "system/process_control.h"

#include <gtest/gtest.h>
#include <psapi.h>
#include <tlhelp32.h>

#include "tests/system/win_test_support.h"

namespace touch {
namespace {

using test::CopyInto;
using test::ReadTextFile;
using test::WriteTextFile;

// Ids of the processes whose main module is exactly path.
std::vector<DWORD> ProcessesOf(const std::u16string& path) {
  std::vector<DWORD> ids;
  UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W e{};
  // Process32FirstW fails unless dwSize holds the structure's size.
  e.dwSize = sizeof(e);
  for (BOOL more = ::Process32FirstW(snapshot.get(), &e); more; more = ::Process32NextW(snapshot.get(), &e)) {
    // A process that cannot be opened is passed over, so an empty result can also mean that access
    // was denied.
    UniqueHandleNull p(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, e.th32ProcessID));
    wchar_t image[MAX_PATH] = {};
    // The comparison is exact, case included: TouchPanel.exe and touchpanel.exe are different
    // here.
    if (p && ::GetModuleFileNameExW(p.get(), nullptr, image, MAX_PATH) > 0 && U(image) == path) {
      ids.push_back(e.th32ProcessID);
    }
  }
  return ids;
}

// Carries the wanted process id into the EnumWindows callback and the answer back out through its
// LPARAM.
struct WindowSearch {
  DWORD pid;
  bool found = false;
};

BOOL CALLBACK FindWindowOf(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<WindowSearch*>(p);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(w, &owner);
  if (owner == s->pid) s->found = true;
  // The enumeration runs on after a match; found is only ever set, so later windows cannot undo
  // it.
  return TRUE;
}

bool HasWindow(DWORD pid) {
  WindowSearch search{pid};
  ::EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Starts a copy of a program and waits until its process (and, with a display,
// its window) is there. Returns its process id, 0 on failure.
DWORD Launch(const std::u16string& path) {
  // A limit of 0 returns once the process is created; with any other limit the call would wait for
  // a program that stays open.
  if (!RunCommand(path, nullptr, 0, SW_SHOW)) return 0;
  // 100 tries with pauses of 50 ms give the program about 5 seconds to appear.
  for (int i = 0; i < 100; ++i) {
    const auto ids = ProcessesOf(path);
    if (!ids.empty() && (!test::HaveDisplay() || HasWindow(ids[0]))) return ids[0];
    ::Sleep(50);
  }
  return 0;
}

// Waits up to 5 seconds for each process, because TerminateProcess returns before the process is
// really gone.
void EndAll(const std::u16string& path) {
  for (DWORD id : ProcessesOf(path)) {
    UniqueHandleNull p(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (p) {
      ::TerminateProcess(p.get(), 0);
      ::WaitForSingleObject(p.get(), 5000);
    }
  }
}

TEST(ProcessControl, BatchFilesAgainstTheirLimits) {
  const std::u16string folder = u"C:\\S2 Run Batches";
  // %CD% is the folder the batch was started in, %~dp0 the one it lies in, so where.txt is found
  // even if the two differ.
  ASSERT_TRUE(WriteTextFile(folder + u"\\fails.bat", "@echo off\r\necho %CD%>\"%~dp0where.txt\"\r\nexit /b 3\r\n"));
  // Eight pings, a second apart, take about 7 seconds: longer than both the 1000 ms limit and the
  // 5000 ms bound used below.
  ASSERT_TRUE(WriteTextFile(folder + u"\\slow.bat", "@echo off\r\nping -n 8 127.0.0.1 >nul\r\necho done>\"%~dp0slow.txt\"\r\n"));
  struct Case {
    const char16_t* program;
    std::uint32_t limitMs;
    bool expected;
    std::uint32_t maxMs;  // the call returns well within this
    bool started, ended;  // what the outcome reports
    std::uint32_t exitCode;
  };
  const Case cases[] = {
      {u"fails.bat", 20000, true, 15000, true, true, 3},  // ends in time: its exit code does not count
      {u"slow.bat", 1000, false, 5000, true, false, 0},   // still running at the limit: ended, failed
      {u"slow.bat", 0, true, 1000, true, false, 0},       // no limit: true once created, never awaited
      {u"missing.bat", 1000, false, 1000, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program, c.program + std::char_traits<char16_t>::length(c.program)) + " limit " +
                 std::to_string(c.limitMs));
    const DWORD start = ::GetTickCount();
    CommandOutcome outcome;
    // A value no case expects: the 0 expected for unfinished and missing programs proves that the
    // call writes the field itself.
    outcome.exitCode = 99;
    EXPECT_EQ(RunCommand(folder + u"\\" + c.program, nullptr, c.limitMs, SW_HIDE, &outcome), c.expected);
    // Unsigned subtraction gives the right span even if the tick count wraps to 0 in between.
    EXPECT_LT(::GetTickCount() - start, c.maxMs);
    EXPECT_EQ(outcome.started, c.started);
    EXPECT_EQ(outcome.ended, c.ended);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    // An error code must be present exactly when nothing was started.
    EXPECT_EQ(outcome.startError != 0, !c.started) << outcome.startError;
  }
  std::string where;
  ASSERT_TRUE(ReadTextFile(folder + u"\\where.txt", where));
  EXPECT_EQ(where, "C:\\S2 Run Batches\r\n") << "the program starts in its own folder";
  // At a drive's root the folder is the root itself.
  ASSERT_TRUE(WriteTextFile(u"C:\\s2root.bat", "@echo off\r\necho %CD%>C:\\s2root.txt\r\n"));
  EXPECT_TRUE(RunCommand(u"C:\\s2root.bat", nullptr, 20000, SW_HIDE));
  ASSERT_TRUE(ReadTextFile(u"C:\\s2root.txt", where));
  EXPECT_EQ(where, "C:\\\r\n");
  EXPECT_FALSE(RunCommand(u"", nullptr, 1000, SW_HIDE));
}

TEST(ProcessControl, PathWithBlanksStartsThatProgramAndNoShorterOne) {
  const std::u16string panel = test::ProgramFolder() + u"\\touchpanel.exe";
  // Unquoted, "C:\S2 Blank Dir\mark.bat" would first start C:\S2.exe.
  ASSERT_TRUE(CopyInto(panel, u"C:\\S2.exe"));
  ASSERT_TRUE(WriteTextFile(u"C:\\S2 Blank Dir\\mark.bat", "@echo off\r\necho %1>\"%~dp0mark.txt\"\r\n"));
  const std::u16string argument = u"ran";
  EXPECT_TRUE(RunCommand(u"C:\\S2 Blank Dir\\mark.bat", &argument, 20000, SW_HIDE));
  std::string mark;
  ASSERT_TRUE(ReadTextFile(u"C:\\S2 Blank Dir\\mark.txt", mark));
  EXPECT_EQ(mark, "ran\r\n");
  // Had the path been split at its first blank, the panel would now be running as C:\S2.exe; the
  // next call ends it in that case.
  EXPECT_TRUE(ProcessesOf(u"C:\\S2.exe").empty());
  EndAll(u"C:\\S2.exe");
}

TEST(ProcessControl, SampleDriverBatchesNoteEachRunInTheInstallFolder) {
  const std::u16string product = u"C:\\Program Files (x86)\\Maker\\S2 Drivers";
  const std::u16string source = test::ProgramFolder() + u"\\drivers\\";
  // One batch is listed twice to show that a repeated run adds a line and does not replace the
  // log. The exact comparison below also fails on lines left by an earlier run.
  const char16_t* batches[] = {u"hid_install_x86.bat", u"hid_install_x86.bat", u"serial_uninstall_x64.bat"};
  for (const char16_t* b : batches) {
    ASSERT_TRUE(CopyInto(source + b, product + u"\\drivers\\" + b));
    EXPECT_TRUE(RunCommand(product + u"\\drivers\\" + b, nullptr, kDriverBatchLimitMs, SW_HIDE));
  }
  std::string runs;
  ASSERT_TRUE(ReadTextFile(product + u"\\driver-runs.log", runs));
  EXPECT_EQ(runs, "hid_install_x86\r\nhid_install_x86\r\nserial_uninstall_x64\r\n");
}

TEST(ProcessControl, StopsOnlyTheProgramAtThatPath) {
  if (!test::HaveDisplay()) GTEST_SKIP() << "closing windows needs an X display";
  const std::u16string panel = test::ProgramFolder() + u"\\touchpanel.exe";
  const std::u16string ours = u"C:\\Program Files (x86)\\S2 Maker\\Panel\\touchpanel.exe";
  const std::u16string other = u"C:\\S2 Other\\touchpanel.exe";
  const std::u16string caseDiffers = u"C:\\S2 Case\\TouchPanel.exe";
  ASSERT_TRUE(CopyInto(panel, ours));
  ASSERT_TRUE(CopyInto(panel, other));
  ASSERT_TRUE(CopyInto(panel, caseDiffers));
  const DWORD oursId = Launch(ours);
  ASSERT_NE(Launch(other), 0u);
  ASSERT_NE(Launch(caseDiffers), 0u);
  ASSERT_NE(oursId, 0u);
  // Opened before the stop: the handle keeps the process object alive, so its end can still be
  // checked once the process has gone.
  UniqueHandleNull oursProcess(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, oursId));

  const DWORD start = ::GetTickCount();
  // The 8000 ms wait lies above the 6000 ms bound on purpose: a panel that had to be terminated
  // after its full wait would fail the timing check.
  EXPECT_TRUE(StopProcessesOfImage(ours, 8000));
  EXPECT_LT(::GetTickCount() - start, 6000u) << "the panel closes on WM_CLOSE, it is not waited out";
  EXPECT_EQ(::WaitForSingleObject(oursProcess.get(), 0), WAIT_OBJECT_0);
  EXPECT_FALSE(ProcessesOf(other).empty()) << "a copy started from another folder keeps running";

  // Same file as far as the file system goes, but the running name differs in case.
  EXPECT_TRUE(StopProcessesOfImage(u"C:\\S2 Case\\touchpanel.exe", 1000));
  // The call above still returned true: finding no process at the given path counts as success.
  EXPECT_FALSE(ProcessesOf(caseDiffers).empty());
  EndAll(other);
  EndAll(caseDiffers);
}

TEST(ProcessControl, ProgramThatIgnoresTheCloseRequestIsTerminated) {
  const std::u16string path = u"C:\\S2 Stubborn\\stubborn_window.exe";
  ASSERT_TRUE(CopyInto(test::ProgramFolder() + u"\\stubborn_window.exe", path));
  const DWORD id = Launch(path);
  ASSERT_NE(id, 0u);
  // SYNCHRONIZE is all that waiting on the handle needs.
  UniqueHandleNull process(::OpenProcess(SYNCHRONIZE, FALSE, id));
  const DWORD start = ::GetTickCount();
  EXPECT_TRUE(StopProcessesOfImage(path, 1000));
  EXPECT_GE(::GetTickCount() - start, 1000u) << "it had its full wait first";
  EXPECT_EQ(::WaitForSingleObject(process.get(), 2000), WAIT_OBJECT_0);
  // Nothing runs from the path any more: a second call finds nothing and returns at once.
  EXPECT_TRUE(StopProcessesOfImage(path, 1000));
}

TEST(ProcessControl, DebugPrivilegeIsEnabled) {
  EnableDebugPrivilege();
  UniqueHandleNull token;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put()));
  PRIVILEGE_SET set{};
  set.PrivilegeCount = 1;
  ASSERT_TRUE(::LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &set.Privilege[0].Luid));
  BOOL enabled = FALSE;
  // The return value only says that the check could be made; whether the privilege is enabled
  // comes back in the last argument.
  ASSERT_TRUE(::PrivilegeCheck(token.get(), &set, &enabled));
  EXPECT_TRUE(enabled);
}

}  // namespace
}  // namespace touch
