// The checks before the first change; see target_check.h.
#include "install/target_check.h"

#include <unordered_set>
#include <vector>

#include "core/install_folder.h"
#include "core/path_helpers.h"
#include "core/text16.h"
#include "install/install_rules.h"
#include "system/file_write.h"
#include "system/path_exists.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// A file of the package as the installation will find or make it.
struct PlannedFile {
  std::u16string path;
  std::uint32_t size = 0;
  bool exists = false;
  std::uint64_t existingSize = 0;
};

std::u16string RelativeName(const PackageFile& file) {
  return file.directory ? file.directory->name + u'\\' + file.name : file.name;
}

std::optional<TargetUnfit> TooLong(std::u16string path) {
  return TargetUnfit{u"path fits", std::move(path), ERROR_FILENAME_EXCED_RANGE};
}

std::optional<TargetUnfit> FirstLongDir(const std::u16string& product, const PackageDir& dir) {
  std::u16string path;
  if (!JoinPath(path, {product, dir.name})) return TooLong(product + u'\\' + dir.name);
  for (const auto& sub : dir.subDirs)
    if (sub)
      if (auto unfit = FirstLongDir(product, *sub)) return unfit;
  return std::nullopt;
}

// The product folder, every package path below it and the log: each within the
// limit, or the first that is not.
std::optional<TargetUnfit> FirstLongPath(const InstallRun& run, std::u16string& product,
                                         std::vector<PlannedFile>& files) {
  const InstallPlan& plan = run.plan;
  const std::u16string& target = run.params.targetFolder;
  if (!ProductFolderPath(target, run.params.targetIsProductFolder, plan, product))
    return TooLong(run.params.targetIsProductFolder
                       ? target
                       : target + u'\\' + plan.companyFolder + u'\\' + std::u16string(InstallFolderName(plan)));
  std::u16string log;
  if (!BuildInstallLogPath(product, log))
    return TooLong(product + u'\\' + std::u16string(kInstallLogName));
  for (const auto& dir : run.plan.tree->rootDirs)
    if (dir)
      if (auto unfit = FirstLongDir(product, *dir)) return unfit;
  files.reserve(run.plan.tree->allFiles.size());
  for (const auto& file : run.plan.tree->allFiles) {
    PlannedFile planned;
    const std::u16string relative = RelativeName(*file);
    if (!JoinPath(planned.path, {product, relative})) return TooLong(product + u'\\' + relative);
    planned.size = file->size;
    files.push_back(std::move(planned));
  }
  return std::nullopt;
}

// The folders of the product path that do not exist yet, made for the probe and
// taken away again, deepest first, when it ends.
class ProbeFolders {
 public:
  ProbeFolders() = default;
  ProbeFolders(const ProbeFolders&) = delete;
  ProbeFolders& operator=(const ProbeFolders&) = delete;
  ~ProbeFolders() {
    for (auto level = made_.rbegin(); level != made_.rend(); ++level) RemoveDirectoryW(W(*level));
  }

  // Makes every missing level of folder; the first that cannot be made, if any.
  std::optional<TargetUnfit> Make(const std::u16string& folder) {
    for (const std::u16string& level : MissingFolderLevels(folder, PathExists)) {
      if (!CreateDirectoryW(W(level), nullptr)) return TargetUnfit{u"folder can be made", level, GetLastError()};
      made_.push_back(level);
    }
    return std::nullopt;
  }

 private:
  std::vector<std::u16string> made_;
};

// A file of a few bytes, made new in the folder and deleted when it is closed.
std::optional<TargetUnfit> ProbeWrite(const std::u16string& folder) {
  std::u16string probe;
  if (!JoinPath(probe, {folder, u"setup-probe-" + U(std::to_wstring(GetCurrentProcessId()).c_str()) + u".tmp"}))
    return TooLong(folder);
  UniqueFile file(CreateFileW(W(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) return TargetUnfit{u"folder can be written", folder, GetLastError()};
  static constexpr std::uint8_t kProbeBytes[512] = {};
  const Result written = WriteWhole(file.get(), kProbeBytes, sizeof kProbeBytes);
  if (!written) return TargetUnfit{u"folder can be written", folder, written.error};
  return std::nullopt;
}

// The files as they are now: which exist, and how large. A folder found missing
// holds none of the files below it, and is not asked again for each of them (on
// a first installation every file's folder is missing, and each question would
// read the folder above it).
void FindExisting(std::vector<PlannedFile>& files) {
  std::unordered_set<std::u16string> missing;
  for (PlannedFile& file : files) {
    std::u16string folder = PathKey(CutLastComponent(file.path));
    if (missing.count(folder)) continue;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(W(file.path), GetFileExInfoStandard, &data)) {
      if (GetLastError() == ERROR_PATH_NOT_FOUND) missing.insert(std::move(folder));
      continue;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    file.exists = true;
    file.existingSize = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
}

std::uint64_t ClusterBytes(const std::u16string& folder) {
  wchar_t root[MAX_PATH] = {};
  DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
  if (GetVolumePathNameW(W(folder), root, MAX_PATH) &&
      GetDiskFreeSpaceW(root, &sectors, &bytes, &freeClusters, &clusters) && sectors && bytes)
    return std::uint64_t(sectors) * bytes;
  return 4096;
}

std::uint64_t RoundUp(std::uint64_t bytes, std::uint64_t cluster) { return (bytes + cluster - 1) / cluster * cluster; }

// Every file takes whole clusters; a file replaced gives its own back. The log
// holds a record per file (its path) and is written twice, as the journal and
// again whole at the end.
std::optional<TargetUnfit> NoRoom(const std::u16string& product, const std::vector<PlannedFile>& files) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(W(product), &available, nullptr, nullptr)) return std::nullopt;  // cannot tell
  const std::uint64_t cluster = ClusterBytes(product);
  std::uint64_t needed = kRoomMarginBytes, freed = 0, logBytes = 0;
  for (const PlannedFile& file : files) {
    needed += RoundUp(file.size, cluster);
    if (file.exists) freed += RoundUp(file.existingSize, cluster);
    logBytes += 2 * file.path.size() + 16;
  }
  needed += 2 * RoundUp(logBytes, cluster);
  needed = needed > freed ? needed - freed : 0;
  if (available.QuadPart >= needed) return std::nullopt;
  return TargetUnfit{u"room for " + U(std::to_wstring(needed).c_str()) + u" bytes on the drive of", product,
                     ERROR_DISK_FULL};
}

// A file to be replaced that another program holds open without letting it be
// deleted: neither the removal of an earlier installation nor the file phase could
// take it away.
std::optional<TargetUnfit> FirstHeld(const std::vector<PlannedFile>& files) {
  for (const PlannedFile& file : files) {
    if (!file.exists) continue;
    UniqueFile handle(CreateFileW(W(file.path), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (handle) continue;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
      return TargetUnfit{u"file can be replaced", file.path, error};
  }
  return std::nullopt;
}

}  // namespace

std::optional<TargetUnfit> FirstUnfitTarget(const InstallRun& run) {
  if (!run.plan.tree) return std::nullopt;
  std::u16string product;
  std::vector<PlannedFile> files;
  if (auto unfit = FirstLongPath(run, product, files)) return unfit;
  ProbeFolders folders;
  if (auto unfit = folders.Make(product)) return unfit;
  if (auto unfit = ProbeWrite(product)) return unfit;
  FindExisting(files);
  if (auto unfit = NoRoom(product, files)) return unfit;
  return FirstHeld(files);
}

bool RefuseUnfitTarget(InstallRun& run) {
  for (;;) {
    const std::optional<TargetUnfit> unfit = FirstUnfitTarget(run);
    if (!unfit) return false;
    run.report.Outcome(u"before any change, " + unfit->check + u" " + unfit->path, false, unfit->error);
    if (!run.report.AskRetryFile(unfit->path, unfit->error) || !run.Running()) break;
  }
  run.Fail();
  return true;
}

}  // namespace touch
