// Which widgets a run with settings creates, in-process under Wine with the
// package and the skin pictures setup.exe embeds: a run that installs without
// ever showing its window creates no surface, decodes no picture and builds no
// widget; a run that stops at the Device page builds all of them, in the
// settings' language, before its first frame, and draws that page in it.
#include <gtest/gtest.h>

#include <string>

#include "app/installer_window.h"
#include "core/language_switch.h"
#include "installer_window_test_peer.h"
#include "skin/gdiplus_owners.h"
#include "system/package_resource.h"
#include "system/win_handles.h"
#include "test_window_class.h"

namespace touch {
namespace {

constexpr wchar_t kClass[] = L"WizardStartTestClass";
constexpr char16_t kTarget[] = u"C:\\wizard-start";
constexpr std::uint32_t kGerman = 1031;

// The keys under which SetupAPI lists the simulated touch device as a present USB
// device interface; removed again when the test ends.
class PresentTouchDevice {
 public:
  PresentTouchDevice() {
    ok_ = Set(kInstance, L"ClassGUID", L"{36fc9e60-c465-11cf-8056-444553540000}") &&
          Set(kInterface, L"DeviceInstance", L"USB\\VID_1A2B&PID_3C4D\\0001") &&
          Set(std::wstring(kInterface) + L"\\#", L"SymbolicLink",
              L"\\\\?\\USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}") &&
          SetLinked();
  }
  ~PresentTouchDevice() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kInstance);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kInterface);
  }
  bool ok() const { return ok_; }

 private:
  static constexpr wchar_t kInstance[] = L"System\\CurrentControlSet\\Enum\\USB\\VID_1A2B&PID_3C4D\\0001";
  static constexpr wchar_t kInterface[] =
      L"System\\CurrentControlSet\\Control\\DeviceClasses\\{a5dcbf10-6530-11d2-901f-00c04fb951ed}\\"
      L"##?#USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

  static bool Set(const std::wstring& path, const wchar_t* name, const std::wstring& text) {
    UniqueKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS)
      return false;
    return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  static bool SetLinked() {
    UniqueKey key;
    const std::wstring path = std::wstring(kInterface) + L"\\#\\Control";
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS)
      return false;
    const DWORD one = 1;
    return RegSetValueExW(key.get(), L"Linked", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one),
                          sizeof one) == ERROR_SUCCESS;
  }

  bool ok_ = false;
};

class WizardStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdiplus_.ok());
    const HINSTANCE instance = test::RegisterTestWindowClass(kClass);
    w_.PlaceWindow();
    auto settings = std::make_unique<SetupSettings>();
    settings->languageId = kGerman;
    settings->licenseAccepted = true;
    settings->path = kTarget;
    w_.UseSettings(std::move(settings));
    CreateDirectoryW(W(kTarget), nullptr);  // the base folder is the administrator's
    ASSERT_NE(CreateWindowExW(WS_EX_LAYERED, kClass, L"test", WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                              nullptr, nullptr, instance, &w_),
              nullptr);
    // As the program's entry does before it builds the wizard.
    SetProgramPathFromModule();
    w_.ConnectWorker(nullptr);
  }
  void TearDown() override {
    if (w_.hwnd()) DestroyWindow(w_.hwnd());
  }

  // Runs the message loop until the window is gone or the time is up.
  void RunUntilDestroyed(DWORD ms) {
    const DWORD start = GetTickCount();
    while (w_.hwnd() && GetTickCount() - start < ms) {
      MSG m;
      if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message left by an earlier test's window is no concern of this one.
        if (m.message == WM_QUIT) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
      } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      }
    }
  }

  // Whether the frame differs from the bare background somewhere inside r: a
  // widget drawn there.
  bool DrawnIn(const SkinRect& r) const {
    GdiFlush();
    const std::uint32_t* frame = p_.surfaces().frame.bits();
    const std::uint32_t* background = p_.surfaces().background.bits();
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        if (frame[y * kWindowWidth + x] != background[y * kWindowWidth + x]) return true;
    return false;
  }

  GdiplusSession gdiplus_;
  InstallerWindow w_;
  InstallerWindowTestPeer p_{w_};
};

TEST_F(WizardStartTest, WithoutTheDeviceTheDevicePageShowsEveryWidgetInTheSettingsLanguage) {
  ASSERT_TRUE(w_.BuildWizard());
  EXPECT_EQ(p_.fade().page, WizardPage::Device);
  ASSERT_TRUE(p_.widgetsCreated());
  WizardPages& pages = p_.pages();
  const void* parts[] = {pages.close.get(), pages.language.get(), pages.license.get(), pages.device.get(),
                         pages.installing.get()};
  for (const void* part : parts) EXPECT_NE(part, nullptr);

  // The language was applied before the widgets existed; they show it all the same.
  const TextTable& t = p_.texts();
  EXPECT_EQ(p_.workerParams().languageId, kGerman);
  EXPECT_EQ(p_.pages().device->prompt.text().value_or(u""), GetText(t, kTextDevicePrompt));
  EXPECT_NE(GetText(t, kTextDevicePrompt), u"Please plug in the multitouch device ...") << "still English";
  EXPECT_EQ(p_.pages().license->agree.caption().value_or(u""), GetText(t, kTextAgree));
  EXPECT_EQ(p_.pages().installing->status.text().value_or(u""), GetText(t, kTextPreparing));
  EXPECT_EQ(p_.pages().license->path.text().value_or(u""), InstallTargetOf(kTarget, false, *p_.plan()));
  EXPECT_TRUE(p_.pages().device->waitingBar.marquee());

  // One frame on screen at once, with the close button and the Device page in it.
  EXPECT_EQ(p_.presentedFrames(), 1u);
  EXPECT_TRUE(DrawnIn(p_.pages().close->rect()));
  EXPECT_TRUE(DrawnIn(p_.pages().device->picture.rect()));
  EXPECT_TRUE(DrawnIn(p_.pages().device->waitingBar.rect()));
  EXPECT_TRUE(DrawnIn(p_.pages().device->prompt.rect()));
}

TEST_F(WizardStartTest, WithTheDevicePresentTheRunInstallsWithoutCreatingAWidget) {
  PresentTouchDevice device;
  ASSERT_TRUE(device.ok());
  ASSERT_TRUE(w_.BuildWizard());
  EXPECT_TRUE(p_.workerRunning());
  ASSERT_NE(p_.plan(), nullptr);
  const std::u16string log =
      std::u16string(kTarget) + u"\\" + p_.plan()->companyFolder + u"\\" + p_.plan()->productFolder + u"\\uninstall.log";

  RunUntilDestroyed(240000);
  ASSERT_EQ(w_.hwnd(), nullptr) << "the window did not close";
  EXPECT_EQ(w_.exitCode(), 0);
  EXPECT_NE(GetFileAttributesW(W(log)), INVALID_FILE_ATTRIBUTES) << "nothing was installed";
  EXPECT_FALSE(p_.widgetsCreated());
  EXPECT_EQ(p_.surfaces().frame.bits(), nullptr);
  EXPECT_EQ(p_.surfaces().background.bits(), nullptr) << "the background picture was decoded";
  EXPECT_EQ(p_.pages().close, nullptr);
  EXPECT_EQ(p_.pages().license, nullptr);
  EXPECT_EQ(p_.presentedFrames(), 0u);
}

}  // namespace
}  // namespace touch
