#include "skin/scroll_text.h"

#include <gtest/gtest.h>

#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

std::u16string License(int lines) {
  std::u16string text;
  for (int i = 0; i < lines; ++i) text += u"You may use this product on any number of machines.\r\n";
  return text;
}

TEST(ScrollText, MeasuresLinesIntoTheContentHeight) {
  TestSurfaces t;
  ScrollText box(&t.s);
  box.SetText(u"First line\r\n\r\nSecond line\r\nThird");
  ASSERT_EQ(box.logic().lines.size(), 3u);
  const auto& lines = box.logic().lines;
  EXPECT_GT(lines[0].height, lines[1].height);  // the empty line belongs to the first
  EXPECT_GT(lines[1].height, 0);
  EXPECT_EQ(box.logic().contentHeight, 30 + lines[0].height + lines[1].height + lines[2].height);
}

TEST(ScrollText, DrawsNothingOutsideItsBox) {
  for (int offset : {-83, 0, 120, 700}) {
    TestSurfaces t;
    ScrollText box(&t.s);
    box.SetText(License(40));
    box.logic().offset = offset;
    box.Draw(255, true);
    EXPECT_EQ(Scan(t.s.frame, box.rect(), true).count, 0) << offset;
    EXPECT_GT(Scan(t.s.frame, box.rect()).count, 0) << offset;
  }
}

TEST(ScrollText, StartOffsetAndVerticalFade) {
  TestSurfaces t;
  ScrollText box(&t.s);
  box.SetText(License(40));
  box.Draw(255, true);
  const PixelStats st = Scan(t.s.frame, box.rect());
  EXPECT_GE(st.top, 76 + 83);  // the first line starts 83 pixels below the top

  // A full box: text fully coloured (alpha 254) only in the middle band; faint near
  // both edges.
  TestSurfaces u;
  ScrollText full(&u.s);
  full.SetText(License(40));
  full.logic().offset = 0;
  full.Draw(255, true);
  const PixelStats middle = Scan(u.s.frame, SkinRect{103, 76 + 40, 500, 80});
  const PixelStats topEdge = Scan(u.s.frame, SkinRect{103, 76, 500, 6});
  const PixelStats bottomEdge = Scan(u.s.frame, SkinRect{103, 76 + 161, 500, 6});
  EXPECT_GE(middle.maxAlpha, 250);
  EXPECT_LT(topEdge.maxAlpha, 80);
  EXPECT_LT(bottomEdge.maxAlpha, 80);
}

TEST(ScrollText, EmptyBoxDrawsNothingButClearsDirty) {
  TestSurfaces t;
  ScrollText box(&t.s);
  EXPECT_TRUE(box.dirty());
  box.Draw(255, false);
  EXPECT_FALSE(box.dirty());
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);
}

}  // namespace
}  // namespace touch
