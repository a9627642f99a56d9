// Reader of the install script, the first block of the package.
//
// Script block (little-endian, unaligned, strings UTF-16LE zero-terminated = S):
//   0   u32   block length L, this field included; records follow from offset 4
//   record:  key 0x7F                      empty record, skipped whatever the key
//            key 0x7E payload 0x7F         directive, key 0..13 (signed byte)
//            key other                     malformed: the parse stops
// Payloads: 0 CompanyFolder S | 1 MainApplication S | 2 Uninstaller S |
//   3 StartMenuShortcut S S | 4 DesktopMenuEntry S S | 5 SystemFile S |
//   6 DesktopShortcut S S | 7 Service S [byte!=0x7F S] | 8 DriverSet item (0x7E item)*
//   with item = slot byte, S | 9 LicenseText code byte, S | 10 AutoStart S |
//   11 LaunchAfterInstall S | 12 MainService S | 13 ProductFolder S
// Every read stays inside the block: a record or string running past L ends the
// parse with failure, as does a path, folder name or display text over 259 units.
#include <algorithm>

#include "core/byte_reader.h"
#include "core/install_plan.h"
#include "core/text16.h"

namespace touch {
namespace {

constexpr std::uint8_t kMarker = 0x7E;
constexpr std::uint8_t kEnd = 0x7F;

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
      if (marker == kEnd) continue;
      if (marker != kMarker) return false;
      if (!Directive(static_cast<std::int8_t>(key))) return false;
      std::uint8_t end;
      if (!r_.u8(end) || end != kEnd) return false;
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
    if (next != kEnd) {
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
        if (slot > 3) return false;
        set.slots[slot] = file;
      } else if (slot > 1) {
        return false;
      }
      if (r_.remaining() < 1) return false;
      if (r_.data()[r_.pos()] != kMarker) break;
      r_.skip(1);
    }
    if (set.slots[0] || set.slots[1]) plan_.driverSets.push_back(set);
    return true;
  }

  bool License() {
    std::uint8_t code;
    PackageFile* file;
    if (!r_.u8(code) || !Path(file)) return false;
    if (file) plan_.licenses.push_back({code, file});
    return true;
  }

  bool Directive(std::int8_t key) {
    switch (key) {
      case 0: return Text(plan_.companyFolder);
      case 1: return Path(plan_.mainApplication);
      case 2: return Path(plan_.uninstaller);
      case 3: return Shortcut(plan_.startMenuShortcuts);
      case 4: return Shortcut(plan_.desktopMenuEntries);
      case 5: return Ref(plan_.systemFiles);
      case 6: return Shortcut(plan_.desktopShortcuts);
      case 7: return Service();
      case 8: return Drivers();
      case 9: return License();
      case 10: return Ref(plan_.autoStart);
      case 11: return Ref(plan_.launchAfterInstall);
      case 12: return Path(plan_.mainService);
      case 13: return Text(plan_.productFolder);
      default: return false;
    }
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
