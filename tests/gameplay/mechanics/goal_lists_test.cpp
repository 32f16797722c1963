/*
 * Feeds goal records and collection targets to list items and to the gem row generator, then reads
 * back the picture, count or tick that they show. Targets go into the static state of their kind
 * before the items or rows that follow them are built. Afterwards a test changes CollectedCount
 * and raises OnCollected on the same target, which is how an item learns of a landing. The number
 * shown is what is left to collect, not the target.
 */
#include "gameplay/mechanics/goal_lists.h"

#include "engine/ui/text.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/gems/gem_goal_views.h"
#include "gameplay/mechanics/gems/gems.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Writing CollectedCount raises no event. It has to be set before an item first reads it, or be
// followed by OnCollected.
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

// Items given goal records, as a level screen's list gives them.
struct GoalListItemTest : AppTest {
  // The scene starts empty and its root is kept, so a test can fill the states before Make adds
  // items.
  GoalListItemTest() {
    LoadScene([this](Node& root) { this->root = root; });
  }
  template <class Item>
  Item& Make() {
    // The item's parts are wired before it is returned, because SetData and the frames after it
    // write to them.
    Node& node = root->AddChild("Item");
    auto& item = node.Add<Item>();
    item.image = node.AddChild("Picture").Add<Image>();
    item.tick = node.AddChild("Tick").Add<Image>();
    item.txtTarget = node.AddChild("Count").Add<Text>();
    item.txtKind = node.AddChild("Kind").Add<Text>();
    return item;
  }
  // The count text, or "tick" once met.
  static std::string Shown(const LevelGoalListItemCtrl& item) {
    return item.tick->GetNode().IsActiveSelf() ? "tick" : item.txtTarget->text;
  }

  Handle<Node> root;
};

// Their items follow the level's targets: the count that they are given, and a tick once a landing meets it.
TEST_F(GoalListItemTest, BalloonsAndButterfliesFollowTheirTargetsWithTheirPictures) {
  auto balloon = std::make_shared<BalloonTargetDataModel>();
  balloon->balloon = BalloonDataService::GetDataModelFromId("balloon_red");
  balloon->targetCount = 3;
  balloon->CollectedCount = 1;
  // The test keeps the same shared targets, so a later change to one and a raise on it reach the
  // item.
  BalloonState::SetMultiBalloonTargetDataModels({balloon});
  auto butterfly = std::make_shared<ButterflyTargetDataModel>();
  butterfly->butterfly = ButterflyDataService::GetDataModelFromId("butterfly_blue");
  butterfly->targetCount = 2;
  ButterflyState::SetMultiGoalTarget({butterfly});
  // Stops the test if a catalogue lacks either id, as both models are dereferenced for their
  // pictures below.
  ASSERT_TRUE(balloon->balloon && butterfly->butterfly);

  auto& balloonItem = Make<BalloonItemViewCtrl>();
  auto& butterflyItem = Make<ButterflyItemViewCtrl>();
  balloonItem.SetData(Goal("balloon_red", 3), 1);
  butterflyItem.SetData(Goal("butterfly_blue", 2), 0);
  RunFrames();
  EXPECT_EQ(balloonItem.image->sprite, BalloonPicture(*balloon->balloon));
  EXPECT_EQ(butterflyItem.image->sprite, ButterflyIcon(*butterfly->butterfly));
  // The balloons have 3 - 1 = 2 left and the butterflies 2 - 0 = 2.
  EXPECT_EQ(Shown(balloonItem), "2");
  EXPECT_EQ(Shown(butterflyItem), "2");

  // With 3 of 3 collected nothing is left, so the tick replaces the count. The event belongs to
  // this target alone, and the butterfly item keeps its 2.
  balloon->CollectedCount = 3;
  balloon->OnCollected.Raise();
  RunFrames(2);
  EXPECT_EQ(Shown(balloonItem), "tick");
  EXPECT_EQ(Shown(butterflyItem), "2");
}

TEST_F(GoalListItemTest, AnItemWithoutAPictureNamesItsKind) {
  // This test gives the states no targets, so the gem's count of 1 has to come from the goal
  // record.
  auto& gem = Make<LevelGemListViewItemCtrl>();
  auto& balloon = Make<BalloonItemViewCtrl>();
  gem.SetData(Goal("gem_red", 1), 0);
  balloon.SetData(Goal("balloon_black", 2), 0);  // A balloon that no catalogue has.
  RunFrames();
  EXPECT_TRUE(gem.image->GetNode().IsActiveSelf());
  EXPECT_FALSE(gem.txtKind->GetNode().IsActiveSelf());
  EXPECT_EQ(Shown(gem), "1");
  // The picture's node is switched off and the name of the kind stands in for it. The gem above
  // has a picture and hides its text instead.
  EXPECT_FALSE(balloon.image->GetNode().IsActiveSelf());
  EXPECT_EQ(balloon.txtKind->text, "Balloons");
}

struct GemGeneratorTest : AppTest {};

TEST_F(GemGeneratorTest, SevenTargetsMakeTwoRowsOfFourAndAMetTargetShowsItsTickAtOnce) {
  GemsState::Targets targets;
  // Target 5 starts with 2 of 2 collected, the others with none.
  for (int i = 0; i < 7; ++i) targets.push_back(GemTarget("gem_green", 2, i == 5 ? 2 : 0));
  // The targets must be in the state before the scene loads, since the generator makes its rows
  // from them.
  GemsState::SetMultiGemTargetDataModels(targets);
  Handle<Node> rows;
  LoadScene([&](Node& root) {
    rows = root.AddChild("Rows");
    auto& generator = root.Add<GemGeneratorCtrl>();
    generator.rowContainer = rows;
    generator.rowTemplate = [](Node& parent) -> Node& { return parent.AddChild("Row"); };
    generator.itemTemplate = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Gem");
      // No txtKind is wired here, unlike in Make, so the item has to work without that text.
      auto& item = node.Add<LevelGemListViewItemCtrl>();
      item.image = node.AddChild("Picture").Add<Image>();
      item.tick = node.AddChild("Tick").Add<Image>();
      item.txtTarget = node.AddChild("Count").Add<Text>();
      return node;
    };
  });
  RunFrames();
  // Seven items fill one row of 4 and leave 3 for the next. The test stops on another row count,
  // because both rows are indexed below.
  ASSERT_EQ(rows->ChildCount(), 2);
  EXPECT_EQ(rows->Child(0).ChildCount(), 4);
  EXPECT_EQ(rows->Child(1).ChildCount(), 3);
  // Target i sits at row i / 4, column i % 4, so the met target 5 is at row 1, column 1.
  const auto itemAt = [&](int row, int col) { return rows->Child(row).Child(col).Get<LevelGemListViewItemCtrl>(); };
  EXPECT_TRUE(itemAt(1, 1)->tick->GetNode().IsActiveSelf());
  EXPECT_FALSE(itemAt(0, 0)->tick->GetNode().IsActiveSelf());
  EXPECT_EQ(itemAt(0, 0)->txtTarget->text, "2");

  // A gem that lands counts in its item.
  targets[0]->CollectedCount = 2;
  // No frame runs before the check, so the item has to update inside the event itself.
  targets[0]->OnCollected.Raise();
  EXPECT_TRUE(itemAt(0, 0)->tick->GetNode().IsActiveSelf());
}

}  // namespace
}  // namespace Testing
