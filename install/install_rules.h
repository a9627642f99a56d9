// The install worker's pure decisions, kept apart from the Win32 steps so that they
// can be checked natively: which driver entries count as HID devices and in which
// order the entries run, how often an HID batch runs, which progress messages and
// pauses an unattended run makes, and how the worker's own paths are built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/install_plan.h"
#include "core/progress_codes.h"

namespace touch {

// Error boxes, the restart notice and the completion code reach the window
// whenever there is one;
// everything else is a status message, which an unattended run leaves out.
bool ShouldSendProgress(std::uint32_t code, bool hasWindow, bool unattended);

// The step counts (code 24) reach a window that shows the progress bar: an attended
// run's, and a passive run's (unattended, its window showing progress only).
bool ShouldSendSteps(bool hasWindow, bool unattended, bool showsProgress);

// Someone is watching the run (it is not unattended). Only then does the worker
// make its pauses of their own (after a batch, a program, a rollback record) and
// write the package files one after the other, each name shown for a moment;
// unwatched, it makes files ahead of their turn. A status pause is made whenever
// its message was sent.
bool ShouldPause(bool unattended);

// True when the name contains "HID" in any mix of ASCII letter case.
bool ContainsHidTag(std::u16string_view name);

// An entry is an HID entry when its x64 install batch is present and tagged, or
// its x86 install batch is present and tagged, whichever architecture installs.
bool IsHidEntry(const DriverSet& set);

// Rearranges a head-first driver list (index 0 = last directive read) into the
// order the worker installs it: every HID entry, then every other entry, each
// group in script order.
void OrderDriverSets(std::vector<DriverSet>& sets);

// The most runs of an HID entry's batch. The settings file that asks for them lies
// beside setup.exe, where the user's programs may write, and each run may take the
// batch's whole time limit: HID="2147483647" would keep the hidden elevated run
// going for ever. One run registers one touch screen; 16 is more screens than one
// machine drives, and bounds the step at 16 batch limits (48 minutes).
inline constexpr int kMaxHidRuns = 16;

// How often an HID entry's install batch runs: hidCount, or one run per monitor
// when it is 0; never fewer than one nor more than kMaxHidRuns.
int DriverRunCount(std::int32_t hidCount, int monitorCount);

// Slot choice by architecture: x64 slots on AMD64 Windows, x86 slots otherwise.
PackageFile* DriverInstallBatch(const DriverSet& set, bool amd64);
PackageFile* DriverUninstallBatch(const DriverSet& set, bool amd64);

inline constexpr std::u16string_view kInstallLogName = u"uninstall.log";

// The product folder's uninstall.log; false when it would exceed 259 characters.
bool BuildInstallLogPath(std::u16string_view productFolder, std::u16string& out);

// The autostart command: the program path in double quotes, then " -h".
std::u16string AutoStartCommand(std::u16string_view programPath);

// The uninstall entry's EstimatedSize: a byte count in KiB, rounded up (one byte
// takes one KiB on the disk), at most the largest 32-bit number.
std::uint32_t SizeInKiB(std::uint64_t bytes);

// VersionMajor and VersionMinor of the uninstall entry, from its DisplayVersion:
// the first two numbers of "2.5.1" (a version of one number has minor 0). False
// when the text does not start with a decimal number, or a number is too large.
bool VersionNumbers(std::u16string_view displayVersion, std::uint32_t& major, std::uint32_t& minor);

// The uninstall entry's InstallDate: "YYYYMMDD".
std::u16string InstallDateText(int year, int month, int day);

// A driver batch's exit code that says the driver is in place once the machine
// restarts: 3010 (restart required) or 1641 (a restart was started).
bool AsksForRestart(std::uint32_t batchExitCode);

}  // namespace touch
