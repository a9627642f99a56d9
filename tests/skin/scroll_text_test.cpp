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

namespace touch {
namespace {

using namespace test;

// The first line of the Italian license: it fills the box's width at 100 %, and
// its glyphs hinted at 18 or 24 pixels are wider than 1.5 or 2 times those at
// 12, so it wraps onto a second line at 150 % and 200 %.
constexpr char16_t kFillsTheWidth[] = u"CONTRATTO DI LICENZA CON L'UTENTE FINALE PER IL SOFTWARE ORVANEL MULTITOUCH V5";

TEST(ScrollText, LinesAreMeasuredAtTheScaleTheyAreDrawnAt) {
  struct Case {
    std::uint32_t dpi;
    std::int32_t height;  // layout units
  };
  const Case cases[] = {{96, 14}, {144, 28}, {192, 28}};
  for (const Case& c : cases) {
    TestSurfaces t{DisplayScale(c.dpi)};
    ScrollText box(&t.s);
    box.SetText(kFillsTheWidth);
    ASSERT_EQ(box.logic().lines.size(), 1u);
    EXPECT_EQ(box.logic().lines[0].height, c.height) << c.dpi;
    EXPECT_EQ(box.logic().contentHeight, 30 + c.height) << c.dpi;
    // What is drawn at that scale takes the rows the measure gave it: the line
    // starts 60 below the box's top (clear of its fade-in) and its text ends
    // within its measured height, before the 30-pixel gap to its repeat.
    box.logic().offset = -60;
    box.Draw(255, true);
    const SkinRect r = box.rect();
    const SkinRect band = t.s.frame.scale().Cover(SkinRect{r.x, r.y + 60, r.width, c.height + 29});
    const PixelStats drawn = Scan(t.s.frame, band);
    ASSERT_GT(drawn.count, 0) << c.dpi;
    const double rows = (drawn.bottom - band.y + 1) / (14.0 * t.s.frame.scale().factor());
    EXPECT_GT(rows, c.height / 14 - 0.5) << c.dpi;
    EXPECT_LE(rows, c.height / 14) << c.dpi;
  }
}

TEST(ScrollText, RemeasuredAfterTheScaleChangesKeepingTheOffset) {
  TestSurfaces at96;
  ScrollText box(&at96.s);
  box.SetText(kFillsTheWidth);
  box.logic().offset = 7;
  ASSERT_EQ(box.logic().lines[0].height, 14);
  // The surfaces are made again at 200 %, as the window does on WM_DPICHANGED.
  at96.s.frame.Create(nullptr, kWindowWidth, kWindowHeight, DisplayScale(192));
  at96.s.background.Create(nullptr, kWindowWidth, kWindowHeight, DisplayScale(192));
  box.Remeasure();
  EXPECT_EQ(box.logic().lines[0].height, 28);
  EXPECT_EQ(box.logic().contentHeight, 58);
  EXPECT_EQ(box.logic().offset, 7);
  EXPECT_TRUE(box.dirty());
}

}  // namespace
}  // namespace touch
