#include "gameplay/powerups/board/magnet_run.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

struct MagnetVisualsTest : Testing::AppTest {};

// The layered engine's intro: one lit column per rectangle, under the container it is given, and no anvil to wait for.
TEST_F(MagnetVisualsTest, TheIntroLightsEachGivenRectangleUnderTheGivenContainer) {
  Node& under = Root().AddChild("UnderTiles").Place({}, {800, 800});
  auto& visuals = Root().AddChild("Magnet").Add<MagnetPowerupVisualsCtrl>();
  visuals.columnEffectTemplate = [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Column");
    node.Add<MagnetPowerupColumnEffectCtrl>();
    return node;
  };
  Routine intro = visuals.PlayIntro({Rect{{-200, -400}, {-100, 400}}, Rect{{100, -300}, {300, 400}}}, under);
  RunFrames(2);
  EXPECT_FALSE(intro.IsRunning());

  const auto columns = under.FindAll<MagnetPowerupColumnEffectCtrl>();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0]->GetNode().size, Vec2(100, 800));
  EXPECT_EQ(columns[0]->GetNode().position, Vec2(-150, 0));
  EXPECT_EQ(columns[1]->GetNode().size, Vec2(200, 700));
  EXPECT_EQ(columns[1]->GetNode().position, Vec2(200, 0));
}

}  // namespace
}  // namespace Kestrel
