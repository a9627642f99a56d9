// Pure rules of the install worker (see install_rules.h).
#include "install/install_rules.h"

#include "core/text16.h"

namespace touch {

// Decides, from the arguments alone, which messages reach the window, how the driver batches are
// ordered and repeated, and what the recorded paths, texts and numbers look like. The functions
// share no state; OrderDriverSets rewrites its caller's list, relying on IsHidEntry and through it
// on ContainsHidTag. VersionNumbers fills its outputs only on success.
bool ShouldSendSteps(bool hasWindow, bool unattended, bool showsProgress) {
  return ShouldSendProgress(kProgressSteps, hasWindow, unattended) || (hasWindow && showsProgress);
}

bool ShouldSendProgress(std::uint32_t code, bool hasWindow, bool unattended) {
  if (!hasWindow) return false;
  switch (code) {
    case kProgressErrorFile:
    case kProgressErrorService:
    case kProgressRestartRequired:
    case kProgressErrorPackage:
    case kProgressDone:
      return true;
    // A code without a case above counts as status, so a new error code must be listed there or
    // unattended runs drop it.
    default:
      return !unattended;
  }
}

bool ShouldPause(bool unattended) { return !unattended; }

bool ContainsHidTag(std::u16string_view name) {
  static constexpr std::u16string_view kTag = u"hid";
  if (name.size() < kTag.size()) return false;
  // The bound keeps name[i + k] inside the name.
  for (std::size_t i = 0; i + kTag.size() <= name.size(); ++i) {
    std::size_t k = 0;
    while (k < kTag.size() && AsciiLower(name[i + k]) == kTag[k]) ++k;
    if (k == kTag.size()) return true;
  }
  return false;
}

bool IsHidEntry(const DriverSet& set) {
  // Either install batch may carry the tag: a plain x64 name does not hide a
  // tagged x86 one.
  const auto tagged = [](const PackageFile* batch) { return batch && ContainsHidTag(batch->name); };
  return tagged(set.slots[kX64Install]) || tagged(set.slots[kX86Install]);
}

void OrderDriverSets(std::vector<DriverSet>& sets) {
  std::vector<DriverSet> ordered;
  ordered.reserve(sets.size());
  // The list is head first, so walking it from the back visits script order.
  for (auto it = sets.rbegin(); it != sets.rend(); ++it)
    if (IsHidEntry(*it)) ordered.push_back(*it);
  // Two passes keep each group's order: head-first C, B, A with only B tagged becomes B, A, C.
  // Call this once per list, since a second call would reverse each group.
  for (auto it = sets.rbegin(); it != sets.rend(); ++it)
    if (!IsHidEntry(*it)) ordered.push_back(*it);
  sets = std::move(ordered);
}

int DriverRunCount(std::int32_t hidCount, int monitorCount) {
  int n = hidCount;
  // Only zero falls back to the monitors: -3 gives 1 run, 0 with two monitors gives 2, and 40
  // gives 16.
  if (n == 0) n = monitorCount;
  return n < 1 ? 1 : n > kMaxHidRuns ? kMaxHidRuns : n;
}

PackageFile* DriverInstallBatch(const DriverSet& set, bool amd64) { return set.slots[amd64 ? kX64Install : kX86Install]; }

PackageFile* DriverUninstallBatch(const DriverSet& set, bool amd64) { return set.slots[amd64 ? kX64Uninstall : kX86Uninstall]; }

bool BuildInstallLogPath(std::u16string_view productFolder, std::u16string& out) {
  return JoinPath(out, {productFolder, kInstallLogName});
}

std::u16string AutoStartCommand(std::u16string_view programPath) {
  std::u16string command;
  // Five more characters: two quotes, the space and "-h".
  command.reserve(programPath.size() + 5);
  command += u'"';
  command += programPath;
  command += u"\" -h";
  return command;
}

std::uint32_t SizeInKiB(std::uint64_t bytes) {
  // Adding the remainder's unit after dividing cannot overflow, as adding 1023 first could; 1025
  // bytes give 2.
  const std::uint64_t kib = bytes / 1024 + (bytes % 1024 != 0);
  return kib > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kib);
}

namespace {

// Digits from i on, as a number; false without a digit or past 32 bits.
bool ReadNumber(std::u16string_view text, std::size_t& i, std::uint32_t& out) {
  const std::size_t start = i;
  std::uint64_t value = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    value = value * 10 + (text[i++] - u'0');
    // Testing after each digit keeps the next multiplication well within 64 bits.
    if (value > 0xFFFFFFFFull) return false;
  }
  out = static_cast<std::uint32_t>(value);
  return i > start;
}

}  // namespace

bool VersionNumbers(std::u16string_view displayVersion, std::uint32_t& major, std::uint32_t& minor) {
  std::size_t i = 0;
  std::uint32_t first = 0, second = 0;
  if (!ReadNumber(displayVersion, i, first)) return false;
  // A point must be followed by a digit, so "2." fails, while "2b" gives 2 and 0.
  if (i < displayVersion.size() && displayVersion[i] == u'.') {
    ++i;
    if (!ReadNumber(displayVersion, i, second)) return false;
  }
  major = first;
  minor = second;
  return true;
}

std::u16string InstallDateText(int year, int month, int day) {
  char16_t text[8];
  const int parts[] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10,
                       month / 10 % 10,  month % 10,      day / 10 % 10,  day % 10};
  // Each part is one digit, so 2024, 3, 7 gives "20240307"; a fifth digit of the year is dropped.
  for (int i = 0; i < 8; ++i) text[i] = static_cast<char16_t>(u'0' + parts[i]);
  return std::u16string(text, 8);
}

bool AsksForRestart(std::uint32_t batchExitCode) { return batchExitCode == 3010 || batchExitCode == 1641; }

}  // namespace touch
