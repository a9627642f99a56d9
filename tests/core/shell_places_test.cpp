// The places an installation's shortcuts and autostart take, by installing account.
#include "core/shell_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace touch {
namespace {

TEST(ShellPlaces, ByInstallingAccount) {
  // The groups of a person's token (Everyone, INTERACTIVE, Authenticated Users,
  // the administrators, a logon session) and of a token without a logon of a person.
  const std::vector<std::u16string> person = {u"S-1-1-0", u"S-1-5-4", u"S-1-5-11", u"S-1-5-32-544",
                                              u"S-1-5-5-0-12345"};
  const std::vector<std::u16string> batch = {u"S-1-1-0", u"S-1-5-3", u"S-1-5-11", u"S-1-5-32-544"};
  const std::vector<std::u16string> service = {u"S-1-1-0", u"S-1-5-6", u"S-1-5-11", u"S-1-5-32-544"};
  const std::u16string user = u"S-1-5-21-1004336348-1177238915-682003330-1000";
  struct Case {
    const char* what;
    InstallingAccount account;
    ShellPlaces places;
  };
  const Case cases[] = {
      {"a person at the console, or elevated", {user, person}, ShellPlaces::User},
      {"a person over remote desktop", {user, {u"S-1-5-4", u"S-1-5-14"}}, ShellPlaces::User},
      {"LocalSystem, as deployment tools run it", {u"S-1-5-18", {u"S-1-5-32-544", u"S-1-1-0", u"S-1-5-11"}},
       ShellPlaces::AllUsers},
      // psexec -s -i runs SYSTEM on a person's desktop: still no person's profile.
      {"LocalSystem with an interactive logon", {u"S-1-5-18", person}, ShellPlaces::AllUsers},
      {"LocalService", {u"S-1-5-19", service}, ShellPlaces::AllUsers},
      {"NetworkService", {u"S-1-5-20", service}, ShellPlaces::AllUsers},
      {"SID strings in another case", {u"s-1-5-18", {}}, ShellPlaces::AllUsers},
      {"a scheduled task run as a user, logged on or not", {user, batch}, ShellPlaces::AllUsers},
      {"a user account started as a service", {user, service}, ShellPlaces::AllUsers},
      {"interactive in another case", {user, {u"s-1-5-4"}}, ShellPlaces::User},
      // Near misses of the well-known SIDs are ordinary accounts and groups.
      {"a SID that only starts like LocalSystem", {u"S-1-5-180", person}, ShellPlaces::User},
      {"a group that only starts like INTERACTIVE", {user, {u"S-1-5-42"}}, ShellPlaces::AllUsers},
      {"an account that could not be read", {u"", {}}, ShellPlaces::User},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellPlacesFor(c.account), c.places) << c.what;
}

}  // namespace
}  // namespace touch
