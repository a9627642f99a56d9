// The 23 interface texts of the current language. The window reads them by index:
// directly for page captions, and through GetText when it turns a worker's progress
// code into a status line or an error-box caption. Workers never read texts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace touch {

inline constexpr int kTextCount = 23;

// Indices the window and the progress reaction use by name.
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
  kTextErrorDrivers = 16,
  kTextErrorService = 17,
  kTextConfiguringService = 18,
  kTextStoppingService = 19,
  kTextCancellingSetup = 20,
  kTextConfirmCancel = 21,
  kTextPreviousVersion = 22,
};

// One owned copy of each text, null before the first LoadTexts. Pointers and
// references taken from the table are invalid after the next LoadTexts: widgets keep
// copies of their own.
struct TextTable {
  std::array<std::unique_ptr<std::u16string>, kTextCount> entries;
};

// Replaces every entry with the texts of the language: 1031 German, 1040 Italian,
// 1042 Korean, 2052 Chinese, any other id English. Always succeeds.
void LoadTexts(TextTable& table, std::uint32_t languageId);

// Releases every entry and leaves it null.
void FreeTexts(TextTable& table);

// The entry at index; an empty string for an index outside 0..22 or an entry not
// loaded, so a stray index can never read outside the table.
const std::u16string& GetText(const TextTable& table, int index);

}  // namespace touch
