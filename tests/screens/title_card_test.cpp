#include "screens/title_card.h"

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/ui/stage.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/leagues/views/gradient_mapping.h"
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

// From its second frame, with the kinds of drawing, the title card of a start past the tutorial has the programs of
// the lobby's journey pages and league tile made; a first start goes on to the tutorial's game, and makes neither.
TEST_F(TitleCardTest, AStartPastTheTutorialMakesTheLobbysProgramsWithTheKindsOfDrawing) {
  const auto tints = LoadLeagueTileProfile()->materials;
  const auto tint = std::ranges::find_if(tints, [](const auto& material) { return material != nullptr; });
  ASSERT_NE(tint, tints.end());
  const std::set<std::string> lobby{AlphaMapMaterial()->source, (*tint)->source};
  for (const bool pastTheTutorial : {true, false}) {
    SCOPED_TRACE(pastTheTutorial);
    TutorialState::SetDidCompleteTutorial(pastTheTutorial);
    LoadScene([](Node& root) { BuildTitleCard(root, "Splash", true); });
    std::vector<std::set<std::string>> prepared;
    for (int frame = 0; frame < 2; ++frame) {
      DrawList list;
      DrawScenes(list);
      prepared.emplace_back();
      for (const auto& [material, texture] : list.PreparedMaterials()) prepared.back().insert(material->source);
      RunFrames(1);
    }
    EXPECT_EQ(prepared[0], std::set<std::string>()) << "the first frame shows as soon as it can";
    EXPECT_EQ(prepared[1], pastTheTutorial ? lobby : std::set<std::string>());
  }
}

}  // namespace
}  // namespace Kestrel
