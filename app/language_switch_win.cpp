// ApplyLanguage on the window: texts, package, license, target folder and label.
#include "app/language_switch_win.h"

#include <shlobj.h>

#include "app/installer_window.h"
#include "core/language_switch.h"
#include "system/package_resource.h"

namespace touch {
namespace {

std::u16string ProgramFilesFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PROGRAM_FILES, TRUE)) return {};
  return U(folder);
}

}  // namespace

void ApplyLanguage(InstallerWindow& w, std::uint32_t languageId) {
  LoadTexts(*w.texts, languageId);
  LoadPackageResource(nullptr, *w.plan);
  w.workerParams.languageId = languageId;
  w.workerParams.targetFolder = w.settings ? w.settings->path : ProgramFilesFolder();
  // A window not shown yet has no widgets; they get all of this when created.
  if (w.widgetsCreated()) w.ShowLanguageOnWidgets();
}

void InstallerWindow::ShowLanguageOnWidgets() {
  const TextTable& t = *texts;
  licenseTitle->SetText(GetText(t, kTextLicenseTitle));
  pathTitle->SetText(GetText(t, kTextPathCaption));
  browseButton->SetCaption(GetText(t, kTextBrowse));
  agreeButton->SetCaption(GetText(t, kTextAgree));
  disagreeButton->SetCaption(GetText(t, kTextDisagree));
  devicePrompt->SetText(GetText(t, kTextDevicePrompt));
  statusLine->SetText(GetText(t, kTextPreparing));

  if (const LicenseEntry* e = ChooseLicense(plan->licenses, LanguageToLicenseCode(workerParams.languageId));
      e && e->file)
    licenseBox->SetText(LicenseTextOf(e->file->data.get(), e->file->size));

  pathLabel->SetText(InstallTargetOf(workerParams.targetFolder, *plan));
}

}  // namespace touch
