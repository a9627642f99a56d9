// Every message box of the installer window, in one place, so that a run that
// shows none (a quiet or passive run from the command line) or one whose boxes
// must close themselves (unattended, where nobody may be at the machine) is
// decided here once: the worker's error boxes, the question before a cancel and
// the message about a chosen folder that cannot be used. Each box is owned by
// the window and speaks the chosen language.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/command_line.h"
#include "core/progress_reaction.h"
#include "core/run_log.h"
#include "core/texts.h"
#include "system/folder_check.h"

namespace touch {

struct BoxOwner {
  HWND window = nullptr;
  const TextTable& texts;
  std::u16string title;          // the window's title, the caption of the folder message
  std::uint32_t languageId = 0;  // for the system's words of an error
  UiLevel ui = UiLevel::Full;
  bool unattended = false;
  RunLog* runLog = nullptr;
};

// The worker's error box (progress codes 11 to 13), while the worker waits: the
// path or name, under it the system's reason when the worker sent one, with the
// error icon. A file error offers Retry and Cancel; the result is the reply to
// the worker (kReplyRetry for Retry). An unattended run shows today's box that
// closes itself, a quiet or passive run none; neither retries.
LRESULT ShowWorkerError(const BoxOwner& owner, const ProgressReaction& error);

// Whether the person wants the running installation cancelled: the question of
// the text table under its "Cancelling Setup" caption, Yes and No, No by default. A run without boxes or unattended
// never asks: its cancel stands.
bool ConfirmCancel(const BoxOwner& owner);

// Why a chosen folder cannot take the installation, in a warning box.
void ShowFolderProblem(const BoxOwner& owner, FolderProblem problem);

}  // namespace touch
