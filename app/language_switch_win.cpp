// ApplyLanguage on the window: texts, package, license, target folder and label
// with its space line.
#include "app/language_switch_win.h"

#include <shlobj.h>

#include <cstdint>
#include <vector>

#include "app/installer_window.h"
#include "core/disk_space.h"
#include "core/language_switch.h"
#include "system/folder_check.h"
#include "system/package_resource.h"
#include "system/shell_registry.h"

namespace touch {
namespace {

std::u16string ProgramFilesFolder() {
  std::u16string folder;
  return SpecialFolder(CSIDL_PROGRAM_FILES, true, folder) ? folder : std::u16string();
}

}  // namespace

void ApplyLanguage(InstallerWindow& w, std::uint32_t languageId) {
  LoadTexts(*w.texts_, languageId);
  LoadPackageResource(nullptr, *w.plan_);
  w.workerParams_.languageId = languageId;
  w.workerParams_.targetFolder = w.settings_ ? w.settings_->path : ProgramFilesFolder();
  w.workerParams_.targetIsProductFolder = w.settings_ && w.settings_->pathIsProductFolder;
  // A window not shown yet has no widgets; they get all of this when created.
  if (w.widgetsCreated_) w.ShowLanguageOnWidgets();
}

void InstallerWindow::ShowLanguageOnWidgets() {
  const TextTable& t = *texts_;
  pages_.ForEach([&](WizardPage, auto& page) { page.Relabel(t); });

  LicensePage& license = *pages_.license;
  if (const LicenseEntry* e = ChooseLicense(plan_->licenses, LanguageToLicenseCode(workerParams_.languageId));
      e && e->file) {
    // A license whose bytes cannot be read shows as an empty text, as one cut short shows what it has.
    std::vector<std::uint8_t> text;
    e->file->data.CopyTo(e->file->size, text);
    license.license.SetText(LicenseTextOf(text.data(), text.size()));
  }

  ShowTarget();
}

void InstallerWindow::ShowTarget() {
  std::uint64_t free = 0;
  const bool known = FreeBytesAt(workerParams_.targetFolder, free);
  const std::uint64_t needed = plan_->tree ? PayloadBytes(*plan_->tree) : 0;
  pages_.license->ShowTarget(InstallTargetOf(workerParams_.targetFolder, workerParams_.targetIsProductFolder, *plan_),
                             SpaceLine(GetText(*texts_, kTextSpaceRequired), needed,
                                       GetText(*texts_, kTextSpaceAvailable), known ? &free : nullptr));
}

}  // namespace touch
