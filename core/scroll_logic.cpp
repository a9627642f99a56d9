// License text model: line cutting, scrolling and the two draw passes.
#include "core/scroll_logic.h"

#include <algorithm>
#include <limits>

namespace touch {

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t i = start;
    bool holdsText = false;
    for (; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'\n') {
        const bool followedByCr = i + 1 < text.size() && text[i + 1] == u'\r';
        if (!followedByCr && holdsText) {
          ++i;  // the piece ends after this LF
          break;
        }
      } else if (c != u'\r') {
        holdsText = true;
      }
    }
    pieces.emplace_back(text.substr(start, i - start));
    start = i;
  }
  return pieces;
}

void ScrollLogic::ClearLines() { lines.clear(); }

std::u16string ScrollLogic::Text() const {
  std::u16string text;
  for (const ScrollLine& line : lines) text += line.text;
  return text;
}

void ScrollLogic::SetText(std::u16string_view text,
                          const std::function<std::int32_t(std::u16string_view)>& measure) {
  ClearLines();
  for (auto& piece : SplitLines(text)) lines.push_back(ScrollLine{0, std::move(piece)});
  Remeasure(measure);
}

void ScrollLogic::Remeasure(const std::function<std::int32_t(std::u16string_view)>& measure) {
  // The text comes from the package: a sum that no longer fits is held at the
  // largest height instead of overflowing.
  std::int64_t total = kScrollGap;
  for (auto& line : lines) {
    line.height = measure ? measure(line.text) : 0;
    total += line.height;
  }
  contentHeight = static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
  dirty = true;
}

void ScrollLogic::Step() {
  if (!autoscroll || paused || contentHeight == 0) return;
  tickCounter += 1;
  if (tickCounter > 1) {
    // C++ remainder keeps the dividend's sign, so the negative start counts up through 0.
    offset = (offset + 1) % contentHeight;
    tickCounter = 0;
    dirty = true;
  }
}

void ScrollLogic::ScrollBy(std::int32_t delta) {
  if (contentHeight <= 0) return;
  // The draw shows the roll's repetition 30 pixels below the text's end, so an
  // offset and the same offset one content height further show the same: the
  // roll has no first or last position and wraps both ways.
  const std::int64_t c = contentHeight;
  offset = static_cast<std::int32_t>(((static_cast<std::int64_t>(offset) + delta) % c + c) % c);
  paused = true;
  tickCounter = 0;
  dirty = true;
}

std::int32_t ScrollLogic::WheelStep(std::int32_t wheelDelta) {
  // Away from the reader (positive) shows what lies above: the offset falls.
  return static_cast<std::int32_t>(-static_cast<std::int64_t>(wheelDelta) * kScrollWheelLines * kScrollLineStep /
                                   kScrollWheelNotch);
}

std::vector<ScrollLogic::Placement> ScrollLogic::PlanDraw() const {
  std::vector<Placement> out;
  const std::int64_t limit = static_cast<std::int64_t>(offset) + height;
  std::int64_t pos = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (pos + lines[i].height > offset) out.push_back({i, static_cast<std::int32_t>(y + pos - offset)});
    pos += lines[i].height;
    if (pos > limit) break;
  }
  pos += kScrollGap;
  if (pos < limit) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (pos + lines[i].height > offset) out.push_back({i, static_cast<std::int32_t>(y + pos - offset)});
      if (pos > limit) break;
      pos += lines[i].height;
    }
  }
  return out;
}

}  // namespace touch
