#include "gameplay/mechanics/goal_display.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_states.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/board_clear_state.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/sequencer.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

// An item whose progress the test sets.
class CountedItem : public GoalHudItemViewCtrl {
 public:
  int progress = 0;
  // Storing comes first, because the refresh reads the progress back through the override below.
  void Set(int value) {
    progress = value;
    RefreshProgress();
  }

 protected:
  int GetCurrentGoalProgress() override { return progress; }
  // With no goal events subscribed, nothing but Set changes the count during a test.
  void SubscribeGoalEvents() override {}
  void UnsubscribeGoalEvents() override {}
  void SetTargetDataModel() override {}
};

// Makes one item with separate nodes for its two states, the count while in progress and the mark
// once done, so a test can see which is active.
Node& BuildItem(Node& parent) {
  Node& node = parent.AddChild("Item").Place({}, {100, 100});
  auto& item = node.Add<CountedItem>();
  item.goalTargetText = node.AddChild("Count").Add<Text>();
  item.goalInProgressParent = item.goalTargetText->GetNode();
  item.goalCompleteParent = node.AddChild("Done");
  return node;
}

struct GoalDisplayTest : JourneyTest {
  // A journey game of one level with these goals, listed by a HUD whose generator makes the gem items.
  GoalHudCtrl& Hud(const std::vector<std::string>& goals, int perRow, float rowWidth = 400) {
    PlayLevel(Targets(goals));
    GameStates::Get().SetGameMode(GameModes::Journey);
    LoadScene([&](Node& root) {
      root.Add<UiManager>();
      Node& node = root.AddChild("Hud");
      auto& generator = node.AddChild("Gems").Add<GoalHudGeneratorCtrl>();
      generator.goalTypes = {"gem"};
      generator.itemTemplate = BuildItem;
      hud = node.Add<GoalHudCtrl>();
      hud->goalsRowContainer = node.AddChild("Rows");
      // The width is captured by value because the HUD keeps this function after Hud has returned.
      hud->rowTemplate = [rowWidth](Node& parent) -> Node& {
        return parent.AddChild("Row").Place({}, {rowWidth, 100});
      };
      hud->goalHudGeneratorCtrls = {generator};
      hud->goalsPerRow = perRow;
      hud->adjustGoalScale = true;
    });
    return *hud;
  }
  std::vector<Handle<GoalHudItemViewCtrl>> Items() const {
    return hud->goalHudGeneratorCtrls.front()->hudItemViewCtrls;
  }

  Handle<GoalHudCtrl> hud;
};

TEST_F(GoalDisplayTest, TargetsFillRowsInOrderAndOneWithoutAGeneratorKeepsItsPlace) {
  struct Case {
    std::vector<std::string> goals;
    int perRow;
    std::vector<int> rowOfItem;  // Of each item made, in order.
    int rows;
  };
  const std::string gem = Goal("gem_red", 3);
  // With three per row, goals 0 to 2 fill row 0, and 3 and 4 go to row 1. In the second case
  // curtains has no generator but still takes slot 1, so the gems in slots 0, 2 and 3 land in rows
  // 0, 1 and 1.
  for (const auto& [goals, perRow, rowOfItem, rows] : {Case{{gem, gem, gem, gem, gem}, 3, {0, 0, 0, 1, 1}, 2},
                                                       Case{{gem, Goal("curtains", 2), gem, gem}, 2, {0, 1, 1}, 2},
                                                       // No setting of the number a row divides by 0.
                                                       Case{{gem, gem}, 0, {0, 1}, 2}}) {
    GoalHudCtrl& list = Hud(goals, perRow);
    ASSERT_EQ(std::ssize(list.generatedRows), rows) << perRow;
    ASSERT_EQ(Items().size(), rowOfItem.size()) << perRow;
    for (std::size_t i = 0; i < rowOfItem.size(); ++i)
      EXPECT_EQ(Items()[i]->GetNode().Parent(), list.generatedRows[rowOfItem[i]].Get()) << perRow << " " << i;
    // Holds for each case, as even the shortest lists two goals.
    EXPECT_TRUE(list.isMultiGoalDisplay);
  }
}

TEST_F(GoalDisplayTest, OnlyARowWiderThanTheLimitShrinksTheRows) {
  // The scale is set on the container, so it applies to all rows alike. A width of 800 is drawn at
  // 800 * 0.75 = 600, while 740 is still left at full size.
  for (const auto& [width, scale] : {std::pair{800.f, 0.75f}, {740.f, 1.f}}) {
    GoalHudCtrl& list = Hud({Goal("gem_red", 3)}, 3, width);
    EXPECT_EQ(list.goalsRowContainer->scale, Vec2(scale)) << width;
  }
}

TEST_F(GoalDisplayTest, AnItemCountsWhatIsMissingAndIsTickedOnceMet) {
  Hud({Goal("gem_red", 12)}, 3);
  // The cast holds because BuildItem, the generator's template, puts a CountedItem on each node.
  auto& item = static_cast<CountedItem&>(*Items().front());
  auto& progressed = item.GetNode().Add<SequencerCtrl>();
  item.goalProgressedSequencer = progressed;
  int plays = 0;
  progressed.onSequenceStart.Subscribe(item, [&plays] { ++plays; });

  item.Set(9);
  item.Set(9);
  EXPECT_EQ(plays, 1);  // The same count twice animates once.
  item.ShowGameOverInfo();
  // Of the 12 wanted, 9 are there, so 12 - 9 = 3 are missing.
  EXPECT_EQ(item.goalTargetText->text, "3");
  EXPECT_FALSE(item.goalCompleted);

  item.Set(12);
  item.ShowGameOverInfo();
  // A met goal shows empty text instead of 0, and the active node changes from the count to the
  // mark.
  EXPECT_EQ(item.goalTargetText->text, "");
  EXPECT_TRUE(item.goalCompleted);
  EXPECT_TRUE(item.goalCompleteParent->IsActiveSelf());
  EXPECT_FALSE(item.goalInProgressParent->IsActiveSelf());
}

TEST_F(GoalDisplayTest, PopupGoalsFlyOneAfterAnotherOnlyToThePlacesThatTheHudHas) {
  Hud({Goal("gem_a", 1), Goal("gem_b", 1), Goal("gem_c", 1)}, 3);
  UiManager& ui = *UiManager::Instance();
  // Places already registered are dropped, so only gem_a and gem_b have somewhere to fly, and
  // gem_c must stay behind in its row.
  ui.ClearHudTargetRectTransforms();
  Node& places = Root().AddChild("Places");
  ui.AddHudTargetRectTransform("gem_a", places.AddChild("A"));
  ui.AddHudTargetRectTransform("gem_b", places.AddChild("B"));
  auto& fly = Root().AddChild("Fly").Add<FlyGoalsToHudCtrl>();
  fly.goalsParentContainer = hud->goalsRowContainer;
  fly.detachedGoalsContainer = Root().AddChild("Detached");

  fly.FlyGoalsToHud();
  const auto items = Items();
  RunSeconds(0.05);
  EXPECT_FALSE(items[0]->GetNode().IsActiveSelf());  // No delay, and no mover: it lands at once.
  EXPECT_TRUE(items[1]->GetNode().IsActiveSelf());
  // At 0.05 s only the first had left; by 0.15 s the second is gone as well, which shows that they
  // go in turn.
  RunSeconds(0.1);
  EXPECT_FALSE(items[1]->GetNode().IsActiveSelf());
  EXPECT_TRUE(items[2]->GetNode().IsActiveSelf());
  EXPECT_EQ(items[2]->GetNode().Parent(), hud->generatedRows.front().Get());
  // A flying item moves out of its row into the detached container, and stays there after landing.
  EXPECT_EQ(items[1]->GetNode().Parent(), fly.detachedGoalsContainer.Get());
}

struct GoalPopupTest : JourneyTest {
  // A sequence that never starts a popup of its own; a test only sets its showing flag to hold the
  // goal popup back or release it.
  struct Sequence : IPopupSequenceCtrl {
    void TryTriggerPopupSequence(const std::string&) override {}
    bool PopupSequenceWillRunOnState(const std::string&) override { return false; }
  };

  void Show(GameModes mode, bool sequenceShowing = false) {
    PlayLevel(Targets({Goal("score", 100)}));
    GameStates::Get().SetGameMode(mode);
    shown = completed = exits = 0;
    // The scope goes into the persistent scene before the popup's scene loads, so the stub is
    // already registered when the popup needs it.
    Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("AppScope");
      node.Add<LifetimeScope>().configure = [](Container& builder) {
        builder.Register<Sequence>().As<IPopupSequenceCtrl>();
      };
      return node;
    });
    LoadScene([&](Node& root) {
      auto& popup = root.AddChild("Popup").Add<GoalPopupCtrl>();
      popup.goalCanvasParent = root.AddChild("Canvas");
      popup.generalGoalParent = popup.goalCanvasParent->AddChild("General");
      popup.onPopupShown.Subscribe(popup, [this] { ++shown; });
      popup.onPopupComplete.Subscribe(popup, [this] { ++completed; });
      BoardClearEvents::Get().BoardClearExitReady.Subscribe(popup, [this] { ++exits; });
      canvas = popup.goalCanvasParent;
    });
    EXPECT_FALSE(canvas->IsActiveSelf());
    // The flag is set before the event is raised, so the popup finds the right state when it
    // reacts to the finished scene.
    sequence().PopupSequenceShowing = sequenceShowing;
    SceneManagementEvents::Get().OnAdditiveSceneCompleted.Raise();
  }
  static IPopupSequenceCtrl& sequence() { return PopupSequenceCtrl::GetPopupSequenceCtrl(); }

  Handle<Node> canvas;
  int shown = 0, completed = 0, exits = 0;
};

TEST_F(GoalPopupTest, AJourneyLevelShowsItsGoalsForTwoSecondsAfterThePopUpsOfTheGameThenLetsTheBoardIn) {
  Show(GameModes::Journey, true);
  RunSeconds(1);
  EXPECT_EQ(shown, 0);
  // A whole second with the flag up showed nothing; once it is down, two frames are enough for the
  // popup to appear.
  sequence().PopupSequenceShowing = false;
  RunFrames(2);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(canvas->IsActiveSelf());
  // The two checks bracket the two seconds: nothing has completed after 1.9 s, and by 2.1 s
  // completion and the board's exit signal have each come once.
  RunSeconds(1.9);
  EXPECT_EQ(completed, 0);
  RunSeconds(0.2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(GoalPopupTest, AClassicGameShowsNone) {
  Show(GameModes::Classic);
  RunSeconds(3);
  // None of the counters can go below 0, so a sum of 0 means that each is 0. Three seconds is
  // longer than a journey popup stays up.
  EXPECT_EQ(shown + completed + exits, 0);
  EXPECT_FALSE(canvas->IsActiveSelf());
}

}  // namespace
}  // namespace Testing
