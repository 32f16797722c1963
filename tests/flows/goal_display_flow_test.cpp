/*
 * Installs journeys whose levels carry goals chosen by each test, plays or opens them, and checks
 * what the start pop-up, the HUD and the game's state dump say of those goals. StartJourney must
 * come first, since it starts the game and puts the levels in place as if they had been
 * downloaded. The tests then drive the game with Run commands and taps, poll with Await for what
 * animations bring about, and read the live scene through Find. The goals' wording, layout,
 * opacity, order and countdown are each looked at this way.
 */
#include "engine/anim/tween.h"
#include "engine/ui/group.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/goal_indicators.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct GoalDisplayFlow : FlowTest {
  // Journey 3, whose levels have these goals blocks.
  void StartJourney(const std::vector<std::string>& goals) {
    Start();
    // An ASSERT leaves only this helper: if the button never comes, the failure is recorded and
    // the calling test runs on without a journey.
    ASSERT_TRUE(AwaitButton("Classic"));
    // The event's id 3 is the same 3 that is passed with the levels below; change them together.
    JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
        JourneyFiles::ReadActivationEvents(R"({"events":[{"id":3,"sequence_number":1}]})"));
    JourneyGameServerState::ClearAndSetOnlineJourney();
    std::vector<std::string> levels;
    // Each entry is the inside of one level's targets array, so one goal makes a level of one
    // goal, and goals joined by commas make one level of several. The first entry becomes level
    // L0, the second L1.
    for (std::size_t i = 0; i < goals.size(); ++i)
      levels.push_back(fmt::format(R"({{"id":"L{}","goals":{{"targets":[{}]}}}})", i, goals[i]));
    JourneyState::SetGameServerJourneyDataModelFromDownload(
        JourneyFiles::ReadLevels(
            fmt::format(R"({{"levels":[{}],"journeyConfig":{{"levels_file_id":5}}}})", Join(levels, ","))),
        3, true);
  }
  // The text of one target. Goal("box", 3) gives
  // {"enabled":true,"targetType":"box","targetValue":3}; the doubled braces are fmt's escape for
  // single ones.
  static std::string Goal(std::string_view type, int target, bool enabled = true) {
    return fmt::format(R"({{"enabled":{},"targetType":"{}","targetValue":{}}})", enabled, type, target);
  }
  // Inactive nodes are searched too, so that a test can get hold of a control that is hidden and
  // check that it is.
  template <class T>
  static T* Find() {
    return Scenes::Get().Active()->Root().Find<T>(Search::IncludeInactive);
  }
};

TEST_F(GoalDisplayFlow, TheGoalsPopUpFlyIntoTheHudAndTheScoreCountsDownToItsTickAndTheWin) {
  StartJourney({Goal("score", 60), Goal("score", 40)});
  Run("reach journey");
  // The whole list is compared as text, so an extra goal or a changed field fails as well.
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"score","target":60,"left":60}])");
  EXPECT_TRUE(game->Shows("60"));  // The bar's goal, where a classic game shows its score.
  EXPECT_FALSE(game->Shows("Reach the score"));

  // What is left only falls, to nothing at the win; the bar then shows the goal reached.
  int left = 60;
  std::string outcome = "going";
  // The limit of 100 moves ends the loop if the level is never decided; the outcome is then still
  // "going" and the check for "won" fails.
  for (int move = 0; move < 100 && outcome == "going"; ++move) {
    outcome = Run("play 1")["outcome"].As<std::string>();
    const int now = game->State()["goals"][0]["left"].As<int>();
    // Equal is allowed, so a move need not bring the goal nearer; only a rise fails.
    EXPECT_LE(now, left);
    left = now;
  }
  EXPECT_EQ(outcome, "won");
  EXPECT_EQ(left, 0);
  const ScoreGoalHudCtrl* bar = Find<ScoreGoalHudCtrl>();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(Await([&] { return bar->goalReachedCircle->IsActiveSelf(); }));
  // The bar ends on the target of 60 and not on the 0 that is left.
  EXPECT_EQ(bar->scoreText->text, "60");

  // The next level opens with its goal in the pop-up, which then flies into the HUD.
  ASSERT_TRUE(Await([&] { return game->CanTap("NextLevel"); }));
  game->Tap("NextLevel");
  // Both texts must show in the same poll, so the title alone does not end the wait.
  ASSERT_TRUE(Await([&] { return game->Shows("Level 2") && game->Shows("Reach the score"); }));
  EXPECT_TRUE(game->Shows("40"));
  const auto* item = Find<ScoreHudItemViewCtrl>();
  ASSERT_TRUE(item);
  EXPECT_TRUE(Await([&] { return !item->GetNode().IsActiveSelf(); }));  // Landed.
  EXPECT_FALSE(game->Shows("Reach the score"));
  // The first level ended with this circle active, so this proves that the next level starts with
  // it cleared.
  EXPECT_FALSE(Find<ScoreGoalHudCtrl>()->goalReachedCircle->IsActiveSelf());
}

// Seven goals take more than one row, in the pop-up's card as in the HUD's frame.
TEST_F(GoalDisplayFlow, ManyGoalsStayInsideThePopUpAndTheHud) {
  // The goals are joined into a single string, so this is one level with seven targets, not seven
  // levels.
  StartJourney({Join(std::vector{Goal("gem_red", 3), Goal("box", 3), Goal("balloon_red", 2), Goal("fireworks", 2),
                                 Goal("apple_red", 2), Goal("flower_daisy", 2), Goal("butterfly_blue", 2)},
                     ",")});
  // Counts the goal items that lie inside the frame, allowing 1 unit over each side: with a left
  // edge at 100, an item starting at 99 passes and one at 98 fails. The expectation in the loop
  // names each item that sticks out, while the returned count also catches items that were never
  // made.
  const auto itemsWithin = [](const Node& frame) {
    const Rect outer = frame.WorldRect();
    int inside = 0;
    for (const auto& item : frame.FindAll<GoalHudItemViewCtrl>()) {
      const Rect rect = item->GetNode().WorldRect();
      const bool within = rect.min.x >= outer.min.x - 1 && rect.min.y >= outer.min.y - 1 &&
                          rect.max.x <= outer.max.x + 1 && rect.max.y <= outer.max.y + 1;
      EXPECT_TRUE(within) << item->GoalGuid();
      inside += within;
    }
    return inside;
  };
  Run("reach lobby");
  game->Tap("PlayLevel");
  ASSERT_TRUE(Await([&] { return game->Shows("Free the butterflies"); }));
  Run("wait 0.5");  // Sprung in.
  const GoalPopupCtrl* popup = Find<GoalPopupCtrl>();
  // Both pointers are checked before the card is looked up through them.
  ASSERT_TRUE(popup && popup->goalCanvasParent);
  const Node* card = popup->goalCanvasParent->FindNode("Card");
  ASSERT_TRUE(card);
  EXPECT_EQ(itemsWithin(*card), 7);

  Run("reach journey");
  const auto huds = Scenes::Get().Active()->Root().FindAll<GoalHudCtrl>();
  // The pop-up has a GoalHudCtrl of its own, so the one over the board is told apart by its
  // scoreHudCtrl.
  const auto hud = std::ranges::find_if(huds, [](const auto& each) { return bool(each->scoreHudCtrl); });
  ASSERT_NE(hud, huds.end());
  Run("wait 0.1");
  EXPECT_EQ(itemsWithin((*hud)->GetNode()), 7);
}

// The goal panel over the board stays unseen while the start pop-up shows the level's goals, so that no empty frame
// stands above it, and shows once they fly into it.
TEST_F(GoalDisplayFlow, TheGoalPanelShowsOnlyAsThePopUpsGoalsFlyIntoIt) {
  StartJourney({Goal("box", 3)});
  // The opacity that reaches the screen: the alphas of the node's own group and of those above it
  // multiplied. Two nested groups of 0.5 give 0.25, and a single 0 anywhere hides the node.
  const auto drawnAlpha = [](const Node& node) {
    float alpha = 1;
    for (const Node* at = &node; at; at = at->Parent())
      if (const Group* group = at->Get<Group>()) alpha *= group->alpha;
    return alpha;
  };
  Run("reach lobby");
  game->Tap("PlayLevel");
  ASSERT_TRUE(Await([&] { return game->Shows("Break the boxes"); }));
  const auto huds = Scenes::Get().Active()->Root().FindAll<GoalHudCtrl>();
  const auto hud = std::ranges::find_if(huds, [](const auto& each) { return bool(each->scoreHudCtrl); });
  ASSERT_NE(hud, huds.end());
  const Node& panel = (*hud)->GetNode();
  // The panel is active and yet unseen, so it is its alpha that hides it; without this check an
  // inactive panel could pass too.
  ASSERT_TRUE(panel.IsActive());
  EXPECT_EQ(drawnAlpha(panel), 0) << "an empty frame over the board";
  // The test taps nothing here; it waits for the pop-up to go by itself.
  ASSERT_TRUE(Await([&] { return !game->Shows("Break the boxes"); }));
  Run("wait 1");
  // Exactly 1 means that no group on the way up is still fading.
  EXPECT_EQ(drawnAlpha(panel), 1);
  const auto items = panel.FindAll<GoalHudItemViewCtrl>();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(drawnAlpha(items.front()->GetNode()), 1) << "the box's goal in the panel";
}

// Every kind of goal has its line in the start pop-up, which names only the kinds of its level.
TEST_F(GoalDisplayFlow, TheStartPopUpSaysWhatEachKindOfGoalAsks) {
  // Each goal is paired with the line that the pop-up must show for it. The eight pairs become
  // levels 0 to 7.
  const std::vector<std::pair<std::string, std::string>> kinds{{Goal("score", 50), "Reach the score"},
                                                               {Goal("gem_red", 3), "Collect the gems"},
                                                               {Goal("balloon_red", 2), "Pop the balloons"},
                                                               {Goal("fireworks", 2), "Set off the fireworks"},
                                                               {Goal("butterfly_blue", 2), "Free the butterflies"},
                                                               {Goal("box", 3), "Break the boxes"},
                                                               {Goal("flower_daisy", 2), "Pick the flowers"},
                                                               {Goal("apple_red", 2), "Bring the apples down"}};
  std::vector<std::string> levels;
  for (const auto& kind : kinds) levels.push_back(kind.first);
  // Level 8 mixes two kinds, to show that a pop-up can hold more than one line and still leaves
  // out the other six.
  levels.push_back(Join(std::vector{Goal("box", 3), Goal("apple_red", 2)}, ","));
  StartJourney(levels);
  // Goes through the table and not the screen, so the lines come in the table's order: boxes
  // before apples, as the expectation for the mixed level has them.
  const auto shown = [&] {
    std::vector<std::string> lines;
    for (const auto& kind : kinds)
      if (game->Shows(kind.second)) lines.push_back(kind.second);
    return lines;
  };
  for (std::size_t level = 0; level < levels.size(); ++level) {
    // The command counts levels from 0 and the title from 1, so "reach journey 0" goes with "Level
    // 1".
    Run(fmt::format("reach journey {}", level));
    Run("reach lobby");
    game->Tap("PlayLevel");
    // Waits for a line as well as the title, so that the comparison is not made against an empty
    // list.
    ASSERT_TRUE(Await([&] { return game->Shows(fmt::format("Level {}", level + 1)) && !shown().empty(); }));
    const std::vector<std::string> expected =
        level < kinds.size() ? std::vector{kinds[level].second}
                             : std::vector<std::string>{"Break the boxes", "Bring the apples down"};
    EXPECT_EQ(shown(), expected) << "level " << level + 1;
  }
}

// The points of a score goal take off inside the board, as a classic game's stand on it, wherever the shape lands:
// also from its corners, under the goals' panel and beside the screen's edges.
TEST_F(GoalDisplayFlow, ScorePointsTakeOffInsideTheBoard) {
  StartJourney({Goal("score", 60)});
  Run("reach journey");
  auto* points = Find<ScoreProgressIndicatorCtrl>();
  ASSERT_TRUE(points && points->board && points->text);
  Node& node = points->GetNode();
  // Find may return an inactive node, so it is switched on before the points are spawned by hand.
  node.SetActive(true);
  const Rect board = points->board->WorldRect();
  for (const Vec2 corner : {board.min, board.max, Vec2(board.min.x, board.max.y), Vec2(board.max.x, board.min.y)}) {
    // Spawn is given a place in the space of the node's parent, so the board's corner is converted
    // from world coordinates first.
    points->Spawn(node.Parent()->WorldToLocal(corner), {}, 1234, {});
    // Must come after Spawn and before the scale is set, or a running tween could move the node or
    // overwrite the scale while it is measured.
    Tweens::Kill(node);
    node.scale = Vec2(1.1f);  // As far as it swells.
    Text& text = *points->text;
    const Rect bounds = text.Bounds();
    // Taken after the scale is set, so the bounds are measured swollen: a text 100 wide counts as
    // 110.
    const Affine toWorld = text.GetNode().ToWorld();
    for (const Vec2 at : {toWorld * bounds.min, toWorld * bounds.max})
      EXPECT_TRUE(at.x >= board.min.x && at.x <= board.max.x && at.y >= board.min.y && at.y <= board.max.y)
          << "from " << corner.x << ", " << corner.y << ": " << at.x << ", " << at.y << " of the board's "
          << board.min.x << ", " << board.min.y << " to " << board.max.x << ", " << board.max.y;
  }
}

// Of the four goals given, the disabled box and the balloon with a target of -1 are left out; the
// other two keep the order in which the level lists them.
TEST_F(GoalDisplayFlow, TheStateListsTheGoalsInTheOrderThatTheHudShowsThem) {
  StartJourney(
      {Join(std::vector{Goal("fireworks", 2), Goal("box", 5, false), Goal("balloon_red", -1), Goal("box", 3)}, ",")});
  Run("reach journey");
  EXPECT_EQ(game->State()["goals"].Dump(),
            R"([{"type":"fireworks","target":2,"left":2},{"type":"box","target":3,"left":3}])");
  // No score bar in a level without a score goal.
  EXPECT_FALSE(Find<ScoreGoalHudCtrl>()->GetNode().IsActiveSelf());
}

TEST_F(GoalDisplayFlow, AGemLevelsRowsAreRevealedInTheHudWithWhatIsMissing) {
  StartJourney({Join(std::vector{Goal("gem_red", 3), Goal("gem_blue", 2)}, ",")});
  Run("reach journey");
  EXPECT_EQ(game->State()["goals"].Dump(),
            R"([{"type":"gem_red","target":3,"left":3},{"type":"gem_blue","target":2,"left":2}])");
  // Only rows with an alpha of 1 count as revealed, so a row that exists but is still faded out
  // would be missing from the list. Each entry joins the goal's id to the number drawn beside it.
  std::vector<std::string> shown;
  for (const auto& hud : Scenes::Get().Active()->Root().FindAll<GoalHudCtrl>())
    if (!hud->isGoalPopup)
      for (const auto& item : hud->goalHudGeneratorCtrls.front()->hudItemViewCtrls)
        if (item->canvasGroup->alpha == 1) shown.push_back(item->GoalGuid() + " " + item->goalTargetText->text);
  EXPECT_EQ(shown, (std::vector<std::string>{"gem_red 3", "gem_blue 2"}));
  EXPECT_FALSE(Find<ScoreGoalHudCtrl>()->GetNode().IsActiveSelf());
}

}  // namespace
}  // namespace Testing
