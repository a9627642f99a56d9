// Reader of the install script, the first block of the package. The values of
// keys, framing bytes, slots and license codes are in core/script_format.h.
//
// Script block (little-endian, unaligned, strings UTF-16LE zero-terminated = S):
//   0   u32   block length L, this field included; records follow from offset 4
//   record:  key End                       empty record, skipped whatever the key
//            key Marker payload End        directive, key 0..kLastScriptKey (signed byte)
//            key other                     malformed: the parse stops
// Payloads: CompanyFolder S | MainApplication S | Uninstaller S |
//   StartMenuShortcut S S | DesktopMenuEntry S S | SystemFile S |
//   DesktopShortcut S S | Service S [byte!=End S] | DriverSet item (Marker item)*
//   with item = slot byte, S | LicenseText code byte, S | AutoStart S |
//   LaunchAfterInstall S | MainService S | ProductFolder S
// Every read stays inside the block: a record or string running past L ends the
// parse with failure, as does a path, folder name or display text over 259 units.
#include <algorithm>

#include "core/byte_reader.h"
#include "core/install_plan.h"
#include "core/script_format.h"
#include "core/text16.h"

namespace touch {
namespace {

// The plan's lists are filled in reading order and reversed once at the end, so
// each holds its entries head first.
class ScriptParser {
 public:
  ScriptParser(const std::uint8_t* block, std::size_t size, InstallPlan& plan)
      : r_(block, size), plan_(plan), tree_(*plan.tree) {}

  ~ScriptParser() {
    auto rev = [](auto& v) { std::reverse(v.begin(), v.end()); };
    rev(plan_.launchAfterInstall);
    rev(plan_.autoStart);
    rev(plan_.startMenuShortcuts);
    rev(plan_.desktopMenuEntries);
    rev(plan_.systemFiles);
    rev(plan_.desktopShortcuts);
    rev(plan_.services);
    rev(plan_.driverSets);
    rev(plan_.licenses);
  }

  bool Run(std::size_t length) {
    if (!r_.seek(4)) return false;
    while (r_.pos() < length) {
      std::uint8_t key, marker;
      if (!r_.u8(key) || !r_.u8(marker)) return false;
      if (marker == kScriptEnd) continue;
      if (marker != kScriptMarker) return false;
      // The key byte is signed: 0x80 and above are negative keys, never a directive.
      if (key > kLastScriptKey || !Directive(static_cast<ScriptKey>(key))) return false;
      std::uint8_t end;
      if (!r_.u8(end) || end != kScriptEnd) return false;
    }
    return true;
  }

 private:
  bool Path(PackageFile*& out) {
    std::u16string path;
    if (!r_.str16(path, kMaxPathChars)) return false;
    out = FindPackageFile(tree_, path);
    return true;
  }
  bool Text(std::u16string& out) { return r_.str16(out, kMaxPathChars); }

  bool Shortcut(std::vector<ShortcutEntry>& list) {
    PackageFile* file;
    std::u16string text;
    if (!Path(file) || !Text(text)) return false;
    if (file) list.push_back({file, std::move(text)});
    return true;
  }
  bool Ref(std::vector<FileRef>& list) {
    PackageFile* file;
    if (!Path(file)) return false;
    if (file) list.push_back({file});
    return true;
  }

  bool Service() {
    PackageFile* file;
    if (!Path(file)) return false;
    std::uint8_t next;
    if (r_.remaining() < 1) return false;
    next = r_.data()[r_.pos()];
    std::optional<std::u16string> description;
    if (next != kScriptEnd) {
      r_.skip(1);
      std::u16string text;
      // A description has no field of its own to fit: only the block bounds it.
      if (!r_.str16(text, r_.size())) return false;
      description = std::move(text);
    }
    if (file) plan_.services.push_back({file, std::move(description)});
    return true;
  }

  bool Drivers() {
    DriverSet set;
    for (;;) {
      std::uint8_t slot;
      PackageFile* file;
      if (!r_.u8(slot) || !Path(file)) return false;
      if (file) {
        if (slot >= kDriverSlotCount) return false;
        set.slots[slot] = file;
      } else if (slot > kX64Install) {
        return false;
      }
      if (r_.remaining() < 1) return false;
      if (r_.data()[r_.pos()] != kScriptMarker) break;
      r_.skip(1);
    }
    if (set.slots[kX86Install] || set.slots[kX64Install]) plan_.driverSets.push_back(set);
    return true;
  }

  bool License() {
    std::uint8_t code;
    PackageFile* file;
    if (!r_.u8(code) || !Path(file)) return false;
    if (file) plan_.licenses.push_back({code, file});
    return true;
  }

  bool Directive(ScriptKey key) {
    switch (key) {
      case kCompanyFolder: return Text(plan_.companyFolder);
      case kMainApplication: return Path(plan_.mainApplication);
      case kUninstaller: return Path(plan_.uninstaller);
      case kStartMenuShortcut: return Shortcut(plan_.startMenuShortcuts);
      case kDesktopMenuEntry: return Shortcut(plan_.desktopMenuEntries);
      case kSystemFile: return Ref(plan_.systemFiles);
      case kDesktopShortcut: return Shortcut(plan_.desktopShortcuts);
      case kService: return Service();
      case kDriverSet: return Drivers();
      case kLicenseText: return License();
      case kAutoStart: return Ref(plan_.autoStart);
      case kLaunchAfterInstall: return Ref(plan_.launchAfterInstall);
      case kMainService: return Path(plan_.mainService);
      case kProductFolder: return Text(plan_.productFolder);
    }
    return false;  // not reached: Run passes only keys of the enum
  }

  ByteReader r_;
  InstallPlan& plan_;
  const PackageTree& tree_;
};

}  // namespace

bool ParseInstallScript(const std::uint8_t* script, std::size_t size, InstallPlan& plan) {
  if (!plan.tree) return false;
  ResetInstallPlan(plan);
  ByteReader head(script, size);
  std::uint32_t length;
  if (!head.u32(length)) return false;
  if (length <= 4) return true;
  // The block ends at L; where fewer bytes are given, it ends with them and the
  // record that would run on fails.
  ScriptParser parser(script, std::min<std::size_t>(length, size), plan);
  return parser.Run(length);
}

void ResetInstallPlan(InstallPlan& plan) {
  if (plan.workerThread) {
    plan.runFlag = false;
    plan.workerThread.reset();
  }
  plan.launchAfterInstall.clear();
  plan.autoStart.clear();
  plan.startMenuShortcuts.clear();
  plan.desktopMenuEntries.clear();
  plan.systemFiles.clear();
  plan.desktopShortcuts.clear();
  plan.services.clear();
  plan.driverSets.clear();
  plan.licenses.clear();
  plan.mainApplication = nullptr;
  plan.mainService = nullptr;
  plan.uninstaller = nullptr;
}

}  // namespace touch
