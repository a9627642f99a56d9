/*
 * Checks TextLabel through the pixels it draws: the alphas of text and shadow, where each
 * alignment puts the ink, and clipping to the label's rectangle. Labels get a rectangle and text,
 * are drawn once, and Scan's ink box is compared between separate surfaces, so that one drawing
 * cannot hide another.
 */
#include "skin/text_label.h"

#include <gtest/gtest.h>

#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

TEST(TextLabel, DefaultWhiteAndShadowAlpha) {
  TestSurfaces t;
  TextLabel label(&t.s);
  label.SetRect(103, 355, 500, 30);
  label.SetFontSize(20.0f);
  label.SetText(u"Preparing ...");
  label.Draw(255, false);
  EXPECT_FALSE(label.dirty());
  const PixelStats st = Scan(t.s.frame, label.rect());
  EXPECT_EQ(st.maxAlpha, 254);
  EXPECT_EQ(st.maxRed, 254);  // white at 254, premultiplied

  TestSurfaces u;
  TextLabel shadowOnly(&u.s);
  shadowOnly.SetRect(103, 355, 500, 30);
  shadowOnly.SetFontSize(20.0f);
  // Alpha 0 hides the text itself, leaving only the black shadow at its own alpha of 100.
  shadowOnly.SetColor(SkinColor{0, 255, 255, 255});
  shadowOnly.SetText(u"Preparing ...");
  shadowOnly.Draw(255, true);
  // One pixel wider and taller than the label, because the shadow is shifted right and down by one
  // and may cross those edges.
  const PixelStats sh = Scan(u.s.frame, SkinRect{103, 355, 501, 31});
  EXPECT_EQ(sh.maxAlpha, 100);
  EXPECT_EQ(sh.maxRed, 0);
  EXPECT_EQ(sh.left, st.left + 1);
  EXPECT_EQ(sh.top, st.top + 1);
}

TEST(TextLabel, NothingWithoutText) {
  TestSurfaces t;
  TextLabel label(&t.s);
  label.SetRect(103, 280, 500, 50);
  label.Draw(255, true);
  // A draw with nothing to show still clears the dirty flag.
  EXPECT_FALSE(label.dirty());
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);
}

TEST(TextLabel, AlignmentAndClipping) {
  int nearLeft = -1;
  // 0 has to come first: it records the left edge that the other alignments are compared with.
  for (std::uint8_t h : {0, 3, 1, 2}) {
    TestSurfaces t;
    TextLabel label(&t.s);
    label.SetRect(103, 355, 500, 30);
    label.SetHorizontalAlignment(h);
    label.SetText(u"Please plug in the multitouch device ...");
    label.Draw(255, true);
    const PixelStats st = Scan(t.s.frame, SkinRect{0, 0, 706, 402});
    ASSERT_GT(st.count, 0) << int(h);
    if (h == 0) nearLeft = st.left;
    if (h == 3) {
      EXPECT_EQ(st.left, nearLeft);  // unknown values are near
    } else if (h == 1) {
      EXPECT_GT(st.left, nearLeft + 100);
    } else if (h == 2) {
      EXPECT_GT(st.left, nearLeft + 200);
    }
    EXPECT_LT(nearLeft, 110);
  }

  // Two lines joined by CR LF show as two rows; a long text is cut at the bottom.
  TestSurfaces one, two, many;
  TextLabel a(&one.s), b(&two.s), c(&many.s);
  for (TextLabel* l : {&a, &b, &c}) l->SetRect(103, 355, 500, 30);
  a.SetText(u"Copying files");
  b.SetText(u"Copying files\r\nplease wait");
  std::u16string longText;
  for (int i = 0; i < 40; ++i) longText += u"Copying files ";
  c.SetText(longText);
  a.Draw(255, true);
  b.Draw(255, true);
  c.Draw(255, true);
  const PixelStats sa = Scan(one.s.frame, SkinRect{0, 0, 706, 402});
  const PixelStats sb = Scan(two.s.frame, SkinRect{0, 0, 706, 402});
  const PixelStats sc = Scan(many.s.frame, SkinRect{0, 0, 706, 402});
  // The second row must add more than 8 pixels of ink height, which rules out a line break that
  // was ignored.
  EXPECT_GT(sb.bottom - sb.top, (sa.bottom - sa.top) + 8);
  // The label covers rows 355 to 384 and columns 103 to 602, so 385 and 603 are reachable by the
  // shadow alone.
  EXPECT_LE(sc.bottom, 355 + 30);  // clipped (the shadow may reach one row lower)
  EXPECT_LE(sc.right, 103 + 500);
}

}  // namespace
}  // namespace touch
