#include "core/package_tree.h"

#include <gtest/gtest.h>

#include "core/byte_reader.h"
#include "core/install_plan.h"
#include "core/package_writer.h"

namespace touch {
namespace {

bool Load(const std::string& bytes, InstallPlan& plan, std::size_t available = std::string::npos) {
  return LoadPackage(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                     available == std::string::npos ? bytes.size() : available, plan);
}

void ExpectRejected(InstallPlan& plan) {
  EXPECT_EQ(plan.tree, nullptr);
  EXPECT_TRUE(plan.startMenuShortcuts.empty());
  EXPECT_TRUE(plan.licenses.empty());
  EXPECT_EQ(plan.mainApplication, nullptr);
}

// The smallest useful package, byte for byte as the format describes it.
const std::uint8_t kSmallest[] = {
    0x29, 0, 0, 0, 0x0B, 0, 0, 0, 0x00, 0x7E, 0x43, 0, 0, 0, 0x7F, 0x1A, 0, 0, 0, 1, 0, 0, 0,
    0, 0, 0, 0, 0x52, 0, 0, 0, 2, 0, 0, 0, 0x66, 0, 0, 0, 0x41, 0x42};

TEST(LoadPackage, ReadsTheSmallestPackageAndRejectsAnyOtherTotal) {
  std::string bytes(reinterpret_cast<const char*>(kSmallest), sizeof kSmallest);
  InstallPlan plan;
  SetProgramPath(u"C:\\Setup Dir\\setup.exe");
  ASSERT_TRUE(Load(bytes, plan));
  SetProgramPath(u"");
  ASSERT_NE(plan.tree, nullptr);
  EXPECT_EQ(plan.companyFolder, u"C");
  EXPECT_EQ(plan.tree->rootName, u"R");
  EXPECT_EQ(plan.tree->extractionRoot, u"C:\\Setup Dir\\R");
  ASSERT_EQ(plan.tree->rootFiles.size(), 1u);
  PackageFile* f = plan.tree->rootFiles[0];
  EXPECT_EQ(f->name, u"f");
  ASSERT_EQ(f->size, 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->data.get()), 2), "AB");
  EXPECT_EQ(f->tree, plan.tree.get());
  EXPECT_EQ(f->directory, nullptr);

  // Bytes after the package are ignored; fewer bytes than its total reject it.
  EXPECT_TRUE(Load(bytes + "trailing", plan));
  EXPECT_FALSE(Load(bytes, plan, bytes.size() - 1));
  ExpectRejected(plan);
  for (std::uint32_t total : {0x28u, 0x2Au}) {
    std::string b = bytes;
    PatchU32(b, 0, total);
    EXPECT_FALSE(Load(b + "xx", plan)) << total;
    ExpectRejected(plan);
  }
}

TEST(LoadPackage, ARejectedReloadDropsTheTreeAndListsButKeepsFolderNames) {
  PackageSpec pkg;
  pkg.root = u"R";
  pkg.AddFile(u"a.exe", "x");
  pkg.script.CompanyFolder(u"Co");
  pkg.script.ProductFolder(u"Prod");
  pkg.script.MainApplication(u"a.exe");
  pkg.script.StartMenuShortcut(u"a.exe", u"A");
  std::string good = BuildPackageBytes(pkg);
  InstallPlan plan;
  ASSERT_TRUE(Load(good, plan));
  EXPECT_EQ(plan.startMenuShortcuts.size(), 1u);
  std::string bad = good;
  PatchU32(bad, 0, PeekU32(bad, 0) + 1);
  EXPECT_FALSE(Load(bad + "x", plan));
  ExpectRejected(plan);
  EXPECT_EQ(plan.companyFolder, u"Co");
  EXPECT_EQ(plan.productFolder, u"Prod");
}

// A package whose table is given raw, with an empty script.
std::string WithTable(const ByteWriter& tableBody) {
  std::string table(4, '\0');
  table += tableBody.buffer();
  PatchU32(table, 0, static_cast<std::uint32_t>(table.size()));
  return AssemblePackage("", table);
}

// Table-relative offset of the byte after a body of n bytes.
std::uint32_t At(const ByteWriter& body) { return static_cast<std::uint32_t>(body.size() + 4); }

void Header(ByteWriter& w, std::uint32_t block, std::int32_t files, std::int32_t dirs, std::u16string_view name) {
  w.u32(block);
  w.u32(static_cast<std::uint32_t>(files));
  w.u32(static_cast<std::uint32_t>(dirs));
  w.str16(name);
}

// A chain of directories d, d\d, ... of the given depth; each block right after
// the previous header.
std::string Chain(int depth) {
  ByteWriter w;
  w.u32(0);
  w.u32(1);
  w.str16(u"R");
  std::u16string name = u"d";
  for (int i = 0; i < depth; ++i) {
    ByteWriter h;
    Header(h, 0, 0, i + 1 < depth ? 1 : 0, name);
    std::size_t at = w.size();
    w.raw(h.buffer().data(), h.size());
    w.patch_u32(at, At(w));
    name += u"\\d";
    if (name.size() > 259) name = u"x";
  }
  return WithTable(w);
}

TEST(LoadPackage, RejectsTablesThatDoNotFit) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    ByteWriter w;  // root name without a terminator inside the table
    w.u32(0);
    w.u32(0);
    w.raw(u"RR", 4);
    cases.push_back({"unterminated root name", WithTable(w)});
  }
  {
    ByteWriter w;
    w.u32(1);
    w.u32(0);
    w.str16(u"R");
    w.u32(0);
    w.str16(std::u16string(260, u'n'));
    cases.push_back({"file name of 260 characters", WithTable(w)});
  }
  {
    ByteWriter w;
    w.u32(1);
    w.u32(0);
    w.str16(u"R");
    w.u32(100);
    w.str16(u"f");
    w.raw("abc", 3);
    cases.push_back({"contents past the table", WithTable(w)});
  }
  {
    ByteWriter w;
    w.u32(0x7FFFFFFF);
    w.u32(0x7FFFFFFF);
    w.str16(u"R");
    cases.push_back({"huge counts", WithTable(w)});
  }
  {
    ByteWriter w;
    w.u32(0);
    w.u32(1);
    w.str16(u"R");
    Header(w, 5000, 1, 0, u"d");
    cases.push_back({"block offset past the table", WithTable(w)});
  }
  {
    ByteWriter w;
    w.u32(0);
    w.u32(1);
    w.str16(u"R");
    w.u32(4);
    w.u32(0);
    cases.push_back({"truncated directory header", WithTable(w)});
  }
  {
    ByteWriter w;  // a directory whose block holds its own header
    w.u32(0);
    w.u32(1);
    w.str16(u"R");
    std::uint32_t self = At(w);
    Header(w, self, 0, 1, u"d");
    cases.push_back({"self-referencing block", WithTable(w)});
  }
  {
    ByteWriter w;  // two headers per block, all naming the same block: 2^n walks
    w.u32(0);
    w.u32(1);
    w.str16(u"R");
    std::uint32_t block = At(w) + 16;  // the second header
    Header(w, block, 0, 2, u"d");
    Header(w, block, 0, 2, u"d");
    Header(w, block, 0, 2, u"d");
    cases.push_back({"shared blocks", WithTable(w)});
  }
  cases.push_back({"129 levels", Chain(129)});
  {
    std::string b = AssemblePackage("", std::string(4, '\0'));
    PatchU32(b, 8, 4);
    cases.push_back({"table of its size field only", b});
  }
  {
    std::string b(12, '\0');
    PatchU32(b, 0, 12);
    PatchU32(b, 4, 0xFFFFFFF8u);  // L + T + 4 wraps around to 12 in 32 bits
    PatchU32(b, 8, 16);
    cases.push_back({"lengths that wrap around", b});
  }
  for (const auto& c : cases) {
    InstallPlan plan;
    EXPECT_FALSE(Load(c.bytes, plan)) << c.what;
    ExpectRejected(plan);
  }
  InstallPlan plan;
  EXPECT_TRUE(Load(Chain(128), plan)) << "128 levels are allowed";
}

TEST(LoadPackage, ListsHoldTheirEntriesHeadFirst) {
  PackageSpec pkg;
  pkg.root = u"R";
  pkg.AddFile(u"r1", "1");
  pkg.AddFile(u"r2", "2");
  pkg.AddFile(u"d1\\a", "a");
  pkg.AddFile(u"d1\\s\\c", "c");
  pkg.AddFile(u"d2\\b", "b");
  InstallPlan plan;
  ASSERT_TRUE(Load(BuildPackageBytes(pkg), plan));
  const PackageTree& t = *plan.tree;
  ASSERT_EQ(t.rootDirs.size(), 2u);
  EXPECT_EQ(t.rootDirs[0]->name, u"d2");
  EXPECT_EQ(t.rootDirs[1]->name, u"d1");
  ASSERT_EQ(t.rootDirs[1]->subDirs.size(), 1u);
  EXPECT_EQ(t.rootDirs[1]->subDirs[0]->name, u"d1\\s");
  EXPECT_EQ(t.rootFiles[0]->name, u"r2");
  // Read order: r1 r2, then d2 (walked first) b, then d1's a before its child's c.
  std::u16string order;
  for (const auto& f : t.allFiles) order += f->name;
  EXPECT_EQ(order, u"cabr2r1");
  EXPECT_EQ(t.rootFileCount, 2);
  EXPECT_EQ(t.rootDirCount, 2);
}

// The nodes point into the bytes they were read from; a reload (the language
// switch reads the package again on every press) points into the bytes given
// to it, every file at its own contents, nothing copied and nothing stale.
TEST(LoadPackage, EveryFilePointsAtItsContentsInTheBytesItWasReadFrom) {
  PackageSpec pkg;
  pkg.root = u"R";
  const std::pair<const char16_t*, std::string> files[] = {
      {u"root.bin", "<root contents>"},      {u"empty", ""},
      {u"d1\\a.txt", "<a in d1>"},           {u"d1\\s\\deep.dll", std::string(70000, 'D') + "<deep>"},
      {u"d2\\b.txt", "<b in d2, odd size>"}, {u"d2\\a.txt", "<a in d2>"},
  };
  for (const auto& [path, contents] : files) pkg.AddFile(path, contents);
  const std::string first = BuildPackageBytes(pkg);
  const std::string second = first;  // the same package in other memory

  InstallPlan plan;
  for (const std::string* bytes : {&first, &first, &second}) {
    ASSERT_TRUE(Load(*bytes, plan));
    const auto* base = reinterpret_cast<const std::uint8_t*>(bytes->data());
    for (const auto& [path, contents] : files) {
      const PackageFile* f = FindPackageFile(*plan.tree, path);
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(f->size, contents.size());
      if (contents.empty()) {
        EXPECT_EQ(f->data, nullptr);
        continue;
      }
      EXPECT_FALSE(f->data.owned());
      ASSERT_EQ(f->data.get(), base + bytes->find(contents)) << std::string(path, path + std::char_traits<char16_t>::length(path));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->data.get()), f->size), contents);
    }
  }
}

TEST(LoadPackage, DirectoryCountsOfZeroOrBelowReadNothing) {
  for (std::int32_t count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    ByteWriter w;
    w.u32(0);
    w.u32(1);
    w.str16(u"R");
    Header(w, 0, count, count, u"d");
    std::size_t at = w.size() - 16;  // the header's block offset field
    w.patch_u32(at, At(w));
    w.u32(1);  // a file record that must not be read
    w.str16(u"x");
    w.raw("1", 1);
    InstallPlan plan;
    ASSERT_TRUE(Load(WithTable(w), plan)) << count;
    EXPECT_TRUE(plan.tree->allFiles.empty());
    EXPECT_EQ(plan.tree->rootDirs[0]->fileCount, count);
  }
}

TEST(FindPackageFile, MatchesExactRelativePaths) {
  PackageSpec pkg;
  pkg.root = u"R";
  pkg.AddFile(u"setup.exe", "s");
  pkg.AddFile(u"empty", "");
  pkg.AddFile(u"a\\b\\x.dll", "x");
  pkg.AddFile(u"b\\y.dll", "y");
  InstallPlan plan;
  ASSERT_TRUE(Load(BuildPackageBytes(pkg), plan));
  const PackageTree& t = *plan.tree;
  struct Case {
    std::u16string_view path;
    const char16_t* found;  // name of the file found, or null
  };
  const Case cases[] = {
      {u"setup.exe", u"setup.exe"}, {u".\\setup.exe", u"setup.exe"}, {u"\\setup.exe", u"setup.exe"},
      {u"Setup.exe", nullptr},      {u"a\\b\\x.dll", u"x.dll"},       {u"b\\x.dll", nullptr},
      {u"\\a\\b\\x.dll", u"x.dll"}, {u"b\\y.dll", u"y.dll"},          {u"a\\", nullptr},
      {u"", nullptr},               {u".", nullptr},                  {u"empty", u"empty"},
      {u"x.dll", nullptr},          {u"a\\x.dll", nullptr},
  };
  for (const auto& c : cases) {
    PackageFile* f = FindPackageFile(t, c.path);
    if (c.found) {
      ASSERT_NE(f, nullptr) << std::string(c.path.begin(), c.path.end());
      EXPECT_EQ(f->name, c.found);
    } else {
      EXPECT_EQ(f, nullptr) << std::string(c.path.begin(), c.path.end());
    }
  }
  PackageFile* empty = FindPackageFile(t, u"empty");
  EXPECT_EQ(empty->size, 0u);
  EXPECT_EQ(empty->data, nullptr);
  // A path over 259 characters is not cut down to one that would match.
  EXPECT_EQ(FindPackageFile(t, std::u16string(256, u'\\') + u"setup.exe"), nullptr);
}

TEST(BuildPackageTree, ExtractionRootFollowsTheProgramFolder) {
  struct Case {
    std::u16string_view exe, root;
  };
  const Case cases[] = {
      {u"C:\\p\\setup.exe", u"C:\\p\\R"},
      {u"setup.exe", u"setup.exe\\R"},
      {u"", u"\\R"},
  };
  PackageSpec pkg;
  pkg.root = u"R";
  std::string table = BuildPackageTable(pkg);
  for (const auto& c : cases) {
    PackageTree tree;
    ASSERT_TRUE(BuildPackageTree(reinterpret_cast<const std::uint8_t*>(table.data()), table.size(), c.exe, tree));
    EXPECT_EQ(tree.extractionRoot, c.root);
  }
  // One that would exceed 259 characters is left empty rather than cut.
  PackageTree tree;
  std::u16string exe = u"C:\\" + std::u16string(257, u'p') + u"\\setup.exe";
  ASSERT_TRUE(BuildPackageTree(reinterpret_cast<const std::uint8_t*>(table.data()), table.size(), exe, tree));
  EXPECT_EQ(tree.extractionRoot, u"");
  FreePackageTree(tree);
  EXPECT_TRUE(tree.allFiles.empty());
  EXPECT_EQ(tree.rootFileCount, 0);
}

}  // namespace
}  // namespace touch
