// The language table: every place that names a language reads its row, so a row
// copied for a new language and not fully edited shows up here as a clash.
#include "core/languages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/language_switch.h"
#include "core/run_log.h"
#include "core/text16.h"
#include "core/texts.h"
#include "core/wizard_state.h"

namespace touch {
namespace {

TEST(Languages, EveryNameCodeAndPictureBelongsToOneRow) {
  std::set<std::uint32_t> ids;
  std::set<int> licenses, pictures;
  std::set<std::string_view> settingsNames, manifestNames;
  std::set<std::u16string_view> logNames;
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.id);
    EXPECT_TRUE(ids.insert(l.id).second);
    EXPECT_TRUE(licenses.insert(l.license).second);
    EXPECT_TRUE(settingsNames.insert(l.settingsName).second);
    EXPECT_TRUE(manifestNames.insert(l.manifestName).second);
    EXPECT_TRUE(logNames.insert(l.logName).second);
    // Each button takes three pictures: normal, pressed, hover.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pictures.insert(l.firstImage + i).second) << l.firstImage + i;
  }
}

TEST(Languages, EachRowIsWhatItsIdGets) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.id);
    EXPECT_EQ(FindLanguage(l.id), &l);
    EXPECT_EQ(&LanguageOrDefault(l.id), &l);
    EXPECT_EQ(&LanguageOfButton(LanguageButton(LanguageColumn(l))), &l);
    EXPECT_EQ(LanguageToLicenseCode(l.id), l.license);
    EXPECT_EQ(ToUtf8(DescribeLanguage(l.id)), ToUtf8(l.logName) + " (" + std::to_string(l.id) + ")");
  }
}

TEST(Languages, AnIdWithoutARowGetsTheDefault) {
  const Language& fallback = LanguageOrDefault(kDefaultLanguageId);
  EXPECT_EQ(fallback.id, 1033u);
  for (std::uint32_t id : {0u, 1036u, 2057u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(FindLanguage(id), nullptr);
    EXPECT_EQ(&LanguageOrDefault(id), &fallback);
    EXPECT_EQ(LanguageToLicenseCode(id), fallback.license);
  }
}

TEST(Languages, TheLanguagePageShowsOneButtonPerRowInTableOrder) {
  const auto buttons = PageButtons(WizardPage::Language);
  ASSERT_EQ(buttons.size(), kLanguageCount);
  for (std::size_t row = 0; row < kLanguageCount; ++row) {
    EXPECT_EQ(buttons[row], LanguageButton(row)) << row;
    EXPECT_TRUE(IsLanguageButton(buttons[row])) << row;
    EXPECT_EQ(LanguageRowOfButton(buttons[row]), row);
  }
}

TEST(Languages, NoOtherButtonIsALanguages) {
  const Language& fallback = LanguageOrDefault(kDefaultLanguageId);
  for (ButtonId b : {ButtonId::Close, ButtonId::Browse, ButtonId::Agree, ButtonId::Disagree, ButtonId::InstallNow}) {
    EXPECT_FALSE(IsLanguageButton(b)) << static_cast<int>(b);
    EXPECT_EQ(&LanguageOfButton(b), &fallback);
  }
}

TEST(Languages, EachRowReadsItsOwnColumnOfTexts) {
  // The Agree caption differs in every language, so a row that reads another
  // row's column shows here.
  std::set<std::u16string> agree;
  for (const Language& l : kLanguages) {
    TextTable table;
    LoadTexts(table, l.id);
    EXPECT_TRUE(agree.insert(GetText(table, kTextAgree)).second) << l.id;
  }
}

}  // namespace
}  // namespace touch
