// The size a button caption is drawn at. A caption keeps its size while one line
// of it fits the button less a margin on each side; a longer one (a translation
// longer than the English word) is drawn on one line at the largest size that
// fits, in half-pixel steps, never below a floor where it would be unreadable.
#pragma once

#include <cstdint>
#include <functional>

namespace touch {

inline constexpr float kCaptionMargin = 4.0f;   // on each side of the caption
inline constexpr float kMinCaptionSize = 9.0f;  // a caption never gets smaller
inline constexpr float kCaptionSizeStep = 0.5f;

struct CaptionFit {
  float size = 0.0f;
  bool shrunk = false;  // drawn on one line at the smaller size
};

// lineWidthAt(size) measures the caption on one line at an em size, in pixels.
// A caption that does not fit even at the floor is drawn at the floor.
CaptionFit FitCaption(float size, std::int32_t buttonWidth, const std::function<float(float)>& lineWidthAt);

}  // namespace touch
