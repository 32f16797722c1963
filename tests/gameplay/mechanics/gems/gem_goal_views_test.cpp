/*
 * Checks the goal display and the goal row together against a journey level that needs three gems.
 * The display answers by goal id where a row lies and how big its gem is, and signals once the
 * rules have the full count. The row lags behind, since its text waits for each gem's flight.
 * Tests collect through the game command and then run time by hand to tell the two apart.
 */
#include "gameplay/mechanics/gems/gem_goal_views.h"

#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

struct GemGoalViews : MechanicsTest {
  GemGoalViews() {
    PlayLevel({JourneyTest::Goal("gem_red", 3)});
    auto target = TargetOf(&GemTargetDataModel::gem, "gem_red", 26, 3);
    target->gem->guidReadable = "gem_red";
    GemsState::SetMultiGemTargetDataModels({target});
    hud = Root().AddChild("GoalHud").Add<GemGoalHudCtrl>();  // Before the pool makes its gems, which look for it.

    std::tie(row, spawner) = GoalRowAndPool<GemHudItemViewCtrl>(
        "gem_red", 3, IndicatorType::Gem,
        [](Node& node, LevelGoalArcMoveCtrl& mover) { node.Add<GemProgressIndicatorCtrl>().arcMover = mover; });
  }
  void Collect() {
    Cell cell{.RowIdx = 0, .ColIdx = 3, .Value = 26};
    AddGemsCollectedCmd::Execute(cell, 1);
  }
  std::string Shown() const { return row->goalTargetText->text; }

  Handle<GemGoalHudCtrl> hud;
  Handle<GemHudItemViewCtrl> row;
  Handle<GameMechanicIndicatorSpawnCtrl> spawner;
};

TEST_F(GemGoalViews, TheGoalDisplayFindsRowsByIdAndHearsWhenEveryGemIsCounted) {
  // The area sits away from the root's origin, so a position returned without conversion into its
  // local space would not match.
  Node& area = Root().AddChild("Area").Place({100, 50}, {10, 10});
  row->GetNode().position = {400, 650};
  RunFrames(1);
  EXPECT_EQ(hud->GetRelativeGemPosition("gem_red", area), area.WorldToLocal(row->GetNode().WorldPosition()));
  EXPECT_EQ(hud->GetGemSizeDelta("gem_red"), Vec2(150, 150));
  // An id that no row carries yields zero vectors.
  EXPECT_EQ(hud->GetRelativeGemPosition("gem_blue", area), Vec2());
  EXPECT_EQ(hud->GetGemSizeDelta("gem_blue"), Vec2());

  int reached = 0;
  hud->onGoalReached.Subscribe(*hud, [&reached] { ++reached; });
  for (int gem = 0; gem < 3; ++gem) {
    // Checked before each gem, so the signal may come only with the third, and no time has run by
    // then: it follows the rules' count, not the landings.
    EXPECT_EQ(reached, 0);
    Collect();
  }
  EXPECT_EQ(reached, 1);
  RunSeconds(1.5);
  // Every gem flew to its row.
  const auto gems = Root().FindAll<GemProgressIndicatorCtrl>(Search::IncludeInactive);
  // Without this guard the loop below would pass with no gem at all.
  ASSERT_FALSE(gems.empty());
  for (const auto& gem : gems)
    EXPECT_LT(glm::distance(gem->GetNode().WorldPosition(), row->GetNode().WorldPosition()), 1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(GemGoalViews, TheRowCountsAGemWhenItsFlightLandsAndNotOneThatIsTakenBack) {
  EXPECT_EQ(Shown(), "3");
  EXPECT_EQ(UiManager::Instance()->GetHudTargetRectTransform("gem_red"), &row->GetNode());
  Collect();
  RunSeconds(0.6);  // Off after 0.1 s, on its way after another 0.2 s.
  EXPECT_EQ(Shown(), "3");
  RunSeconds(0.4);
  EXPECT_EQ(Shown(), "2");

  Collect();
  RunSeconds(0.6);
  // Switching the gem off in mid-flight takes it back before it can land.
  for (const auto& gem : Root().FindAll<GemProgressIndicatorCtrl>()) gem->GetNode().SetActive(false);
  RunSeconds(1);
  EXPECT_EQ(Shown(), "2");  // The rules counted it; the row waits for the next gem that lands.
  Collect();
  RunSeconds(1.2);
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(row->goalCompleted);
}

TEST_F(GemGoalViews, AGemThatCannotFlyIsCountedAtOnce) {
  Root().Find<IndicatorPoolCtrl>()->maxPooledObjects = 1;
  Collect();
  Collect();
  RunSeconds(0.15);
  EXPECT_EQ(Shown(), "3");
  RunSeconds(0.1);  // The second finds the pool's one gem in the air.
  // The text drops by two, 3 - 2 = 1, while the first gem is still flying: the refresh forced by
  // the second reads a total that already holds both.
  EXPECT_EQ(Shown(), "1");

  spawner->indicatorPools.clear();
  Collect();
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace Testing
