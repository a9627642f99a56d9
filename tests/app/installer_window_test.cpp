// The installer window in-process under Wine: placement, the routing of the
// mouse to the buttons, dragging, progress and device messages, and the choice
// of frame (a quiet tick presents nothing; a hover change redraws exactly the
// two buttons involved).
#include "app/installer_window.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <vector>

#include "skin/gdiplus_owners.h"

namespace touch {
namespace {

constexpr wchar_t kClass[] = L"InstallerWindowTestClass";

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class InstallerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdiplus_.ok());
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &InstallerWindow::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    SetCursorPos(10, 10);
    w_.PlaceWindow();
    HWND hwnd = CreateWindowExW(WS_EX_LAYERED, kClass, L"test", WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                                nullptr, nullptr, wc.hInstance, &w_);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_EQ(w_.hwnd, hwnd);
    ASSERT_TRUE(w_.BuildWizard());
  }
  void TearDown() override {
    if (w_.hwnd) DestroyWindow(w_.hwnd);
  }

  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageW(w_.hwnd, message, wParam, lParam); }
  // Ticks (without the message loop) until a tick presents nothing.
  void Settle() {
    for (int i = 0; i < 200; ++i) {
      const auto before = w_.presentedFrames;
      w_.OnTimer();
      if (w_.presentedFrames == before) return;
    }
    FAIL() << "the window never came to rest";
  }
  void FillFrame(std::uint32_t value) {
    GdiFlush();
    std::uint32_t* bits = w_.surfaces.frame.bits();
    std::fill(bits, bits + kWindowWidth * kWindowHeight, value);
  }
  static bool Inside(const SkinRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  }
  static POINT Centre(const SkinButton& b) {
    const SkinRect r = b.rect();
    return POINT{r.x + r.width / 2, r.y + r.height / 2};
  }

  GdiplusSession gdiplus_;
  InstallerWindow w_;
};

TEST_F(InstallerWindowTest, StartsHiddenCentredOnTheMonitorAndFadesIn) {
  // Xvfb's screen is 1280 x 800.
  EXPECT_EQ(w_.position.x, (1280 - 706) / 2);
  EXPECT_EQ(w_.position.y, (800 - 402) / 2);
  EXPECT_EQ(w_.fade.page, WizardPage::Language);
  EXPECT_EQ(w_.fade.mode, WindowMode::Showing);
  EXPECT_TRUE(w_.fade.timerRunning);
  EXPECT_FALSE(w_.fade.inputEnabled);
  // The first tick ran as the window was shown: one full frame at window alpha 35.
  EXPECT_EQ(w_.presentedFrames, 1u);
  EXPECT_EQ(w_.blend.SourceConstantAlpha, 35);
  EXPECT_FALSE(w_.fade.repaintAll);
  Settle();
  EXPECT_EQ(w_.blend.SourceConstantAlpha, 255);
  EXPECT_TRUE(w_.fade.inputEnabled);
}

TEST_F(InstallerWindowTest, DuringTheFadeInAClickOnAButtonDragsTheWindow) {
  const POINT p = Centre(*w_.englishButton);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
  EXPECT_EQ(w_.englishButton->state(), ButtonState::Normal);
  EXPECT_TRUE(w_.dragging);
  SetCursorPos(700, 500);
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(p.x, p.y));
  EXPECT_EQ(w_.position.x, 700 - p.x);
  EXPECT_EQ(w_.position.y, 500 - p.y);
  Send(WM_LBUTTONUP, 0, At(p.x, p.y));
  EXPECT_FALSE(w_.dragging);
  EXPECT_EQ(w_.fade.page, WizardPage::Language) << "no language was chosen";
}

TEST_F(InstallerWindowTest, PressOnAButtonNeverDragsAndReleaseOutsideResetsIt) {
  Settle();
  const POINT p = Centre(*w_.germanButton);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
  EXPECT_EQ(w_.germanButton->state(), ButtonState::Pressed);
  EXPECT_FALSE(w_.dragging);
  Send(WM_LBUTTONUP, 0, At(5, 390));
  EXPECT_EQ(w_.germanButton->state(), ButtonState::Normal);
  EXPECT_EQ(w_.fade.page, WizardPage::Language);

  // A press outside every button drags even with input enabled.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(300, 20));
  EXPECT_TRUE(w_.dragging);
  Send(WM_LBUTTONUP, 0, At(300, 20));
}

TEST_F(InstallerWindowTest, AClickOnALanguageButtonMovesToTheLicensePage) {
  Settle();
  const POINT p = Centre(*w_.italianButton);
  Send(WM_MOUSEMOVE, 0, At(p.x, p.y));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
  Send(WM_LBUTTONUP, 0, At(p.x, p.y));
  EXPECT_EQ(w_.fade.page, WizardPage::License);
  EXPECT_FALSE(w_.fade.inputEnabled);
  EXPECT_EQ(w_.workerParams.languageId, 1040u);
  ASSERT_TRUE(w_.agreeButton->caption());
  EXPECT_EQ(*w_.agreeButton->caption(), GetText(*w_.texts, kTextAgree));
  EXPECT_NE(*w_.agreeButton->caption(), u"Agree");
}

TEST_F(InstallerWindowTest, AQuietTickPresentsNothingAndAHoverChangeRedrawsTwoButtons) {
  Settle();
  const POINT english = Centre(*w_.englishButton);
  const POINT italian = Centre(*w_.italianButton);
  Send(WM_MOUSEMOVE, 0, At(english.x, english.y));
  EXPECT_EQ(w_.englishButton->state(), ButtonState::Hover);
  Settle();

  constexpr std::uint32_t kSentinel = 0x12345678;
  FillFrame(kSentinel);
  auto frames = w_.presentedFrames;
  w_.OnTimer();
  EXPECT_EQ(w_.presentedFrames, frames);
  GdiFlush();
  const std::uint32_t* bits = w_.surfaces.frame.bits();
  EXPECT_EQ(std::count(bits, bits + kWindowWidth * kWindowHeight, kSentinel), kWindowWidth * kWindowHeight);

  Send(WM_MOUSEMOVE, 0, At(italian.x, italian.y));
  EXPECT_EQ(w_.englishButton->state(), ButtonState::Normal);
  EXPECT_EQ(w_.italianButton->state(), ButtonState::Hover);
  w_.OnTimer();
  EXPECT_EQ(w_.presentedFrames, frames + 1);
  GdiFlush();
  const SkinRect a = w_.englishButton->rect(), b = w_.italianButton->rect();
  int changedInA = 0, changedInB = 0, changedElsewhere = 0;
  for (int y = 0; y < kWindowHeight; ++y)
    for (int x = 0; x < kWindowWidth; ++x) {
      if (bits[y * kWindowWidth + x] == kSentinel) continue;
      if (Inside(a, x, y)) ++changedInA;
      else if (Inside(b, x, y)) ++changedInB;
      else ++changedElsewhere;
    }
  EXPECT_EQ(changedInA, a.width * a.height);
  EXPECT_EQ(changedInB, b.width * b.height);
  EXPECT_EQ(changedElsewhere, 0);
}

TEST_F(InstallerWindowTest, ProgressMessagesReachTheStatusLineOrAreIgnored) {
  const std::u16string before = w_.statusLine->text().value_or(u"");
  for (ULONG_PTR code : {2u, 7u, 20u, 99u}) {
    COPYDATASTRUCT cd{code, 0, nullptr};
    EXPECT_EQ(Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cd)), 0);
    EXPECT_EQ(w_.statusLine->text().value_or(u""), before) << code;
    EXPECT_EQ(w_.fade.mode, WindowMode::Showing);
  }
  const std::u16string path = u"C:\\Program Files\\Orvanel\\TouchKit\\panel.exe";
  COPYDATASTRUCT copy{0, static_cast<DWORD>(2 * (path.size() + 1)), const_cast<char16_t*>(path.c_str())};
  Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  EXPECT_EQ(w_.statusLine->text().value_or(u""), GetText(*w_.texts, kTextCopyingFile) + u"\r\n" + path);

  Settle();
  w_.StopTimer();  // as when the window is hidden
  COPYDATASTRUCT done{18, 0, nullptr};
  Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&done));
  EXPECT_EQ(w_.fade.mode, WindowMode::Closing);
  EXPECT_TRUE(w_.fade.timerRunning) << "the timer is started again so the fade can end";
  EXPECT_FALSE(w_.fade.inputEnabled);
}

TEST_F(InstallerWindowTest, DeviceArrivalsOutsideAFullyShownDevicePageAreIgnored) {
  std::vector<std::uint8_t> record(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + 2 * 80);
  auto* iface = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(record.data());
  iface->dbcc_size = static_cast<DWORD>(record.size());
  iface->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  wcscpy(iface->dbcc_name, L"\\\\?\\USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
  const LPARAM lp = reinterpret_cast<LPARAM>(record.data());

  Settle();
  EXPECT_EQ(Send(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lp), 0);  // Language page
  EXPECT_EQ(w_.fade.page, WizardPage::Language);

  w_.OnAgree();  // straight to the Device page, still fading in
  w_.OnTimer();
  ASSERT_LT(w_.fade.Alpha(WizardPage::Device), 255);
  Send(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lp);
  EXPECT_EQ(w_.fade.page, WizardPage::Device);
  EXPECT_FALSE(w_.workerRunning());

  // A removal record and a record too short for its name start nothing.
  Send(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, lp);
  iface->dbcc_size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + 2 * 10;
  Send(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lp);
  EXPECT_EQ(w_.fade.page, WizardPage::Device);
}

}  // namespace
}  // namespace touch
