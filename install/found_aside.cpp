// Found entries moved aside; see found_aside.h.
#include "install/found_aside.h"

#include <objbase.h>

#include <string>
#include <vector>

#include "core/found_entries.h"
#include "core/path_helpers.h"
#include "core/path_scope.h"
#include "core/progress_codes.h"
#include "core/text16.h"
#include "system/folder_acl.h"
#include "system/link_guard.h"
#include "system/win_handles.h"

namespace touch {
namespace {

constexpr char16_t kFoundSuffix[] = u"~found";

// A new folder there, with the product folder's protected DACL from its making;
// false when anything of that name stands there or it cannot be made.
bool MakeProtectedFolder(const std::u16string& path) {
  UniqueLocal security = InstallFolderSecurity();
  if (!security || !FitsPath(path)) return false;
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), security.get(), FALSE};
  return CreateDirectoryW(W(path), &attributes) && !IsLinkEntry(path);
}

// "<root>~found", or when that is taken "<root>~found-" and eight random
// hexadecimal digits (the folder beside the product folder may be one that users
// can write, where a name known beforehand could be taken by anyone).
bool MakeHoldingFolder(const std::u16string& root, std::u16string& out) {
  std::u16string name = root + kFoundSuffix;
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (MakeProtectedFolder(name)) {
      out = std::move(name);
      return true;
    }
    GUID guid{};
    if (FAILED(CoCreateGuid(&guid))) return false;
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    name = root + kFoundSuffix + u"-";
    for (int shift = 28; shift >= 0; shift -= 4) name += kDigits[(guid.Data1 >> shift) & 0xfu];
  }
  return false;
}

struct FoundWalk {
  InstallRun& run;
  std::vector<std::u16string> own;  // the run's own files, relative
  std::u16string holding;           // made with the first entry that goes
};

struct Listed {
  std::u16string name;
  DWORD attributes = 0;
};

std::vector<Listed> ListFolder(const std::u16string& folder) {
  std::vector<Listed> listed;
  std::u16string pattern;
  if (!JoinPath(pattern, {folder, u"*"})) return listed;
  WIN32_FIND_DATAW entry;
  UniqueFind find(FindFirstFileW(W(pattern), &entry));
  if (!find) return listed;
  do {
    std::u16string name = U(entry.cFileName);
    if (name != u"." && name != u"..") listed.push_back({std::move(name), entry.dwFileAttributes});
  } while (FindNextFileW(find.get(), &entry));
  return listed;
}

// The folders of relative's way below the holding folder, made where missing.
bool MakeWayIn(const std::u16string& holding, const std::u16string& relative) {
  std::u16string level = holding;
  std::size_t at = 0;
  for (std::size_t cut; (cut = relative.find(u'\\', at)) != std::u16string::npos; at = cut + 1) {
    if (!JoinPath(level, {level, relative.substr(at, cut - at)})) return false;
    if (!CreateDirectoryW(W(level), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return true;
}

// Moves one entry aside; false, with the installation failed, when it stays.
bool MoveAside(FoundWalk& walk, const std::u16string& path, const std::u16string& relative) {
  InstallReport& report = walk.run.report;
  std::u16string dest;
  bool moved = false;
  DWORD error = ERROR_FILENAME_EXCED_RANGE;
  if (walk.holding.empty() && !MakeHoldingFolder(walk.run.Tree().extractionRoot, walk.holding)) {
    error = ERROR_CANNOT_MAKE;
  } else if (JoinPath(dest, {walk.holding, relative}) && MakeWayIn(walk.holding, relative)) {
    // A rename moves the entry itself: a link goes as a link, a folder whole.
    moved = MoveFileExW(W(path), W(dest), 0) != FALSE;
    error = moved ? 0 : GetLastError();
  }
  report.Outcome(u"found " + path + u", which others could have put there: moved to " +
                     (dest.empty() ? walk.holding : dest),
                 moved, error);
  if (moved) return true;
  report.Report(kProgressErrorFile, &path);
  walk.run.Fail();
  return false;
}

bool MoveAsideIn(FoundWalk& walk, const std::u16string& folder, const std::u16string& relative) {
  for (const Listed& entry : ListFolder(folder)) {
    std::u16string path, below;
    if (!JoinPath(path, {folder, entry.name})) continue;
    below = relative.empty() ? entry.name : relative + u"\\" + entry.name;
    const FoundEntry found{below, (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || IsLinkEntry(path)};
    switch (FoundEntryAction(walk.run.Tree(), found, walk.own)) {
      case FoundAction::Keep: break;
      case FoundAction::Enter:
        if (!MoveAsideIn(walk, path, below)) return false;
        break;
      case FoundAction::MoveAside:
        if (!MoveAside(walk, path, below)) return false;
        break;
    }
  }
  return true;
}

}  // namespace

void MoveFoundEntriesAside(InstallRun& run) {
  if (!run.foundUntrusted || !run.Running() || run.productPlace.empty()) return;
  FoundWalk walk{run, {}, {}};
  const std::u16string& root = run.Tree().extractionRoot;
  if (run.haveLogPath) walk.own.push_back(FileNameOf(run.logPath));
  // A run log asked for below the product folder is this run's own too.
  if (const RunLog* log = run.report.runLog()) {
    const std::u16string path = log->FilePath();
    if (LiesBelow(path, root)) walk.own.push_back(path.substr(root.size() + 1));
  }
  MoveAsideIn(walk, root, {});
}

}  // namespace touch
