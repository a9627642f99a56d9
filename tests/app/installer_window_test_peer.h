// The installer window's private state, for the window tests that drive the
// window in-process and check what it holds.
#pragma once

#include "app/installer_window.h"

namespace touch {

class InstallerWindowTestPeer {
 public:
  explicit InstallerWindowTestPeer(InstallerWindow& w) : w_(w) {}

  FadeState& fade() { return w_.fade_; }
  const BLENDFUNCTION& blend() const { return w_.blend_; }
  POINT position() const { return w_.position_; }
  SIZE size() const { return w_.size_; }
  DisplayScale scale() const { return w_.scale_; }
  bool dragging() const { return w_.dragging_; }
  SkinSurfaces& surfaces() { return w_.surfaces_; }
  const SkinSurfaces& surfaces() const { return w_.surfaces_; }
  std::uint32_t presentedFrames() const { return w_.presentedFrames_; }
  WizardPages& pages() { return w_.pages_; }
  // The button of a role, which the test expects to exist.
  SkinButton& button(ButtonId id) { return *w_.pages_.Button(id); }
  const TextTable& texts() const { return *w_.texts_; }
  std::unique_ptr<InstallPlan>& plan() { return w_.plan_; }
  WorkerParams& workerParams() { return w_.workerParams_; }
  const KeyboardFocus& keyboardFocus() const { return w_.focus_; }
  bool widgetsCreated() const { return w_.widgetsCreated_; }
  bool workerRunning() const { return w_.workerRunning_; }
  // What a screen reader reads of the window now.
  AccessibleView describe() { return w_.Describe(); }

  void OnTimer() { w_.OnTimer(); }
  void StopTimer() { w_.StopTimer(); }
  void OnLanguage(std::uint32_t languageId) { w_.OnLanguage(languageId); }
  void OnAgree() { w_.OnAgree(); }

 private:
  InstallerWindow& w_;
};

}  // namespace touch
