#include "skin/wrapped_text.h"

#include <gtest/gtest.h>

#include "core/text_layout.h"
#include "skin/skin_font.h"
#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

TEST(WrappedText, SetupMeasuresAndSizeChangeRemeasures) {
  TestSurfaces t;
  WrappedText title(&t.s);
  EXPECT_TRUE(title.Setup(u"License Agreement", 47));
  std::int32_t w = 0, h = 0;
  MeasureText(u"License Agreement", 12.0f, 500, &w, &h);
  EXPECT_EQ(title.measuredWidth(), w);
  EXPECT_EQ(title.rect().height, h);
  EXPECT_EQ(title.rect().x, 103);
  EXPECT_EQ(title.rect().width, 500);
  title.Draw(255, false);
  title.SetFontSize(12.0f);  // the same size changes nothing
  EXPECT_FALSE(title.dirty());
  title.SetFontSize(25.0f);
  EXPECT_TRUE(title.dirty());
  EXPECT_GT(title.rect().height, h);
  EXPECT_GT(title.measuredWidth(), w);
}

TEST(WrappedText, TitleAndRuleShadowAlpha) {
  // Text and rules made transparent: what remains is the shadow at 80.
  TestSurfaces t;
  WrappedText title(&t.s);
  title.Setup(u"License Agreement", 47);
  title.SetFontSize(25.0f);
  title.textColor = SkinColor{0, 255, 255, 255};
  title.ruleColor = SkinColor{0, 255, 255, 255};
  title.Draw(255, true);
  const SkinRect r = title.rect();
  const std::int32_t m = MiddleRow(r.y, r.height);
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(103 + 10, m)), 80);  // left shadow rule, 1 right of x
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(103, m)), 0);
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(603 - 10, m)), 80);
  // Above the rules' row only the text's shadow (the bold text is drawn wider than
  // it measured, so at the rules' row it meets their shadows).
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, m}).maxAlpha, 80);

  // Full colours at alpha 255: text and rules at 254 above their shadows.
  TestSurfaces u;
  WrappedText shown(&u.s);
  shown.Setup(u"License Agreement", 47);
  shown.SetFontSize(25.0f);
  shown.Draw(255, true);
  EXPECT_EQ(u.s.frame.Pixel(103 + 10, m - 1), 0xFEFEFEFEu);
  EXPECT_EQ(Scan(u.s.frame, SkinRect{300, 0, 106, 402}).maxAlpha, 254);  // the text in the middle
}

TEST(WrappedText, BoldOnlyAboveTwenty) {
  int inked[2] = {0, 0};
  const float sizes[2] = {20.0f, 20.5f};
  for (int i = 0; i < 2; ++i) {
    TestSurfaces t;
    WrappedText title(&t.s);
    title.Setup(u"License Agreement", 47);
    title.SetFontSize(sizes[i]);
    title.textColor = SkinColorFromWord(kWhiteWord);
    title.ruleColor = SkinColor{0, 255, 255, 255};
    title.Draw(255, true);
    const SkinRect r = title.rect();
    // Count the text's own (white, strong) pixels between the rules.
    ::GdiFlush();
    for (std::int32_t y = 0; y < 402; ++y)
      for (std::int32_t x = 103 + RuleLength(500, title.measuredWidth()) + 2; x < 603 - RuleLength(500, title.measuredWidth()) - 2; ++x)
        if (RedOf(t.s.frame.bits()[y * 706 + x]) > 128) ++inked[i];
    (void)r;
  }
  EXPECT_GT(inked[1], inked[0] * 5 / 4);  // the bold stroke covers clearly more
}

TEST(WrappedText, WideTitleMeasuredWrappedButDrawnOnOneRow) {
  std::u16string longTitle;
  for (int i = 0; i < 6; ++i) longTitle += u"Installation Path ";
  std::int32_t rowHeight = 0;
  MeasureText(u"Installation Path", 14.0f, 500, nullptr, &rowHeight);
  TestSurfaces t;
  WrappedText title(&t.s);
  title.Setup(longTitle, 150);
  title.SetFontSize(14.0f);
  EXPECT_LE(title.measuredWidth(), 500);
  EXPECT_GE(title.rect().height, 2 * rowHeight - 2);
  title.ruleColor = SkinColor{0, 255, 255, 255};
  title.Draw(255, true);
  const PixelStats st = Scan(t.s.frame, SkinRect{0, 0, 706, 402});
  EXPECT_LT(st.bottom - st.top, rowHeight + 4);  // one row
  EXPECT_LT(st.left, 103);                        // wider than the box, not clipped
  EXPECT_GT(st.right, 603);
}

TEST(WrappedText, FailedMeasureStillDrawsRulesAroundTheRow) {
  TestSurfaces t;
  WrappedText title(&t.s);
  title.Setup(u"", 256);  // empty text measures 0 x 0
  EXPECT_EQ(title.rect().height, 0);
  title.Draw(255, true);
  // Rules of (500 - 10) / 2 = 245 at row 255 (m - 1), shadows at row 256.
  EXPECT_EQ(t.s.frame.Pixel(103, 255), 0xFEFEFEFEu);
  EXPECT_EQ(t.s.frame.Pixel(103 + 244, 255), 0xFEFEFEFEu);
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(104, 256)), 80);
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(353, 255)), 0);  // the gap in the middle
}

}  // namespace
}  // namespace touch
