// What the window does with one progress message, as a pure function of the
// message and the current texts, so that the WM_COPYDATA handler is a thin switch
// on the result and every formatting rule is testable without a window.
#pragma once

#include <cstdint>
#include <string>

#include "core/progress_codes.h"
#include "core/texts.h"

namespace touch {

struct ProgressReaction {
  enum class Kind {
    None,        // the window stays as it is
    StatusLine,  // text becomes the status line of the installing page
    ErrorBox,    // modal box: text is the box text, captionIndex the caption's text
    Complete,    // the worker has ended: start closing
    Steps,       // stepsDone of stepsTotal: the progress bar of the installing page
  };
  Kind kind = Kind::None;
  std::u16string text;
  int captionIndex = -1;
  std::uint32_t stepsDone = 0;  // never above stepsTotal
  std::uint32_t stepsTotal = 0;
  // An error box: the system's error code the worker sent after the text (0
  // when none came), and whether the box offers Retry (a file the worker can
  // try again).
  std::uint32_t systemError = 0;
  bool retry = false;
  // A status line that reports a failure (a screen reader hears it as an alert).
  bool failure = false;
};

// What the window knows that the message does not say: whether the person
// cancelled (the status lines of the rollback then say that the setup is being
// cancelled, with the file or name under it) and whether the installation
// failed (the end of its rollback then says so, not that it was cancelled).
struct ProgressContext {
  bool cancelling = false;
  bool failed = false;
};

// The error code after a file error's text: the text, its 16-bit zero, then
// the code as an unsigned 32-bit little-endian number, all within cbData.
inline constexpr std::uint32_t kErrorCodeBytes = 4;

// data and cbData are COPYDATASTRUCT::lpData and cbData. A text is read only
// within cbData bytes and up to its first 16-bit zero, and only for the codes that
// carry one; a null text reads as empty. Status lines are at most 259 characters.
// The step count is read only when cbData is exactly its 8 bytes.
ProgressReaction ReactToProgress(std::uintptr_t code, const void* data, std::uint32_t cbData,
                                 const TextTable& table, ProgressContext context = {});

}  // namespace touch
