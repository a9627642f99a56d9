// libFuzzer target of the package reader, envelope included: any bytes are
// either rejected, leaving no tree and an empty plan, or accepted into a tree
// whose every node and buffer is sound, whose every name is one plain path
// component, and whose plan names only files of that tree. An envelope that
// opens gives a container of exactly the size its header names, its check reads
// every byte of it, and a tree read from its pieces reads the same files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/install_plan.h"
#include "core/package_container.h"
#include "core/plain_name.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Reads every byte, so a buffer shorter than its size is caught by ASan; false
// when a compressed piece the contents lie in does not unpack.
bool Touch(const touch::PackageFile& f, unsigned& sum) {
  return f.data.Visit(f.size, [&sum](const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) sum += bytes[i];
    return true;
  });
}

// Each folder's stored path is its parent's, a backslash and one plain name.
void CheckDir(const touch::PackageTree& tree, const touch::PackageDir& dir, std::u16string_view parent) {
  std::u16string_view last = dir.name;
  if (!parent.empty()) {
    Check(last.size() > parent.size() + 1 && last.substr(0, parent.size()) == parent &&
          last[parent.size()] == u'\\');
    last.remove_prefix(parent.size() + 1);
  }
  Check(touch::IsPlainName(last));
  for (const touch::PackageFile* f : dir.files) Check(f->directory == &dir && f->tree == &tree);
  for (const auto& sub : dir.subDirs) CheckDir(tree, *sub, dir.name);
}

bool PlainOrEmpty(const std::u16string& name) { return name.empty() || touch::IsPlainName(name); }

bool InTree(const touch::PackageTree& tree, const touch::PackageFile* f) {
  if (!f) return true;
  for (const auto& g : tree.allFiles) {
    if (g.get() == f) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace touch;
  PackageContainer container;
  if (!container.Open(data, size)) {
    Check(container.enveloped() && !container.Check().Whole());
    return 0;
  }
  const EnvelopeCheck check = container.Check();
  if (container.enveloped()) {
    Check(container.size() == container.envelope().containerSize);
    // The piece by piece check on a buffer of its own reads the same bytes.
    const EnvelopeCheck again = CheckEnvelope(container.envelope());
    Check(again.unpacked == check.unpacked && (!check.unpacked || again.found == check.found));
  } else {
    Check(container.data() == data && container.size() == size && check.Whole());
  }
  InstallPlan plan;
  if (!LoadPackage(container, plan)) {
    Check(!plan.tree && plan.services.empty() && plan.driverSets.empty() && !plan.mainApplication);
    return 0;
  }
  const PackageTree& tree = *plan.tree;
  volatile unsigned sink = 0;
  for (const auto& f : tree.allFiles) {
    Check(f->tree == &tree && (f->size == 0) == (f->data == nullptr) && IsPlainName(f->name));
    unsigned sum = 0;
    // Every piece unpacked for the check unpacks again for the file.
    Check(Touch(*f, sum) || !check.unpacked);
    sink = sink + sum;
    std::u16string path = f->directory ? f->directory->name + u'\\' + f->name : f->name;
    const PackageFile* found = FindPackageFile(tree, path);
    // Another file of the same name may come first, but a plain relative path
    // always finds one. (A leading dot or backslash is a prefix the lookup strips,
    // and a backslash inside a file name moves the split.)
    const bool plain = path.size() <= 259 && !f->name.empty() && path[0] != u'.' && path[0] != u'\\' &&
                       f->name.find(u'\\') == std::u16string::npos;
    Check(!plain || (found && found->name == f->name));
  }
  for (const PackageFile* f : tree.rootFiles) Check(f->directory == nullptr);
  for (const auto& d : tree.rootDirs) CheckDir(tree, *d, u"");
  Check(IsPlainName(tree.rootName));
  Check(InTree(tree, plan.mainApplication) && InTree(tree, plan.mainService) && InTree(tree, plan.uninstaller));
  for (const auto& s : plan.startMenuShortcuts) Check(s.file && InTree(tree, s.file) && IsPlainName(s.text));
  for (const auto& s : plan.desktopShortcuts) Check(s.file && InTree(tree, s.file) && IsPlainName(s.text));
  for (const auto& s : plan.desktopMenuEntries) Check(s.file && InTree(tree, s.file) && IsPlainKeyName(s.text));
  for (const auto& s : plan.services) Check(s.file && InTree(tree, s.file));
  for (const auto& d : plan.driverSets) {
    Check(d.slots[0] || d.slots[1]);
    for (const PackageFile* f : d.slots) Check(InTree(tree, f));
  }
  for (const auto& l : plan.licenses) Check(l.file && InTree(tree, l.file));
  Check(PlainOrEmpty(plan.companyFolder) && PlainOrEmpty(plan.productFolder));
  return 0;
}
