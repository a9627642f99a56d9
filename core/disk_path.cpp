// Installed paths of package files and directories.
#include "core/disk_path.h"

#include "core/text16.h"

namespace touch {

bool DiskPathOf(const PackageFile& file, std::u16string& out) {
  if (!file.tree) return false;
  // One directory name is enough at any depth, because it already holds the whole relative path;
  // parents are not walked.
  if (file.directory) return JoinPath(out, {file.tree->extractionRoot, file.directory->name, file.name});
  return JoinPath(out, {file.tree->extractionRoot, file.name});
}

std::u16string ShownPathOf(const PackageFile& file) {
  // Unlike DiskPathOf, a file without a tree still gives text: the root is empty and the path
  // starts with the backslash.
  std::u16string path = file.tree ? file.tree->extractionRoot : std::u16string();
  path += u'\\';
  if (file.directory) {
    path += file.directory->name;
    path += u'\\';
  }
  path += file.name;
  return path;
}

bool DiskPathOf(const PackageTree& tree, const PackageDir& dir, std::u16string& out) {
  return JoinPath(out, {tree.extractionRoot, dir.name});
}

}  // namespace touch
