// The installer's one window: a borderless layered popup whose picture is
// composed off screen and presented with per-pixel alpha and a window alpha.
// InstallerWindow owns every long-lived object of the interface: the surfaces,
// the widgets of the four wizard pages, the text table, the install plan with
// its package, the worker parameters and the settings. All of it lives on the
// window thread; a running install worker shares only the plan (its run flag
// and the contents it reads) and reaches the window through WM_COPYDATA.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/command_line.h"
#include "core/exit_code.h"
#include "core/install_plan.h"
#include "core/keyboard_focus.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/wizard_state.h"
#include "skin/draw_surface.h"
#include "skin/image_panel.h"
#include "skin/progress_bar.h"
#include "skin/scroll_text.h"
#include "skin/skin_button.h"
#include "skin/text_label.h"
#include "skin/touch_trail.h"
#include "skin/wrapped_text.h"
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

class InstallerWindow final : public WizardActions {
 public:
  InstallerWindow() = default;
  ~InstallerWindow() override;
  InstallerWindow(const InstallerWindow&) = delete;
  InstallerWindow& operator=(const InstallerWindow&) = delete;

  // The window procedure of the class; the InstallerWindow comes with
  // CreateWindowExW's creation parameter.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Initial state and the position centred on the monitor under the cursor.
  bool PlaceWindow();
  // Creates the texts and the empty plan, then chooses the first page (and may
  // start the installation at once); the surfaces and the widgets are created
  // when the window is first shown, before its first frame.
  bool BuildWizard();
  void PresentFrame();
  // One timer tick: the fades, the widget steps; true when a frame is due.
  bool AnimateTick();
  // WM_TIMER: the tick, then the frame it calls for.
  void OnTimer();
  void UpdateFrame();
  void RepaintAll();
  void StartInstall();
  void ReleaseWindowResources();

  // Click actions.
  void OnClose();
  void OnBrowse();
  void OnAgree();
  void OnLanguage(std::uint32_t languageId);
  // The worker's completion code.
  void OnCompletion();

  void StartTimer();
  void StopTimer();

  // Window thread state; public so that the start-up code, the language switch
  // and the tests read and set it directly.
  HWND hwnd = nullptr;
  HDC screenDc = nullptr;
  SkinSurfaces surfaces;
  // The monitor's DPI over 96: the window and its surfaces are the layout's
  // size times it, and mouse positions are divided by it before the hit tests.
  DisplayScale scale;
  POINT position{0, 0};
  SIZE size{kWindowWidth, kWindowHeight};
  POINT sourcePoint{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, kWindowAlphaMin, AC_SRC_ALPHA};
  FadeState fade;
  bool dragging = false;
  std::int32_t dragOffsetX = 0;
  std::int32_t dragOffsetY = 0;
  ULONG_PTR gdiplusToken = 0;
  bool gdiplusStarted = false;

  std::unique_ptr<SkinButton> closeButton;
  std::unique_ptr<ImagePanel> logoPanel;
  std::unique_ptr<SkinButton> chineseButton;
  std::unique_ptr<SkinButton> englishButton;
  std::unique_ptr<SkinButton> italianButton;
  std::unique_ptr<SkinButton> germanButton;
  std::unique_ptr<SkinButton> koreanButton;
  std::unique_ptr<WrappedText> licenseTitle;
  std::unique_ptr<WrappedText> pathTitle;
  std::unique_ptr<ScrollText> licenseBox;
  std::unique_ptr<TextLabel> pathLabel;
  std::unique_ptr<SkinButton> browseButton;
  std::unique_ptr<SkinButton> agreeButton;
  std::unique_ptr<SkinButton> disagreeButton;
  std::unique_ptr<ImagePanel> waitingBar;
  std::unique_ptr<TextLabel> devicePrompt;
  std::unique_ptr<TouchTrail> touchTrail;
  std::unique_ptr<TextLabel> statusLine;
  std::unique_ptr<ImagePanel> devicePicture;
  // On the Installing page, between the trail and the status line.
  std::unique_ptr<ProgressBar> progressBar;

  std::unique_ptr<TextTable> texts;
  std::unique_ptr<InstallPlan> plan;
  WorkerParams workerParams;
  std::unique_ptr<SetupSettings> settings;
  // How much of the interface the command line lets the run show.
  UiLevel ui = UiLevel::Full;

  // Frames handed to UpdateLayeredWindow, for the start-up timing and tests.
  std::uint32_t presentedFrames = 0;

  // The button of a role; null before BuildWizard.
  SkinButton* Button(ButtonId id) const;
  // Where the keyboard's focus is and whether its ring shows.
  const KeyboardFocus& keyboardFocus() const { return focus_; }
  // The exit code the program ends with.
  int exitCode() const { return exitCode_; }
  bool workerRunning() const { return workerRunning_; }
  // The texts, license and install target of the current language on the widgets.
  void ShowLanguageOnWidgets();
  // Whether the widgets and their pictures exist: from the window's first show.
  bool widgetsCreated() const { return widgetsCreated_; }

 private:
  // WizardActions, called from the fade step.
  void EnterPage(WizardPage page) override;
  void FadedOutFor(WizardPage replacement) override;
  bool TouchDevicePresent() override;
  void StopTimerAndHide() override;
  void PostClose() override;

  // WM_DPICHANGED: the window moved to a monitor of another scale.
  void OnDpiChanged(WPARAM dpi, LPARAM suggested);
  // WM_GETDPISCALEDSIZE, just before it: the window's size at the new scale,
  // rounded as the surfaces will be, so that the system's suggestion matches.
  static bool SizeAtDpi(WPARAM dpi, LPARAM size);
  // Surfaces of the window's size at the scale, the background drawn on one.
  void CreateSurfaces();
  void CreateLanguageWidgets();
  void CreateLaterWidgets();
  // Surfaces and all widgets at once, showing the current language: the first
  // show of a window that started with settings.
  void CreateWidgets();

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
  void OnProgress(const COPYDATASTRUCT* data);
  void OnDeviceChange(WPARAM event, LPARAM record);
  void ReleasePlan();
  void DrawPageWidgets(WizardPage page, bool full);

  KeyboardFocus focus_;
  ExitCodeTracker exitTracker_;
  int exitCode_ = kExitUserCancelled;
  bool widgetsCreated_ = false;   // a run that never shows the window creates none
  bool installStarted_ = false;   // one installation per run: never a second worker
  bool workerRunning_ = false;    // from the worker's start to its completion code
  UniqueHandleNull workerWatch_;  // our own handle of the worker thread, to see it end
  DWORD deviceWaitStart_ = 0;     // GetTickCount when the limited wait began
};

}  // namespace touch
