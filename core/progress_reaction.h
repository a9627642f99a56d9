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
};

// data and cbData are COPYDATASTRUCT::lpData and cbData. A text is read only
// within cbData bytes and up to its first 16-bit zero, and only for the codes that
// carry one; a null text reads as empty. Status lines are at most 259 characters.
// The step count is read only when cbData is exactly its 8 bytes.
ProgressReaction ReactToProgress(std::uintptr_t code, const void* data, std::uint32_t cbData,
                                 const TextTable& table);

}  // namespace touch
