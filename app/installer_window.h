// The installer's one window: a borderless layered popup whose picture is
// composed off screen and presented with per-pixel alpha and a window alpha.
// InstallerWindow owns every long-lived object of the interface: the surfaces,
// the wizard's pages with their widgets (wizard_pages.h), the text table, the
// install plan with its package, the worker parameters and the settings. It
// places the window, routes its messages to the pages and presents the frames
// they draw. All of it lives on the window thread; a running install worker
// shares only the plan (its run flag and the contents it reads) and reaches the
// window through WM_COPYDATA.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/wizard_pages.h"
#include "core/command_line.h"
#include "core/exit_code.h"
#include "core/install_plan.h"
#include "core/keyboard_focus.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/wizard_state.h"
#include "skin/draw_surface.h"
#include "app/message_boxes.h"
#include "system/accessible_server.h"
#include "system/win_handles.h"

namespace touch {

inline constexpr UINT_PTR kAnimationTimerId = 1;
inline constexpr UINT kAnimationPeriodMs = 33;
// While a run with a time limit waits for the touch device: the device is looked
// for and the limit checked at this period.
inline constexpr UINT_PTR kDeviceWaitTimerId = 2;
inline constexpr UINT kDeviceWaitPeriodMs = 250;
// Windows 10 1703 and later ask for the window's size at a new DPI before they
// send WM_DPICHANGED (the SDK names it only for newer targets than ours).
inline constexpr UINT kGetDpiScaledSize = 0x02E4;

class InstallerWindowTestPeer;

class InstallerWindow final : public WizardActions, private PageCommands, private AccessibleSource {
 public:
  InstallerWindow() = default;
  // Releases what WM_DESTROY has not (a window never created, a test's object).
  ~InstallerWindow() override;
  InstallerWindow(const InstallerWindow&) = delete;
  InstallerWindow& operator=(const InstallerWindow&) = delete;

  // The window procedure of the class; the InstallerWindow comes with
  // CreateWindowExW's creation parameter.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  // The start-up, in the order the program's entry calls it.
  // GDI+ for the window's pictures, shut down at WM_DESTROY (or by StopGraphics).
  bool StartGraphics();
  void StopGraphics();
  // The settings file beside the program: the run is unattended with them.
  void UseSettings(std::unique_ptr<SetupSettings> settings) { settings_ = std::move(settings); }
  const SetupSettings* settings() const { return settings_.get(); }
  // What the command line asked for beyond the settings: how much of the
  // interface the run shows and whether the product's programs start afterwards.
  void UseCommandLine(UiLevel ui, bool launchPrograms);
  // Initial state and the position centred on the monitor under the cursor.
  bool PlaceWindow();
  // After CreateWindowExW: the worker reports to this window and notes its
  // events in runLog (null: no run log).
  void ConnectWorker(std::shared_ptr<RunLog> runLog);
  // Creates the texts and the empty plan, then chooses the first page (and may
  // start the installation at once); the surfaces and the widgets are created
  // when the window is first shown, before its first frame.
  bool BuildWizard();

  HWND hwnd() const { return hwnd_; }
  // The exit code the program ends with.
  int exitCode() const { return exitCode_; }

 private:
  friend class InstallerWindowTestPeer;
  friend void ApplyLanguage(InstallerWindow& window, std::uint32_t languageId);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Frames (frame.cpp).
  void PresentFrame();
  void RepaintAll();
  void UpdateFrame();
  // One timer tick: the fades, the widget steps; true when a frame is due.
  bool AnimateTick();
  // WM_TIMER: the tick, then the frame it calls for.
  void OnTimer();
  void StartTimer();
  void StopTimer();

  // PageCommands: the buttons' clicks.
  void OnClose() override;
  void OnBrowse() override;
  void OnAgree() override;
  void OnInstallNow() override;
  void OnLanguage(std::uint32_t languageId) override;

  // WizardActions, called from the fade step.
  void EnterPage(WizardPage page) override;
  void FadedOutFor(WizardPage replacement) override;
  bool TouchDevicePresent() override;
  void StartInstall() override;
  void StopTimerAndHide() override;
  void PostClose() override;

  // The worker's completion code.
  void OnCompletion();

  // WM_DPICHANGED: the window moved to a monitor of another scale.
  void OnDpiChanged(WPARAM dpi, LPARAM suggested);
  // WM_GETDPISCALEDSIZE, just before it: the window's size at the new scale,
  // rounded as the surfaces will be, so that the system's suggestion matches.
  static bool SizeAtDpi(WPARAM dpi, LPARAM size);
  // Surfaces of the window's size at the scale, the background drawn on one.
  void CreateSurfaces();
  // Surfaces and all pages at once, showing the current language: the first
  // show of a window that started with settings.
  void CreateWidgets();
  // The texts, license and install target of the current language on the pages.
  void ShowLanguageOnWidgets();
  // The install target on the License page, with the space the product needs
  // and the space free on its drive.
  void ShowTarget();

  void PresentFirstFrame();
  void ChooseFirstPage();
  // A wait for the device with a time limit, or with no window to wait on.
  void StartDeviceWait();
  void OnDeviceWaitTick();
  void ShowAndFadeIn();
  // The keyboard (keyboard.cpp).
  void OnKeyDown(WPARAM key, LPARAM flags);
  void OnMouseWheel(WPARAM wParam);
  // Moves the license by hand (on the License page only), which pauses its roll.
  void ScrollLicense(std::int32_t delta);
  void FollowPageFocus();
  void ShowFocusRing();
  void OnMouseMove(LPARAM lParam);
  void OnButtonDown(LPARAM lParam);
  void OnButtonUp(LPARAM lParam);
  // The reply goes back to the worker (a file error's Retry).
  LRESULT OnProgress(const COPYDATASTRUCT* data);
  // The cancel of a running installation (the close button, Escape, a close
  // from the system), after the question when someone is there to answer it.
  void CancelInstallation();
  // Screen readers (window_accessibility.cpp).
  AccessibleView Describe() override;
  RECT ToScreen(const SkinRect& layout) override;
  void Press(std::uint32_t action) override;
  std::u16string Title() const;
  BoxOwner Boxes(bool unattended) const;
  void OnDeviceChange(WPARAM event, LPARAM record);
  void ReleasePlan();
  void ReleaseWindowResources();

  HWND hwnd_ = nullptr;
  HDC screenDc_ = nullptr;
  SkinSurfaces surfaces_;
  // The monitor's DPI over 96: the window and its surfaces are the layout's
  // size times it, and mouse positions are divided by it before the hit tests.
  DisplayScale scale_;
  POINT position_{0, 0};
  SIZE size_{kWindowWidth, kWindowHeight};
  POINT sourcePoint_{0, 0};
  BLENDFUNCTION blend_{AC_SRC_OVER, 0, kWindowAlphaMin, AC_SRC_ALPHA};
  FadeState fade_;
  bool dragging_ = false;
  std::int32_t dragOffsetX_ = 0;
  std::int32_t dragOffsetY_ = 0;
  ULONG_PTR gdiplusToken_ = 0;
  bool gdiplusStarted_ = false;

  WizardPages pages_;
  std::unique_ptr<TextTable> texts_;
  std::unique_ptr<InstallPlan> plan_;
  WorkerParams workerParams_;
  std::unique_ptr<SetupSettings> settings_;
  // How much of the interface the command line lets the run show.
  UiLevel ui_ = UiLevel::Full;

  // Frames handed to UpdateLayeredWindow, for the start-up timing and tests.
  std::uint32_t presentedFrames_ = 0;
  // Where the keyboard's focus is and whether its ring shows.
  KeyboardFocus focus_;
  ExitCodeTracker exitTracker_;
  int exitCode_ = kExitUserCancelled;
  bool widgetsCreated_ = false;   // a run that never shows the window creates none
  bool installStarted_ = false;   // one installation per run: never a second worker
  bool workerRunning_ = false;    // from the worker's start to its completion code
  UniqueHandleNull workerWatch_;  // our own handle of the worker thread, to see it end
  DWORD deviceWaitStart_ = 0;     // GetTickCount when the limited wait began
  std::unique_ptr<AccessibleServer> accessible_;  // from BuildWizard to the release
  bool cancelling_ = false;     // the person said Yes to cancelling
  bool asking_ = false;         // the cancel question is open
  bool closeDeferred_ = false;  // a close that came while it was
  bool statusFailure_ = false;  // the status line reports a failure
};

}  // namespace touch
