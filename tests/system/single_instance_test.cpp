// The single-instance mutex under Wine: the name taken from the product key, a
// second holder refused until the first has gone, and the running copy's window
// found and shown only when it is on screen.
#include "system/single_instance.h"

#include <gtest/gtest.h>

#include <memory>

namespace touch {
namespace {

TEST(InstanceMutexNameTest, IsTheProductKeysLastComponentInTheGlobalNamespace) {
  EXPECT_EQ(InstanceMutexName(u"SOFTWARE\\OrvanelV5"), u"Global\\OrvanelV5Setup");
  EXPECT_EQ(InstanceMutexName(u"OrvanelV5"), u"Global\\OrvanelV5Setup");
}

TEST(SingleInstanceTest, ASecondHolderIsRefusedUntilTheFirstHasGone) {
  const std::u16string name = u"Global\\SingleInstanceTestSetup";
  auto first = std::make_unique<SingleInstance>();
  ASSERT_EQ(first->Acquire(name), SingleInstance::Result::Acquired);
  SingleInstance second;
  EXPECT_EQ(second.Acquire(name), SingleInstance::Result::HeldElsewhere);
  // A refused copy keeps nothing open: once the first goes, the name is free.
  first.reset();
  SingleInstance third;
  EXPECT_EQ(third.Acquire(name), SingleInstance::Result::Acquired);
  // The Global name and the session's own are different names.
  SingleInstance local;
  EXPECT_EQ(local.Acquire(u"SingleInstanceTestSetup"), SingleInstance::Result::Acquired);
}

class OtherCopyWindowTest : public ::testing::Test {
 protected:
  static constexpr wchar_t kClass[] = L"SingleInstanceTestClass";
  static constexpr wchar_t kTitle[] = L"Single Instance Test";

  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, kClass, kTitle, WS_POPUP, 10, 10, 100, 100, nullptr, nullptr, wc.hInstance,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    // Something else in front, as when the user has moved on to another program.
    other_ = CreateWindowExW(0, kClass, L"Something else", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100, nullptr,
                             nullptr, wc.hInstance, nullptr);
    ASSERT_NE(other_, nullptr);
    SetForegroundWindow(other_);
  }
  void TearDown() override {
    DestroyWindow(window_);
    DestroyWindow(other_);
  }

  HWND window_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(OtherCopyWindowTest, AHiddenWindowStaysHidden) {
  EXPECT_FALSE(BringOtherCopyForward(u"SingleInstanceTestClass", u"Single Instance Test"));
  EXPECT_FALSE(IsWindowVisible(window_));
  EXPECT_EQ(GetForegroundWindow(), other_);
}

TEST_F(OtherCopyWindowTest, AVisibleWindowComesToTheFrontRestored) {
  ShowWindow(window_, SW_SHOWMINIMIZED);
  ASSERT_TRUE(IsIconic(window_));
  EXPECT_TRUE(BringOtherCopyForward(u"SingleInstanceTestClass", u"Single Instance Test"));
  EXPECT_FALSE(IsIconic(window_));
  EXPECT_EQ(GetForegroundWindow(), window_);
}

TEST_F(OtherCopyWindowTest, NoWindowOfThatTitleIsNotFound) {
  ShowWindow(window_, SW_SHOW);
  EXPECT_FALSE(BringOtherCopyForward(u"SingleInstanceTestClass", u"Another title"));
}

}  // namespace
}  // namespace touch
