// Applies the plain-name rule to a loaded package.
#include "core/package_names.h"

#include "core/plain_name.h"

namespace touch {
namespace {

// Checks the names of a loaded plan in a fixed order, the tree first, then the company and product
// folders, then the shortcut and menu texts, and stops at the first one that breaks the rule.
// Folders are walked depth first, each checked against the stored path of the folder above it.
// Every rejection goes through Fault, which returns false whether or not the caller gave a culprit
// to fill, so a single return both reports the name and ends the walk.
bool Fault(std::u16string* culprit, std::u16string_view what, std::u16string_view name) {
  if (culprit) *culprit = std::u16string(what) + u" \"" + std::u16string(name) + u"\"";
  return false;
}

bool FilesArePlain(const std::vector<PackageFile*>& files, std::u16string* culprit) {
  for (const PackageFile* f : files) {
    if (IsPlainName(f->name)) continue;
    std::u16string shown = f->directory ? f->directory->name + u'\\' + f->name : f->name;
    return Fault(culprit, u"file", shown);
  }
  return true;
}

// parent is the stored path of the folder above ("" at the root).
bool DirIsPlain(const PackageDir& dir, std::u16string_view parent, std::u16string* culprit) {
  std::u16string_view name = dir.name;
  if (!parent.empty()) {
    // Under "a", the name "a\b" passes and leaves "b" to check, while "a\", "abc" and "b\c" fail.
    // The length test comes first: it keeps the index parent.size() inside the name and leaves at
    // least one character after the backslash.
    if (name.size() <= parent.size() + 1 || name.substr(0, parent.size()) != parent ||
        name[parent.size()] != u'\\')
      return Fault(culprit, u"folder", dir.name);
    name.remove_prefix(parent.size() + 1);
  }
  if (!IsPlainName(name)) return Fault(culprit, u"folder", dir.name);
  if (!FilesArePlain(dir.files, culprit)) return false;
  for (const auto& sub : dir.subDirs)
    if (!DirIsPlain(*sub, dir.name, culprit)) return false;
  return true;
}

bool TextsArePlain(const std::vector<ShortcutEntry>& entries, std::u16string_view what, bool keyName,
                   std::u16string* culprit) {
  for (const ShortcutEntry& e : entries) {
    if (!(keyName ? IsPlainKeyName(e.text) : IsPlainName(e.text))) return Fault(culprit, what, e.text);
  }
  return true;
}

}  // namespace

bool PackageNamesArePlain(const InstallPlan& plan, std::u16string* culprit) {
  // A plan without a tree still has its folder names and texts checked.
  if (plan.tree) {
    const PackageTree& tree = *plan.tree;
    if (!IsPlainName(tree.rootName)) return Fault(culprit, u"root", tree.rootName);
    if (!FilesArePlain(tree.rootFiles, culprit)) return false;
    for (const auto& dir : tree.rootDirs)
      if (!DirIsPlain(*dir, u"", culprit)) return false;
  }
  if (!plan.companyFolder.empty() && !IsPlainName(plan.companyFolder))
    return Fault(culprit, u"company folder", plan.companyFolder);
  if (!plan.productFolder.empty() && !IsPlainName(plan.productFolder))
    return Fault(culprit, u"product folder", plan.productFolder);
  return TextsArePlain(plan.startMenuShortcuts, u"Start-menu shortcut", false, culprit) &&
         TextsArePlain(plan.desktopShortcuts, u"desktop shortcut", false, culprit) &&
         TextsArePlain(plan.desktopMenuEntries, u"desktop menu entry", true, culprit);
}

}  // namespace touch
