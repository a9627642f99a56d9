#include "system/service_control.h"

#include <gtest/gtest.h>

#include "tests/system/win_test_support.h"

namespace touch {
namespace {

using test::ReadValue;
using test::RegValue;

constexpr std::uint32_t kLimit = 1500;
constexpr std::uint32_t kPoll = 100;

SERVICE_STATUS_PROCESS StatusOf(SC_HANDLE service) {
  SERVICE_STATUS_PROCESS s{};
  DWORD needed = 0;
  ::QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&s), sizeof(s), &needed);
  return s;
}

DWORD StateOf(SC_HANDLE service) { return StatusOf(service).dwCurrentState; }

// Ends a service's process from outside, for services that will not stop.
void KillServiceProcess(SC_HANDLE service) {
  const DWORD id = StatusOf(service).dwProcessId;
  if (id == 0) return;
  UniqueHandleNull p(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
  if (p) {
    ::TerminateProcess(p.get(), 0);
    ::WaitForSingleObject(p.get(), 5000);
  }
}

std::u16string Installed(const char16_t* program, const std::u16string& folder) {
  const std::u16string path = folder + u"\\" + program;
  return test::CopyInto(test::ProgramFolder() + u"\\" + program, path) ? path : std::u16string();
}

TEST(ServiceControl, CreatedStartedStoppedAndDeletedForReal) {
  const std::u16string name = u"S2TouchSvc";
  const std::u16string image = Installed(u"touchsvc.exe", u"C:\\Program Files (x86)\\S2 Maker\\Service");
  ASSERT_FALSE(image.empty());
  const std::u16string description = u"Keeps the touch screen calibrated";
  EXPECT_FALSE(ServiceExists(name));
  ASSERT_TRUE(InstallService(name, image, &description));
  EXPECT_TRUE(ServiceExists(name));
  // A second service of the same name: the manager's reason survives the closing
  // of the manager's handle.
  EXPECT_EQ(InstallService(name, image, nullptr).error, static_cast<DWORD>(ERROR_SERVICE_EXISTS));

  const std::u16string key = u"System\\CurrentControlSet\\Services\\" + name;
  RegValue v;
  ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, L"ImagePath", v));
  EXPECT_EQ(v.Text(), u"\"" + image + u"\"");
  ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, L"Start", v));
  EXPECT_EQ(v.bytes[0], SERVICE_AUTO_START);
  ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, L"ObjectName", v));
  EXPECT_EQ(v.Text(), u"LocalSystem");
  ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, L"Description", v));
  EXPECT_EQ(v.Text(), description);
  ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, L"DisplayName", v));
  EXPECT_EQ(v.Text(), name);

  {
    UniqueService service = OpenServiceByName(name);
    ASSERT_TRUE(service);
    EXPECT_EQ(StateOf(service.get()), static_cast<DWORD>(SERVICE_STOPPED)) << "creating does not start it";
    ASSERT_TRUE(StartServiceAndWait(service.get(), kLimit, kPoll));
    EXPECT_EQ(StateOf(service.get()), static_cast<DWORD>(SERVICE_RUNNING));
    // Already running: true at once. A StartServiceW here would fail (already running).
    EXPECT_TRUE(StartServiceAndWait(service.get(), kLimit, kPoll));
    ASSERT_TRUE(StopServiceAndWait(service.get(), kLimit, kPoll));
    EXPECT_EQ(StateOf(service.get()), static_cast<DWORD>(SERVICE_STOPPED));
    // Already stopped: true at once. A stop control here would fail (not active).
    EXPECT_TRUE(StopServiceAndWait(service.get(), kLimit, kPoll));
    // Running again, so that deleting has something to stop.
    ASSERT_TRUE(StartServiceAndWait(service.get(), kLimit, kPoll));
  }
  EXPECT_TRUE(DeleteServiceByName(name, kLimit, kPoll));
  EXPECT_FALSE(ServiceExists(name));
  // A name that does not exist, whatever is asked of it.
  for (const Result result : {DeleteServiceByName(name, kLimit, kPoll), StartServiceByName(name),
                              StopServiceByName(name)}) {
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
  }

  // Without a description no Description value is written.
  const std::u16string plain = u"S2TouchSvcPlain";
  ASSERT_TRUE(InstallService(plain, image, nullptr));
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\" + plain, L"Description", v));
  EXPECT_TRUE(DeleteServiceByName(plain, kLimit, kPoll));
}

TEST(ServiceControl, ServiceThatFailsDuringStartIsNotRunning) {
  const std::u16string name = u"S2FailStartProbe";
  const std::u16string image = Installed(u"probe_service.exe", u"C:\\S2 Probe");
  ASSERT_TRUE(InstallService(name, image, nullptr));
  {
    UniqueService service = OpenServiceByName(name);
    ASSERT_TRUE(service);
    const DWORD start = ::GetTickCount();
    EXPECT_FALSE(StartServiceAndWait(service.get(), 5000, kPoll));
    EXPECT_LT(::GetTickCount() - start, 4000u) << "the wait ends at the first poll after it stopped";
  }
  EXPECT_TRUE(DeleteServiceByName(name, kLimit, kPoll));
}

TEST(ServiceControl, StopThatStaysPendingGivesUpAfterTheLimitAndIsDeletedAnyway) {
  const std::u16string name = u"S2SlowStopProbe";
  const std::u16string image = Installed(u"probe_service.exe", u"C:\\S2 Probe");
  ASSERT_TRUE(InstallService(name, image, nullptr));
  UniqueService service = OpenServiceByName(name);
  ASSERT_TRUE(service);
  ASSERT_TRUE(StartServiceAndWait(service.get(), kLimit, kPoll));

  const DWORD start = ::GetTickCount();
  EXPECT_FALSE(StopServiceAndWait(service.get(), kLimit, kPoll));
  const DWORD spent = ::GetTickCount() - start;
  // The first poll comes after one pause; the limit counts from there.
  EXPECT_GE(spent, kLimit + kPoll);
  EXPECT_LT(spent, kLimit + 10 * kPoll);
  EXPECT_EQ(StateOf(service.get()), static_cast<DWORD>(SERVICE_STOP_PENDING));

  EXPECT_TRUE(DeleteServiceByName(name, kLimit, kPoll));
  // Marked for deletion while its process lives and a handle is open: a service of
  // that name cannot be created again yet (error 1072). Wine 8 was measured to agree
  // with Windows here, even after the process has gone while a handle stays open.
  EXPECT_EQ(InstallService(name, image, nullptr).error, static_cast<DWORD>(ERROR_SERVICE_MARKED_FOR_DELETE));
  KillServiceProcess(service.get());
  ::Sleep(300);
  EXPECT_EQ(InstallService(name, image, nullptr).error, static_cast<DWORD>(ERROR_SERVICE_MARKED_FOR_DELETE));
  // With the last handle closed the old service is gone and the name is free.
  service.reset();
  ::Sleep(300);
  EXPECT_TRUE(InstallService(name, image, nullptr));
  EXPECT_TRUE(DeleteServiceByName(name, kLimit, kPoll));
}

}  // namespace
}  // namespace touch
