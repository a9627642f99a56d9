// What the window shows, as a screen reader reads it: the client's name and
// description and one item per thing the page shows (texts, buttons, the
// progress bar), with the states and values a reader speaks. The window
// describes itself anew whenever it is asked and after every tick; comparing
// two descriptions tells which accessibility events the change is worth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/skin_color.h"

namespace touch {

enum class AccessibleRole : std::uint8_t { Text, Button, ProgressBar };

struct AccessibleItem {
  AccessibleRole role = AccessibleRole::Text;
  std::u16string name;
  // The progress bar's percentage ("42%"); empty for the others.
  std::u16string value;
  SkinRect rect;  // layout units, client coordinates
  bool focused = false;
  bool unavailable = false;  // a button while the window takes no input (fades)
  bool alert = false;        // a text that reports a failure
  // What the button's default action presses (the window's own button number).
  std::uint32_t action = 0;

  bool operator==(const AccessibleItem&) const = default;
};

struct AccessibleView {
  std::u16string name;         // the window's title
  std::u16string description;  // the page's heading or prompt; changes with the page
  std::uint32_t page = 0;      // which page the items belong to
  std::vector<AccessibleItem> items;  // child n is items[n - 1]
};

enum class AccessibleEvent : std::uint8_t { Focus, NameChange, ValueChange, StateChange, Reorder, Alert };

// One event for the client itself (child 0) or for child n (1-based).
struct AccessibleNotice {
  AccessibleEvent event = AccessibleEvent::Focus;
  std::int32_t child = 0;
  bool operator==(const AccessibleNotice&) const = default;
};

// The events that lead a reader from before to after, in the order they are
// raised: a new page (or a different set of items) reorders the client and
// changes its description; on the same page each changed name, value or state,
// and an alert for a failure text that appears; last the focus, when it moved
// (to the client itself when no item holds it any more).
std::vector<AccessibleNotice> NoticesBetween(const AccessibleView& before, const AccessibleView& after);

// The item holding the focus (1-based), or 0.
std::int32_t FocusedChild(const AccessibleView& view);

}  // namespace touch
