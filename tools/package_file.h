// What list and extract share: reading a package file from disk into memory and
// naming a packaged file by the relative path that finds it.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/package_tree.h"

namespace touch {

inline bool ReadPackageFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A root file's name, or its directory's name, a backslash and its name.
inline std::u16string RelativePathOf(const PackageFile& f) {
  return f.directory ? f.directory->name + u'\\' + f.name : f.name;
}

}  // namespace touch
