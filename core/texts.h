// The interface texts of the current language. The window reads them by index:
// directly for page captions, and through GetText when it turns a worker's progress
// code into a status line or an error-box caption. Workers never read texts. Every
// text exists in every language of core/languages.h; texts.cpp holds them, one row
// per text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace touch {

// Indices the window and the progress reaction use by name. A new text takes the
// next number, before kTextCount, and a row in texts.cpp.
enum TextIndex : int {
  kTextLicenseTitle = 0,
  kTextPathCaption = 1,
  kTextBrowse = 2,
  kTextAgree = 3,
  kTextDisagree = 4,
  kTextDevicePrompt = 5,
  kTextPreparing = 6,
  kTextComplete = 7,
  kTextCancelled = 8,
  kTextCopyingFile = 9,
  kTextDeletingFile = 10,
  kTextInstallingDrivers = 11,
  kTextUninstallingDriver = 12,
  kTextInstallingService = 13,
  kTextUninstallingService = 14,
  kTextErrorFiles = 15,
  kTextErrorService = 16,
  kTextConfiguringService = 17,
  kTextStoppingService = 18,
  kTextCancellingSetup = 19,     // shown by the cancel question
  kTextConfirmCancel = 20,       // shown by the cancel question
  kTextPreviousVersion = 21,
  kTextClose = 22,               // the close button's name for screen readers
  kTextInstallFailed = 23,       // progress code 14 after a failure (not a cancel)
  kTextFolderDialogTitle = 24,   // the folder dialog's instruction
  kTextFolderNotCreatable = 25,  // a chosen folder that is missing and cannot be made
  kTextFolderNotWritable = 26,   // a chosen folder nothing can be written to
  kTextFolderNotLocal = 27,      // a chosen folder on no local fixed drive
  kTextSpaceRequired = 28,       // before the product's size, under the install target
  kTextSpaceAvailable = 29,      // before the free space on the target's drive
  kTextDeviceLater = 30,         // on the Device page after a while without the screen
  kTextInstallNow = 31,          // the button beside it
  kTextPackageDamaged = 32,      // the caption of the box a damaged package shows
  kTextCount  // the number of texts; stays last
};

// One owned copy of each text, null before the first LoadTexts. Pointers and
// references taken from the table are invalid after the next LoadTexts: widgets keep
// copies of their own.
struct TextTable {
  std::array<std::unique_ptr<std::u16string>, kTextCount> entries;
};

// Replaces every entry with the texts of the language: the texts of its row in
// core/languages.h, those of the default language (English) for an id of no row.
// Always succeeds.
void LoadTexts(TextTable& table, std::uint32_t languageId);

// Releases every entry and leaves it null.
void FreeTexts(TextTable& table);

// The entry at index; an empty string for an index outside 0..kTextCount-1 or an
// entry not loaded, so a stray index can never read outside the table.
const std::u16string& GetText(const TextTable& table, int index);

}  // namespace touch
