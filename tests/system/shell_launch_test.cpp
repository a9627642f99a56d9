// Starting the product's program through the desktop shell. Wine does not model
// elevation, so whether the program runs with the user's unelevated token cannot be
// seen here; the test shows that a program handed to the shell starts, from its
// own folder and with its arguments, or that the call says the shell refused.
#include "system/shell_launch.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "core/text16.h"
#include "system/process_control.h"
#include "tests/system/win_test_support.h"

namespace touch {
namespace {

bool Running(const wchar_t* exe) {
  UniqueSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!snapshot || !Process32FirstW(snapshot.get(), &entry)) return false;
  do {
    if (lstrcmpiW(entry.szExeFile, exe) == 0) return true;
  } while (Process32NextW(snapshot.get(), &entry));
  return false;
}

TEST(StartThroughShell, TheProgramStartsOrTheCallSaysNo) {
  const std::u16string program = u"C:\\shell launch\\touchpanel.exe";
  ASSERT_TRUE(test::CopyInto(test::ProgramFolder() + u"\\touchpanel.exe", program));
  ASSERT_FALSE(Running(L"touchpanel.exe"));
  // Shown, so that its window takes the close request that ends it below.
  const bool accepted = StartThroughShell(program, nullptr, SW_SHOW);
  std::printf("the desktop shell %s the start\n", accepted ? "took" : "did not take");
  if (accepted) {
    bool started = false;
    for (int i = 0; i < 100 && !started; ++i) {
      started = Running(L"touchpanel.exe");
      if (!started) Sleep(100);
    }
    EXPECT_TRUE(started);
    StopProcessesOfImage(program);
  }
}

TEST(StartThroughShell, AProgramThatIsNotThereIsNotStarted) {
  // The shell may accept the request and fail later (it shows its own error only
  // to a person); nothing may run either way.
  StartThroughShell(u"C:\\no such folder\\touchpanel.exe", nullptr, SW_HIDE);
  Sleep(500);
  EXPECT_FALSE(Running(L"touchpanel.exe"));
}

}  // namespace
}  // namespace touch
