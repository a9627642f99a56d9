/*
 * Checks how a stored colour word becomes an ARGB value: the word is unpacked into channels, then
 * its alpha is scaled by the page's alpha while the colour bits stay. Shadows scale a fixed
 * strength the same way, and both divisions truncate.
 */
#include "core/skin_color.h"

#include <gtest/gtest.h>

namespace touch {
namespace {

TEST(SkinColor, StoredWordsGiveAlphaFirstMemoryOrder) {
  const SkinColor white = SkinColorFromWord(kWhiteWord);
  EXPECT_EQ(white.alpha, 254);
  EXPECT_EQ(white.red, 255);
  EXPECT_EQ(white.green, 255);
  EXPECT_EQ(white.blue, 255);
  const SkinColor blue = SkinColorFromWord(kButtonBlueWord);
  EXPECT_EQ(blue.alpha, 254);
  EXPECT_EQ(blue.red, 0);
  EXPECT_EQ(blue.green, 160);
  EXPECT_EQ(blue.blue, 233);
}

TEST(SkinColor, AlphaAtPageAlphaTruncates) {
  struct Case {
    std::uint32_t word;
    std::uint8_t page;
    std::uint32_t argb;
  };
  const Case cases[] = {
      {kWhiteWord, 255, 0xFEFFFFFFu},     // default white keeps 254
      {kWhiteWord, 0, 0x00FFFFFFu},       // hidden page: alpha 0, colour kept
      {kWhiteWord, 128, 0x7FFFFFFFu},     // 254 * 128 / 255 = 127.5 -> 127
      {kButtonBlueWord, 255, 0xFE00A0E9u},
      {kButtonBlueWord, 1, 0x0000A0E9u},  // 254 / 255 truncates to 0
  };
  for (const auto& c : cases) EXPECT_EQ(ArgbAtAlpha(SkinColorFromWord(c.word), c.page), c.argb) << c.page;
}

TEST(SkinColor, ShadowAlphasAndVisibility) {
  // Shadows are black, so only the top byte is set; at page alpha 255 it equals the shadow's full
  // strength.
  EXPECT_EQ(ShadowArgb(255, kCaptionShadow), 50u << 24);
  EXPECT_EQ(ShadowArgb(255, kTitleShadow), 80u << 24);
  EXPECT_EQ(ShadowArgb(255, kLabelShadow), 100u << 24);
  EXPECT_EQ(ShadowArgb(128, kLabelShadow), 50u << 24);  // 12800 / 255 = 50.19
  // 5 * 50 / 255 = 0.98, which truncates to a fully transparent shadow.
  EXPECT_EQ(ShadowArgb(5, kCaptionShadow), 0u);
  // 16 is the lowest page alpha that counts as visible.
  EXPECT_FALSE(PageVisible(15));
  EXPECT_TRUE(PageVisible(16));
  EXPECT_EQ(TransparentOf(SkinColorFromWord(kButtonBlueWord)), 0x0000A0E9u);
}

}  // namespace
}  // namespace touch
