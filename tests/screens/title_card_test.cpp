#include "screens/title_card.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using TitleCardTest = Testing::AppTest;

// A window wider than the screen shows the sky beyond its sides but stops all else there, so the glow ends inside.
TEST_F(TitleCardTest, TheLogosGlowFadesOutWithinTheScreensSides) {
  LoadScene([](Node& root) { BuildTitleCard(root, "Splash", false); });
  const Rect glow = Root().FindNode("Glow")->WorldRect();
  EXPECT_GE(glow.min.x, 0);
  EXPECT_LE(glow.max.x, kScreenSize.x);
}

}  // namespace
}  // namespace Kestrel
