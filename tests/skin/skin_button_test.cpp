#include "skin/skin_button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/contrast.h"
#include "skin/skin_font.h"
#include "skin_test_support.h"

namespace touch {
namespace {

using namespace test;

TEST(SkinButton, SetupAndMissingImages) {
  TestSurfaces t;
  SkinButton b(&t.s);
  EXPECT_FALSE(b.Setup(150, 282, kMissing));  // no picture; size fields stay zero
  EXPECT_EQ(b.rect().width, 0);
  EXPECT_FALSE(b.Press(150, 282, true));
  b.Draw(255, true);
  EXPECT_EQ(Scan(t.s.frame, SkinRect{0, 0, 706, 402}).count, 0);

  ASSERT_TRUE(b.Setup(150, 282, kNormal));
  EXPECT_EQ(b.rect().width, 60);
  EXPECT_EQ(b.rect().height, 20);
  EXPECT_FALSE(b.SetHoverImage(kMissing));  // allowed: the normal picture stands in
  EXPECT_TRUE(b.dirty());
}

TEST(SkinButton, PictureOfEachStateAndClick) {
  TestSurfaces t;
  SkinButton b(&t.s);
  ASSERT_TRUE(b.Setup(150, 282, kNormal));
  ASSERT_TRUE(b.SetPressedImage(kPressed));
  ASSERT_TRUE(b.SetHoverImage(kHover));
  int clicks = 0;
  b.SetOnClick([&clicks] { ++clicks; });

  struct Step {
    const char* name;
    void (*act)(SkinButton&);
    std::uint32_t color;
  };
  const Step steps[] = {
      {"normal", [](SkinButton&) {}, 0xFFFF0000u},
      {"pressed", [](SkinButton& x) { x.Press(160, 290, true); }, 0xFF00FF00u},
      {"clicked", [](SkinButton& x) { x.Release(160, 290); }, 0xFF0000FFu},
      {"released again", [](SkinButton& x) { x.Release(160, 290); }, 0xFFFF0000u},
  };
  for (const auto& s : steps) {
    s.act(b);
    ASSERT_TRUE(b.dirty()) << s.name;
    b.Draw(255, false);
    EXPECT_FALSE(b.dirty()) << s.name;
    EXPECT_EQ(t.s.frame.Pixel(150, 282), s.color) << s.name;
    EXPECT_EQ(t.s.frame.Pixel(209, 301), s.color) << s.name;
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Scan(t.s.frame, b.rect(), true).count, 0);
}

TEST(SkinButton, DrawContract) {
  TestSurfaces t;
  SkinButton b(&t.s);
  ASSERT_TRUE(b.Setup(150, 282, kNormal));
  b.Draw(255, false);
  t.s.frame.bits()[282 * 706 + 150] = 0;
  b.Draw(255, false);  // not dirty: nothing drawn
  EXPECT_EQ(t.s.frame.Pixel(150, 282), 0u);

  TestSurfaces u;
  SkinButton c(&u.s);
  ASSERT_TRUE(c.Setup(150, 282, kNormal));
  c.SetCaption(u"Agree");
  c.Draw(0, true);  // fully transparent picture and caption
  EXPECT_EQ(Scan(u.s.frame, SkinRect{0, 0, 706, 402}).count, 0);

  // A button not on screen yet: nothing drawn, even forced, and no click; once
  // enabled it is dirty and draws.
  TestSurfaces v;
  SkinButton later(&v.s);
  ASSERT_TRUE(later.Setup(150, 282, kNormal));
  int clicks = 0;
  later.SetOnClick([&clicks] { ++clicks; });
  later.SetEnabled(false);
  later.Draw(255, true);
  EXPECT_EQ(Scan(v.s.frame, SkinRect{0, 0, 706, 402}).count, 0);
  EXPECT_FALSE(later.Press(160, 290, true));
  later.Click();
  EXPECT_EQ(clicks, 0);
  later.SetEnabled(true);
  EXPECT_TRUE(later.dirty());
  later.Draw(255, false);
  EXPECT_EQ(v.s.frame.Pixel(150, 282), 0xFFFF0000u);
}

TEST(SkinButton, CaptionAlphasAndPlacement) {
  // A transparent face, a large caption: the caption's solid parts show its alpha,
  // and with the caption colour made transparent only the shadow is left.
  TestSurfaces t;
  SkinButton b(&t.s);
  ASSERT_TRUE(b.Setup(370, 350, kClear));
  b.SetCaption(u"MW");
  b.SetFontSize(20.0f);
  b.hoverColor = SkinColorFromWord(kWhiteWord);
  b.Draw(255, true);
  const PixelStats text = Scan(t.s.frame, b.rect());
  EXPECT_EQ(text.maxAlpha, 254);  // normal colour: blue at 254
  EXPECT_EQ(text.maxRed, 0);
  EXPECT_EQ(Scan(t.s.frame, b.rect(), true).count, 0);

  TestSurfaces u;
  SkinButton shadowOnly(&u.s);
  ASSERT_TRUE(shadowOnly.Setup(370, 350, kClear));
  shadowOnly.SetCaption(u"MW");
  shadowOnly.SetFontSize(20.0f);
  shadowOnly.normalColor = SkinColor{0, 0, 160, 233};
  shadowOnly.Draw(255, true);
  const PixelStats shadow = Scan(u.s.frame, shadowOnly.rect());
  EXPECT_EQ(shadow.maxAlpha, 50);
  // The shadow sits one pixel right of and one pixel below the caption.
  EXPECT_EQ(shadow.left, text.left + 1);
  EXPECT_EQ(shadow.top, text.top + 1);
}

TEST(SkinButton, ACaptionTooWideForItsButtonIsDrawnOnOneLineInside) {
  // The 81 x 24 face of Browse, Agree and Disagree, transparent so that only the
  // caption and its shadow leave pixels. A caption that wrapped would leave a
  // second line (or spill above and below); one at the old size would reach the
  // button's sides.
  struct Case {
    const char* name;
    std::u16string caption;
  };
  const Case cases[] = {
      {"German", u"Stimme nicht zu"},
      {"Italian", u"Non accetto"},
      {"Korean", u"\ub3d9\uc758\ud558\uc9c0 \uc54a\uc74c"},  // 동의하지 않음
  };
  for (const Case& c : cases) {
    TestSurfaces t;
    SkinButton b(&t.s);
    ASSERT_TRUE(b.Setup(530, 350, kClear));
    b.SetCaption(c.caption);
    b.Draw(255, true);
    const SkinRect r = b.rect();
    const PixelStats ink = Scan(t.s.frame, r);
    ASSERT_GT(ink.count, 0) << c.name;
    EXPECT_EQ(Scan(t.s.frame, r, true).count, 0) << c.name << ": drawn outside the button";
    EXPECT_LE(ink.bottom - ink.top + 1, 15) << c.name << ": more than one line";
    EXPECT_GE(ink.top, r.y + 3) << c.name;
    EXPECT_LE(ink.bottom, r.y + r.height - 3) << c.name;
    // The 4-pixel margins, give or take the glyphs' side bearings and the shadow.
    EXPECT_GE(ink.left, r.x + 3) << c.name;
    EXPECT_LE(ink.right, r.x + r.width - 3) << c.name;
    // Centred as before.
    EXPECT_LE(std::abs((ink.left - r.x) - (r.x + r.width - 1 - ink.right)), 2) << c.name;
  }
}

TEST(SkinButton, FocusRingIsATwoPixelRoundedOutlineInsideTheButton) {
  TestSurfaces t;
  SkinButton b(&t.s);
  ASSERT_TRUE(b.Setup(450, 350, kClear));
  b.Draw(255, true);
  EXPECT_FALSE(b.focusRing());
  b.SetFocusRing(true);
  EXPECT_TRUE(b.dirty());
  b.Draw(255, false);
  const SkinRect r = b.rect();
  const PixelStats ring = Scan(t.s.frame, r);
  EXPECT_EQ(Scan(t.s.frame, r, true).count, 0) << "nothing outside the button";
  EXPECT_EQ(ring.left, r.x + 1);
  EXPECT_EQ(ring.top, r.y + 1);
  EXPECT_EQ(ring.right, r.x + r.width - 2);
  EXPECT_EQ(ring.bottom, r.y + r.height - 2);
  // Straight sides two pixels wide, white over a transparent (black) face;
  // rounded corners; empty inside.
  for (const int row : {1, 2}) {
    const std::uint32_t top = t.s.frame.Pixel(r.x + 40, r.y + row);
    EXPECT_EQ(AlphaOf(top), 255) << row;
    EXPECT_EQ(RedOf(top), 255) << row;
    EXPECT_EQ(BlueOf(top), 255) << row;
    EXPECT_EQ(AlphaOf(t.s.frame.Pixel(r.x + row, r.y + 12)), 255) << row;
  }
  EXPECT_EQ(AlphaOf(t.s.frame.Pixel(r.x + 40, r.y + 3)), 0);
  EXPECT_LT(AlphaOf(t.s.frame.Pixel(r.x + 1, r.y + 1)), 200) << "the corner is rounded off";
  // Inside the sides nothing (the rounded corners' inner edges reach a little further in).
  EXPECT_EQ(Scan(t.s.frame, SkinRect{r.x + 3, r.y + 6, r.width - 6, r.height - 12}).count, 0);
  EXPECT_EQ(Scan(t.s.frame, SkinRect{r.x + 6, r.y + 3, r.width - 12, r.height - 6}).count, 0);

  // At a page's alpha, and gone again when the focus leaves.
  TestSurfaces u;
  SkinButton faded(&u.s);
  ASSERT_TRUE(faded.Setup(450, 350, kClear));
  faded.SetFocusRing(true);
  faded.Draw(128, true);
  EXPECT_NEAR(AlphaOf(u.s.frame.Pixel(r.x + 40, r.y + 1)), 128, 1);
  faded.SetFocusRing(false);
  EXPECT_TRUE(faded.dirty());
  EraseWholeFrame(u.s);
  faded.Draw(255, false);
  EXPECT_EQ(Scan(u.s.frame, r).count, 0);
}

// On every kind of face (light, dark, saturated, see-through over the window's
// background) and at 100 % and 200 %, the ring's pixels differ from
// the same pixels without the ring by 3:1 or more, over two layout pixels of
// each side.
TEST(SkinButton, FocusRingStandsOutThreeToOneFromEveryFace) {
  const auto luminance = [](std::uint32_t p) { return RelativeLuminance(RedOf(p), GreenOf(p), BlueOf(p)); };
  struct Face {
    const char* name;
    std::uint16_t image;
    std::uint32_t background;
  } const faces[] = {
      {"white", kGlow, 0}, {"red", kNormal, 0}, {"green", kPressed, 0}, {"blue", kHover, 0},
      {"clear over dark", kClear, 0xFF102030u}, {"clear over mid blue", kClear, 0xFF3366CCu},
      {"clear over light", kClear, 0xFFE6EDF4u},
  };
  for (const std::uint32_t dpi : {96u, 192u}) {
    for (const Face& f : faces) {
      SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(dpi));
      TestSurfaces plain{DisplayScale(dpi)}, focused{DisplayScale(dpi)};
      for (TestSurfaces* t : {&plain, &focused}) {
        if (f.background) t->FillBackground(f.background);
        EraseWholeFrame(t->s);
        SkinButton b(&t->s);
        ASSERT_TRUE(b.Setup(100, 100, f.image));
        b.SetFocusRing(t == &focused);
        b.Draw(255, true);
      }
      SkinButton probe(&plain.s);
      ASSERT_TRUE(probe.Setup(100, 100, f.image));
      const SkinRect r = plain.s.frame.scale().Cover(probe.rect());
      const int f2 = static_cast<int>(dpi / 96);
      // Across the middle of the left side and down the middle of the top side.
      for (int i = 0; i < 4 * f2; ++i) {
        const int ringRow = i >= f2 && i < 3 * f2;
        const std::uint32_t pl = plain.s.frame.Pixel(r.x + i, r.y + r.height / 2);
        const std::uint32_t fo = focused.s.frame.Pixel(r.x + i, r.y + r.height / 2);
        const std::uint32_t plTop = plain.s.frame.Pixel(r.x + r.width / 2, r.y + i);
        const std::uint32_t foTop = focused.s.frame.Pixel(r.x + r.width / 2, r.y + i);
        if (ringRow) {
          EXPECT_GE(ContrastRatio(luminance(pl), luminance(fo)), 3.0) << "left " << i;
          EXPECT_GE(ContrastRatio(luminance(plTop), luminance(foTop)), 3.0) << "top " << i;
        } else {
          EXPECT_EQ(pl, fo) << "left " << i;
          EXPECT_EQ(plTop, foTop) << "top " << i;
        }
      }
    }
  }
}

TEST(SkinButton, ClickWithoutTheMouseRunsTheActionAndKeepsTheState) {
  TestSurfaces t;
  SkinButton b(&t.s);
  int clicks = 0;
  b.Click();  // no picture, no callback: nothing
  ASSERT_TRUE(b.Setup(450, 350, kNormal));
  b.SetOnClick([&clicks] { ++clicks; });
  b.Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b.state(), ButtonState::Normal);
}

TEST(SkinButton, ACaptionThatFitsKeepsItsSize) {
  TestSurfaces t;
  SkinButton b(&t.s);
  ASSERT_TRUE(b.Setup(530, 350, kClear));
  b.SetCaption(u"Agree");
  b.Draw(255, true);
  const PixelStats ink = Scan(t.s.frame, b.rect());
  std::int32_t width = 0, height = 0;
  MeasureText(u"Agree", 12.0f, 32767, &width, &height);
  ASSERT_GT(width, 0);
  // The ink is the measured line plus the shadow's pixel, within the side bearings.
  EXPECT_NEAR(ink.right - ink.left + 1, width, 3);

  // A change of caption is measured again: after a long one that shrank, a short
  // one is drawn at its own size again.
  TestSurfaces u;
  SkinButton again(&u.s);
  ASSERT_TRUE(again.Setup(530, 350, kClear));
  again.SetCaption(u"Stimme nicht zu");
  again.Draw(255, true);
  again.SetCaption(u"Agree");
  EraseWholeFrame(u.s);
  again.Draw(255, true);
  const PixelStats back = Scan(u.s.frame, again.rect());
  EXPECT_EQ(back.left, ink.left);
  EXPECT_EQ(back.right, ink.right);
  EXPECT_EQ(back.top, ink.top);
}

}  // namespace
}  // namespace touch
