// The trusted-folder rule over descriptors written as SDDL-like text, natively:
// Wine reports one made-up descriptor for every file, so only here can the rule
// meet the descriptors Windows gives real folders.
#include "core/folder_trust.h"

#include <gtest/gtest.h>

#include <string>

namespace touch {
namespace {

constexpr char16_t kAdmin[] = u"S-1-5-21-1-2-3-500";  // the account running the installer
constexpr char16_t kOther[] = u"S-1-5-21-1-2-3-1001"; // an ordinary user
constexpr char16_t kUsers[] = u"S-1-5-32-545";
constexpr char16_t kEveryone[] = u"S-1-1-0";
constexpr char16_t kCreatorOwner[] = u"S-1-3-0";
// The SID of Windows' TrustedInstaller service, which owns Program Files; it must be among the
// built-in trusted accounts for that case to pass.
const std::u16string kTi = u"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// Builds an allowing entry; a denying one has to be written out with false as its first member. An
// inherit-only entry applies to what is created below the folder, not to the folder itself.
AccessEntry Allow(std::u16string sid, std::uint32_t mask, bool inheritOnly = false) {
  return AccessEntry{true, inheritOnly, mask, std::move(sid)};
}

// Keeps one byte per character, which is enough because SIDs and the two bracketed answers are
// ASCII.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// FolderChanger names an account outside the trusted list that could change the folder, or returns
// an empty string. An untrusted owner is enough whatever the DACL says, since an owner may rewrite
// it. Among the entries, allowing ones that grant some form of writing count.
TEST(FolderChanger, OnlyTrustedAccountsMayChangeATrustedFolder) {
  // Read-and-run lacks every writing right, so the cases add single bits to it: kReadRun | 0x2
  // lets Users add files and must be reported.
  constexpr std::uint32_t kFull = 0x1f01ff, kReadRun = 0x1200a9, kModify = 0x1301bf;
  std::vector<std::u16string> trusted = BuiltinTrustedAccounts();
  // The account running the installer is not built in, so the caller has to add it.
  trusted.push_back(kAdmin);
  struct Case {
    const char* what;
    FolderSecurity security;
    std::u16string changer;  // empty: trusted
  };
  // Denying entries are not subtracted, so a denied account with an allowing entry is still named.
  // A missing DACL and an empty one are opposites: the first lets everyone in, the second grants
  // nothing to anyone.
  const Case cases[] = {
      {"the product folder as setup.exe protects it",
       {u"S-1-5-32-544", true, {Allow(u"S-1-5-18", kFull), Allow(u"S-1-5-32-544", kFull), Allow(kUsers, kReadRun)}},
       u""},
      {"Program Files as Windows ships it",
       {kTi, true,
        {Allow(kTi, kFull), Allow(u"S-1-5-18", kModify), Allow(u"S-1-5-18", 0x10000000, true),
         Allow(u"S-1-5-32-544", kModify), Allow(kCreatorOwner, 0x10000000, true), Allow(kUsers, kReadRun)}},
       u""},
      {"owned by the administrator who runs the installer", {kAdmin, true, {Allow(kAdmin, kFull)}}, u""},
      {"letter case of a SID", {u"s-1-5-32-544", true, {Allow(u"s-1-5-18", kFull)}}, u""},
      {"a folder an ordinary user made in C:\\Users\\Public",
       {kOther, true, {Allow(u"S-1-5-18", kFull), Allow(kOther, kFull)}}, kOther},
      {"owner an ordinary user, DACL admins only", {kOther, true, {Allow(u"S-1-5-32-544", kFull)}}, kOther},
      {"Users may add files", {u"S-1-5-32-544", true, {Allow(kUsers, kReadRun | 0x2)}}, kUsers},
      {"Users may add folders", {u"S-1-5-32-544", true, {Allow(kUsers, kReadRun | 0x4)}}, kUsers},
      {"Everyone may delete what lies inside", {u"S-1-5-18", true, {Allow(kEveryone, 0x40)}}, kEveryone},
      {"a user may rewrite the DACL", {u"S-1-5-18", true, {Allow(kOther, 0x40000)}}, kOther},
      {"a user may take ownership", {u"S-1-5-18", true, {Allow(kOther, 0x80000)}}, kOther},
      {"GENERIC_WRITE", {u"S-1-5-18", true, {Allow(kOther, 0x40000000)}}, kOther},
      {"GENERIC_ALL", {u"S-1-5-18", true, {Allow(kOther, 0x10000000)}}, kOther},
      {"a user may only read and run", {u"S-1-5-18", true, {Allow(kOther, kReadRun)}}, u""},
      {"a user's entry only for what is made below",
       {u"S-1-5-18", true, {Allow(kOther, kFull, true)}}, u""},
      {"a denying entry before the allowing one still counts as writable",
       {u"S-1-5-18", true, {AccessEntry{false, false, kFull, kOther}, Allow(kOther, kFull)}}, kOther},
      {"no DACL at all", {u"S-1-5-32-544", false, {}}, u"(no DACL)"},
      {"an empty DACL: nobody but the owner", {u"S-1-5-32-544", true, {}}, u""},
      {"no owner", {u"", true, {}}, u"(no owner)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Narrow(FolderChanger(c.security, trusted)), Narrow(c.changer)) << c.what;

  // Without the running administrator among the trusted, that account's own folder
  // is not trusted either.
  EXPECT_EQ(Narrow(FolderChanger({kAdmin, true, {}}, BuiltinTrustedAccounts())), Narrow(kAdmin));
}

}  // namespace
}  // namespace touch
