/*
 * Calls the functions that make shortcuts, desktop menu entries, system files and registry
 * entries, then reads the outcome back through separate COM, file and registry calls instead of
 * relying on the return value alone. The checks assume a 32-bit process, for which Windows
 * redirects the system folder and the machine's Software key to their 32-bit places, so several
 * tests also look at the 64-bit view. What the tests share is the state of the machine, not
 * objects: registry entries are removed again so that later counts and absence checks start from
 * known ground. Two helpers list a folder and resolve a shortcut; the plan and entry tests compare
 * whole sets of values by count.
 */
#include "system/shell_registry.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "system/link_guard.h"
#include "tests/system/win_test_support.h"

namespace touch {
namespace {

using test::FileExists;
using test::KeyExists;
using test::ReadValue;
using test::RegValue;

// Written without Wow6432Node, because a 32-bit process reaches that branch through the plain name
// under HKEY_LOCAL_MACHINE.
const std::u16string kUninstallRoot = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Used below under both HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, so it names no root itself.
const std::u16string kRunKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The names in a folder, sorted.
std::vector<std::u16string> NamesIn(const std::u16string& folder) {
  // A folder that cannot be searched gives the same empty list as an empty one, so a caller that
  // expects nothing in a folder has to have made that folder first. Sorting lets the result be
  // compared with a fixed list, as the order of FindNextFileW depends on the file system.
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = ::FindFirstFileW(W(folder + u"\\*"), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::u16string name = U(entry.cFileName);
    if (name != u"." && name != u"..") names.push_back(name);
  } while (::FindNextFileW(find, &entry));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

// Loads the saved .lnk through the shell's own link object and returns the path stored in it, or
// an empty string when a step fails, so comparing with the expected target also catches a file
// that is no valid shortcut.
std::u16string LinkTarget(const std::u16string& file) {
  std::u16string target;
  if (FAILED(::CoInitialize(nullptr))) return target;
  {
    // The inner block releases both interfaces before CoUninitialize; releasing them afterwards
    // would call into a COM library that may already be unloaded.
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> persist;
    wchar_t path[MAX_PATH] = {};
    // The && chain matters: IPersistFile comes from the link object, and GetPath has a path to
    // give once Load has filled that same object.
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     link.put_void())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, persist.put_void())) &&
        SUCCEEDED(persist->Load(W(file), STGM_READ)) &&
        SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) {
      target = U(path);
    }
  }
  ::CoUninitialize();
  return target;
}

TEST(ShellRegistry, ShortcutIsSavedWithLnkAppended) {
  const std::u16string folder = u"C:\\s2 links";
  test::MakeFolders(folder);
  const std::u16string target = u"C:\\Program Files (x86)\\Maker\\Product\\touchpanel.exe";
  ASSERT_TRUE(CreateShortcut(folder + u"\\Tool", target));
  EXPECT_TRUE(FileExists(folder + u"\\Tool.lnk"));
  // The extension is added to the name rather than the file being saved bare and copied: nothing
  // may stand under the name as it was passed in.
  EXPECT_FALSE(FileExists(folder + u"\\Tool"));
  EXPECT_EQ(LinkTarget(folder + u"\\Tool.lnk"), target);
  // COM is released again: the thread can still choose another apartment model.
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  ::CoUninitialize();
}

TEST(ShellRegistry, ShortcutThatCannotBeSavedIsNotReportedAsCreated) {
  // The folder is never created, so the save itself has to fail, and that failure must come back
  // both as ok being false and as a nonzero error.
  const Result unsaved = CreateShortcut(u"C:\\s2 no such folder\\Tool", u"C:\\x.exe");
  EXPECT_FALSE(unsaved.ok);
  EXPECT_NE(unsaved.error, 0u) << "the shell's reason";
  EXPECT_FALSE(FileExists(u"C:\\s2 no such folder\\Tool.lnk"));
  // ".lnk" would push the name past 259 characters: it is not cut short.
  const std::u16string longLink = u"C:\\s2 links\\" + std::u16string(259 - 12 - 2, u'a');
  // The folder part has 12 characters and the name 259 - 12 - 2 = 245, so the path is 257 long and
  // fits by itself; with ".lnk" it becomes 261. The exact error shows that the length was the
  // reason.
  EXPECT_EQ(CreateShortcut(longLink, u"C:\\x.exe").error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

// The Start menu and the desktop are folders the account's own programs may
// write: whatever a user left where a shortcut goes is replaced as an entry, never
// written through. A Unix link made in the prefix stands for the file link or
// junction of Windows (Wine follows it as Windows follows a junction).
TEST(ShellRegistry, AShortcutIsNeverWrittenThroughWhatStandsWhereItGoes) {
  const std::u16string root = u"C:\\s2 planted";
  const std::u16string folder = root + u"\\Start Menu";
  test::MakeFolders(folder);
  test::MakeFolders(root + u"\\victim");
  const std::u16string victim = root + u"\\win.ini";
  ASSERT_TRUE(test::WriteTextFile(victim, "[fonts]"));
  const std::u16string target = u"C:\\Program Files (x86)\\Maker\\Product\\touchpanel.exe";
  std::u16string place;
  // The resolved path of the folder is taken while it is still a real folder. Passing it to
  // CreateShortcut lets the call notice later that the same name leads somewhere else.
  ASSERT_TRUE(FinalPathOf(folder, place));
  enum Standing { Nothing, FileLink, HardLink, FolderLink, EarlierShortcut };
  struct Case {
    const char* what;
    const char16_t* name;
    Standing standing;
  };
  const Case cases[] = {
      {"nothing there", u"A", Nothing},
      {"a link to win.ini", u"B", FileLink},
      {"a second name of win.ini", u"C", HardLink},
      {"a link to another folder", u"D", FolderLink},
      {"an earlier shortcut", u"E", EarlierShortcut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // CreateShortcut gets the name without its extension, while the obstacle is planted under the
    // full ".lnk" name, exactly where the finished shortcut has to go.
    const std::u16string link = folder + u"\\" + c.name;
    const std::u16string file = link + u".lnk";
    switch (c.standing) {
      case Nothing: break;
      case FileLink: ASSERT_TRUE(test::MakeLink(file, victim)); break;
      // A hard link shares its contents with win.ini, so opening the existing file and writing
      // into it would change the victim although no link is followed.
      case HardLink: ASSERT_TRUE(CreateHardLinkW(W(file), W(victim), nullptr)); break;
      case FolderLink: ASSERT_TRUE(test::MakeLink(file, root + u"\\victim")); break;
      // The earlier shortcut points at another program, so the target check further down tells a
      // replaced shortcut from one that was left as it was.
      case EarlierShortcut: ASSERT_TRUE(CreateShortcut(link, u"C:\\old.exe", place)); break;
    }
    const Result made = CreateShortcut(link, target, place);
    // The victims are examined before the result is judged, so a refused call is held to the same
    // rule as a successful one.
    std::string text;
    EXPECT_TRUE(test::ReadTextFile(victim, text) && text == "[fonts]") << "written through";
    EXPECT_TRUE(NamesIn(root + u"\\victim").empty()) << "written into the linked folder";
    if (c.standing == FolderLink && !made) {
      // Wine opens what a Unix link leads to even when asked for the link itself,
      // so the link to a folder cannot go (Windows deletes it as a link): refused.
      EXPECT_TRUE(IsLinkEntry(file));
      // The planted link stays in place here, so D.lnk is in the folder listing after the loop
      // whether the call replaced it or refused.
      continue;
    }
    ASSERT_TRUE(made) << made.error;
    EXPECT_FALSE(IsLinkEntry(file));
    // One name means the shortcut is a file of its own; a count of 2 would mean it still shares
    // its contents with win.ini.
    EXPECT_EQ(LinkCountOf(file), 1u);
    EXPECT_EQ(LinkTarget(file), target);
  }
  // The fresh names the links were made under are gone.
  EXPECT_EQ(NamesIn(folder), (std::vector<std::u16string>{u"A.lnk", u"B.lnk", u"C.lnk", u"D.lnk", u"E.lnk"}));

  // The folder swapped for a link after its place was taken: nothing is made.
  const std::u16string moved = root + u"\\Start Menu moved";
  // The path string in place stays the same, but the folder's name now leads to victim. A call
  // that compared names alone would accept it and put F.lnk into victim.
  ASSERT_TRUE(MoveFileW(W(folder), W(moved)));
  ASSERT_TRUE(test::MakeLink(folder, root + u"\\victim"));
  EXPECT_FALSE(CreateShortcut(folder + u"\\F", target, place));
  EXPECT_TRUE(NamesIn(root + u"\\victim").empty());
}

TEST(ShellRegistry, DesktopMenuEntryWithADotIsCreatedAndRemovedUnderOneName) {
  const std::u16string program = u"C:\\Program Files (x86)\\Maker\\Product\\touchpanel.exe";
  const std::u16string text = u"Touch.Panel Settings";
  // The text serves as the key name in full. Treating the part after the dot as an extension would
  // create or remove "Touch" instead of "Touch.Panel Settings".
  const std::u16string key = u"DesktopBackground\\Shell\\" + text;
  ASSERT_TRUE(AddDesktopMenuEntry(program, text));
  RegValue v;
  ASSERT_TRUE(ReadValue(HKEY_CLASSES_ROOT, key, L"Icon", v));
  EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(v.Text(), program);
  ASSERT_TRUE(ReadValue(HKEY_CLASSES_ROOT, key, L"Position", v));
  EXPECT_EQ(v.Text(), u"Bottom");
  // A null value name reads the key's default value, which is where the shell looks for the
  // command. The quotes keep a path with spaces together as one program name.
  ASSERT_TRUE(ReadValue(HKEY_CLASSES_ROOT, key + u"\\command", nullptr, v));
  EXPECT_EQ(v.Text(), u"\"" + program + u"\"");

  EXPECT_TRUE(RemoveDesktopMenuEntry(text));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell"));
  // Nothing left to remove, and an empty text never names the Shell key itself.
  EXPECT_TRUE(RemoveDesktopMenuEntry(text));
  // With an empty text the key path would end at "DesktopBackground\\Shell\\", and deleting that
  // would take the entries of other programs along.
  EXPECT_TRUE(RemoveDesktopMenuEntry(u""));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, u"DesktopBackground\\Shell"));
}

TEST(ShellRegistry, SystemFileLandsInTheSystemFolderA32BitProgramSees) {
  // The zero byte in the middle shows that the copy goes by size: one that treated the data as
  // text would stop after "touch".
  static const std::uint8_t kBytes[] = {'t', 'o', 'u', 'c', 'h', 0, 1, 2};
  PackageFile file;
  file.name = u"s2touch.dll";
  file.size = sizeof(kBytes);
  file.data = std::make_unique<std::uint8_t[]>(file.size);
  std::memcpy(file.data.get(), kBytes, file.size);

  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
  std::u16string out;
  ASSERT_TRUE(CopyToSystemFolder(FileRef{&file}, out));
  // The reported path uses the name GetSystemDirectoryW gives, even where redirection puts the
  // file into another folder.
  EXPECT_EQ(out, U(system) + u"\\s2touch.dll");
  std::string contents;
  ASSERT_TRUE(test::ReadTextFile(out, contents));
  EXPECT_EQ(contents, std::string(reinterpret_cast<const char*>(kBytes), sizeof(kBytes)));

  // On 64-bit Windows the file itself is in the 32-bit system folder (SysWOW64).
  wchar_t wow[MAX_PATH] = {};
  // The call returns 0 on 32-bit Windows, where there is no second system folder and this part is
  // skipped.
  if (::GetSystemWow64DirectoryW(wow, MAX_PATH) > 0) {
    EXPECT_TRUE(FileExists(U(wow) + u"\\s2touch.dll"));
    void* redirection = nullptr;
    ASSERT_TRUE(::Wow64DisableWow64FsRedirection(&redirection));
    // The answer is kept in a variable so that redirection is back on before the check is
    // reported; while it is off, other system folder accesses of this thread would go to the
    // 64-bit folder too.
    const bool inNative = FileExists(out);
    ::Wow64RevertWow64FsRedirection(redirection);
    EXPECT_FALSE(inNative) << "the 64-bit system folder must stay untouched";
  }

  // Held open without sharing: the creation fails, the path is still reported.
  {
    // The share mode of 0 makes a second open of the file fail. The block ends before DeleteFileW,
    // which the open handle would block as well.
    UniqueFile held(::CreateFileW(W(out), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    std::u16string blocked;
    EXPECT_FALSE(CopyToSystemFolder(FileRef{&file}, blocked));
    EXPECT_EQ(blocked, out);
  }
  ::DeleteFileW(W(out));

  // The preset text reveals a write to the output. A request refused up front, without a file or
  // with a bad name, leaves it alone, unlike the blocked creation above, which still reports its
  // path.
  std::u16string untouched = u"before";
  EXPECT_FALSE(CopyToSystemFolder(FileRef{}, untouched));
  EXPECT_EQ(untouched, u"before");
  // A name that reaches out of the system folder is refused.
  file.name = u"..\\s2escape.dll";
  EXPECT_FALSE(CopyToSystemFolder(FileRef{&file}, untouched));
  EXPECT_EQ(untouched, u"before");
}

// The name goes into the uninstaller path and the location too, so entries made with different
// names share neither a key nor a folder.
UninstallEntry SampleEntry(const std::u16string& name) {
  UninstallEntry entry;
  entry.name = name;
  entry.uninstaller = u"C:\\Program Files (x86)\\Maker\\" + name + u"\\uninstall.exe";
  entry.publisher = u"Maker";
  entry.version = u"2.5.1";
  entry.location = u"C:\\Program Files (x86)\\Maker\\" + name;
  entry.sizeKiB = 70000;
  entry.versionMajor = 2;
  entry.versionMinor = 5;
  entry.installDate = u"20261219";
  return entry;
}

TEST(ShellRegistry, UninstallEntryHoldsEveryValueInThe32BitView) {
  const UninstallEntry entry = SampleEntry(u"S2 Touch Product");
  const std::u16string key = kUninstallRoot + u"\\" + entry.name;
  ASSERT_TRUE(WriteUninstallEntry(entry));
  const std::pair<const wchar_t*, std::u16string> texts[] = {
      {L"DisplayIcon", entry.uninstaller},
      {L"DisplayName", entry.name},
      {L"Publisher", u"Maker"},
      {L"UninstallString", u"\"" + entry.uninstaller + u"\""},
      {L"DisplayVersion", u"2.5.1"},
      {L"InstallLocation", entry.location},
      {L"QuietUninstallString", u"\"" + entry.uninstaller + u"\" /quiet"},
      {L"InstallDate", u"20261219"},
  };
  for (const auto& [value, data] : texts) {
    RegValue v;
    ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, value, v)) << value;
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ)) << value;
    EXPECT_EQ(v.Text(), data);
  }
  const std::pair<const wchar_t*, DWORD> numbers[] = {{L"EstimatedSize", 70000}, {L"NoModify", 1}, {L"NoRepair", 1},
                                                      {L"VersionMajor", 2},      {L"VersionMinor", 5}};
  for (const auto& [value, data] : numbers) {
    RegValue v;
    ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, value, v)) << value;
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_DWORD)) << value;
    ASSERT_EQ(v.bytes.size(), sizeof(DWORD)) << value;
    DWORD stored = 0;
    std::memcpy(&stored, v.bytes.data(), sizeof stored);
    EXPECT_EQ(stored, data) << value;
  }
  // The 8 texts and 5 numbers above make 13, so a value written in addition to the listed ones
  // fails here.
  EXPECT_EQ(test::ValueCount(HKEY_LOCAL_MACHINE, key), 13u);
  // Asking for the 64-bit view switches redirection off and names the real place of the key, which
  // proves that the entry went to the 32-bit branch.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + entry.name,
                        KEY_WOW64_64KEY));

  // The removal takes the whole key, the new values with it.
  EXPECT_TRUE(DeleteUninstallEntry(entry.name));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key));
  // A name that is not there, and an empty one, change nothing.
  ASSERT_TRUE(WriteUninstallEntry(SampleEntry(u"S2 Neighbour")));
  EXPECT_TRUE(DeleteUninstallEntry(entry.name));
  // An empty name would leave the path of the Uninstall key itself; the surviving neighbour shows
  // that the key and its other products were not removed.
  EXPECT_TRUE(DeleteUninstallEntry(u""));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + u"\\S2 Neighbour"));
  DeleteUninstallEntry(u"S2 Neighbour");
}

// A product whose main program names no version gets no DisplayVersion rather than
// an empty one; an entry without a name writes nothing at all.
TEST(ShellRegistry, UninstallEntryWithoutVersionLeavesTheValueOut) {
  UninstallEntry entry = SampleEntry(u"S2 Unversioned");
  entry.version.clear();
  entry.versionMajor.reset();
  entry.versionMinor.reset();
  const std::u16string key = kUninstallRoot + u"\\" + entry.name;
  ASSERT_TRUE(WriteUninstallEntry(entry));
  RegValue v;
  EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, key, L"DisplayVersion", v));
  // Reading a value that must exist proves that the key is there, so the missing DisplayVersion is
  // not just a missing key.
  EXPECT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, L"QuietUninstallString", v));
  // The 13 values of a full entry less DisplayVersion, VersionMajor and VersionMinor.
  EXPECT_EQ(test::ValueCount(HKEY_LOCAL_MACHINE, key), 10u);
  DeleteUninstallEntry(entry.name);

  // Without a name the values would land in the Uninstall key itself, so its count is taken before
  // and after.
  const std::size_t before = test::ValueCount(HKEY_LOCAL_MACHINE, kUninstallRoot);
  entry.name.clear();
  EXPECT_FALSE(WriteUninstallEntry(entry));
  EXPECT_EQ(test::ValueCount(HKEY_LOCAL_MACHINE, kUninstallRoot), before);
}

// The installing account's Run key and the machine's, each apart from the other.
TEST(ShellRegistry, RunValueIsNamedAfterTheProgram) {
  // The value name comes from the command: folder, quotes, extension and the "-h" argument fall
  // away, leaving "tool". DeleteRunValue takes the same command and so finds the same value.
  const std::u16string command = u"\"C:\\Program Files\\Maker\\Product\\tool.exe\" -h";
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    const HKEY other = root == HKEY_CURRENT_USER ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    ASSERT_TRUE(KeyExists(root, kRunKey)) << "the Run key is opened, never created";
    ASSERT_TRUE(SetRunValue(root, command));
    RegValue v;
    ASSERT_TRUE(ReadValue(root, kRunKey, L"tool", v));
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(v.Text(), command);
    EXPECT_FALSE(ReadValue(other, kRunKey, L"tool", v));
    // Deleting a value that is not there reports false, unlike the removal of menu and uninstall
    // entries, which counts that as success. Here it also shows that the other root was not
    // touched.
    EXPECT_FALSE(DeleteRunValue(other, command));
    EXPECT_TRUE(DeleteRunValue(root, command));
    EXPECT_FALSE(ReadValue(root, kRunKey, L"tool", v));
    EXPECT_FALSE(DeleteRunValue(root, command));
  }
}

// Product key values for each shape of plan the install script can give.
TEST(ShellRegistry, ProductKeyValuesFollowThePlan) {
  // The plan holds pointers to these objects, so they are declared outside the loop and outlive
  // each plan. A file without a directory lies directly in the extraction root; the service, with
  // bin set, gets "\\bin\\" in its path.
  PackageTree tree;
  tree.extractionRoot = u"C:\\Program Files (x86)\\Maker\\Product";
  PackageDir bin;
  bin.name = u"bin";
  PackageFile app;
  app.name = u"touchpanel.exe";
  app.tree = &tree;
  PackageFile service;
  service.name = u"touchsvc.exe";
  service.tree = &tree;
  service.directory = &bin;
  PackageFile olderService;
  olderService.name = u"old.svc.exe";
  olderService.tree = &tree;

  // The strings list is complete, not a sample: together with the count check it also fails a case
  // that writes a value too many.
  struct Case {
    const char* what;
    bool withApp;
    std::vector<ServiceEntry> services;
    std::vector<std::pair<const wchar_t*, std::u16string>> strings;  // every string value expected
  };
  const std::u16string appPath = tree.extractionRoot + u"\\touchpanel.exe";
  const std::u16string svcPath = tree.extractionRoot + u"\\bin\\touchsvc.exe";
  const Case cases[] = {
      {"no main application: the empty key is still reported", false, {{&service, u"Touch"}}, {}},
      {"main application only", true, {}, {{L"Company", u"Maker"}, {L"MainAppPath", appPath}}},
      {"the head service entry, with its description",
       true,
       {{&service, u"Touch service"}, {&olderService, u"older"}},
       {{L"Company", u"Maker"},
        {L"MainAppPath", appPath},
        {L"MainServiceName", u"touchsvc"},
        {L"MainServicePath", svcPath},
        {L"MainServiceDescription", u"Touch service"}}},
      {"a service without description writes none",
       true,
       {{&service, std::nullopt}},
       {{L"Company", u"Maker"}, {L"MainAppPath", appPath}, {L"MainServiceName", u"touchsvc"},
        {L"MainServicePath", svcPath}}},
      {"a head service entry without a file writes no service values",
       true,
       {{nullptr, u"x"}, {&service, u"y"}},
       {{L"Company", u"Maker"}, {L"MainAppPath", appPath}}},
  };
  const std::u16string key = kProductKeyPath;
  // The key is deleted before each case, because values left from the case before would add to the
  // count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, W(key));
    InstallPlan plan;
    plan.companyFolder = u"Maker";
    plan.mainApplication = c.withApp ? &app : nullptr;
    plan.services = c.services;
    plan.workerParams.languageId = 1031;
    RegistryKeyRef out;
    ASSERT_TRUE(WriteProductKey(plan, {}, out));
    EXPECT_EQ(out.root, 0x80000002u);
    EXPECT_EQ(out.subKey, u"SOFTWARE\\OrvanelV5");
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, key));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Wow6432Node\\OrvanelV5", KEY_WOW64_64KEY));
    for (const auto& [value, data] : c.strings) {
      RegValue v;
      ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, value, v)) << static_cast<const void*>(value);
      EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
      EXPECT_EQ(v.Text(), data);
    }
    // LanguageID is the one number written, and it depends on the main application: the case with
    // a described service expects 5 strings + 1 = 6 values, the case without an application 0.
    const DWORD dwords = c.withApp ? 1 : 0;
    EXPECT_EQ(test::ValueCount(HKEY_LOCAL_MACHINE, key), c.strings.size() + dwords);
    if (c.withApp) {
      RegValue v;
      ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, key, L"LanguageID", v));
      ASSERT_EQ(v.type, static_cast<DWORD>(REG_DWORD));
      ASSERT_EQ(v.bytes.size(), 4u);
      // The DWORD is stored low byte first: 1031 is 7 + 4 * 256, so the first two bytes are 7 and
      // 4.
      EXPECT_EQ(v.bytes[0] | (v.bytes[1] << 8), 1031);
    }
  }
  ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, W(key));
}

TEST(ShellRegistry, SpecialFoldersOfA32BitProgram) {
  std::u16string folder;
  ASSERT_TRUE(SpecialFolder(CSIDL_PROGRAMS, true, folder));
  // The location depends on the system, so the test asks that the folder exists instead of
  // comparing its path.
  EXPECT_TRUE(FileExists(folder));
  ASSERT_TRUE(SpecialFolder(CSIDL_SYSTEM, false, folder));
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  // Both calls give a 32-bit process the same unredirected name, so the paths can be compared as
  // text.
  EXPECT_EQ(folder, U(system));
}

}  // namespace
}  // namespace touch
