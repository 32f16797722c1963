/*
 * Checks which addresses may be opened and how the frame rate is worked out from the display and
 * the target.
 */
#include "platform/system.h"

#include "tests/support/app_test.h"

namespace Engine::Platform {
namespace {

using SystemTest = Testing::AppTest;

// The scheme matches in either case, but something must follow it, and a leading space or a line
// break refuses the address. Opened addresses are kept unchanged, and refused ones leave no
// record.
TEST_F(SystemTest, OpensOnlyWebMailAndStoreAddresses) {
  const std::vector<std::string> allowed{"https://a.invalid/?q=$(x)", "HTTP://a.invalid", "mailto:help@a.invalid",
                                         "market://details?id=a"};
  for (const std::string& address : allowed) EXPECT_TRUE(System::OpenUrl(address)) << address;
  for (const char* address : {"", "https://", "file:///etc/passwd", "/bin/sh", "--help", " https://a.invalid",
                              "javascript:x", "https://a.invalid/\nb"})
    EXPECT_FALSE(System::OpenUrl(address)) << address;
  EXPECT_EQ(System::Get().openedUrls, allowed);
}

TEST_F(SystemTest, FramesFollowTheDisplayWithoutATargetAndNeverOutrunIt) {
  Display& display = Display::Get();
  display.refreshRate = 144;
  // A target above zero is capped at the refresh rate, so 10000 gives 144; zero or less means no
  // target and gives 144 too.
  for (const auto [target, rate] : {std::pair{30, 30}, {144, 144}, {10000, 144}, {1, 1}, {0, 144}, {-1, 144}}) {
    display.targetFrameRate = target;
    EXPECT_EQ(display.FrameRate(), rate) << target;
  }
}

}  // namespace
}  // namespace Engine::Platform
