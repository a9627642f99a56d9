// The installer window's placement, presentation, message routing and teardown.
#include "app/installer_window.h"

#include <dbt.h>

#include "app/device_arrival.h"
#include "app/monitor_dpi.h"
#include "core/device_path.h"
#include "core/progress_reaction.h"
#include "install/install_worker.h"

namespace touch {

InstallerWindow::~InstallerWindow() {
  // Normally WM_DESTROY has released everything; this covers a window that was
  // never created or a test that drops the object.
  ReleaseWindowResources();
}

bool InstallerWindow::StartGraphics() {
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread
  gdiplusStarted_ = Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr) == Gdiplus::Ok;
  return gdiplusStarted_;
}

void InstallerWindow::StopGraphics() {
  if (!gdiplusStarted_) return;
  Gdiplus::GdiplusShutdown(gdiplusToken_);
  gdiplusStarted_ = false;
}

void InstallerWindow::UseCommandLine(UiLevel ui, bool launchPrograms) {
  ui_ = ui;
  workerParams_.launchPrograms = launchPrograms;
}

void InstallerWindow::ConnectWorker(std::shared_ptr<RunLog> runLog) {
  workerParams_.window = hwnd_;
  workerParams_.runLog = std::move(runLog);
}

bool InstallerWindow::PlaceWindow() {
  fade_ = FadeState{};
  blend_ = BLENDFUNCTION{AC_SRC_OVER, 0, kWindowAlphaMin, AC_SRC_ALPHA};
  dragging_ = false;
  dragOffsetX_ = dragOffsetY_ = 0;
  sourcePoint_ = POINT{0, 0};
  position_ = POINT{0, 0};

  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
  scale_ = DisplayScale(MonitorDpi(monitor));
  size_ = SIZE{scale_.ToScreen(kWindowWidth), scale_.ToScreen(kWindowHeight)};
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    // The full monitor rectangle, not the work area; C++ division truncates toward zero.
    const RECT& r = info.rcMonitor;
    position_.x = r.left + (r.right - r.left - size_.cx) / 2;
    position_.y = r.top + (r.bottom - r.top - size_.cy) / 2;
  }
  return true;
}

void InstallerWindow::PresentFrame() {
  blend_.SourceConstantAlpha = fade_.windowAlpha;
  // A failed presentation leaves the previous picture on screen; nothing to do.
  UpdateLayeredWindow(hwnd_, screenDc_, &position_, &size_, surfaces_.frame.dc(), &sourcePoint_, 0, &blend_, ULW_ALPHA);
  ++presentedFrames_;
}

void InstallerWindow::StartTimer() {
  if (fade_.timerRunning) return;
  SetTimer(hwnd_, kAnimationTimerId, kAnimationPeriodMs, nullptr);
  fade_.timerRunning = true;
}

void InstallerWindow::StopTimer() {
  if (!fade_.timerRunning) return;
  KillTimer(hwnd_, kAnimationTimerId);
  fade_.timerRunning = false;
}

void InstallerWindow::OnTimer() {
  if (!widgetsCreated_) {
    // A window never shown has nothing to draw: only its fade state moves on
    // (to the close that ends the program).
    StepFades(fade_, *this);
    fade_.repaintAll = false;
    return;
  }
  const bool changed = AnimateTick();
  switch (ChooseFrame(fade_.repaintAll, changed)) {
    case FrameKind::Full: RepaintAll(); break;
    case FrameKind::Incremental: UpdateFrame(); break;
    case FrameKind::None: break;
  }
  fade_.repaintAll = false;
  if (accessible_) accessible_->Notify();
}

namespace {
// Client coordinates as the low and high words of lParam, taken unsigned.
std::int32_t MouseX(LPARAM lParam) { return static_cast<std::int32_t>(LOWORD(lParam)); }
std::int32_t MouseY(LPARAM lParam) { return static_cast<std::int32_t>(HIWORD(lParam)); }
}  // namespace

void InstallerWindow::OnMouseMove(LPARAM lParam) {
  const std::int32_t x = scale_.ToLayout(MouseX(lParam)), y = scale_.ToLayout(MouseY(lParam));
  if (fade_.inputEnabled) {
    RouteWithAvailability(fade_.page, [&](ButtonId id, bool available) {
      SkinButton* b = pages_.Button(id);
      return b != nullptr && b->Hover(x, y, available);
    });
  }
  if (dragging_) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    position_.x = cursor.x - dragOffsetX_;
    position_.y = cursor.y - dragOffsetY_;
    PresentFrame();
  }
}

void InstallerWindow::OnButtonDown(LPARAM lParam) {
  const std::int32_t x = scale_.ToLayout(MouseX(lParam)), y = scale_.ToLayout(MouseY(lParam));
  bool taken = false;
  if (fade_.inputEnabled) {
    RouteWithAvailability(fade_.page, [&](ButtonId id, bool available) {
      SkinButton* b = pages_.Button(id);
      const bool took = b != nullptr && b->Press(x, y, available);
      taken = taken || took;
      return took;
    });
  }
  if (!taken) {
    // The drag moves the window in screen pixels.
    dragging_ = true;
    dragOffsetX_ = MouseX(lParam);
    dragOffsetY_ = MouseY(lParam);
  }
  SetCapture(hwnd_);
}

void InstallerWindow::OnButtonUp(LPARAM lParam) {
  const std::int32_t x = scale_.ToLayout(MouseX(lParam)), y = scale_.ToLayout(MouseY(lParam));
  if (fade_.inputEnabled) {
    RouteRelease([&] { return fade_.page; },
                 [&](ButtonId id) {
                   if (SkinButton* b = pages_.Button(id)) b->Release(x, y);
                 });
  }
  dragging_ = false;
  ReleaseCapture();
}

LRESULT InstallerWindow::OnProgress(const COPYDATASTRUCT* data) {
  if (data == nullptr || !texts_) return 0;
  exitTracker_.OnProgress(data->dwData);
  ProgressContext context;
  context.cancelling = cancelling_;
  context.failed = exitTracker_.Result(plan_ && plan_->runFlag.load()) == kExitFailed;
  ProgressReaction r = ReactToProgress(data->dwData, data->lpData, data->cbData, *texts_, context);
  switch (r.kind) {
    case ProgressReaction::Kind::None: break;
    case ProgressReaction::Kind::StatusLine:
      if (pages_.installing) pages_.installing->status.SetText(r.text);
      statusFailure_ = r.failure;
      break;
    case ProgressReaction::Kind::ErrorBox:
      // The worker waits inside SendMessageW until the box is answered; the
      // answer (Retry for a file) goes back to it.
      if (accessible_) accessible_->Alert();
      return ShowWorkerError(Boxes(workerParams_.unattended), r);
    case ProgressReaction::Kind::Complete: OnCompletion(); break;
    case ProgressReaction::Kind::Steps:
      if (pages_.installing) pages_.installing->progress.SetCount(r.stepsDone, r.stepsTotal);
      break;
  }
  return 0;
}

void InstallerWindow::OnDeviceChange(WPARAM event, LPARAM record) {
  const std::u16string_view path = ArrivalInterfacePath(event, record);
  if (path.empty() || !IsTouchDevicePath(path)) return;
  if (fade_.page != WizardPage::Device || fade_.Alpha(WizardPage::Device) != 255) return;
  StartInstall();
}

LRESULT InstallerWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kDeviceWaitTimerId) {
        OnDeviceWaitTick();
      } else {
        OnTimer();
      }
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(lParam); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(lParam); return 0;
    case WM_LBUTTONUP: OnButtonUp(lParam); return 0;
    case WM_KEYDOWN: OnKeyDown(wParam, lParam); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(wParam); return 0;
    case WM_COPYDATA: return OnProgress(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_GETOBJECT:
      if (accessible_) {
        if (const LRESULT object = accessible_->OnGetObject(wParam, lParam)) return object;
      }
      break;
    case AccessibleServer::kPressMessage:
      if (accessible_) accessible_->OnPressMessage(wParam);
      return 0;
    case WM_DEVICECHANGE: OnDeviceChange(wParam, lParam); return 0;
    case WM_DPICHANGED: OnDpiChanged(wParam, lParam); return 0;
    case kGetDpiScaledSize: return SizeAtDpi(wParam, lParam) ? TRUE : FALSE;
    case WM_PAINT: {
      // The layered window's picture comes only from UpdateLayeredWindow.
      PAINTSTRUCT ps;
      BeginPaint(hwnd_, &ps);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_CLOSE:
      // The end of the fade-out while the cancel question is open: the window
      // goes once the question has been answered.
      if (asking_) {
        closeDeferred_ = true;
        return 0;
      }
      // A running worker still uses the plan and sends to this window: a close
      // from the system is a cancel (after the question), and the window closes
      // on the worker's completion code.
      if (workerRunning_) {
        if (fade_.inputEnabled && !cancelling_) CancelInstallation();
        return 0;
      }
      break;
    case WM_DESTROY:
      ReleaseWindowResources();
      settings_.reset();
      StopGraphics();
      PostQuitMessage(exitCode_);
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK InstallerWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<InstallerWindow*>(create->lpCreateParams);
    if (self) self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<InstallerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

void InstallerWindow::ReleasePlan() {
  if (!plan_) return;
  if (plan_->workerThread) {
    plan_->runFlag = false;
    plan_->workerThread.reset();  // closes the handle without waiting
  }
  // The worker ends right after its completion code; give it that moment. One
  // that is still running (the window was destroyed some other way) keeps its
  // plan: freeing it under the worker would be worse than leaving it to the
  // process's end.
  if (workerWatch_ && WaitForSingleObject(workerWatch_.get(), workerRunning_ ? 0 : 5000) != WAIT_OBJECT_0) {
    plan_->runFlag = false;
    plan_.release();
    workerWatch_.reset();
    return;
  }
  workerWatch_.reset();
  ResetInstallPlan(*plan_);
  if (plan_->tree) FreePackageTree(*plan_->tree);
  plan_.reset();
}

void InstallerWindow::ReleaseWindowResources() {
  if (hwnd_) StopTimer();
  // Readers let go of the widgets first.
  accessible_.reset();
  pages_.Release();
  ReleasePlan();
  if (texts_) {
    FreeTexts(*texts_);
    texts_.reset();
  }
  surfaces_.frame.Release();
  surfaces_.background.Release();
  if (screenDc_) {
    ReleaseDC(nullptr, screenDc_);
    screenDc_ = nullptr;
  }
}

}  // namespace touch
