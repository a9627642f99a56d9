// ApplyLanguage on the window: texts, package, license, target folder and label.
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
  const TextTable& t = *w.texts;
  w.licenseTitle->SetText(GetText(t, kTextLicenseTitle));
  w.pathTitle->SetText(GetText(t, kTextPathCaption));
  w.browseButton->SetCaption(GetText(t, kTextBrowse));
  w.agreeButton->SetCaption(GetText(t, kTextAgree));
  w.disagreeButton->SetCaption(GetText(t, kTextDisagree));
  w.devicePrompt->SetText(GetText(t, kTextDevicePrompt));
  w.statusLine->SetText(GetText(t, kTextPreparing));

  LoadPackageResource(nullptr, *w.plan);
  w.workerParams.languageId = languageId;

  if (const LicenseEntry* e = ChooseLicense(w.plan->licenses, LanguageToLicenseCode(languageId)); e && e->file)
    w.licenseBox->SetText(LicenseTextOf(e->file->data.get(), e->file->size));

  w.workerParams.targetFolder = w.settings ? w.settings->path : ProgramFilesFolder();
  w.pathLabel->SetText(InstallTargetOf(w.workerParams.targetFolder, *w.plan));
}

}  // namespace touch
