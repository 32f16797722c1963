#include "gameplay/mechanics/goal_lists.h"

#include "engine/ui/text.h"
#include "gameplay/mechanics/balloon_views.h"
#include "gameplay/mechanics/balloons.h"
#include "gameplay/mechanics/butterflies.h"
#include "gameplay/mechanics/butterfly_views.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/fireworks.h"
#include "gameplay/mechanics/gem_goal_views.h"
#include "gameplay/mechanics/gems.h"
#include "screens/goal_list_view.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

std::shared_ptr<GemTargetDataModel> GemTarget(std::string_view guid, int count, int collected) {
  auto target = std::make_shared<GemTargetDataModel>();
  target->gem = GemDataService::GetDataModelFromId(guid);
  target->targetCount = count;
  target->CollectedCount = collected;
  return target;
}

JourneyGoalTargetDataModel Goal(std::string type, int target, bool enabled = true) {
  return {.enabled = enabled, .targetType = std::move(type), .targetValue = target};
}

struct GoalListTest : AppTest {
  GoalListTest() {
    LoadScene([this](Node& root) { list = BuildGoalList(root, "Goals"); });
  }
  // Each item's count text, or "tick" once met.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& item : list->items) {
      std::string text = item->tick->GetNode().IsActiveSelf() ? "tick" : item->txtTarget->text;
      if (dynamic_cast<LevelGemListViewItemCtrl*>(item.Get())) text += " gem";
      shown.push_back(text);
    }
    return shown;
  }

  Handle<LevelGoalListCtrl> list;
};

TEST_F(GoalListTest, ALostLevelListsWhatEachGoalLacksWithItsKindsItemOrTheGenericOne) {
  GemsState::SetMultiGemTargetDataModels({GemTarget("gem_red", 3, 1), GemTarget("gem_blue", 2, 2)});
  FireworksState::Get().CollectedCount = 0;
  list->Show({Goal("score", 900), Goal("gem_red", 3), Goal("fireworks", 2), Goal("gem_blue", 2), Goal("box", 4, false)},
             false);
  EXPECT_THAT(Shown(), testing::ElementsAre("2 gem", "2", "tick gem"));
  EXPECT_TRUE(list->GetNode().IsActiveSelf());
}

TEST_F(GoalListTest, AWonLevelTicksEveryGoalWhateverTheNextLevelHasCounted) {
  GemsState::SetMultiGemTargetDataModels({GemTarget("gem_red", 3, 0)});
  list->Show({Goal("gem_red", 3), Goal("apple_green", 2)}, true);
  EXPECT_THAT(Shown(), testing::ElementsAre("tick gem", "tick"));
}

// Their items follow the level's targets: the count that the panel gives, and a tick once a landing meets it.
TEST_F(GoalListTest, BalloonsAndButterfliesHaveTheirOwnItemsWithTheirTargetsPictures) {
  auto balloon = std::make_shared<BalloonTargetDataModel>();
  balloon->balloon = BalloonDataService::GetDataModelFromId("balloon_red");
  balloon->targetCount = 3;
  balloon->CollectedCount = 1;
  BalloonState::SetMultiBalloonTargetDataModels({balloon});
  auto butterfly = std::make_shared<ButterflyTargetDataModel>();
  butterfly->butterfly = ButterflyDataService::GetDataModelFromId("butterfly_blue");
  butterfly->targetCount = 2;
  ButterflyState::SetMultiGoalTarget({butterfly});
  ASSERT_TRUE(balloon->balloon && butterfly->butterfly);

  list->Show({Goal("balloon_red", 3), Goal("butterfly_blue", 2)}, false);
  ASSERT_EQ(list->items.size(), 2u);
  const auto* balloonItem = dynamic_cast<BalloonItemViewCtrl*>(list->items[0].Get());
  const auto* butterflyItem = dynamic_cast<ButterflyItemViewCtrl*>(list->items[1].Get());
  ASSERT_TRUE(balloonItem && butterflyItem);
  EXPECT_EQ(balloonItem->image->sprite, BalloonPicture(*balloon->balloon));
  EXPECT_EQ(butterflyItem->image->sprite, ButterflyIcon(*butterfly->butterfly));
  EXPECT_THAT(Shown(), testing::ElementsAre("2", "2"));

  balloon->CollectedCount = 3;
  balloon->OnCollected.Raise();
  RunFrames(2);
  EXPECT_THAT(Shown(), testing::ElementsAre("tick", "2"));
}

TEST_F(GoalListTest, AnItemWithoutAPictureNamesItsKind) {
  list->Show({Goal("gem_red", 1), Goal("balloon_black", 2)}, false);  // A balloon that no catalogue has.
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_TRUE(list->items[0]->image->GetNode().IsActiveSelf());
  EXPECT_FALSE(list->items[0]->txtKind->GetNode().IsActiveSelf());
  EXPECT_FALSE(list->items[1]->image->GetNode().IsActiveSelf());
  EXPECT_EQ(list->items[1]->txtKind->text, "Balloons");
}

TEST_F(GoalListTest, AScoreLevelListsNothingAndHidesTheList) {
  list->Show({Goal("score", 1500)}, false);
  EXPECT_TRUE(list->items.empty());
  EXPECT_FALSE(list->GetNode().IsActiveSelf());
}

TEST_F(GoalListTest, ACountStaysWithinItsTarget) {
  GemsState::SetMultiGemTargetDataModels({GemTarget("gem_red", 3, 3)});
  EXPECT_EQ(GetGoalTargetCollectedQry::Execute(Goal("gem_red", 2)), 2);
  EXPECT_EQ(GetGoalTargetCollectedQry::Execute(Goal("gem_violet", 2)), 0);
}

struct GemGeneratorTest : AppTest {};

TEST_F(GemGeneratorTest, SevenTargetsMakeTwoRowsOfFourAndAMetTargetShowsItsTickAtOnce) {
  GemsState::Targets targets;
  for (int i = 0; i < 7; ++i) targets.push_back(GemTarget("gem_green", 2, i == 5 ? 2 : 0));
  GemsState::SetMultiGemTargetDataModels(targets);
  Handle<Node> rows;
  LoadScene([&](Node& root) {
    rows = root.AddChild("Rows");
    auto& generator = root.Add<GemGeneratorCtrl>();
    generator.rowContainer = rows;
    generator.rowTemplate = [](Node& parent) -> Node& { return parent.AddChild("Row"); };
    generator.itemTemplate = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Gem");
      auto& item = node.Add<LevelGemListViewItemCtrl>();
      item.image = node.AddChild("Picture").Add<Image>();
      item.tick = node.AddChild("Tick").Add<Image>();
      item.txtTarget = node.AddChild("Count").Add<Text>();
      return node;
    };
  });
  RunFrames();
  ASSERT_EQ(rows->ChildCount(), 2);
  EXPECT_EQ(rows->Child(0).ChildCount(), 4);
  EXPECT_EQ(rows->Child(1).ChildCount(), 3);
  const auto itemAt = [&](int row, int col) { return rows->Child(row).Child(col).Get<LevelGemListViewItemCtrl>(); };
  EXPECT_TRUE(itemAt(1, 1)->tick->GetNode().IsActiveSelf());
  EXPECT_FALSE(itemAt(0, 0)->tick->GetNode().IsActiveSelf());
  EXPECT_EQ(itemAt(0, 0)->txtTarget->text, "2");

  // A gem that lands counts in its item.
  targets[0]->CollectedCount = 2;
  targets[0]->OnCollected.Raise();
  EXPECT_TRUE(itemAt(0, 0)->tick->GetNode().IsActiveSelf());
}

}  // namespace
}  // namespace Testing
