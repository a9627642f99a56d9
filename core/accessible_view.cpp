// Events between two descriptions of the window; see accessible_view.h.
#include "core/accessible_view.h"

namespace touch {

// Turns two snapshots of the window into an ordered list of events. SameItems picks the route:
// matching items are compared pair by pair, while a different set yields one Reorder for the
// client. Child numbers are index plus one, so 0 stays free for the client itself, here and in
// FocusedChild.
std::int32_t FocusedChild(const AccessibleView& view) {
  for (std::size_t i = 0; i < view.items.size(); ++i)
    if (view.items[i].focused) return static_cast<std::int32_t>(i + 1);
  return 0;
}

namespace {
// The items are the same set when their roles and buttons match one for one:
// only names, values and states then changed.
bool SameItems(const AccessibleView& a, const AccessibleView& b) {
  if (a.page != b.page || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (a.items[i].role != b.items[i].role || a.items[i].action != b.items[i].action) return false;
  return true;
}
}  // namespace

std::vector<AccessibleNotice> NoticesBetween(const AccessibleView& before, const AccessibleView& after) {
  std::vector<AccessibleNotice> out;
  const bool same = SameItems(before, after);
  if (!same) {
    out.push_back({AccessibleEvent::Reorder, 0});
    if (before.description != after.description || before.name != after.name)
      out.push_back({AccessibleEvent::NameChange, 0});
  } else {
    if (before.name != after.name || before.description != after.description)
      out.push_back({AccessibleEvent::NameChange, 0});
    for (std::size_t i = 0; i < after.items.size(); ++i) {
      // Index i is in range for both lists, since SameItems has already found their sizes equal.
      const AccessibleItem& was = before.items[i];
      const AccessibleItem& is = after.items[i];
      const auto child = static_cast<std::int32_t>(i + 1);
      if (was.name != is.name) out.push_back({AccessibleEvent::NameChange, child});
      if (was.value != is.value) out.push_back({AccessibleEvent::ValueChange, child});
      if (was.focused != is.focused || was.unavailable != is.unavailable)
        out.push_back({AccessibleEvent::StateChange, child});
      // A failure text that stays unchanged is not announced again; new wording in the same item
      // is.
      if (is.alert && (!was.alert || was.name != is.name)) out.push_back({AccessibleEvent::Alert, child});
    }
  }
  // After a reorder the old child numbers mean nothing. No child is numbered -1, so the comparison
  // below then always raises Focus, even when focusAfter is 0.
  const std::int32_t focusBefore = same ? FocusedChild(before) : -1;
  const std::int32_t focusAfter = FocusedChild(after);
  if (focusAfter != focusBefore) out.push_back({AccessibleEvent::Focus, focusAfter});
  if (!same)
    for (std::size_t i = 0; i < after.items.size(); ++i)
      if (after.items[i].alert) out.push_back({AccessibleEvent::Alert, static_cast<std::int32_t>(i + 1)});
  return out;
}

}  // namespace touch
