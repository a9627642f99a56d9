/*
 * Checks how two descriptions of the window are compared to find the events a screen reader must
 * be told of. Page builders give a starting view, the tests alter copies of it, and NoticesBetween
 * must return exactly the listed notices in that order. Children count from 1, so items[2] is
 * child 3, and 0 means the client itself.
 */
#include "core/accessible_view.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

using E = AccessibleEvent;

AccessibleItem Text(std::u16string name) { return AccessibleItem{AccessibleRole::Text, std::move(name)}; }
AccessibleItem Button(std::u16string name, std::uint32_t action) {
  AccessibleItem b{AccessibleRole::Button, std::move(name)};
  b.action = action;
  return b;
}

AccessibleView LicensePage() {
  AccessibleView v{u"Setup", u"License Agreement", 1, {}};
  v.items = {Text(u"License Agreement"), Text(u"the license"), Button(u"Agree", 7), Button(u"Close", 0)};
  return v;
}

AccessibleView InstallingPage() {
  AccessibleView v{u"Setup", u"Preparing ...", 3, {}};
  AccessibleItem bar{AccessibleRole::ProgressBar, u"Progress"};
  bar.value = u"0%";
  v.items = {Text(u"Preparing ..."), bar, Button(u"Close", 0)};
  return v;
}

TEST(AccessibleView, EventsBetweenTwoDescriptions) {
  struct Case {
    const char* what;
    AccessibleView before, after;
    std::vector<AccessibleNotice> notices;
  };
  AccessibleView focused = LicensePage();
  focused.items[2].focused = true;
  AccessibleView movedOn = LicensePage();
  movedOn.items[3].focused = true;
  AccessibleView fading = LicensePage();
  // Only the buttons change, items[2] and items[3], so the expected notices are StateChange for
  // children 3 and 4. No item has the focus before or after, hence no Focus notice.
  for (auto& item : fading.items)
    if (item.role == AccessibleRole::Button) item.unavailable = true;
  AccessibleView status = InstallingPage();
  status.items[0].name = u"Copying file \r\nC:\\a";
  AccessibleView progress = InstallingPage();
  progress.items[1].value = u"40%";
  AccessibleView failed = InstallingPage();
  failed.items[0].name = u"Installation failed.";
  failed.items[0].alert = true;
  AccessibleView closeFocused = InstallingPage();
  closeFocused.items[2].focused = true;

  // State changes come before Focus, and the item losing the focus gets one as well as the item
  // gaining it. A new page yields client notices alone, although its items differ too. Alert is
  // raised when the flag appears: comparing failed with itself gives nothing.
  const Case cases[] = {
      {"nothing changed", LicensePage(), LicensePage(), {}},
      {"the first Tab", LicensePage(), focused, {{E::StateChange, 3}, {E::Focus, 3}}},
      {"a Tab on", focused, movedOn, {{E::StateChange, 3}, {E::StateChange, 4}, {E::Focus, 4}}},
      {"the focus leaves every item", focused, LicensePage(), {{E::StateChange, 3}, {E::Focus, 0}}},
      {"buttons unavailable during a fade",
       LicensePage(),
       fading,
       {{E::StateChange, 3}, {E::StateChange, 4}}},
      {"a new page", focused, InstallingPage(), {{E::Reorder, 0}, {E::NameChange, 0}, {E::Focus, 0}}},
      {"a new status line", InstallingPage(), status, {{E::NameChange, 1}}},
      {"progress", InstallingPage(), progress, {{E::ValueChange, 2}}},
      {"a failure", status, failed, {{E::NameChange, 1}, {E::Alert, 1}}},
      {"the failure stays", failed, failed, {}},
      {"the close button by Tab", InstallingPage(), closeFocused, {{E::StateChange, 3}, {E::Focus, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(NoticesBetween(c.before, c.after), c.notices) << c.what;
}

// The page number stays 2 while the items grow from two to three, which is enough for a Reorder.
// Focus follows with child 0, as no item is focused; once items[1] is, FocusedChild gives 2.
TEST(AccessibleView, AnItemMoreOnTheSamePageReordersTheClient) {
  AccessibleView before{u"Setup", u"Please plug in", 2, {Text(u"Please plug in"), Button(u"Close", 0)}};
  AccessibleView after = before;
  after.items.insert(after.items.begin() + 1, Button(u"Install now", 9));
  EXPECT_EQ(NoticesBetween(before, after), (std::vector<AccessibleNotice>{{E::Reorder, 0}, {E::Focus, 0}}));
  EXPECT_EQ(FocusedChild(after), 0);
  after.items[1].focused = true;
  EXPECT_EQ(FocusedChild(after), 2);
}

}  // namespace
}  // namespace touch
