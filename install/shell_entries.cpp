// The shell and registry entries; see shell_entries.h.
#include "install/shell_entries.h"

#include <shlobj.h>

#include <vector>

#include "core/disk_path.h"
#include "core/path_helpers.h"
#include "core/text16.h"
#include "install/install_rules.h"
#include "system/folder_ops.h"
#include "system/full_path.h"
#include "system/link_guard.h"
#include "system/shell_registry.h"
#include "system/version_info.h"

namespace touch {
namespace {

// One level of the Start-menu folders, recorded whether it was made or found.
// An empty name adds no level: the folder above is not the product's to remove.
// place follows the levels down: the final path the folder must have, each level
// checked on its own handle to be that folder itself and no link (put there after
// the checks before the run); a level that is not is not recorded, and nothing is
// made in it.
bool AddStartMenuLevel(InstallRun& run, std::u16string& folder, std::u16string& place, std::u16string_view name) {
  // Success with folder and place unchanged, so the next level goes directly below the one above:
  // with no company folder and a root named App, the shortcuts end up in Start menu\App.
  if (name.empty()) return true;
  std::u16string next, nextPlace, final;
  // Both paths are built before anything is made: next is the path to create, nextPlace the final
  // path it must turn out to have.
  if (!JoinPath(next, {folder, name}) || !FullPathBelow(next, folder) || !JoinPath(nextPlace, {place, name}))
    return false;
  // The result is not needed: a folder that is neither made nor found has no final path, and the
  // test below ends the level.
  CreateFolderIfAbsent(next);
  // The comparison is with place rather than folder because the folder above may itself be reached
  // through another path. If folder is C:\Menu and its final path D:\Menu, the level App must
  // resolve to D:\Menu\App.
  if (!FinalPathOf(next, final) || !SamePath(final, nextPlace) || IsLinkEntry(next)) {
    run.report.Event(u"Start-menu folder " + next + u" is not the folder itself (a link): no shortcut is made in it");
    return false;
  }
  AppendLogText(run.log, LogFolder, next);
  // Only here do both move down a level; each false return above leaves the caller's pair as it
  // was.
  folder = std::move(next);
  place = std::move(final);
  return true;
}

// The link file is the link path plus ".lnk"; both must stay within the limit.
bool BuildLinkPath(const std::u16string& folder, std::u16string_view text, std::u16string& out) {
  // The suffix is tested but not handed out: for Tool in C:\Menu, C:\Menu\Tool.lnk must fit, and
  // out becomes C:\Menu\Tool. A path that fits only without the four extra characters is refused.
  std::u16string link;
  if (!JoinPath(link, {folder, text}) || !FitsPath(link + u".lnk") || !FullPathBelow(link + u".lnk", folder))
    return false;
  out = std::move(link);
  return true;
}

// place: the folder's final path, which every link's own handle must lie in.
void CreateShortcuts(InstallRun& run, const std::vector<ShortcutEntry>& entries, const std::u16string& folder,
                     const std::u16string& place, std::uint8_t recordType) {
  for (const ShortcutEntry& entry : entries) {
    if (!run.Running()) break;
    const InstallReport::StepOnExit step(run.report);
    std::u16string link, target;
    // An entry without a file, or with a link or target path that cannot be built, is passed over
    // without a report line and does not fail the run.
    if (!entry.file || !BuildLinkPath(folder, entry.text, link) || !DiskPathOf(*entry.file, target)) continue;
    // A shortcut that cannot be made is reported and the loop goes on. The record holds the link
    // path without ".lnk", so whoever reads it has to add the suffix.
    if (run.report.Step(u"shortcut " + link + u".lnk", [&] { return CreateShortcut(link, target, place); }))
      AppendLogText(run.log, recordType, link);
  }
}

}  // namespace

void RecordProductKey(InstallRun& run) {
  RegistryKeyRef key;
  // Without a usable log path the key is written with an empty one. WriteProductKey fills key, and
  // the record is made from that, so the two name the same place.
  if (run.report.Step(u"product key HKLM\\" + std::u16string(kProductKeyPath),
                      [&] { return WriteProductKey(run.plan, run.haveLogPath ? run.logPath : std::u16string(), key); }))
    AppendLogRegistryKey(run.log, key.root, key.subKey);
  // Called whether or not the key was written, since no StepOnExit covers this method.
  run.report.Advance();
}

// folder and place are handed from level to level: the company folder first, then the package root
// below it. If either level is refused, no shortcut is made at all, but a level already recorded
// stays in the log.
void CreateStartMenuShortcuts(InstallRun& run) {
  if (run.plan.startMenuShortcuts.empty()) return;
  std::u16string folder, place;
  if (!SpecialFolder(StartMenuFolderOf(run.places), true, folder) || !FinalPathOf(folder, place)) return;
  if (!AddStartMenuLevel(run, folder, place, run.plan.companyFolder)) return;
  if (!AddStartMenuLevel(run, folder, place, run.Tree().rootName)) return;
  CreateShortcuts(run, run.plan.startMenuShortcuts, folder, place, LogStartMenuShortcut);
}

// The record holds the entry's text and not its program, so the text is what identifies the entry
// later.
void AddDesktopMenuEntries(InstallRun& run) {
  for (const ShortcutEntry& entry : run.plan.desktopMenuEntries) {
    if (!run.Running()) break;
    const InstallReport::StepOnExit step(run.report);
    std::u16string program;
    if (!entry.file || !DiskPathOf(*entry.file, program)) continue;
    if (run.report.Step(u"desktop menu entry " + entry.text, [&] { return AddDesktopMenuEntry(program, entry.text); }))
      AppendLogText(run.log, LogDesktopMenuEntry, entry.text);
  }
}

void CopySystemFiles(InstallRun& run) {
  for (const FileRef& entry : run.plan.systemFiles) {
    if (!run.Running()) break;
    const InstallReport::StepOnExit step(run.report);
    std::u16string written;
    const Result copied = CopyToSystemFolder(entry, written);
    // When the copy fails before a destination is known, written is still empty and the package's
    // own file name is reported instead.
    run.report.Outcome(u"system file " + (written.empty() && entry.file ? entry.file->name : written), copied.ok,
                       copied.error);
    if (!copied) continue;
    AppendLogText(run.log, LogSystemFile, written);
    // WriteUninstallEntryOf turns this sum into the installed size, so system files count only if
    // they are copied before it runs.
    run.bytesWritten += entry.file->size;
  }
}

// The links go straight onto the desktop; no folder is made or recorded, as the desktop is not the
// product's to remove.
void CreateDesktopShortcuts(InstallRun& run) {
  if (run.plan.desktopShortcuts.empty()) return;
  std::u16string desktop, place;
  if (!SpecialFolder(DesktopFolderOf(run.places), true, desktop) || !FinalPathOf(desktop, place)) return;
  CreateShortcuts(run, run.plan.desktopShortcuts, desktop, place, LogDesktopShortcut);
}

// Has to run after the files are on disk: the version is read from the installed main program, and
// the size from the bytes written so far.
void WriteUninstallEntryOf(InstallRun& run) {
  const InstallPlan& plan = run.plan;
  if (!run.Running() || !plan.uninstaller) return;
  UninstallEntry entry;
  if (!DiskPathOf(*plan.uninstaller, entry.uninstaller)) return;
  entry.name = plan.productFolder;
  entry.publisher = plan.companyFolder;
  std::u16string mainProgram;
  if (plan.mainApplication && DiskPathOf(*plan.mainApplication, mainProgram))
    ReadProductVersion(mainProgram, entry.version);
  std::uint32_t major = 0, minor = 0;
  // If the version text is empty or yields no numbers, the entry keeps its default major and
  // minor.
  if (VersionNumbers(entry.version, major, minor)) {
    entry.versionMajor = major;
    entry.versionMinor = minor;
  }
  SYSTEMTIME today{};
  GetLocalTime(&today);
  entry.installDate = InstallDateText(today.wYear, today.wMonth, today.wDay);
  entry.location = run.Tree().extractionRoot;
  entry.sizeKiB = SizeInKiB(run.bytesWritten);
  run.report.Step(u"uninstall entry " + entry.name + u" (version " + (entry.version.empty() ? u"none" : entry.version) +
                      u", " + Decimal(entry.sizeKiB) + u" KiB)",
                  [&] { return WriteUninstallEntry(entry); });
  // Recorded under the same product folder name that the entry carries as its name.
  AppendLogText(run.log, LogUninstallEntry, plan.productFolder);
  run.report.Advance();
}

void WriteAutoStartValues(InstallRun& run) {
  // This one choice sets both the registry root and the record type below. They must stay paired,
  // so that the log tells under which root the value was written.
  const bool everyone = run.places == ShellPlaces::AllUsers;
  const HKEY root = everyone ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  for (const FileRef& entry : run.plan.autoStart) {
    if (!run.Running()) break;
    const InstallReport::StepOnExit step(run.report);
    std::u16string program;
    if (!entry.file || !DiskPathOf(*entry.file, program)) continue;
    std::u16string command = AutoStartCommand(program);
    run.report.Step((everyone ? u"HKLM Run value " : u"Run value ") + BaseNameOf(command) + u" = " + command,
                    [&] { return SetRunValue(root, command); });
    AppendLogText(run.log, everyone ? LogMachineAutoStart : LogAutoStart, command);
  }
}

}  // namespace touch
