// The installer window in-process under Wine: placement, the routing of the
// mouse to the buttons, dragging, progress and device messages, the choice of
// frame (a quiet tick presents nothing; a hover change redraws exactly the two
// buttons involved), the same at another scale after WM_DPICHANGED, and the
// language switch with and without settings. The program carries setup.exe's
// own resources: the skin and the package.
#include "app/installer_window.h"

#include <dbt.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/self_closing_box.h"
#include "core/contrast.h"
#include "core/disk_space.h"
#include "core/language_switch.h"
#include "core/text16.h"
#include "installer_window_test_peer.h"
#include "skin/gdiplus_owners.h"
#include "test_window_class.h"

namespace touch {
namespace {

constexpr wchar_t kClass[] = L"InstallerWindowTestClass";

// The language buttons, found by their languages' rows.
constexpr ButtonId kChinese = LanguageButton(LanguageRowOf(2052)), kEnglish = LanguageButton(LanguageRowOf(1033)),
                   kItalian = LanguageButton(LanguageRowOf(1040)), kGerman = LanguageButton(LanguageRowOf(1031));

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class InstallerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdiplus_.ok());
    const HINSTANCE instance = test::RegisterTestWindowClass(kClass);
    SetCursorPos(10, 10);
    w_.UseSettings(Settings());
    w_.PlaceWindow();
    HWND hwnd = CreateWindowExW(WS_EX_LAYERED, kClass, L"test", WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                                nullptr, nullptr, instance, &w_);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_EQ(w_.hwnd(), hwnd);
    ASSERT_TRUE(w_.BuildWizard());
  }
  void TearDown() override {
    if (w_.hwnd()) DestroyWindow(w_.hwnd());
  }

  // The settings the program found beside it; none unless a fixture says so.
  virtual std::unique_ptr<SetupSettings> Settings() { return nullptr; }

  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageW(w_.hwnd(), message, wParam, lParam); }
  // Ticks (without the message loop) until a tick presents nothing.
  void Settle() {
    for (int i = 0; i < 200; ++i) {
      const auto before = p_.presentedFrames();
      p_.OnTimer();
      if (p_.presentedFrames() == before) return;
    }
    FAIL() << "the window never came to rest";
  }
  void FillFrame(std::uint32_t value) {
    GdiFlush();
    std::uint32_t* bits = p_.surfaces().frame.bits();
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
  InstallerWindowTestPeer p_{w_};
};

TEST_F(InstallerWindowTest, StartsHiddenCentredOnTheMonitorAndFadesIn) {
  // Xvfb's screen is 1280 x 800.
  EXPECT_EQ(p_.position().x, (1280 - 706) / 2);
  EXPECT_EQ(p_.position().y, (800 - 402) / 2);
  EXPECT_EQ(p_.fade().page, WizardPage::Language);
  EXPECT_EQ(p_.fade().mode, WindowMode::Showing);
  EXPECT_TRUE(p_.fade().timerRunning);
  EXPECT_FALSE(p_.fade().inputEnabled);
  // The first tick ran as the window was shown: one full frame at window alpha 35.
  EXPECT_EQ(p_.presentedFrames(), 1u);
  EXPECT_EQ(p_.blend().SourceConstantAlpha, 35);
  EXPECT_FALSE(p_.fade().repaintAll);
  Settle();
  EXPECT_EQ(p_.blend().SourceConstantAlpha, 255);
  EXPECT_TRUE(p_.fade().inputEnabled);
}

// What a page visits is what it shows: every widget inside the window, and its
// buttons exactly those the mouse and the keyboard are routed to, in that order.
TEST_F(InstallerWindowTest, EachPageVisitsItsWidgetsAndTheButtonsItRoutes) {
  int pages = 0;
  p_.pages().ForEach([&](WizardPage id, auto& page) {
    ++pages;
    const int index = static_cast<int>(id);
    int widgets = 0;
    std::vector<const SkinButton*> visited;
    page.VisitWidgets([&](auto& widget) {
      ++widgets;
      const SkinRect r = widget.rect();
      EXPECT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= kWindowWidth &&
                  r.y + r.height <= kWindowHeight)
          << "page " << index << ", widget " << widgets << ": " << r.x << "," << r.y << " " << r.width << " x "
          << r.height;
      if constexpr (std::is_same_v<std::decay_t<decltype(widget)>, SkinButton>) visited.push_back(&widget);
    });
    EXPECT_GT(widgets, 0) << "page " << index;
    std::vector<const SkinButton*> routed;
    for (ButtonId b : PageButtons(id)) routed.push_back(p_.pages().Button(b));
    EXPECT_EQ(visited, routed) << "page " << index;
  });
  EXPECT_EQ(pages, kPageCount);
}

TEST_F(InstallerWindowTest, DuringTheFadeInAClickOnAButtonDragsTheWindow) {
  const POINT p = Centre(p_.button(kEnglish));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
  EXPECT_EQ(p_.button(kEnglish).state(), ButtonState::Normal);
  EXPECT_TRUE(p_.dragging());
  SetCursorPos(700, 500);
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(p.x, p.y));
  EXPECT_EQ(p_.position().x, 700 - p.x);
  EXPECT_EQ(p_.position().y, 500 - p.y);
  Send(WM_LBUTTONUP, 0, At(p.x, p.y));
  EXPECT_FALSE(p_.dragging());
  EXPECT_EQ(p_.fade().page, WizardPage::Language) << "no language was chosen";
}

TEST_F(InstallerWindowTest, PressOnAButtonNeverDragsAndReleaseOutsideResetsIt) {
  Settle();
  const POINT p = Centre(p_.button(kGerman));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
  EXPECT_EQ(p_.button(kGerman).state(), ButtonState::Pressed);
  EXPECT_FALSE(p_.dragging());
  Send(WM_LBUTTONUP, 0, At(5, 390));
  EXPECT_EQ(p_.button(kGerman).state(), ButtonState::Normal);
  EXPECT_EQ(p_.fade().page, WizardPage::Language);

  // A press outside every button drags even with input enabled.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(300, 20));
  EXPECT_TRUE(p_.dragging());
  Send(WM_LBUTTONUP, 0, At(300, 20));
}

TEST_F(InstallerWindowTest, AClickOnALanguageButtonMovesToTheLicensePage) {
  Settle();
  const POINT p = Centre(p_.button(kItalian));
  Send(WM_MOUSEMOVE, 0, At(p.x, p.y));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
  Send(WM_LBUTTONUP, 0, At(p.x, p.y));
  EXPECT_EQ(p_.fade().page, WizardPage::License);
  EXPECT_FALSE(p_.fade().inputEnabled);
  EXPECT_EQ(p_.workerParams().languageId, 1040u);
  ASSERT_TRUE(p_.button(ButtonId::Agree).caption());
  EXPECT_EQ(*p_.button(ButtonId::Agree).caption(), GetText(p_.texts(), kTextAgree));
  EXPECT_NE(*p_.button(ButtonId::Agree).caption(), u"Agree");
}

TEST_F(InstallerWindowTest, AQuietTickPresentsNothingAndAHoverChangeRedrawsTwoButtons) {
  Settle();
  const POINT english = Centre(p_.button(kEnglish));
  const POINT italian = Centre(p_.button(kItalian));
  Send(WM_MOUSEMOVE, 0, At(english.x, english.y));
  EXPECT_EQ(p_.button(kEnglish).state(), ButtonState::Hover);
  Settle();

  constexpr std::uint32_t kSentinel = 0x12345678;
  FillFrame(kSentinel);
  auto frames = p_.presentedFrames();
  p_.OnTimer();
  EXPECT_EQ(p_.presentedFrames(), frames);
  GdiFlush();
  const std::uint32_t* bits = p_.surfaces().frame.bits();
  EXPECT_EQ(std::count(bits, bits + kWindowWidth * kWindowHeight, kSentinel), kWindowWidth * kWindowHeight);

  Send(WM_MOUSEMOVE, 0, At(italian.x, italian.y));
  EXPECT_EQ(p_.button(kEnglish).state(), ButtonState::Normal);
  EXPECT_EQ(p_.button(kItalian).state(), ButtonState::Hover);
  p_.OnTimer();
  EXPECT_EQ(p_.presentedFrames(), frames + 1);
  GdiFlush();
  const SkinRect a = p_.button(kEnglish).rect(), b = p_.button(kItalian).rect();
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
  const std::u16string before = p_.pages().installing->status.text().value_or(u"");
  for (ULONG_PTR code : {2u, 7u, 20u, 99u}) {
    COPYDATASTRUCT cd{code, 0, nullptr};
    EXPECT_EQ(Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cd)), 0);
    EXPECT_EQ(p_.pages().installing->status.text().value_or(u""), before) << code;
    EXPECT_EQ(p_.fade().mode, WindowMode::Showing);
  }
  const std::u16string path = u"C:\\Program Files\\Orvanel\\TouchKit\\panel.exe";
  COPYDATASTRUCT copy{0, static_cast<DWORD>(2 * (path.size() + 1)), const_cast<char16_t*>(path.c_str())};
  Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  EXPECT_EQ(p_.pages().installing->status.text().value_or(u""), GetText(p_.texts(), kTextCopyingFile) + u"\r\n" + path);

  Settle();
  p_.StopTimer();  // as when the window is hidden
  COPYDATASTRUCT done{18, 0, nullptr};
  Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&done));
  EXPECT_EQ(p_.fade().mode, WindowMode::Closing);
  EXPECT_TRUE(p_.fade().timerRunning) << "the timer is started again so the fade can end";
  EXPECT_FALSE(p_.fade().inputEnabled);
}

// A key as the message loop hands it to the window.
constexpr LPARAM kFirstPress = 1;
constexpr LPARAM kRepeat = LPARAM{1} << 30 | 1;

TEST_F(InstallerWindowTest, KeysDoNothingWhileTheWindowFadesIn) {
  ASSERT_FALSE(p_.fade().inputEnabled);
  for (WPARAM key : {VK_TAB, VK_RETURN, VK_SPACE, VK_ESCAPE}) Send(WM_KEYDOWN, key, kFirstPress);
  EXPECT_EQ(p_.fade().page, WizardPage::Language);
  EXPECT_EQ(p_.fade().mode, WindowMode::Showing);
  EXPECT_FALSE(p_.keyboardFocus().focused);
  EXPECT_FALSE(p_.button(kChinese).focusRing());
}

TEST_F(InstallerWindowTest, TabAndEnterChooseALanguageAndTheLicensePageStartsOnAgree) {
  Settle();
  // The mouse alone never shows the ring.
  const POINT p = Centre(p_.button(kGerman));
  Send(WM_MOUSEMOVE, 0, At(p.x, p.y));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 390));
  Send(WM_LBUTTONUP, 0, At(5, 390));
  Settle();
  for (ButtonId id : {ButtonId::Close, kChinese, kEnglish, kGerman})
    EXPECT_FALSE(p_.button(id).focusRing());

  Send(WM_KEYDOWN, 'A', kFirstPress);  // not a key the window answers
  EXPECT_FALSE(p_.keyboardFocus().focused);
  // Before the first Tab nothing is focused: Enter and Space press nothing.
  Send(WM_KEYDOWN, VK_RETURN, kFirstPress);
  Send(WM_KEYDOWN, VK_SPACE, kFirstPress);
  EXPECT_EQ(p_.fade().page, WizardPage::Language);
  EXPECT_FALSE(p_.button(kChinese).focusRing());
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_TRUE(p_.button(kChinese).focusRing()) << "the first Tab lands on the first language";
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_TRUE(p_.button(kEnglish).focusRing());
  EXPECT_TRUE(p_.button(kEnglish).dirty()) << "the ring is drawn at the next tick";
  EXPECT_FALSE(p_.button(kChinese).focusRing());
  Send(WM_KEYDOWN, VK_RETURN, kFirstPress);
  EXPECT_EQ(p_.fade().page, WizardPage::License);
  EXPECT_EQ(p_.workerParams().languageId, 1033u);
  EXPECT_FALSE(p_.button(kEnglish).focusRing()) << "the ring leaves the page that goes";

  // During the cross-fade a key does nothing.
  p_.OnTimer();
  Send(WM_KEYDOWN, VK_ESCAPE, kFirstPress);
  EXPECT_EQ(p_.fade().mode, WindowMode::Showing);
  Settle();
  EXPECT_FALSE(p_.button(ButtonId::Agree).focusRing()) << "the new page comes with nothing focused";
  Send(WM_KEYDOWN, VK_RETURN, kFirstPress);
  EXPECT_EQ(p_.fade().page, WizardPage::License);
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_TRUE(p_.button(ButtonId::Agree).focusRing());

  // Shift+Tab goes back, round through the close button.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_TRUE(p_.button(ButtonId::Browse).focusRing());
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_TRUE(p_.button(ButtonId::Close).focusRing());
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_TRUE(p_.button(ButtonId::Browse).focusRing());
  EXPECT_FALSE(p_.button(ButtonId::Close).focusRing());
  Send(WM_KEYDOWN, VK_TAB, kRepeat);  // a held Tab keeps moving
  EXPECT_TRUE(p_.button(ButtonId::Agree).focusRing());
  Send(WM_KEYDOWN, VK_SPACE, kRepeat);  // a held Space is no press
  EXPECT_EQ(p_.fade().page, WizardPage::License);
  Send(WM_KEYDOWN, VK_SPACE, kFirstPress);
  EXPECT_EQ(p_.fade().page, WizardPage::Device);
}

TEST_F(InstallerWindowTest, EscapeDoesWhatTheCloseButtonDoes) {
  Settle();
  p_.OnLanguage(1031);
  Settle();
  Send(WM_KEYDOWN, VK_ESCAPE, kFirstPress);
  EXPECT_EQ(p_.fade().mode, WindowMode::Closing);
  EXPECT_FALSE(p_.fade().inputEnabled);
}

TEST_F(InstallerWindowTest, TheFocusRingIsDrawnInsideTheFocusedButton) {
  Settle();
  const SkinRect r = p_.button(kEnglish).rect();
  const std::uint32_t face = p_.surfaces().frame.Pixel(r.x + r.width / 2, r.y + 1);
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  p_.OnTimer();
  GdiFlush();
  // The ring's top line one pixel inside the button, 3:1 or more from the face
  // it covers (the chip over the dark background: a white ring).
  const std::uint32_t ring = p_.surfaces().frame.Pixel(r.x + r.width / 2, r.y + 1);
  const auto luminance = [](std::uint32_t p) {
    return RelativeLuminance(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                             static_cast<std::uint8_t>(p));
  };
  EXPECT_GE(ContrastRatio(luminance(face), luminance(ring)), 3.0);
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  const std::uint32_t before = p_.surfaces().frame.Pixel(r.x + r.width / 2, r.y + 1);
  p_.OnTimer();
  EXPECT_NE(p_.surfaces().frame.Pixel(r.x + r.width / 2, r.y + 1), before) << "the ring moved on";
}

TEST_F(InstallerWindowTest, StepCountsFillTheProgressBarSmoothly) {
  ASSERT_TRUE(p_.pages().installing);
  const SkinRect bar = p_.pages().installing->progress.rect();
  EXPECT_EQ(bar.width, 421);
  // Between the trail's area (to y 330) and the status line (from y 355).
  EXPECT_GE(bar.y, 330);
  EXPECT_LE(bar.y + bar.height, 355);

  auto sendSteps = [this](std::uint32_t done, std::uint32_t total, DWORD bytes = 8) {
    std::uint32_t count[3] = {done, total, 0};
    COPYDATASTRUCT cd{24, bytes, count};
    EXPECT_EQ(Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cd)), 0);
  };
  const std::u16string status = p_.pages().installing->status.text().value_or(u"");
  sendSteps(14, 28);
  EXPECT_EQ(p_.pages().installing->progress.fill().target, 210);
  EXPECT_EQ(p_.pages().installing->status.text().value_or(u""), status) << "the status line stays";
  p_.OnTimer();
  EXPECT_GT(p_.pages().installing->progress.fill().shown, 0);
  EXPECT_LT(p_.pages().installing->progress.fill().shown, 210) << "filled over several ticks";
  // The bar moves on every tick, on whichever page is shown.
  for (int i = 0; i < 60; ++i) p_.OnTimer();
  EXPECT_EQ(p_.pages().installing->progress.fill().shown, 210);

  sendSteps(20, 28, 12);  // not a step count
  EXPECT_EQ(p_.pages().installing->progress.fill().target, 210);
  sendSteps(28, 28);
  for (int i = 0; i < 60; ++i) p_.OnTimer();
  EXPECT_EQ(p_.pages().installing->progress.fill().shown, 421);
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
  EXPECT_EQ(p_.fade().page, WizardPage::Language);

  p_.OnAgree();  // straight to the Device page, still fading in
  p_.OnTimer();
  ASSERT_LT(p_.fade().Alpha(WizardPage::Device), 255);
  Send(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lp);
  EXPECT_EQ(p_.fade().page, WizardPage::Device);
  EXPECT_FALSE(p_.workerRunning());

  // A removal record and a record too short for its name start nothing.
  Send(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, lp);
  iface->dbcc_size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + 2 * 10;
  Send(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lp);
  EXPECT_EQ(p_.fade().page, WizardPage::Device);
}

// The Device page's way on without the screen: nothing of it before its time
// (nor a Tab that finds it), then the line and Install now, drawn, read by a
// screen reader and reached by Tab.
TEST_F(InstallerWindowTest, AfterAWhileTheDevicePageOffersToInstallNow) {
  Settle();
  p_.OnAgree();
  for (int i = 0; i < 100 && p_.fade().Alpha(WizardPage::Device) < 255; ++i) p_.OnTimer();
  p_.OnTimer();
  ASSERT_TRUE(p_.fade().inputEnabled);
  DevicePage& device = *p_.pages().device;
  const DWORD now = GetTickCount();
  EXPECT_FALSE(device.WayOnDue(now));
  EXPECT_TRUE(device.WayOnDue(now + kDeviceLaterMs));

  const std::u16string line = GetText(p_.texts(), kTextDeviceLater);
  const std::u16string caption = GetText(p_.texts(), kTextInstallNow);
  const auto has = [&](AccessibleRole role, const std::u16string& name) {
    const AccessibleView view = p_.describe();
    return std::any_of(view.items.begin(), view.items.end(),
                       [&](const AccessibleItem& item) { return item.role == role && item.name == name; });
  };
  const POINT face{533, 384};  // the left of Install now's face, off its caption
  const std::uint32_t before = p_.surfaces().frame.Pixel(face.x, face.y);
  EXPECT_FALSE(has(AccessibleRole::Text, line));
  EXPECT_FALSE(has(AccessibleRole::Button, caption));
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_EQ(p_.keyboardFocus().button, ButtonId::Close) << "a Tab found Install now before its time";

  device.ShowWayOn(p_.texts());  // what a tick does once WayOnDue
  p_.OnTimer();
  EXPECT_NE(p_.surfaces().frame.Pixel(face.x, face.y), before) << "Install now not drawn";
  EXPECT_TRUE(has(AccessibleRole::Text, line));
  EXPECT_TRUE(has(AccessibleRole::Button, caption));
  Send(WM_KEYDOWN, VK_TAB, kFirstPress);
  EXPECT_EQ(p_.keyboardFocus().button, ButtonId::InstallNow);
  EXPECT_FALSE(p_.workerRunning());
}

// The space line stands under the target's last line, and above the buttons
// whatever the target's length.
TEST_F(InstallerWindowTest, TheSpaceLineFollowsTheTargetsLines) {
  Settle();
  p_.OnLanguage(1033);
  ASSERT_TRUE(p_.plan()->tree) << "the test program carries the package";
  LicensePage& license = *p_.pages().license;
  const std::u16string line = license.space.text().value_or(u"");
  const std::u16string needed = GetText(p_.texts(), kTextSpaceRequired) + SizeText(PayloadBytes(*p_.plan()->tree));
  EXPECT_EQ(line.rfind(needed, 0), 0u) << ToUtf8(line);
  EXPECT_NE(line.find(GetText(p_.texts(), kTextSpaceAvailable)), std::u16string::npos) << "drive C: answers";
  const std::int32_t underOne = license.space.rect().y;
  EXPECT_GT(underOne, license.path.rect().y + 10);

  std::u16string longTarget = u"C:\\Program Files";
  for (int i = 0; i < 8; ++i) longTarget += u"\\A Folder Whose Name Goes On";
  license.ShowTarget(longTarget, line);
  const SkinRect under = license.space.rect();
  EXPECT_GT(under.y, underOne + 8) << "the line stays over the target's second line";
  EXPECT_LE(under.y + under.height, license.browse.rect().y);
  EXPECT_EQ(under.y + under.height, layout::kSpaceLine.y + layout::kSpaceLine.height);
}

// Moves to a monitor of another scale, as the system reports it: the new DPI in
// both words of wParam and the window's rectangle scaled to it.
void MoveToDpi(HWND window, std::uint32_t dpi, POINT corner) {
  RECT suggested{corner.x, corner.y, corner.x + MulDiv(kWindowWidth, dpi, 96), corner.y + MulDiv(kWindowHeight, dpi, 96)};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

std::vector<std::uint32_t> FramePixels(InstallerWindowTestPeer& w) {
  GdiFlush();
  const std::uint32_t* bits = w.surfaces().frame.bits();
  return std::vector<std::uint32_t>(bits, bits + static_cast<std::size_t>(w.size().cx) * w.size().cy);
}

TEST_F(InstallerWindowTest, AMoveToAMonitorOfAnotherScaleRedrawsTheWindowAtThatScale) {
  Settle();
  const std::vector<std::uint32_t> atLayoutScale = FramePixels(p_);
  const auto frames = p_.presentedFrames();

  MoveToDpi(w_.hwnd(), 192, POINT{40, 30});
  EXPECT_EQ(p_.scale().dpi(), 192u);
  EXPECT_EQ(p_.size().cx, 1412);
  EXPECT_EQ(p_.size().cy, 804);
  EXPECT_EQ(p_.position().x, 40);
  EXPECT_EQ(p_.position().y, 30);
  EXPECT_EQ(p_.surfaces().frame.width(), 1412);
  EXPECT_EQ(p_.surfaces().background.height(), 804);
  EXPECT_EQ(p_.presentedFrames(), frames + 1) << "one full frame at once";
  EXPECT_EQ(p_.button(kEnglish).rect().width, 52) << "widgets keep their layout rectangles";

  // The frame is the 200 % pictures laid one for one on the screen's pixels:
  // below the language buttons only the background (200 + 200), and on the
  // English button its 200 % picture (208 + 200) over that background.
  auto background = LoadSkinImage(200, ArtworkSet::Percent200);
  auto button = LoadSkinImage(208, ArtworkSet::Percent200);
  ASSERT_TRUE(background && button);
  ASSERT_EQ(button->set(), ArtworkSet::Percent200);
  const auto pixel = [](const SkinImage& image, int x, int y) {
    Gdiplus::ARGB c = 0;
    Gdiplus::DllExports::GdipBitmapGetPixel(reinterpret_cast<Gdiplus::GpBitmap*>(image.get()), x, y, &c);
    return c;
  };
  // Source over, in premultiplied channels, as the frame stores them.
  const auto over = [](Gdiplus::ARGB top, std::uint32_t under) {
    const unsigned a = top >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const unsigned t = shift == 24 ? a : ((top >> shift) & 0xFF) * a / 255;
      const unsigned u = (under >> shift) & 0xFF;
      out |= std::min(255u, t + u * (255 - a) / 255) << shift;
    }
    return out;
  };
  const auto alike = [](std::uint32_t p, std::uint32_t q) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 2) return false;
    return true;
  };
  int checked = 0, matched = 0;
  for (int y = 2 * 305; y < 804; ++y)
    for (int x = 0; x < 1412; ++x, ++checked)
      if (alike(p_.surfaces().frame.Pixel(x, y), over(pixel(*background, x, y), 0))) ++matched;
  EXPECT_EQ(matched, checked) << "background";
  const SkinRect e = p_.button(kEnglish).rect();
  checked = matched = 0;
  for (int y = 0; y < 2 * e.height; ++y)
    for (int x = 0; x < 2 * e.width; ++x, ++checked) {
      const int fx = 2 * e.x + x, fy = 2 * e.y + y;
      if (alike(p_.surfaces().frame.Pixel(fx, fy), over(pixel(*button, x, y), over(pixel(*background, fx, fy), 0))))
        ++matched;
    }
  EXPECT_GE(matched, checked * 99 / 100) << "English button";

  // Back at 96 DPI the frame is the one it was, pixel for pixel: the pictures
  // went back to their 100 % set.
  MoveToDpi(w_.hwnd(), 96, POINT{287, 199});
  EXPECT_EQ(p_.size().cx, 706);
  EXPECT_EQ(p_.size().cy, 402);
  EXPECT_EQ(FramePixels(p_), atLayoutScale);
}

TEST_F(InstallerWindowTest, TheSizeItAsksForAtANewScaleIsTheSizeItTakes) {
  // The system asks before it suggests a rectangle; the answer is the layout
  // rounded as the surfaces round it (882.5 x 502.5 at 125 % is 883 x 503).
  struct Case {
    std::uint32_t dpi;
    LONG cx, cy;
  };
  for (const Case& c : {Case{144, 1059, 603}, Case{120, 883, 503}, Case{192, 1412, 804}, Case{96, 706, 402}}) {
    SIZE asked{0, 0};
    EXPECT_EQ(Send(kGetDpiScaledSize, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&asked)), TRUE) << c.dpi;
    EXPECT_EQ(asked.cx, c.cx) << c.dpi;
    EXPECT_EQ(asked.cy, c.cy) << c.dpi;
    RECT suggested{10, 20, 10 + asked.cx, 20 + asked.cy};
    Send(WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(p_.size().cx, asked.cx) << c.dpi;
    EXPECT_EQ(p_.size().cy, asked.cy) << c.dpi;
    EXPECT_EQ(p_.surfaces().frame.width(), asked.cx) << c.dpi;
    EXPECT_EQ(p_.surfaces().frame.height(), asked.cy) << c.dpi;
  }
  EXPECT_EQ(Send(kGetDpiScaledSize, MAKEWPARAM(144, 144), 0), FALSE);
}

TEST_F(InstallerWindowTest, AtTwiceTheScaleTheMouseMeetsTheButtonsAtTheirScaledPlaces) {
  MoveToDpi(w_.hwnd(), 192, POINT{0, 0});
  Settle();
  const POINT english = Centre(p_.button(kEnglish));
  const POINT italian = Centre(p_.button(kItalian));

  // The layout place itself is now in the window's upper left quarter, on no button.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(english.x, english.y));
  EXPECT_TRUE(p_.dragging());
  EXPECT_EQ(p_.button(kEnglish).state(), ButtonState::Normal);
  Send(WM_LBUTTONUP, 0, At(english.x, english.y));

  // A hover change redraws exactly the two buttons' scaled rectangles.
  Send(WM_MOUSEMOVE, 0, At(2 * english.x, 2 * english.y));
  EXPECT_EQ(p_.button(kEnglish).state(), ButtonState::Hover);
  Settle();
  constexpr std::uint32_t kSentinel = 0x12345678;
  GdiFlush();
  std::fill(p_.surfaces().frame.bits(), p_.surfaces().frame.bits() + 1412 * 804, kSentinel);
  Send(WM_MOUSEMOVE, 0, At(2 * italian.x + 1, 2 * italian.y + 1));
  EXPECT_EQ(p_.button(kItalian).state(), ButtonState::Hover);
  p_.OnTimer();
  const std::vector<std::uint32_t> bits = FramePixels(p_);
  const SkinRect a = p_.scale().Cover(p_.button(kEnglish).rect()), b = p_.scale().Cover(p_.button(kItalian).rect());
  int changedInA = 0, changedInB = 0, changedElsewhere = 0;
  for (int y = 0; y < 804; ++y)
    for (int x = 0; x < 1412; ++x) {
      if (bits[y * 1412 + x] == kSentinel) continue;
      if (Inside(a, x, y)) ++changedInA;
      else if (Inside(b, x, y)) ++changedInB;
      else ++changedElsewhere;
    }
  EXPECT_EQ(changedInA, 104 * 40);
  EXPECT_EQ(changedInB, 120 * 40);
  EXPECT_EQ(changedElsewhere, 0);

  // The last screen pixel of the Italian button still hits it; the next does not.
  const SkinRect r = p_.button(kItalian).rect();
  Send(WM_MOUSEMOVE, 0, At(2 * (r.x + r.width) - 1, 2 * (r.y + r.height) - 1));
  EXPECT_EQ(p_.button(kItalian).state(), ButtonState::Hover);
  Send(WM_MOUSEMOVE, 0, At(2 * (r.x + r.width), 2 * (r.y + r.height) - 1));
  EXPECT_EQ(p_.button(kItalian).state(), ButtonState::Normal);

  Send(WM_MOUSEMOVE, 0, At(2 * italian.x, 2 * italian.y));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(2 * italian.x, 2 * italian.y));
  EXPECT_FALSE(p_.dragging());
  Send(WM_LBUTTONUP, 0, At(2 * italian.x, 2 * italian.y));
  EXPECT_EQ(p_.fade().page, WizardPage::License);
  EXPECT_EQ(p_.workerParams().languageId, 1040u);
}

TEST_F(InstallerWindowTest, ADragKeepsItsPointOfTheWindowUnderTheCursorAcrossAScaleChange) {
  MoveToDpi(w_.hwnd(), 192, POINT{0, 0});
  Settle();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(600, 40));  // layout (300, 20): on no button
  ASSERT_TRUE(p_.dragging());
  SetCursorPos(900, 600);
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(600, 40));
  EXPECT_EQ(p_.position().x, 300);
  EXPECT_EQ(p_.position().y, 560);
  // On a 96-DPI monitor the same point of the window is half as far from its corner.
  MoveToDpi(w_.hwnd(), 96, POINT{600, 580});
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(300, 20));
  EXPECT_EQ(p_.position().x, 900 - 300);
  EXPECT_EQ(p_.position().y, 600 - 20);
  Send(WM_LBUTTONUP, 0, At(300, 20));
}

// What a language switch leaves behind on the window, named for the report.
using SwitchState = std::vector<std::pair<std::string, std::u16string>>;

std::u16string Num(long long n) { return U(std::to_wstring(n).c_str()); }

SwitchState StateOf(InstallerWindowTestPeer& w) {
  SwitchState state;
  for (int i = 0; i < kTextCount; ++i) state.push_back({"text " + std::to_string(i), GetText(w.texts(), i)});
  state.push_back({"browse", w.button(ButtonId::Browse).caption().value_or(u"-")});
  state.push_back({"agree", w.button(ButtonId::Agree).caption().value_or(u"-")});
  state.push_back({"disagree", w.button(ButtonId::Disagree).caption().value_or(u"-")});
  state.push_back({"device prompt", w.pages().device->prompt.text().value_or(u"-")});
  state.push_back({"status", w.pages().installing->status.text().value_or(u"-")});
  state.push_back({"path label", w.pages().license->path.text().value_or(u"-")});
  state.push_back({"license title height", Num(w.pages().license->title.measuredHeight())});
  std::u16string license;
  for (const ScrollLine& line : w.pages().license->license.logic().lines) license += line.text + u"\n";
  state.push_back({"license", license});
  state.push_back({"language", Num(w.workerParams().languageId)});
  state.push_back({"target", w.workerParams().targetFolder});
  const InstallPlan& plan = *w.plan();
  state.push_back({"company", plan.companyFolder});
  state.push_back({"product", plan.productFolder});
  state.push_back({"root", plan.tree ? plan.tree->rootName : u"(no package)"});
  std::u16string files;
  if (plan.tree)
    for (const auto& f : plan.tree->allFiles) files += f->name + u"|";
  state.push_back({"files", files});
  state.push_back({"lists", Num(plan.licenses.size()) + u" " + Num(plan.driverSets.size()) + u" " +
                                Num(plan.startMenuShortcuts.size())});
  return state;
}

std::string Differences(const SwitchState& a, const SwitchState& b) {
  std::string out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) out += a[i].first + ": \"" + ToUtf8(a[i].second) + "\" / \"" + ToUtf8(b[i].second) + "\"\n";
  return out;
}

std::u16string ProgramFiles() {
  wchar_t folder[MAX_PATH] = {};
  EXPECT_TRUE(SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, TRUE));
  return U(folder);
}

// English, German, English again: the second English switch leaves exactly what
// the first one did (texts, captions, license, package, target), and German in
// between really changed them.
TEST_F(InstallerWindowTest, EnglishGermanEnglishLeavesWhatTheFirstEnglishLeft) {
  Settle();
  const POINT english = Centre(p_.button(kEnglish));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(english.x, english.y));
  Send(WM_LBUTTONUP, 0, At(english.x, english.y));
  ASSERT_EQ(p_.fade().page, WizardPage::License);
  ASSERT_TRUE(p_.plan()->tree) << "the test program carries the package";
  const SwitchState first = StateOf(p_);

  p_.OnLanguage(1031);
  const SwitchState german = StateOf(p_);
  ASSERT_EQ(german.size(), first.size());
  for (const char* name : {"text 0", "agree", "device prompt", "license", "language"}) {
    auto at = std::find_if(first.begin(), first.end(), [&](const auto& e) { return e.first == name; });
    ASSERT_NE(at, first.end());
    EXPECT_NE(german[at - first.begin()].second, at->second) << name << " is the same in German";
  }
  EXPECT_EQ(p_.workerParams().targetFolder, ProgramFiles());

  p_.OnLanguage(1033);
  EXPECT_EQ(Differences(first, StateOf(p_)), "");
}

// A run with settings: their Path is the base folder, shown in the label with the
// package's company and product folders, and every later switch starts from it
// again, whatever Browse chose in between.
class InstallerWindowSettingsTest : public InstallerWindowTest {
 protected:
  std::unique_ptr<SetupSettings> Settings() override {
    auto settings = std::make_unique<SetupSettings>();
    settings->languageId = 1031;
    settings->licenseAccepted = false;
    settings->path = u"C:\\t2 base";
    return settings;
  }
};

TEST_F(InstallerWindowSettingsTest, TheSettingsPathIsTheTargetOfEverySwitch) {
  EXPECT_EQ(p_.fade().page, WizardPage::License);
  EXPECT_EQ(p_.workerParams().languageId, 1031u);
  ASSERT_TRUE(p_.plan()->tree) << "the test program carries the package";
  ASSERT_FALSE(p_.plan()->companyFolder.empty());
  ASSERT_FALSE(p_.plan()->productFolder.empty());
  const std::u16string label = u"C:\\t2 base\\" + p_.plan()->companyFolder + u"\\" + p_.plan()->productFolder;
  EXPECT_EQ(p_.workerParams().targetFolder, u"C:\\t2 base");
  EXPECT_EQ(p_.pages().license->path.text().value_or(u""), label);

  p_.workerParams().targetFolder = u"D:\\browsed";  // as Browse leaves it
  p_.OnLanguage(1040);
  EXPECT_EQ(p_.workerParams().targetFolder, u"C:\\t2 base");
  EXPECT_EQ(p_.pages().license->path.text().value_or(u""), label);
}

// ---- The unattended run's error box ----

// Waits for a message box of that caption on this display; null after limitMs.
HWND FindBox(const wchar_t* caption, DWORD limitMs) {
  for (DWORD waited = 0; waited < limitMs; waited += 20) {
    if (HWND box = FindWindowW(L"#32770", caption)) return box;
    Sleep(20);
  }
  return nullptr;
}

// The boxes run on a thread of their own: the window tests before them leave a
// quit message in this thread's queue, which ends any modal loop at once.
template <typename F>
void OnFreshThread(F body) {
  std::thread(body).join();
}

TEST(SelfClosingBox, ClosesItselfWithOkWhenNobodyAnswers) {
  const DWORD start = GetTickCount();
  int answer = 0;
  OnFreshThread([&] { answer = MessageBoxClosingAfter(nullptr, L"nobody is here", L"self closing", 300); });
  EXPECT_EQ(answer, IDOK);
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 300u);
  EXPECT_LT(elapsed, 20000u);
}

// A box answered in time takes its timer with it: the next box, shown after the
// first one's limit has passed, waits for its own answer.
TEST(SelfClosingBox, AnsweredInTimeItLeavesTheNextBoxAlone) {
  std::atomic<bool> firstFound{false}, secondOpenAfterLimit{false};
  std::thread helper([&] {
    if (HWND first = FindBox(L"first box", 10000)) {
      firstFound = true;
      PostMessageW(first, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    HWND second = FindBox(L"second box", 10000);
    Sleep(1500);  // well past the first box's limit
    secondOpenAfterLimit = second && IsWindow(second);
    if (second) PostMessageW(second, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  int answer = 0;
  OnFreshThread([&] {
    answer = MessageBoxClosingAfter(nullptr, L"answered", L"first box", 800);
    MessageBoxW(nullptr, L"waits for its answer", L"second box", MB_OK);
  });
  helper.join();
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(firstFound);
  EXPECT_TRUE(secondOpenAfterLimit);
}

}  // namespace
}  // namespace touch
