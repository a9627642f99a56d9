// Where the wizard's widgets stand and what they show, in layout pixels of the
// 706 x 402 window (the display scale multiplies them when drawing): positions,
// sizes, artwork ids and font sizes, one entry per widget. The pages read their
// widgets' places from here and nowhere else, except the language buttons', which
// are columns of the language table.
#pragma once

#include <cstdint>

namespace touch::layout {

// A skinned button: its corner and its three pictures.
struct ButtonPlace {
  std::int32_t x, y;
  std::uint16_t normal, pressed, hover;
};
// A picture: its corner and its artwork.
struct PicturePlace {
  std::int32_t x, y;
  std::uint16_t image;
};
// A one-line or two-line text: its rectangle, its horizontal alignment (0 left,
// 1 centred) and its font size.
struct LabelPlace {
  std::int32_t x, y, width, height;
  std::uint8_t horizontal;
  float fontSize;
};
// A title centred over the window with a rule under it: its top and font size.
struct TitlePlace {
  std::int32_t y;
  float fontSize;
};
// One glow of the touch trail, placed relative to the trail's point.
struct GlowPlace {
  std::int32_t offsetX, offsetY;
  std::uint16_t image;
};

// Over every page, in the top right corner.
inline constexpr ButtonPlace kCloseButton{674, 1, 201, 202, 203};

// The Language page: the logo. Its language buttons stand where their rows of
// the language table (core/languages.h) place them.
inline constexpr PicturePlace kLogo{125, 71, 204};

// The License page. The license box keeps the place its scroll logic starts
// with: (103, 76), 500 x 167, text offset -83.
inline constexpr TitlePlace kLicenseTitle{47, 25.0f};
inline constexpr TitlePlace kPathTitle{256, 14.0f};
inline constexpr LabelPlace kPathLabel{103, 280, 500, 50, 0, 12.0f};
// The space needed and free, right under the path's last line: its top moves
// with the lines the path takes (the place here is under one line), its bottom
// stays above the buttons.
inline constexpr LabelPlace kSpaceLine{103, 300, 500, 48, 0, 11.0f};
inline constexpr ButtonPlace kBrowseButton{370, 350, 211, 212, 213};
inline constexpr ButtonPlace kAgreeButton{450, 350, 211, 212, 213};
inline constexpr ButtonPlace kDisagreeButton{530, 350, 211, 212, 213};
inline constexpr float kCaptionFontSize = 12.0f;

// The Device page: the picture of the screen, the waiting bar with its running
// band, the prompt; after a while without the screen, under the prompt, the line
// that it can be plugged in later (one line or two, centred on the button) and
// Install now.
inline constexpr PicturePlace kDevicePicture{119, 82, 236};
inline constexpr PicturePlace kWaitingBar{140, 306, 214};
inline constexpr PicturePlace kWaitingBand{0, 23, 215};  // relative to the bar
inline constexpr LabelPlace kDevicePrompt{103, 355, 500, 30, 1, 12.0f};
inline constexpr LabelPlace kDeviceLater{103, 372, 420, 26, 1, 10.0f};
inline constexpr ButtonPlace kInstallNowButton{530, 372, 211, 212, 213};

// The Installing page: the touch trail's glows, the progress bar (in the colour
// band of the waiting bar and at its width, in the gap between the trail's area
// and the status line) and the status line.
inline constexpr GlowPlace kTrailGlows[] = {
    {-68, 5, 220}, {-55, -50, 218}, {-22, -60, 216}, {8, -50, 219}, {28, -32, 217},
};
inline constexpr PicturePlace kProgressBar{140, 341, 214};
inline constexpr LabelPlace kStatusLine{103, 355, 500, 30, 1, 12.0f};

}  // namespace touch::layout
