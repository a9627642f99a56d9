// The license box's text model without drawing: cutting the text into line
// entries, the content height, the scroll step with its wrap-around, and which
// lines a frame draws at which y (the text followed, 30 pixels later, by its
// repetition, which makes the roll endless).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/skin_color.h"

namespace touch {

// Cuts text into pieces that keep every character, line breaks included. A piece
// ends after an LF that is not directly followed by a CR, once the piece holds a
// character other than CR and LF; so "A\r\n\r\nB" stays one piece, and empty
// lines at the start attach to the first text line.
std::vector<std::u16string> SplitLines(std::u16string_view text);

inline constexpr std::int32_t kScrollGap = 30;  // between the text's end and its repetition
// What the keys and the wheel move the text by, in layout pixels: about one line
// of the 12-pixel font for an arrow key, the box less that line for a page key
// (one line stays in view), three lines for one notch of the wheel.
inline constexpr std::int32_t kScrollLineStep = 14;
inline constexpr std::int32_t kScrollWheelNotch = 120;  // the system's wheel delta of one notch
inline constexpr std::int32_t kScrollWheelLines = 3;

struct ScrollLine {
  std::int32_t height = 0;
  std::u16string text;
};

struct ScrollLogic {
  bool dirty = true;
  bool autoscroll = false;
  // Set by the first scroll by hand: from then on the text stays where the
  // reader puts it (the roll does not resume).
  bool paused = false;
  std::int32_t x = 103;
  std::int32_t y = 76;
  std::int32_t width = 500;
  std::int32_t height = 167;
  std::int32_t contentHeight = 0;  // 30 + the sum of the line heights once a text is set
  std::int32_t offset = -83;       // how far the text has rolled up
  std::int32_t tickCounter = 0;
  std::vector<ScrollLine> lines;

  // Replaces the lines with those of text, each measured by measure (its height in
  // pixels at the box width). Keeps the offset. An empty text leaves no lines and
  // content height 0.
  void SetText(std::u16string_view text, const std::function<std::int32_t(std::u16string_view)>& measure);
  // Measures the lines again (the display scale changed); keeps the offset.
  void Remeasure(const std::function<std::int32_t(std::u16string_view)>& measure);
  void ClearLines();
  // One timer tick: moves up one pixel every second tick while autoscroll is set
  // and no scroll by hand has paused it.
  void Step();
  // A scroll by hand: the text moves up by delta pixels (down for a negative
  // delta), round the endless roll in both directions (the offset stays in 0 to
  // content height - 1), and the roll pauses. Nothing without a text.
  void ScrollBy(std::int32_t delta);
  // The page step: the box's height less one line.
  std::int32_t PageStep() const { return height > kScrollLineStep ? height - kScrollLineStep : 1; }
  // The wheel's delta (positive away from the reader: the text moves down) in
  // pixels, at three lines a notch; parts of a notch count in proportion.
  static std::int32_t WheelStep(std::int32_t wheelDelta);

  struct Placement {
    std::size_t line = 0;
    std::int32_t top = 0;  // window y of the line's layout rectangle (the shadow is 1 lower)
    bool operator==(const Placement&) const = default;
  };
  // The lines one draw puts into the box, in drawing order.
  std::vector<Placement> PlanDraw() const;

  SkinRect rect() const { return SkinRect{x, y, width, height}; }
  // The whole text, every line joined again (line breaks included).
  std::u16string Text() const;
};

}  // namespace touch
