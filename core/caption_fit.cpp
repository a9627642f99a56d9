// The caption size rule; see caption_fit.h.
#include "core/caption_fit.h"

namespace touch {

CaptionFit FitCaption(float size, std::int32_t buttonWidth, const std::function<float(float)>& lineWidthAt) {
  const float room = static_cast<float>(buttonWidth) - 2.0f * kCaptionMargin;
  if (lineWidthAt(size) <= room || size <= kMinCaptionSize) return {size, false};
  // Text width grows with the size, but hinting makes it grow in steps: try each
  // size from the top rather than bisecting.
  for (float candidate = size - kCaptionSizeStep; candidate > kMinCaptionSize; candidate -= kCaptionSizeStep) {
    if (lineWidthAt(candidate) <= room) return {candidate, true};
  }
  return {kMinCaptionSize, true};
}

}  // namespace touch
