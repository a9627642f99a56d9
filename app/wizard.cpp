// The wizard on the installer window: the creation of its pages, the first
// page, the 33 ms animation step, the start of the installation, the click
// actions and the closing on the worker's completion.
#include "app/device_arrival.h"
#include "app/folder_dialog.h"
#include "app/installer_window.h"
#include "app/language_switch_win.h"
#include "core/language_switch.h"
#include "core/languages.h"
#include "core/local_folder.h"
#include "install/install_worker.h"
#include "system/folder_check.h"
#include "system/installing_account.h"
#include "system/settings_win.h"

namespace touch {

void InstallerWindow::CreateWidgets() {
  CreateSurfaces();
  pages_.CreateFirst(&surfaces_, *this);
  pages_.CreateLater(&surfaces_, *texts_, *this);
  widgetsCreated_ = true;
  // A language applied before the widgets existed reaches them now.
  ShowLanguageOnWidgets();
}

bool InstallerWindow::BuildWizard() {
  accessible_ = std::make_unique<AccessibleServer>(hwnd_, static_cast<AccessibleSource&>(*this));
  screenDc_ = GetDC(nullptr);
  texts_ = std::make_unique<TextTable>();
  LoadTexts(*texts_, kDefaultLanguageId);
  // The widgets and their pictures exist only in a run that shows the window:
  // a run whose settings install at once never decodes a picture.
  if (!settings_) {
    // An interactive run starts on the Language page, whose widgets come first:
    // its first frame is presented as soon as they exist, and the widgets of
    // the later pages (most of the pictures and every text) are created right
    // after it, before the message loop delivers the next tick.
    CreateSurfaces();
    pages_.CreateFirst(&surfaces_, *this);
    StartTimer();
    fade_.mode = WindowMode::Showing;
    ShowWindow(hwnd_, SW_SHOW);
    PresentFirstFrame();
    pages_.CreateLater(&surfaces_, *texts_, *this);
    widgetsCreated_ = true;
    plan_ = std::make_unique<InstallPlan>();
    return true;
  }
  plan_ = std::make_unique<InstallPlan>();
  ChooseFirstPage();
  return true;
}

void InstallerWindow::PresentFirstFrame() {
  // The first tick of the fade-in: no page changes, so the fade step asks for
  // no action, and the full repaint draws only the close button and the
  // Language page, which exist already.
  StepFades(fade_, *this);
  RepaintAll();
  fade_.repaintAll = false;
}

void InstallerWindow::ShowAndFadeIn() {
  StartTimer();
  fade_.mode = WindowMode::Showing;
  ShowWindow(hwnd_, SW_SHOW);
  // The first tick runs at once rather than a timer period later.
  OnTimer();
}

// A run with settings: the settings' language, then the page they call for.
void InstallerWindow::ChooseFirstPage() {
  ApplyLanguage(*this, settings_->languageId);
  const bool deviceReady = !settings_->deviceRequired || CountTouchDevices() > 0;
  if (settings_->licenseAccepted && deviceReady && ui_ != UiLevel::Passive) {
    StartInstall();  // the window is never shown
    return;
  }
  if (ui_ == UiLevel::Quiet) {
    StartDeviceWait();  // without a window: the device is looked for until the limit
    return;
  }
  CreateWidgets();
  if (!settings_->licenseAccepted) {
    fade_.page = WizardPage::License;
    fade_.pageAlpha = {0, 255, 0, 0};
    pages_.license->Enter();
  } else if (deviceReady) {
    // A passive run shows the installation and nothing before it.
    fade_.page = WizardPage::Installing;
    fade_.pageAlpha = {0, 0, 0, 255};
    pages_.installing->Enter();
    ShowAndFadeIn();
    StartInstall();
    return;
  } else {
    fade_.page = WizardPage::Device;
    fade_.pageAlpha = {0, 0, 255, 0};
    pages_.device->Enter();
  }
  if (settings_->deviceWaitSeconds != 0) StartDeviceWait();
  ShowAndFadeIn();
}

void InstallerWindow::StartDeviceWait() {
  deviceWaitStart_ = GetTickCount();
  SetTimer(hwnd_, kDeviceWaitTimerId, kDeviceWaitPeriodMs, nullptr);
}

void InstallerWindow::OnDeviceWaitTick() {
  if (installStarted_) {
    KillTimer(hwnd_, kDeviceWaitTimerId);
    return;
  }
  // The page's own arrival test covers a window that shows the Device page; a run
  // without a window, or one whose page has not faded in yet, looks for itself.
  if (settings_->licenseAccepted && CountTouchDevices() > 0) {
    KillTimer(hwnd_, kDeviceWaitTimerId);
    StartInstall();
    return;
  }
  const std::uint32_t limit = settings_->deviceWaitSeconds;
  if (limit == 0 || GetTickCount() - deviceWaitStart_ < limit * 1000u) return;
  KillTimer(hwnd_, kDeviceWaitTimerId);
  Note(workerParams_.runLog.get(), u"the touch screen did not arrive within " + Decimal(limit) +
                                      u" s: nothing was installed");
  exitTracker_.OnDeviceWaitExpired();
  exitCode_ = exitTracker_.Result(false);
  fade_.mode = WindowMode::Closing;
  fade_.inputEnabled = false;
  StartTimer();
}

void InstallerWindow::EnterPage(WizardPage page) {
  pages_.ForEach([page](WizardPage id, auto& p) {
    if (id == page) p.Enter();
  });
}

void InstallerWindow::FadedOutFor(WizardPage replacement) {
  // The wizard only moves on: the page that faded out is the one before its
  // replacement, and it stops what it runs.
  pages_.ForEach([replacement](WizardPage id, auto& p) {
    if (static_cast<int>(id) + 1 == static_cast<int>(replacement)) p.Leave();
  });
}

bool InstallerWindow::TouchDevicePresent() { return CountTouchDevices() > 0; }

void InstallerWindow::StopTimerAndHide() {
  StopTimer();
  ShowWindow(hwnd_, SW_HIDE);
}

void InstallerWindow::PostClose() { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

bool InstallerWindow::AnimateTick() {
  FollowPageFocus();
  bool changed = StepFades(fade_, *this);

  // A dirty widget counts only while its page is on screen at all: widgets of a
  // hidden page keep their flag until the full repaint that shows the page
  // draws them, and must not make every tick present an unchanged frame.
  if (pages_.close->dirty()) changed = true;
  // A while on the Device page without the screen: the way on without it.
  if (fade_.page == WizardPage::Device && fade_.Alpha(WizardPage::Device) == 255 && !installStarted_ &&
      pages_.device->WayOnDue(GetTickCount()))
    pages_.device->ShowWayOn(*texts_);
  pages_.ForEach([&](WizardPage id, auto& page) {
    if (page.Step(fade_.Alpha(id) > 0)) changed = true;
  });
  return changed;
}

void InstallerWindow::StartInstall() {
  // One installation per run: a later arrival or count while a worker runs on
  // the plan (the page stays Device in a run with settings) starts nothing.
  if (installStarted_) return;
  installStarted_ = true;

  if (!settings_) {
    workerParams_.unattended = false;
    workerParams_.showsProgress = false;
    workerParams_.showPanel = true;
    workerParams_.hidCount = 0;
    fade_.page = WizardPage::Installing;
  } else {
    workerParams_.unattended = true;
    workerParams_.showsProgress = ui_ == UiLevel::Passive;
    workerParams_.showPanel = settings_->showPanel;
    workerParams_.hidCount = settings_->hid;
    // A passive run keeps its window up to show the installation.
    if (ui_ == UiLevel::Passive) {
      fade_.page = WizardPage::Installing;
    } else {
      fade_.mode = WindowMode::Hiding;
    }
  }

  workerParams_.account = ReadInstallingAccount();
  if (!StartInstallWorker(*plan_, workerParams_)) {
    exitTracker_.OnWorkerStartFailed();
    // Unattended, nothing would ever end a hidden window: close it.
    if (settings_) OnCompletion();
    return;
  }
  exitTracker_.OnWorkerStarted();
  workerRunning_ = true;
  if (auto* thread = dynamic_cast<Win32WorkerThread*>(plan_->workerThread.get())) {
    HANDLE copy = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), thread->get(), GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0))
      workerWatch_.reset(copy);
  }
}

void InstallerWindow::OnLanguage(std::uint32_t languageId) {
  ApplyLanguage(*this, languageId);
  fade_.page = WizardPage::License;
  fade_.inputEnabled = false;
}

void InstallerWindow::OnAgree() {
  // Settings that skip the device install once the license is agreed to.
  if (settings_ && !settings_->deviceRequired) {
    StartInstall();
    return;
  }
  fade_.page = WizardPage::Device;
  fade_.inputEnabled = false;
}

void InstallerWindow::OnBrowse() {
  const BoxOwner owner = Boxes(false);
  std::u16string picked, chosen;
  if (!BrowseForFolder(hwnd_, workerParams_.targetFolder, GetText(*texts_, kTextFolderDialogTitle), picked)) return;
  // Only a folder on a local fixed drive is taken, in its normal form (a network
  // place or a device has no such path): anything else leaves the target as it
  // was, and the person is told why at once rather than after the device wait.
  if (!NormalLocalFolder(picked, chosen)) {
    ShowFolderProblem(owner, FolderProblem::NotLocalFixed);
    return;
  }
  const FolderProblem problem = CheckInstallFolder(chosen);
  if (problem != FolderProblem::None) {
    ShowFolderProblem(owner, problem);
    return;
  }
  // A folder picked is a base folder: the company and product folders go below it.
  workerParams_.targetFolder = chosen;
  workerParams_.targetIsProductFolder = false;
  ShowTarget();
}

void InstallerWindow::OnInstallNow() {
  // Without the screen: its drivers take it when it is plugged in.
  if (fade_.page != WizardPage::Device || !fade_.inputEnabled) return;
  StartInstall();
}

void InstallerWindow::OnClose() {
  if (fade_.page == WizardPage::Installing && (plan_->workerThread || workerRunning_)) {
    CancelInstallation();
    return;
  }
  fade_.mode = WindowMode::Closing;
  StartTimer();
  fade_.inputEnabled = false;
  if (pages_.close->state() != ButtonState::Normal) pages_.close->SetNormal();
}

void InstallerWindow::CancelInstallation() {
  if (pages_.close && pages_.close->state() != ButtonState::Normal) pages_.close->SetNormal();
  if (cancelling_ || asking_) return;
  // Nobody cancels by accident: the question first, No by default. The timer
  // and the worker's messages go on while it is open.
  asking_ = true;
  const bool yes = ConfirmCancel(Boxes(workerParams_.unattended));
  asking_ = false;
  if (closeDeferred_) {
    // The installation ended while the question was open: nothing to cancel.
    closeDeferred_ = false;
    PostClose();
    return;
  }
  if (!yes || !workerRunning_) return;
  // Ask the worker to stop; it rolls back, reports and sends its completion
  // code, which closes the window.
  cancelling_ = true;
  plan_->runFlag = false;
  plan_->workerThread.reset();
  exitTracker_.OnCancel();
  if (pages_.installing) pages_.installing->status.SetText(GetText(*texts_, kTextCancellingSetup));
  fade_.inputEnabled = false;
}

BoxOwner InstallerWindow::Boxes(bool unattended) const {
  return BoxOwner{hwnd_, *texts_, Title(), workerParams_.languageId, ui_, unattended, workerParams_.runLog.get()};
}

void InstallerWindow::OnCompletion() {
  workerRunning_ = false;
  exitCode_ = exitTracker_.Result(plan_ && plan_->runFlag.load());
  fade_.mode = WindowMode::Closing;
  StartTimer();
  fade_.inputEnabled = false;
}

}  // namespace touch
