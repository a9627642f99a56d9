#include "skin/skin_button.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace touch
