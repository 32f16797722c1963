#include "gameplay/mechanics/apples/apple_views.h"

#include "gameplay/classic/grid_tile.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/impact_effects.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/data/config_providers.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

// A goal of three red apples, its row in the HUD and a pool of flying apples.
struct AppleGoalViews : MechanicsTest {
  AppleGoalViews() {
    PlayLevel({JourneyTest::Goal("apple_red", 3)});
    auto red = std::make_shared<AppleDataModel>();
    red->guid = "apple_red";
    red->imageLutIdx = 220;
    target = std::make_shared<AppleTargetRTO>(3, red);
    AppleState::SetMultiTargets({target});

    std::tie(row, spawner) = GoalRowAndPool<AppleHudItemViewCtrl, AppleIndicatorSpawnCtrl>(
        "apple_red", 3, IndicatorType::Apple,
        [](Node& node, LevelGoalArcMoveCtrl& mover) { node.Add<AppleProgressIndicatorCtrl>().arcMoveCtrl = mover; }, 2);
  }
  // As the fall does: the rules count it, and it is seen leaving.
  void Collect(std::shared_ptr<AppleTargetRTO> of) {
    if (of) AppleState::SetCollected(220);
    AppleEvents::Get().AppleCollected.Raise(of, Cell{7, 3});
  }
  std::string Shown() const { return row->goalTargetText->text; }
  int Flying() const { return AppleState::Get().ApplesToCollect; }

  std::shared_ptr<AppleTargetRTO> target;
  Handle<AppleHudItemViewCtrl> row;
  Handle<AppleIndicatorSpawnCtrl> spawner;
};

TEST_F(AppleGoalViews, TheRowCountsAnAppleWhenItsFlightEndsWhetherItLandsOrIsTakenBack) {
  EXPECT_EQ(Shown(), "3");
  Collect(target);
  EXPECT_EQ(Flying(), 1);  // Off at once; the win waits while it flies.
  RunSeconds(0.2);
  EXPECT_EQ(Shown(), "3");
  RunSeconds(1);
  EXPECT_EQ(std::pair(Flying(), Shown()), std::pair(0, std::string("2")));

  // Taken back on the way, it settles as if it had landed.
  Collect(target);
  RunSeconds(0.4);
  for (const auto& apple : Root().FindAll<AppleProgressIndicatorCtrl>()) apple->GetNode().SetActive(false);
  EXPECT_EQ(std::pair(Flying(), Shown()), std::pair(0, std::string("1")));

  // An apple of no goal flies nowhere.
  Collect(nullptr);
  RunSeconds(0.2);
  EXPECT_EQ(Flying(), 0);
  EXPECT_TRUE(Logged("TARGET IS NULL FOR APPLE INDICATOR"));
  Collect(target);
  RunSeconds(1.2);
  EXPECT_EQ(Shown(), "");  // Met.
  EXPECT_TRUE(row->goalCompleted);
}

TEST_F(AppleGoalViews, AnAppleThatCannotFlyIsCountedAtOnce) {
  Collect(target);
  Collect(target);
  Collect(target);  // The pool holds two: the third lands at once, and its row counts what the rules have.
  EXPECT_EQ(std::pair(Flying(), Shown()), std::pair(2, std::string("")));
  RunSeconds(1.2);
  EXPECT_EQ(Flying(), 0);

  int landed = 0;
  target->Collected.Subscribe(*row, [&landed] { ++landed; });
  spawner->indicatorPools.clear();
  Collect(target);
  EXPECT_EQ(std::pair(Flying(), landed), std::pair(0, 1));
}

TEST_F(AppleGoalViews, ALineClearedWhileApplesFallStopsTimeForAMoment) {
  auto& hitStop = Root().AddChild("HitStop").Add<HitStopCtrl>();
  RunFrames(1);
  AppleEvents::Get().AppleHitStop.Raise();
  EXPECT_EQ(Time::Get().scale, CurrentConfig<EffectsConfig>()->hitStopTimeScale);
  RunSeconds(CurrentConfig<EffectsConfig>()->hitStopDuration + 0.05);
  EXPECT_EQ(Time::Get().scale, 1);
  hitStop.GetNode().Destroy();
}

TEST_F(AppleGoalViews, AnAppleHeldOverATileShowsItsOwnPictureOnThePreview) {
  target->apple->previewTile = Sprite::Find("apples/apple_green");
  GridTileUiCtrl& tile = Tile(3, 3);
  tile.SetHover(220, ShapeColor::Blue, 0.5f);
  const Image& main = *tile.gridTileUiPreviewCtrl->cellMainImage;
  EXPECT_EQ(main.sprite, Sprite::Find("apples/apple_green"));
  EXPECT_EQ(main.color.a, 0.5f);
  tile.ClearHover();
}

}  // namespace
}  // namespace Testing
