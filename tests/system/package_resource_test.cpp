// The package resource as setup.exe embeds it: this test program links the same
// resources, so it finds RES_DATA 200 (the envelope the build makes by default) or
// 199 (a bare container) in its own module.
#include "system/package_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "system/win_handles.h"

namespace touch {
namespace {

// The package file the build embedded, read back through Wine's Z: drive.
std::string EmbeddedFile() {
  std::u16string path = u"Z:" + U(TOUCH_TEST_PACKAGE_FILE);
  for (auto& c : path) {
    if (c == u'/') c = u'\\';
  }
  UniqueFile f(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  std::string bytes;
  if (!f) return bytes;
  char buf[65536];
  DWORD n = 0;
  while (ReadFile(f.get(), buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
  return bytes;
}

// The module's package resource: the envelope, or else the bare container.
HRSRC PackageInfo(HMODULE self) {
  HRSRC info = FindResourceW(self, MAKEINTRESOURCEW(kEnvelopeResourceId), L"RES_DATA");
  return info ? info : FindResourceW(self, MAKEINTRESOURCEW(kPackageResourceId), L"RES_DATA");
}

TEST(PackageResource, OwnModuleCarriesThePackageAndItLoads) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC info = PackageInfo(self);
  ASSERT_NE(info, nullptr);
  // One form only: setup.exe would prefer the envelope and never read the other.
  EXPECT_FALSE(FindResourceW(self, MAKEINTRESOURCEW(kEnvelopeResourceId), L"RES_DATA") &&
               FindResourceW(self, MAKEINTRESOURCEW(kPackageResourceId), L"RES_DATA"));
  const void* bytes = LockResource(LoadResource(self, info));
  ASSERT_NE(bytes, nullptr);
  const std::string file = EmbeddedFile();
  ASSERT_FALSE(file.empty());
  ASSERT_EQ(SizeofResource(self, info), file.size());
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), file.size()), file);

  SetProgramPathFromModule();
  const std::u16string& exe = ProgramPath();
  ASSERT_FALSE(exe.empty());
  InstallPlan plan;
  bool complete = false;
  ASSERT_TRUE(LoadPackageResource(nullptr, plan, &complete));
  EXPECT_TRUE(complete);
  ASSERT_NE(plan.tree, nullptr);
  EXPECT_EQ(plan.tree->extractionRoot, exe.substr(0, exe.rfind(u'\\')) + u"\\" + plan.tree->rootName);
  // Whatever the plan names is a file of this tree.
  for (const auto& l : plan.licenses) {
    ASSERT_NE(l.file, nullptr);
    EXPECT_EQ(l.file->tree, plan.tree.get());
  }
  for (const auto& d : plan.driverSets) EXPECT_TRUE(d.slots[0] || d.slots[1]);
}

// Each load, the language switch's reload included, reads the same container:
// the mapped resource itself, or the pieces of a compressed envelope, unpacked
// once as they are first read and kept (the sample package fits in two). Every
// file's contents are the ones the container holds, and the check finds the
// embedded envelope whole.
TEST(PackageResource, EachReloadReadsTheOneContainerAndUnpacksNothingTwice) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC info = PackageInfo(self);
  ASSERT_NE(info, nullptr);
  const auto* resource = static_cast<const std::uint8_t*>(LockResource(LoadResource(self, info)));
  const std::string file = EmbeddedFile();
  ASSERT_EQ(file.size(), SizeofResource(self, info));
  PackageContainer expected;
  ASSERT_TRUE(expected.Open(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  std::string bytes;
  ASSERT_TRUE(expected.Read(0, expected.size(), [&bytes](const std::uint8_t* p, std::size_t n) {
    bytes.append(reinterpret_cast<const char*>(p), n);
    return true;
  }));
  InstallPlan bare;
  ASSERT_TRUE(LoadPackage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), bare));

  const PackageContainer* container = ProgramPackageContainer();
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->size(), expected.size());
  // Stored pieces and the bare container are read where they are mapped.
  const bool stored = !container->enveloped() || container->envelope().AllStored();
  EXPECT_EQ(container->pieces() == nullptr, stored);
  const std::uint8_t* begin = container->data();
  if (stored) EXPECT_TRUE(begin >= resource && begin + container->size() <= resource + file.size());

  InstallPlan plan;
  for (int load = 0; load < 3; ++load) {
    ASSERT_TRUE(LoadPackageResource(nullptr, plan)) << load;
    ASSERT_EQ(plan.tree->allFiles.size(), bare.tree->allFiles.size());
    for (std::size_t i = 0; i < bare.tree->allFiles.size(); ++i) {
      const PackageFile& f = *plan.tree->allFiles[i];
      ASSERT_EQ(f.size, bare.tree->allFiles[i]->size);
      if (f.size == 0) continue;
      if (stored) {
        ASSERT_TRUE(f.data.get() >= begin && f.data.get() + f.size <= begin + container->size()) << load;
      } else {
        ASSERT_TRUE(f.data.inContainer()) << load;
      }
      std::vector<std::uint8_t> contents;
      ASSERT_TRUE(f.data.CopyTo(f.size, contents));
      EXPECT_EQ(std::memcmp(contents.data(), bare.tree->allFiles[i]->data.get(), f.size), 0);
    }
  }
  const PackageCheckResult check = WaitProgramPackageCheck();
  EXPECT_EQ(check.enveloped, container->enveloped());
  EXPECT_TRUE(check.whole);
  EXPECT_EQ(check.check.expected, check.check.found);
  if (!stored) {
    // The check, three trees and three readings of every file: each piece once.
    std::size_t compressed = 0;
    for (const auto& piece : container->envelope().pieces) compressed += piece.form == PieceForm::kZstd;
    ASSERT_LE(compressed, 2u);
    EXPECT_EQ(static_cast<const PieceCache*>(container->pieces())->unpacked(), compressed);
  }
}

TEST(PackageResource, AModuleWithoutThePackageLeavesNoTree) {
  InstallPlan plan;
  ASSERT_TRUE(LoadPackageResource(nullptr, plan));
  plan.companyFolder = u"kept";
  EXPECT_FALSE(LoadPackageResource(GetModuleHandleW(L"kernel32.dll"), plan));
  EXPECT_EQ(plan.tree, nullptr);
  EXPECT_TRUE(plan.licenses.empty());
  EXPECT_EQ(plan.companyFolder, u"kept");
}

}  // namespace
}  // namespace touch
