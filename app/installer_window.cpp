// The installer window's placement, presentation, message routing and teardown.
#include "app/installer_window.h"

#include <dbt.h>

#include "app/device_arrival.h"
#include "app/monitor_dpi.h"
#include "app/self_closing_box.h"
#include "core/device_path.h"
#include "core/progress_reaction.h"
#include "install/install_worker.h"

namespace touch {

InstallerWindow::~InstallerWindow() {
  // Normally WM_DESTROY has released everything; this covers a window that was
  // never created or a test that drops the object.
  ReleaseWindowResources();
}

bool InstallerWindow::PlaceWindow() {
  fade = FadeState{};
  blend = BLENDFUNCTION{AC_SRC_OVER, 0, kWindowAlphaMin, AC_SRC_ALPHA};
  dragging = false;
  dragOffsetX = dragOffsetY = 0;
  sourcePoint = POINT{0, 0};
  position = POINT{0, 0};

  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
  scale = DisplayScale(MonitorDpi(monitor));
  size = SIZE{scale.ToScreen(kWindowWidth), scale.ToScreen(kWindowHeight)};
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    // The full monitor rectangle, not the work area; C++ division truncates toward zero.
    const RECT& r = info.rcMonitor;
    position.x = r.left + (r.right - r.left - size.cx) / 2;
    position.y = r.top + (r.bottom - r.top - size.cy) / 2;
  }
  return true;
}

void InstallerWindow::PresentFrame() {
  blend.SourceConstantAlpha = fade.windowAlpha;
  // A failed presentation leaves the previous picture on screen; nothing to do.
  UpdateLayeredWindow(hwnd, screenDc, &position, &size, surfaces.frame.dc(), &sourcePoint, 0, &blend, ULW_ALPHA);
  ++presentedFrames;
}

void InstallerWindow::StartTimer() {
  if (fade.timerRunning) return;
  SetTimer(hwnd, kAnimationTimerId, kAnimationPeriodMs, nullptr);
  fade.timerRunning = true;
}

void InstallerWindow::StopTimer() {
  if (!fade.timerRunning) return;
  KillTimer(hwnd, kAnimationTimerId);
  fade.timerRunning = false;
}

void InstallerWindow::OnTimer() {
  if (!widgetsCreated_) {
    // A window never shown has nothing to draw: only its fade state moves on
    // (to the close that ends the program).
    StepFades(fade, *this);
    fade.repaintAll = false;
    return;
  }
  const bool changed = AnimateTick();
  switch (ChooseFrame(fade.repaintAll, changed)) {
    case FrameKind::Full: RepaintAll(); break;
    case FrameKind::Incremental: UpdateFrame(); break;
    case FrameKind::None: break;
  }
  fade.repaintAll = false;
}

SkinButton* InstallerWindow::Button(ButtonId id) const {
  switch (id) {
    case ButtonId::Close: return closeButton.get();
    case ButtonId::Chinese: return chineseButton.get();
    case ButtonId::English: return englishButton.get();
    case ButtonId::Italian: return italianButton.get();
    case ButtonId::German: return germanButton.get();
    case ButtonId::Korean: return koreanButton.get();
    case ButtonId::Browse: return browseButton.get();
    case ButtonId::Agree: return agreeButton.get();
    case ButtonId::Disagree: return disagreeButton.get();
  }
  return nullptr;
}

namespace {
// Client coordinates as the low and high words of lParam, taken unsigned.
std::int32_t MouseX(LPARAM lParam) { return static_cast<std::int32_t>(LOWORD(lParam)); }
std::int32_t MouseY(LPARAM lParam) { return static_cast<std::int32_t>(HIWORD(lParam)); }
}  // namespace

void InstallerWindow::OnMouseMove(LPARAM lParam) {
  const std::int32_t x = scale.ToLayout(MouseX(lParam)), y = scale.ToLayout(MouseY(lParam));
  if (fade.inputEnabled) {
    RouteWithAvailability(fade.page, [&](ButtonId id, bool available) {
      SkinButton* b = Button(id);
      return b != nullptr && b->Hover(x, y, available);
    });
  }
  if (dragging) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    position.x = cursor.x - dragOffsetX;
    position.y = cursor.y - dragOffsetY;
    PresentFrame();
  }
}

void InstallerWindow::OnButtonDown(LPARAM lParam) {
  const std::int32_t x = scale.ToLayout(MouseX(lParam)), y = scale.ToLayout(MouseY(lParam));
  bool taken = false;
  if (fade.inputEnabled) {
    RouteWithAvailability(fade.page, [&](ButtonId id, bool available) {
      SkinButton* b = Button(id);
      const bool took = b != nullptr && b->Press(x, y, available);
      taken = taken || took;
      return took;
    });
  }
  if (!taken) {
    // The drag moves the window in screen pixels.
    dragging = true;
    dragOffsetX = MouseX(lParam);
    dragOffsetY = MouseY(lParam);
  }
  SetCapture(hwnd);
}

void InstallerWindow::OnButtonUp(LPARAM lParam) {
  const std::int32_t x = scale.ToLayout(MouseX(lParam)), y = scale.ToLayout(MouseY(lParam));
  if (fade.inputEnabled) {
    RouteRelease([&] { return fade.page; },
                 [&](ButtonId id) {
                   if (SkinButton* b = Button(id)) b->Release(x, y);
                 });
  }
  dragging = false;
  ReleaseCapture();
}

void InstallerWindow::OnProgress(const COPYDATASTRUCT* data) {
  if (data == nullptr || !texts) return;
  exitTracker_.OnProgress(data->dwData);
  ProgressReaction r = ReactToProgress(data->dwData, data->lpData, data->cbData, *texts);
  switch (r.kind) {
    case ProgressReaction::Kind::None: break;
    case ProgressReaction::Kind::StatusLine:
      if (statusLine) statusLine->SetText(r.text);
      break;
    case ProgressReaction::Kind::ErrorBox:
      // Modal; the worker waits inside SendMessageW until the box is closed. An
      // unattended run may have nobody to close it, so there it closes itself; a
      // silent or passive run from the command line shows none: the run log and the
      // exit code tell, and the worker goes on at once as after a box.
      if (ui != UiLevel::Full) {
        Note(workerParams.runLog.get(), u"message not shown in a silent run: " + r.text);
      } else if (workerParams.unattended) {
        MessageBoxClosingAfter(hwnd, W(r.text), W(GetText(*texts, r.captionIndex)), kUnattendedBoxLimitMs);
      } else {
        MessageBoxW(hwnd, W(r.text), W(GetText(*texts, r.captionIndex)), MB_OK);
      }
      break;
    case ProgressReaction::Kind::Complete: OnCompletion(); break;
    case ProgressReaction::Kind::Steps:
      if (progressBar) progressBar->SetCount(r.stepsDone, r.stepsTotal);
      break;
  }
}

void InstallerWindow::OnDeviceChange(WPARAM event, LPARAM record) {
  const std::u16string_view path = ArrivalInterfacePath(event, record);
  if (path.empty() || !IsTouchDevicePath(path)) return;
  if (fade.page != WizardPage::Device || fade.Alpha(WizardPage::Device) != 255) return;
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
    case WM_COPYDATA: OnProgress(reinterpret_cast<const COPYDATASTRUCT*>(lParam)); return 0;
    case WM_DEVICECHANGE: OnDeviceChange(wParam, lParam); return 0;
    case WM_DPICHANGED: OnDpiChanged(wParam, lParam); return 0;
    case kGetDpiScaledSize: return SizeAtDpi(wParam, lParam) ? TRUE : FALSE;
    case WM_PAINT: {
      // The layered window's picture comes only from UpdateLayeredWindow.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      // A running worker still uses the plan and sends to this window: a close
      // from the system waits for its completion code, which closes the window.
      if (workerRunning_) return 0;
      break;
    case WM_DESTROY:
      ReleaseWindowResources();
      settings.reset();
      if (gdiplusStarted) {
        Gdiplus::GdiplusShutdown(gdiplusToken);
        gdiplusStarted = false;
      }
      PostQuitMessage(exitCode_);
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK InstallerWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<InstallerWindow*>(create->lpCreateParams);
    if (self) self->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<InstallerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

void InstallerWindow::ReleasePlan() {
  if (!plan) return;
  if (plan->workerThread) {
    plan->runFlag = false;
    plan->workerThread.reset();  // closes the handle without waiting
  }
  // The worker ends right after its completion code; give it that moment. One
  // that is still running (the window was destroyed some other way) keeps its
  // plan: freeing it under the worker would be worse than leaving it to the
  // process's end.
  if (workerWatch_ && WaitForSingleObject(workerWatch_.get(), workerRunning_ ? 0 : 5000) != WAIT_OBJECT_0) {
    plan->runFlag = false;
    plan.release();
    workerWatch_.reset();
    return;
  }
  workerWatch_.reset();
  ResetInstallPlan(*plan);
  if (plan->tree) FreePackageTree(*plan->tree);
  plan.reset();
}

void InstallerWindow::ReleaseWindowResources() {
  if (hwnd) StopTimer();
  closeButton.reset();
  logoPanel.reset();
  chineseButton.reset();
  englishButton.reset();
  italianButton.reset();
  germanButton.reset();
  koreanButton.reset();
  licenseTitle.reset();
  pathTitle.reset();
  licenseBox.reset();
  pathLabel.reset();
  browseButton.reset();
  agreeButton.reset();
  disagreeButton.reset();
  waitingBar.reset();
  devicePrompt.reset();
  touchTrail.reset();
  statusLine.reset();
  devicePicture.reset();
  progressBar.reset();
  ReleasePlan();
  if (texts) {
    FreeTexts(*texts);
    texts.reset();
  }
  surfaces.frame.Release();
  surfaces.background.Release();
  if (screenDc) {
    ReleaseDC(nullptr, screenDc);
    screenDc = nullptr;
  }
}

}  // namespace touch
