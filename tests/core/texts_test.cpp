// The interface texts are shown as they stand, so every language is pinned: a
// fingerprint of every entry per language catches any edited character, and the
// spot checks name the details that a tidy-up would most likely lose.
#include "core/texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace touch {
namespace {

// The texts the product has always had come first (the 22 that something shows;
// the driver error box's caption went with the code that no step sent); those
// added since follow from here on, and are pinned apart.
constexpr int kFirstAddedText = kTextClose;

// FNV-1a over every 16-bit unit of the texts from..to-1, each with its terminator.
std::uint32_t Fingerprint(const TextTable& table, int from = 0, int to = kFirstAddedText) {
  std::uint32_t h = 0x811c9dc5u;
  for (int i = from; i < to; ++i) {
    const std::u16string& s = GetText(table, i);
    for (std::size_t k = 0; k <= s.size(); ++k) {
      h ^= k < s.size() ? s[k] : 0u;
      h *= 0x01000193u;
    }
  }
  return h;
}

std::size_t TotalUnits(const TextTable& table, int from = 0, int to = kFirstAddedText) {
  std::size_t n = 0;
  for (int i = from; i < to; ++i) n += GetText(table, i).size();
  return n;
}

struct LanguageCase {
  std::uint32_t languageId;
  std::uint32_t fingerprint;
  std::size_t units;
  std::uint32_t addedFingerprint;  // over the texts added since
  std::size_t addedUnits;
};

constexpr std::uint32_t kEnglishPrint = 0xb2b7d52eu;
constexpr std::uint32_t kEnglishAdded = 0xfb2610b0u;
constexpr LanguageCase kLanguages[] = {
    {1033, kEnglishPrint, 595, kEnglishAdded, 390},
    {2052, 0x6dbed04du, 164, 0xa1c7f450u, 110},
    {1040, 0x64c508c5u, 737, 0x9362cedeu, 432},
    {1031, 0xe77add82u, 769, 0x32da23b6u, 501},
    {1042, 0xa6cdd1c0u, 253, 0x5a84d41bu, 179},
    // Every id without a table of its own reads English.
    {0, kEnglishPrint, 595, kEnglishAdded, 390},
    {1036, kEnglishPrint, 595, kEnglishAdded, 390},
    {2057, kEnglishPrint, 595, kEnglishAdded, 390},
    {0xFFFFFFFFu, kEnglishPrint, 595, kEnglishAdded, 390},
};

TEST(TextsTest, EachLanguageHoldsItsTexts) {
  for (const LanguageCase& c : kLanguages) {
    SCOPED_TRACE(c.languageId);
    TextTable table;
    LoadTexts(table, c.languageId);
    EXPECT_EQ(TotalUnits(table), c.units);
    EXPECT_EQ(Fingerprint(table), c.fingerprint);
    // The damaged-package caption after them is checked whole below.
    EXPECT_EQ(TotalUnits(table, kFirstAddedText, kTextPackageDamaged), c.addedUnits);
    EXPECT_EQ(Fingerprint(table, kFirstAddedText, kTextPackageDamaged), c.addedFingerprint);
    for (int i = 0; i < kTextCount; ++i) {
      // Every entry is filled in every language.
      ASSERT_TRUE(table.entries[i]) << i;
      EXPECT_FALSE(table.entries[i]->empty()) << i;
      EXPECT_EQ(table.entries[i]->find(u'\0'), std::u16string::npos) << i;
    }
  }
}

TEST(TextsTest, TheDamagedPackageCaptionInEachLanguage) {
  const struct {
    std::uint32_t languageId;
    const char16_t* text;
  } cases[] = {
      {1033, u"The setup program is damaged; download it again."},
      {2052, u"安装程序已损坏，请重新下载。"},
      {1040, u"Il programma di installazione è danneggiato; scaricalo di nuovo."},
      {1031, u"Das Setup-Programm ist beschädigt; laden Sie es erneut herunter."},
      {1042, u"설치 프로그램이 손상되었습니다. 다시 다운로드하십시오."},
      {1036, u"The setup program is damaged; download it again."},
  };
  for (const auto& c : cases) {
    TextTable table;
    LoadTexts(table, c.languageId);
    EXPECT_EQ(GetText(table, kTextPackageDamaged), c.text) << c.languageId;
  }
}

struct SpotCase {
  std::uint32_t languageId;
  int index;
  std::u16string text;
};

TEST(TextsTest, BlanksEllipsesAndSpellingsStayAsShown) {
  const SpotCase cases[] = {
      {1033, kTextCopyingFile, u"Copying file "},  // trailing blank, unlike "Deleting file"
      {1033, kTextDeletingFile, u"Deleting file"},
      {1033, kTextDevicePrompt, u"Please plug in the multitouch device ..."},
      {1031, kTextLicenseTitle, u"Lizenzvereinbarung "},
      {1031, kTextPathCaption, u"Instalationsweg"},
      {1031, kTextUninstallingDriver, u"Treiber werden deinstalliert "},
      {1031, kTextConfiguringService, u"Konfiguration der Service- Schnittstelle\u2026"},
      {1031, kTextStoppingService, u"Anhalten Service- Schnittstelle..."},
      {1031, kTextErrorService,
       u"Fehler bei der Installation der Service Schnittstelle bitte versuchen Sie es erneut nach dem "
       u"Sie den Copmuter neu gestartet haben. "},
      {1040, kTextPreparing, u"Preparazione\u2026"},
      {1040, kTextConfirmCancel, u"Sei sicuro di voler annullare l'installazione?"},
      {2052, kTextInstallingDrivers, u"正在安装驱动，需要数分钟时间，请耐心等待……"},
      {2052, kTextConfirmCancel, u"确定要取消安装吗?"},
      {1042, kTextInstallingService, u"서버 설치중, 시간이 소요 되니 잠시만 기다리세요 "},
      {1042, kTextPreviousVersion, u"이전 버전이 설치 되어 있습니다. 재거 중\u2026"},
      // The folder dialog's instruction has always been Chinese; it still is there.
      {2052, kTextFolderDialogTitle, u"选择目标路径"},
      {1031, kTextInstallFailed, u"Installation fehlgeschlagen!"},
  };
  TextTable table;
  for (const SpotCase& c : cases) {
    LoadTexts(table, c.languageId);
    EXPECT_EQ(GetText(table, c.index), c.text) << c.languageId << " #" << c.index;
  }
}

TEST(TextsTest, ReloadAndSwitchReplaceEveryEntry) {
  TextTable table;
  LoadTexts(table, 1042);
  LoadTexts(table, 1042);  // the sanitizer build reports the old copies if they leak
  EXPECT_EQ(GetText(table, kTextAgree), u"동의함");
  LoadTexts(table, 1040);
  EXPECT_EQ(GetText(table, kTextAgree), u"Accetto");
  EXPECT_EQ(GetText(table, kTextCancellingSetup), u"Annulla Installazione");
}

TEST(TextsTest, FreedOrStrayEntriesReadEmpty) {
  TextTable table;
  EXPECT_EQ(GetText(table, kTextAgree), u"");  // before the first load
  LoadTexts(table, 1033);
  for (int index : {-1, int{kTextCount}, 1000}) EXPECT_EQ(GetText(table, index), u"") << index;
  FreeTexts(table);
  for (const auto& entry : table.entries) EXPECT_FALSE(entry);
  EXPECT_EQ(GetText(table, kTextAgree), u"");
  FreeTexts(table);  // twice is harmless
}

}  // namespace
}  // namespace touch
