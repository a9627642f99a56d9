// The hardware-ID test of device interface paths.
#include "core/device_path.h"

#include <gtest/gtest.h>

#include <string>

namespace touch {
namespace {

TEST(IsTouchDevicePath, Cases) {
  const std::u16string guid = u"{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
  struct Case {
    std::u16string path;
    bool match;
  };
  const Case cases[] = {
      {u"\\\\?\\USB#VID_1A2B&PID_3C4D#0001#" + guid, true},   // as Windows reports it
      {u"\\\\?\\usb#vid_1a2b&pid_3c4d#0001#" + guid, true},   // as Wine reports it
      {u"\\\\?\\usb#Vid_1A2b&Pid_3c4D", true},
      {u"vid_1a2b&pid_3c4d", true},                            // exactly the substring
      {u"x#vid_1a2b&pid_3c4", false},                          // only its first 16 characters
      {u"\\\\?\\usb#vid_1a2b&pid_3c4e#0001", false},
      {u"\\\\?\\usb#vid_046d&pid_c52b#0001#" + guid, false},
      {u"", false},
      {u"vid_1a2b\u00c4pid_3c4d", false},                      // no non-ASCII folding
  };
  for (const Case& c : cases) EXPECT_EQ(IsTouchDevicePath(c.path), c.match);
}

TEST(IsTouchDevicePath, LongPathsAreSearchedToTheirEnd) {
  for (std::size_t len : {259u, 260u, 4000u}) {
    std::u16string path(len - 17, u'x');
    EXPECT_FALSE(IsTouchDevicePath(path)) << len;
    path += u"VID_1A2B&PID_3C4D";
    EXPECT_TRUE(IsTouchDevicePath(path)) << len;
  }
}

}  // namespace
}  // namespace touch
