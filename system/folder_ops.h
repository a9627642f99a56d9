// Folder operations of the workers: put the package tree's folders on disk before
// its files are written, take an installation's folders down once its files are
// gone, and delete a folder with everything in it. They report nothing the callers
// use; a path that would exceed 259 characters is skipped, never cut.
#pragma once

#include <functional>
#include <string>

#include "core/package_tree.h"

namespace touch {

// Creates the extraction root and every directory of the tree, parents first.
// Entries that already exist (folder or file of that name) are left alone. With a
// place (the extraction root's final path, system/link_guard.h), a directory
// made is kept only when its own handle lies below it: one that a link on the
// way put elsewhere is removed again, and nothing is made below it.
void CreateTreeFolders(const PackageTree& tree, const std::u16string& place = {});
// Creates the folder's last component unless something of that name exists (the
// parent exists already). A failure surfaces later, when a file below cannot be made.
void CreateFolderIfAbsent(const std::u16string& path);
// Removes every sub-folder that ends up empty, then the folder; deletes no file and
// does not enter sub-folders whose names begin with a dot or that are links, nor
// folder itself when it is a link (system/link_guard.h).
// A tree of nothing but folders that does not go at once (a program just stopped
// still holds its folder) is tried again for up to two seconds. So is a tree whose
// only files are ones deleted(path) names: files the caller deleted a moment ago,
// which still show until a program that had them open (sharing the delete) lets
// go. Returns whether the folder itself went.
bool RemoveEmptyFolders(const std::u16string& folder,
                        const std::function<bool(const std::u16string&)>& deleted = {});
// Deletes every file and sub-folder below folder, then folder itself. Sub-folders
// whose names begin with a dot are not entered; a link to a folder, folder itself
// included, is removed without touching what it points to. Returns whether the
// folder itself went.
bool DeleteFolderTree(const std::u16string& folder);

}  // namespace touch
