// The codes a worker sends to the window in a progress message. The numbers travel
// in COPYDATASTRUCT::dwData and are shared by the install worker, its rollback and
// the window. A number no one sends any more stays reserved below and is never
// given to another meaning; the other gaps (2, 7 to 10, 19 to 22) were never used.
#pragma once

#include <cstdint>

namespace touch {

enum ProgressCode : std::uint32_t {
  kProgressCopyFile = 0,           // text: installed path
  kProgressDeleteFile = 1,         // text: path of a written file (rollback)
  kProgressInstallDriver = 3,      // text: install batch path
  kProgressInstallService = 4,     // text: service image path
  kProgressUninstallDriver = 5,    // text: uninstall batch path (rollback)
  kProgressDeleteService = 6,      // text: service name
  kProgressErrorFile = 11,         // error box; text: the file that could not be written,
                                   // then its system error code (progress_reaction.h)
  // 12: reserved. It was a driver error box that no step ever sent: a driver batch
  // that fails is passed over without a message.
  kProgressErrorService = 13,      // error box; text: service image path
  kProgressCancelled = 14,         // no text
  kProgressComplete = 15,          // no text
  kProgressStartService = 16,      // text: service name
  kProgressStopService = 17,       // text: service name
  kProgressDone = 18,              // no text: the worker has ended, the window closes
  kProgressPreviousVersion = 23,   // text: folder of the previous install log
  kProgressSteps = 24,             // no text: the step count below, for the progress bar
  kProgressRestartRequired = 25,   // no text: installed; a driver finishes at the next restart
  kProgressErrorPackage = 26,      // error box; text: setup.exe's path (its package is damaged; nothing was changed)
};

// The window's answer to code 11 (the reply of the WM_COPYDATA): the person
// chose to try the same file again. Any other answer rolls the installation back.
inline constexpr std::uintptr_t kReplyRetry = 4;  // IDRETRY of the box

// Code 24 carries two unsigned 32-bit little-endian numbers instead of a text:
// the steps done so far, then the steps the whole installation takes (cbData 8).
inline constexpr std::uint32_t kStepCountBytes = 8;

}  // namespace touch
