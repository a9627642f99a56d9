// The wizard on the installer window: its widgets, the first page, the 33 ms
// animation step, the start of the installation, the click actions and the
// closing on the worker's completion.
#include "app/device_arrival.h"
#include "app/folder_dialog.h"
#include "app/installer_window.h"
#include "app/language_switch_win.h"
#include "core/language_switch.h"
#include "core/languages.h"
#include "core/local_folder.h"
#include "install/install_worker.h"
#include "system/settings_win.h"

namespace touch {
namespace {

std::unique_ptr<SkinButton> MakeButton(const SkinSurfaces* s, std::int32_t x, std::int32_t y, std::uint16_t normal,
                                       std::uint16_t pressed, std::uint16_t hover) {
  auto b = std::make_unique<SkinButton>(s);
  // A missing picture still leaves a (picture-less) widget; nothing reports it.
  b->Setup(x, y, normal);
  b->SetPressedImage(pressed);
  b->SetHoverImage(hover);
  return b;
}

std::unique_ptr<TextLabel> MakeLabel(const SkinSurfaces* s, std::int32_t x, std::int32_t y, std::int32_t w,
                                     std::int32_t h, std::uint8_t horizontal) {
  auto l = std::make_unique<TextLabel>(s);
  l->SetRect(x, y, w, h);
  l->SetFontSize(12.0f);
  l->SetColor(SkinColorFromWord(kWhiteWord));
  l->SetHorizontalAlignment(horizontal);
  l->SetVerticalAlignment(0);
  return l;
}

}  // namespace

void InstallerWindow::CreateLanguageWidgets() {
  const SkinSurfaces* s = &surfaces;

  closeButton = MakeButton(s, 674, 1, 201, 202, 203);
  closeButton->SetOnClick([this] { OnClose(); });

  logoPanel = std::make_unique<ImagePanel>(s);
  logoPanel->Setup(125, 71, 204);

  // Each language's button as its row of the language table places and pictures it.
  const auto languageButton = [&](ButtonId id) {
    const Language& l = LanguageOfButton(id);
    auto b = MakeButton(s, l.buttonX, l.buttonY, l.firstImage, l.firstImage + 1, l.firstImage + 2);
    b->SetOnClick([this, languageId = l.id] { OnLanguage(languageId); });
    return b;
  };
  chineseButton = languageButton(ButtonId::Chinese);
  englishButton = languageButton(ButtonId::English);
  italianButton = languageButton(ButtonId::Italian);
  germanButton = languageButton(ButtonId::German);
  koreanButton = languageButton(ButtonId::Korean);
}

void InstallerWindow::CreateLaterWidgets() {
  const SkinSurfaces* s = &surfaces;
  const TextTable& t = *texts;

  licenseTitle = std::make_unique<WrappedText>(s);
  licenseTitle->Setup(GetText(t, kTextLicenseTitle), 47);
  licenseTitle->SetFontSize(25.0f);
  pathTitle = std::make_unique<WrappedText>(s);
  pathTitle->Setup(GetText(t, kTextPathCaption), 256);
  pathTitle->SetFontSize(14.0f);

  licenseBox = std::make_unique<ScrollText>(s);  // (103, 76) 500 x 167, offset -83, autoscroll off

  pathLabel = MakeLabel(s, 103, 280, 500, 50, 0);

  browseButton = MakeButton(s, 370, 350, 211, 212, 213);
  browseButton->SetCaption(GetText(t, kTextBrowse));
  browseButton->SetFontSize(12.0f);
  browseButton->SetOnClick([this] { OnBrowse(); });
  agreeButton = MakeButton(s, 450, 350, 211, 212, 213);
  agreeButton->SetCaption(GetText(t, kTextAgree));
  agreeButton->SetFontSize(12.0f);
  agreeButton->SetOnClick([this] { OnAgree(); });
  disagreeButton = MakeButton(s, 530, 350, 211, 212, 213);
  disagreeButton->SetCaption(GetText(t, kTextDisagree));
  disagreeButton->SetFontSize(12.0f);
  disagreeButton->SetOnClick([this] { OnClose(); });

  waitingBar = std::make_unique<ImagePanel>(s);
  waitingBar->Setup(140, 306, 214);
  waitingBar->SetOverlay(215, 0, 23);

  devicePrompt = MakeLabel(s, 103, 355, 500, 30, 1);
  devicePrompt->SetText(GetText(t, kTextDevicePrompt));

  touchTrail = std::make_unique<TouchTrail>(s);
  touchTrail->Reset();
  touchTrail->AddGlow(-68, 5, 220);
  touchTrail->AddGlow(-55, -50, 218);
  touchTrail->AddGlow(-22, -60, 216);
  touchTrail->AddGlow(8, -50, 219);
  touchTrail->AddGlow(28, -32, 217);

  statusLine = MakeLabel(s, 103, 355, 500, 30, 1);

  devicePicture = std::make_unique<ImagePanel>(s);
  devicePicture->Setup(119, 82, 236);

  // The installation's progress, in the colour band of the waiting bar and at
  // its width, in the gap between the trail's area and the status line.
  progressBar = std::make_unique<ProgressBar>(s);
  progressBar->Setup(140, 341, 214);
}

void InstallerWindow::CreateWidgets() {
  CreateSurfaces();
  CreateLanguageWidgets();
  CreateLaterWidgets();
  widgetsCreated_ = true;
  // A language applied before the widgets existed reaches them now.
  ShowLanguageOnWidgets();
}

bool InstallerWindow::BuildWizard() {
  screenDc = GetDC(nullptr);
  texts = std::make_unique<TextTable>();
  LoadTexts(*texts, kDefaultLanguageId);
  // The widgets and their pictures exist only in a run that shows the window:
  // a run whose settings install at once never decodes a picture.
  if (!settings) {
    // An interactive run starts on the Language page, whose widgets come first:
    // its first frame is presented as soon as they exist, and the widgets of
    // the later pages (most of the pictures and every text) are created right
    // after it, before the message loop delivers the next tick.
    CreateSurfaces();
    CreateLanguageWidgets();
    StartTimer();
    fade.mode = WindowMode::Showing;
    ShowWindow(hwnd, SW_SHOW);
    PresentFirstFrame();
    CreateLaterWidgets();
    widgetsCreated_ = true;
    plan = std::make_unique<InstallPlan>();
    return true;
  }
  plan = std::make_unique<InstallPlan>();
  ChooseFirstPage();
  return true;
}

void InstallerWindow::PresentFirstFrame() {
  // The first tick of the fade-in: no page changes, so the fade step asks for
  // no action, and the full repaint draws only the close button and the
  // Language page, which exist already.
  StepFades(fade, *this);
  RepaintAll();
  fade.repaintAll = false;
}

void InstallerWindow::ShowAndFadeIn() {
  StartTimer();
  fade.mode = WindowMode::Showing;
  ShowWindow(hwnd, SW_SHOW);
  // The first tick runs at once rather than a timer period later.
  OnTimer();
}

// A run with settings: the settings' language, then the page they call for.
void InstallerWindow::ChooseFirstPage() {
  ApplyLanguage(*this, settings->languageId);
  const bool deviceReady = !settings->deviceRequired || CountTouchDevices() > 0;
  if (settings->licenseAccepted && deviceReady && ui != UiLevel::Passive) {
    StartInstall();  // the window is never shown
    return;
  }
  if (ui == UiLevel::Quiet) {
    StartDeviceWait();  // without a window: the device is looked for until the limit
    return;
  }
  CreateWidgets();
  if (!settings->licenseAccepted) {
    fade.page = WizardPage::License;
    fade.pageAlpha = {0, 255, 0, 0};
    licenseBox->SetAutoscroll(true);
  } else if (deviceReady) {
    // A passive run shows the installation and nothing before it.
    fade.page = WizardPage::Installing;
    fade.pageAlpha = {0, 0, 0, 255};
    touchTrail->SetActive(true);
    ShowAndFadeIn();
    StartInstall();
    return;
  } else {
    fade.page = WizardPage::Device;
    fade.pageAlpha = {0, 0, 255, 0};
    waitingBar->SetMarquee(true);
  }
  if (settings->deviceWaitSeconds != 0) StartDeviceWait();
  ShowAndFadeIn();
}

void InstallerWindow::StartDeviceWait() {
  deviceWaitStart_ = GetTickCount();
  SetTimer(hwnd, kDeviceWaitTimerId, kDeviceWaitPeriodMs, nullptr);
}

void InstallerWindow::OnDeviceWaitTick() {
  if (installStarted_) {
    KillTimer(hwnd, kDeviceWaitTimerId);
    return;
  }
  // The page's own arrival test covers a window that shows the Device page; a run
  // without a window, or one whose page has not faded in yet, looks for itself.
  if (settings->licenseAccepted && CountTouchDevices() > 0) {
    KillTimer(hwnd, kDeviceWaitTimerId);
    StartInstall();
    return;
  }
  const std::uint32_t limit = settings->deviceWaitSeconds;
  if (limit == 0 || GetTickCount() - deviceWaitStart_ < limit * 1000u) return;
  KillTimer(hwnd, kDeviceWaitTimerId);
  Note(workerParams.runLog.get(), u"the touch screen did not arrive within " + Decimal(limit) +
                                      u" s: nothing was installed");
  exitTracker_.OnDeviceWaitExpired();
  exitCode_ = exitTracker_.Result(false);
  fade.mode = WindowMode::Closing;
  fade.inputEnabled = false;
  StartTimer();
}

void InstallerWindow::EnterPage(WizardPage page) {
  switch (page) {
    case WizardPage::License: licenseBox->SetAutoscroll(true); break;
    case WizardPage::Device: waitingBar->SetMarquee(true); break;
    case WizardPage::Installing: touchTrail->SetActive(true); break;
    case WizardPage::Language: break;
  }
}

void InstallerWindow::FadedOutFor(WizardPage replacement) {
  // The trail is never switched off.
  if (replacement == WizardPage::Device) licenseBox->SetAutoscroll(false);
  if (replacement == WizardPage::Installing) waitingBar->SetMarquee(false);
}

bool InstallerWindow::TouchDevicePresent() { return CountTouchDevices() > 0; }

void InstallerWindow::StopTimerAndHide() {
  StopTimer();
  ShowWindow(hwnd, SW_HIDE);
}

void InstallerWindow::PostClose() { PostMessageW(hwnd, WM_CLOSE, 0, 0); }

bool InstallerWindow::AnimateTick() {
  FollowPageFocus();
  bool changed = StepFades(fade, *this);

  // A dirty widget counts only while its page is on screen at all: widgets of a
  // hidden page keep their flag until the full repaint that shows the page
  // draws them, and must not make every tick present an unchanged frame.
  const bool language = fade.Alpha(WizardPage::Language) > 0;
  const bool license = fade.Alpha(WizardPage::License) > 0;
  const bool device = fade.Alpha(WizardPage::Device) > 0;
  const bool installing = fade.Alpha(WizardPage::Installing) > 0;

  if (closeButton->dirty()) changed = true;
  if (language)
    for (ButtonId id : PageButtons(WizardPage::Language))
      if (Button(id)->dirty()) changed = true;

  // The flag before the step counts: a scroll step is drawn on the next tick.
  const bool licenseDirty = licenseBox->dirty();
  licenseBox->ScrollStep();
  if (license && licenseDirty) changed = true;

  if (license &&
      (pathLabel->dirty() || browseButton->dirty() || agreeButton->dirty() || disagreeButton->dirty()))
    changed = true;

  if (waitingBar->marquee()) {
    waitingBar->MarqueeStep();
    changed = true;
  } else if (device && waitingBar->dirty()) {
    changed = true;
  }

  if (touchTrail->Tick() && installing) changed = true;
  if (progressBar->Step() && installing) changed = true;
  if (installing && statusLine->dirty()) changed = true;
  return changed;
}

void InstallerWindow::StartInstall() {
  // One installation per run: a later arrival or count while a worker runs on
  // the plan (the page stays Device in a run with settings) starts nothing.
  if (installStarted_) return;
  installStarted_ = true;

  if (!settings) {
    workerParams.unattended = false;
    workerParams.showPanel = true;
    workerParams.hidCount = 0;
    fade.page = WizardPage::Installing;
  } else {
    workerParams.unattended = true;
    workerParams.showPanel = settings->showPanel;
    workerParams.hidCount = settings->hid;
    // A passive run keeps its window up to show the installation.
    if (ui == UiLevel::Passive) {
      fade.page = WizardPage::Installing;
    } else {
      fade.mode = WindowMode::Hiding;
    }
  }

  if (!StartInstallWorker(*plan, workerParams)) {
    exitTracker_.OnWorkerStartFailed();
    // Unattended, nothing would ever end a hidden window: close it.
    if (settings) OnCompletion();
    return;
  }
  exitTracker_.OnWorkerStarted();
  workerRunning_ = true;
  if (auto* thread = dynamic_cast<Win32WorkerThread*>(plan->workerThread.get())) {
    HANDLE copy = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), thread->get(), GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0))
      workerWatch_.reset(copy);
  }
}

void InstallerWindow::OnLanguage(std::uint32_t languageId) {
  ApplyLanguage(*this, languageId);
  fade.page = WizardPage::License;
  fade.inputEnabled = false;
}

void InstallerWindow::OnAgree() {
  // Settings that skip the device install once the license is agreed to.
  if (settings && !settings->deviceRequired) {
    StartInstall();
    return;
  }
  fade.page = WizardPage::Device;
  fade.inputEnabled = false;
}

void InstallerWindow::OnBrowse() {
  std::u16string picked, chosen;
  if (!BrowseForFolder(hwnd, workerParams.targetFolder, picked)) return;
  // Only a folder on a local fixed drive is taken, in its normal form (a network
  // place or a device has no such path): anything else leaves the target as it was.
  if (!NormalLocalFolder(picked, chosen) || !OnLocalFixedDrive(chosen)) return;
  workerParams.targetFolder = chosen;
  pathLabel->SetText(InstallTargetOf(chosen, *plan));
}

void InstallerWindow::OnClose() {
  if (fade.page == WizardPage::Installing && (plan->workerThread || workerRunning_)) {
    // Ask the worker to stop; it rolls back, reports and sends its completion
    // code, which closes the window. A second click only asks again.
    plan->runFlag = false;
    plan->workerThread.reset();
    exitTracker_.OnCancel();
  } else {
    fade.mode = WindowMode::Closing;
    StartTimer();
  }
  fade.inputEnabled = false;
  if (closeButton->state() != ButtonState::Normal) closeButton->SetNormal();
}

void InstallerWindow::OnCompletion() {
  workerRunning_ = false;
  exitCode_ = exitTracker_.Result(plan && plan->runFlag.load());
  fade.mode = WindowMode::Closing;
  StartTimer();
  fade.inputEnabled = false;
}

}  // namespace touch
