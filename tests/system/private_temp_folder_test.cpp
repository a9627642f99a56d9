// The uninstaller's private temporary folders: which left-over folders a run
// removes. Whose folder it is, is decided by the trusted-folder rule, which
// core/folder_trust.h tests on descriptors made up for the purpose.
#include "system/private_temp_folder.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <string>
#include <vector>

#include "system/folder_acl.h"
#include "core/text16.h"
#include "system/win_handles.h"
#include "win_test_support.h"

namespace touch {
namespace {

using test::WriteTextFile;

bool Exists(const std::u16string& path) { return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; }

class StaleFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t buffer[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, buffer), 0u);
    temp_ = U(buffer);
    if (temp_.back() == u'\\') temp_.pop_back();
  }
  // A folder below the temporary folder, admin-only or with what it inherits.
  std::u16string Make(const std::u16string& name, bool adminOnly) {
    const std::u16string path = temp_ + u"\\" + name;
    UniqueLocal security = adminOnly ? InstallFolderSecurity() : UniqueLocal();
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), security.get(), FALSE};
    EXPECT_TRUE(CreateDirectoryW(W(path), adminOnly ? &attributes : nullptr)) << ToUtf8(path);
    made_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      DeleteFileW(W(*it + u"\\copy.exe"));
      RemoveDirectoryW(W(*it + u"\\sub"));
      RemoveDirectoryW(W(*it));
    }
  }
  std::u16string temp_;
  std::vector<std::u16string> made_;
};

TEST_F(StaleFolders, OnlyAdminOnlyFoldersWithTheProductsPrefixThatNoRunUses) {
  const std::u16string stale = Make(std::u16string(kPrivateTempPrefix) + u"{stale}", true);
  ASSERT_TRUE(WriteTextFile(stale + u"\\copy.exe", "MZ"));
  ASSERT_TRUE(SetFileAttributesW(W(stale + u"\\copy.exe"), FILE_ATTRIBUTE_READONLY));
  const std::u16string empty = Make(std::u16string(kPrivateTempPrefix) + u"{empty}", true);
  const std::u16string open = Make(std::u16string(kPrivateTempPrefix) + u"{in use}", true);
  ASSERT_TRUE(WriteTextFile(open + u"\\copy.exe", "MZ"));
  const std::u16string nested = Make(std::u16string(kPrivateTempPrefix) + u"{nested}", true);
  ASSERT_TRUE(CreateDirectoryW(W(nested + u"\\sub"), nullptr));
  const std::u16string other = Make(u"other-uninstall-{x}", true);
  ASSERT_TRUE(WriteTextFile(other + u"\\copy.exe", "MZ"));

  // A run that is still going: its copy's folder is its current folder, held open.
  UniqueFile inUse(CreateFileW(W(open), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(inUse);

  // Under Wine every folder reads back as SYSTEM's and the running account's,
  // both trusted: the folders here are the administrators' own.
  const std::vector<std::u16string> removed = RemoveStalePrivateFolders();
  EXPECT_EQ(removed, (std::vector<std::u16string>{empty, stale}));
  EXPECT_FALSE(Exists(stale));
  EXPECT_FALSE(Exists(empty));
  EXPECT_TRUE(Exists(open + u"\\copy.exe"));
  EXPECT_TRUE(Exists(nested + u"\\sub"));
  EXPECT_TRUE(Exists(other + u"\\copy.exe"));
}

// A folder of that name that others may change: nothing in it is touched. Wine
// keeps no descriptor a program sets (it reads back the same one for every
// folder), so the rule's answer for such a folder is stood in for.
TEST_F(StaleFolders, AFolderOthersMayChangeStays) {
  const std::u16string folder = Make(std::u16string(kPrivateTempPrefix) + u"{planted}", false);
  ASSERT_TRUE(WriteTextFile(folder + u"\\copy.exe", "MZ"));
  EXPECT_TRUE(RemoveStalePrivateFolders([](void*) { return false; }).empty());
  EXPECT_TRUE(Exists(folder + u"\\copy.exe"));
  // The rule itself refuses a descriptor that lets the users write.
  PSECURITY_DESCRIPTOR raw = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:BAD:P(A;;FA;;;BA)(A;OICI;FA;;;BU)",
                                                                   SDDL_REVISION_1, &raw, nullptr));
  const UniqueLocal owned(raw);
  EXPECT_FALSE(AdministratorsOwnFolder(raw));
  EXPECT_TRUE(AdministratorsOwnFolder(InstallFolderSecurity().get()));
}

}  // namespace
}  // namespace touch
