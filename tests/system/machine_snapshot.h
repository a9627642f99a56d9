// The machine as the Windows tests of whole installations and removals see it: the
// special folders, files and registry values they read back, and a snapshot of
// everything an installation can change, so that a test can compare the machine
// after a rollback or a removal with the machine before.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace touch::test {

// The folder of a CSIDL, created when missing (a failure fails the test).
std::u16string Folder(int csidl);
// The folder of the running test program; the helper programs are built beside it.
std::u16string ModuleFolder();
// The temporary folder, with its trailing backslash.
std::u16string TempFolder();
// Anything of that name, file or folder.
bool Exists(const std::u16string& path);

bool ReadFileBytes(const std::u16string& path, std::string& out);
// Lines of a text file, without their line ends; none when it cannot be read.
std::vector<std::string> Lines(const std::u16string& path);

// A string value of expectedType stored with its terminator.
bool RegString(HKEY root, const std::u16string& key, const wchar_t* value, std::u16string& out,
               DWORD expectedType = REG_SZ);
// The service's current state; 0 when it cannot be opened.
DWORD ServiceState(const wchar_t* name);

// Every file and folder below folder (folders with a trailing backslash).
void ListFiles(const std::u16string& folder, std::set<std::u16string>& out);
// The key, each of its values (name, type and bytes) and every key below it.
void DumpKey(HKEY root, const std::u16string& path, std::set<std::u16string>& out);

// What an installation can change: the files below the program-files, Start-menu
// and desktop (the account's and the all-users ones), system and shared documents
// folders, and the registry branches it
// writes to (HKLM\SOFTWARE as this 32-bit program sees it), with the keys of the
// named services.
using MachineState = std::set<std::u16string>;
// Windows has HKCR\DesktopBackground\Shell from the start, and a rollback or a
// removal takes away only the entries below it; a fresh Wine prefix lacks the
// key. A test that compares the machine creates it before the first snapshot.
void CreateDesktopMenuKey();
MachineState Snapshot(std::initializer_list<const char16_t*> services);
// The entries gone from before and new in after, one a line; empty when equal.
std::string Difference(const MachineState& before, const MachineState& after);

}  // namespace touch::test
