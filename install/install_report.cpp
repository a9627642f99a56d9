// The installation's messages, pauses, step count and run log lines; see
// install_report.h.
#include "install/install_report.h"

#include "install/install_rules.h"
#include "install/progress_message.h"
#include "system/run_log_file.h"
#include "system/watched_pause.h"

namespace touch {

bool InstallReport::Report(std::uint32_t code, const std::u16string* text) {
  if (!ShouldSendProgress(code, window_ != nullptr, unattended_)) return false;
  SendProgress(window_, code, text);
  return true;
}

bool InstallReport::AskRetryFile(const std::u16string& path, DWORD error) {
  if (!ShouldSendProgress(kProgressErrorFile, window_ != nullptr, unattended_)) return false;
  return SendFileErrorAndAsk(window_, path, error);
}

// The pause hangs on Report's answer: a message the rules hold back costs no waiting time, and a
// pause of 0 sends the message alone.
void InstallReport::Status(std::uint32_t code, const std::u16string* text, DWORD pauseMs) {
  if (Report(code, text) && pauseMs) PauseForSomeoneWatching(pauseMs);
}

bool InstallReport::watched() const { return ShouldPause(unattended_); }

void InstallReport::Pause(DWORD ms) const {
  if (watched()) PauseForSomeoneWatching(ms);
}

// Only the total changes here; the steps already done stay counted and go out with it.
void InstallReport::StartSteps(std::uint32_t total) {
  stepsTotal_ = total;
  SendSteps();
}

void InstallReport::AdvanceTo(std::uint32_t done) {
  // With 8 of 10 steps done, 12 is cut to 10 and sent, while 5 changes nothing. Until StartSteps
  // sets a total, every count is cut to 0 and nothing is sent.
  if (done > stepsTotal_) done = stepsTotal_;
  if (done <= stepsDone_) return;
  stepsDone_ = done;
  SendSteps();
}

void InstallReport::SendSteps() {
  if (ShouldSendSteps(window_ != nullptr, unattended_, showsProgress_)) SendStepCount(window_, stepsDone_, stepsTotal_);
}

void InstallReport::Phase(std::u16string_view name, WhenStopped stopped) {
  // The flag is read at each call, so a run stopped midway drops its later Unnoted phases.
  if (runLog_ && (runFlag_.load() || stopped == WhenStopped::Noted))
    runLog_->Write(u"phase: " + std::u16string(name));
}

void InstallReport::Outcome(std::u16string_view step, bool ok, DWORD error) {
  if (!runLog_) return;
  std::u16string line(step);
  line += ok ? u": done" : u": failed";
  // Code 0 means the system gave no reason, so the line ends at "failed".
  if (!ok && error) line += u", error " + SystemError(error);
  runLog_->Write(line);
}

}  // namespace touch
