/*
 * Plays a journey level asking for three gems of one kind and checks how the number on the goal
 * row follows collected gems. Collecting goes through the game command, the spawner sends a pooled
 * gem flying to the row, and the row's text changes at the landing. Time passes only when a test
 * runs it, so each delay can be checked from both sides.
 */
#include "gameplay/mechanics/gem_goal_views.h"

#include "gameplay/mechanics/gems.h"
#include "gameplay/mechanics/goal_movers.h"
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

    std::tie(row, spawner) = GoalRowAndPool<GemHudItemViewCtrl>(
        "gem_red", 3, IndicatorType::Gem,
        [](Node& node, LevelGoalArcMoveCtrl& mover) { node.Add<GemProgressIndicatorCtrl>().arcMover = mover; });
  }
  void Collect() {
    // The value 26 is the kind given to the target above, so the rules credit this gem to gem_red.
    Cell cell{.RowIdx = 0, .ColIdx = 3, .Value = 26};
    AddGemsCollectedCmd::Execute(cell, 1);
  }
  std::string Shown() const { return row->goalTargetText->text; }

  Handle<GemHudItemViewCtrl> row;
  Handle<GameMechanicIndicatorSpawnCtrl> spawner;
};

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
  for (const auto& gem : Root().FindAll<GemProgressIndicatorCtrl>()) gem->GetNode().SetActive(false);
  RunSeconds(1);
  EXPECT_EQ(Shown(), "2");  // The rules counted it; the row waits for the next gem that lands.
  // This landing takes the text from 2 to empty, because the row shows the rules' whole total, 3 -
  // 3, and not one less per landing.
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
  EXPECT_EQ(Shown(), "1");

  spawner->indicatorPools.clear();
  Collect();
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace Testing
