// The install folders' access rule. Wine on these machines keeps no security
// descriptor for files or folders (GetNamedSecurityInfoW reads its default back
// whatever was set) and enforces none, so whether an ordinary user really cannot
// write there is not shown here: the tests check the descriptor handed to the
// system, that the system accepted it, and, outside Wine, what it stored.
#include "system/folder_acl.h"

#include <gtest/gtest.h>

#include "core/text16.h"
#include "tests/system/folder_acl_support.h"
#include "tests/system/win_test_support.h"

namespace touch {
namespace {

std::u16string TempFolder(const char16_t* name) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::u16string path = U(temp) + name;
  test::MakeFolders(path);
  return path;
}

TEST(InstallFolderSecurity, LeavesAdministratorsTheOnlyWriters) {
  UniqueLocal sd = InstallFolderSecurity();
  ASSERT_TRUE(sd);
  const test::DaclView view = test::DaclOf(sd.get());
  EXPECT_EQ(test::AdminOnlyFault(view), "");
  EXPECT_EQ(view.owner, "S-1-5-32-544");
  EXPECT_EQ(view.aces.size(), 3u);
}

TEST(ProtectInstallFolder, IsAcceptedBelowABaseEveryoneMayWrite) {
  const std::u16string base = TempFolder(u"acl-open-base");
  test::SetDaclText(base, test::kEveryoneWritesSddl);
  const std::u16string product = base + u"\\Orvanel";
  ASSERT_TRUE(CreateDirectoryW(W(product), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  test::MakeFolders(product + u"\\bin");
  ASSERT_TRUE(test::WriteTextFile(product + u"\\bin\\old.txt", "x"));

  ASSERT_TRUE(ProtectInstallFolder(product));
  // A reused folder takes the same rule again.
  ASSERT_TRUE(ProtectInstallFolder(product));
  if (!test::UnderWine()) {
    EXPECT_EQ(test::AdminOnlyFault(test::ReadDacl(product)), "");
    EXPECT_EQ(test::ReadDacl(product).owner, "S-1-5-32-544");
    EXPECT_FALSE(test::ReadDacl(base).isProtected);
  }
}

TEST(ProtectInstallFolder, FailsForAFolderThatIsNotThere) {
  EXPECT_FALSE(ProtectInstallFolder(TempFolder(u"acl-missing-parent") + u"\\nothing\\here"));
}

}  // namespace
}  // namespace touch
