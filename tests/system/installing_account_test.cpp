// The installing account as the process token names it. Wine runs every program
// as the prefix's one user, logged on interactively: the places of a person. Wine
// cannot show a LocalSystem token (the install worker's test hands the worker
// SYSTEM's account instead).
#include "system/installing_account.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/text16.h"

namespace touch {
namespace {

TEST(InstallingAccount, ThePrefixUserIsAPersonWithTheirOwnPlaces) {
  const InstallingAccount account = ReadInstallingAccount();
  EXPECT_EQ(account.userSid.rfind(u"S-1-5-21-", 0), 0u) << ToUtf8(account.userSid);
  const auto has = [&](std::u16string_view sid) {
    return std::find(account.groupSids.begin(), account.groupSids.end(), sid) != account.groupSids.end();
  };
  EXPECT_TRUE(has(kInteractiveSid));
  EXPECT_TRUE(has(u"S-1-1-0")) << "Everyone";
  EXPECT_EQ(ShellPlacesFor(account), ShellPlaces::User);
}

TEST(InstallingAccount, SidStringOfAWellKnownSid) {
  BYTE buffer[SECURITY_MAX_SID_SIZE] = {};
  DWORD size = sizeof(buffer);
  ASSERT_TRUE(CreateWellKnownSid(WinLocalSystemSid, nullptr, buffer, &size));
  EXPECT_EQ(SidString(buffer), kLocalSystemSid);
  EXPECT_EQ(SidString(nullptr), u"");
}

}  // namespace
}  // namespace touch
