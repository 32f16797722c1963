/*
 * Wires the classic chest bar and its tooltip together by hand in a small scene and checks what
 * they show before and after a game. StartGame sets the gathered score, builds the widgets and
 * configures the bar; a test then changes the progression and asks for an update, as the end of a
 * game would. Bar puts the amounts, the rarity and the piece count into one string.
 */
#include "meta/puzzles/ui/gacha_progress_bar.h"

#include "meta/puzzles/chests/chest_display.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "shared/shell/widgets.h"
#include "tests/meta/puzzles/puzzle_config_fixture.h"

namespace Kestrel {
namespace {

using State = IQPuzzleProgressionState;
using Corvane::GameEndReason;

// One puzzle of three pieces; "silver" chests of 3 come first in classic, then "gold"; a stage ends at 400 points.
struct GachaProgressBarTest : Testing::PuzzleConfigTest {
  Handle<ClassicGachaProgressBarCtrl> classic;
  Handle<GachaProgressBarCtrl> tooltip;
  Handle<Node> container;

  GachaProgressBarTest() : PuzzleConfigTest({"f1", "f2", "f3"}) {
    config->gachaConfigDataModel->gachaDataModels = {{.rarity = "silver", .rewardAmount = 3},
                                                     {.rarity = "gold", .rewardAmount = 5}};
    auto& rules = config->gachaConfigDataModel->classicGachaConfig.emplace();
    rules.canObtainGacha = rules.gachaProgressBarTextEnabled = true;
    rules.probabilities = {{.maxChests = 99, .maxCumulativeScore = 400}};
    // With a period of 0 the count of chests received is itself the position: the first chest is
    // silver, and from the second on they are gold.
    rules.repeatingGachaSchedule =
        GachaRewardScheduleDataModel{.maxScheduleIndex = 0, .rewardSchedule = {{"silver", 0}, {"gold", 1}}};
    ApplyWithTheBarRevealed(GameModes::Classic);
  }
  // The bar of a game that starts with `score` since the last classic chest.
  void StartGame(int score, GameEndReason reason = GameEndReason::Lose) {
    // The state offers only an increment, so the difference is added; it is negative when the new
    // score is lower.
    State::IncrementCumulativeScore(score - State::CumulativeScoreSinceLastClassicGachaReceived());
    LoadScene([&](Node& root) {
      container = root.AddChild("Bar");
      Node& chest = container->AddChild("Chest");
      Node& tip = chest.AddChild("Tooltip");
      tooltip = container->Add<GachaProgressBarCtrl>();
      tooltip->tooltipButton = chest.Add<Button>();
      tooltip->piecesRewardedText = tip.Add<Text>();
      tooltip->tooltipFadeGroup = tip.Add<Group>();
      tooltip->tooltipFadeGroup->alpha = 0;
      tooltip->chestVisuals = {chest.AddChild("Closed")};
      tooltip->tutorialVisuals = {chest.AddChild("FirstChest")};
      // Sits on the root, outside the container, which it hides for a discontinued game.
      classic = root.Add<ClassicGachaProgressBarCtrl>();
      classic->gameEndReason = reason;
      // The empty second handle is an unset entry, which the bar has to pass over.
      classic->gachaProgressBarContainer = {container, {}};
      classic->progressBar = {container->Add<ProgressBarCtrl>()};
      classic->chestDisplay = {chest.Add<ChestDisplayCtrl>()};
      classic->gachaProgressBarCtrl = {tooltip};
    });
    // Comes last, because it reads the widgets and the end reason set above.
    classic->Configure();
  }
  std::string Bar() const {
    const auto& bar = classic->progressBar.front();
    return fmt::format("{}/{} {} {}", bar->CurrentAmount(), bar->TargetAmount(),
                       container->IsActiveSelf() ? classic->chestDisplay.front()->Rarity() : "hidden",
                       tooltip->piecesRewardedText->text);
  }
};

TEST_F(GachaProgressBarTest, TheBarShowsTheNextChestAndFillsToTheScoreAfterTheGame) {
  StartGame(150);
  EXPECT_EQ(Bar(), "150/400 silver 3");
  State::IncrementCumulativeScore(120);
  classic->TriggerProgressBarUpdate();
  EXPECT_EQ(classic->progressBar.front()->CurrentAmount(), 270);

  UnlockPuzzlePieceCmd::Execute("f1");
  // One chest received moves the schedule on to gold. Gold holds five pieces, but with "f1"
  // unlocked only two are left, so the tooltip reads 2.
  State::IQPuzzleProgressionDataModel()->gachaProgression.totalClassicGachaReceived = 1;
  StartGame(0);
  EXPECT_EQ(Bar(), "0/400 gold 2") << "no more pieces than are still locked";
}

TEST_F(GachaProgressBarTest, AnEarnedChestFillsTheBar) {
  StartGame(300);
  SetPendingGachaResultsCmd::Execute(std::make_shared<IQPuzzleGachaResultsDataModel>(
      IQPuzzleGachaResultsDataModel{.gachaRarity = "silver", .piecesAwarded = {"f1", "f2"}}));
  // Takes the score back to 0, so the full 400 can come only from the waiting chest.
  State::IncrementCumulativeScore(-300);
  classic->TriggerProgressBarUpdate();
  EXPECT_EQ(classic->progressBar.front()->CurrentAmount(), 400);
}

TEST_F(GachaProgressBarTest, TheGuidedFirstChestShowsItsOwnRarityAndCount) {
  State::SetPuzzleUnlockValue(0);
  // The forced result overrides the schedule, whose first chest would be silver. The count is the
  // length of its list, 4 with "f1" twice, not limited by the three locked pieces.
  config->ftueConfigDataModel->ftueFirstGachaForcedResults =
      IQPuzzleGachaResultsDataModel{.gachaRarity = "gold", .piecesAwarded = {"f1", "f2", "f3", "f1"}};
  StartGame(0);
  EXPECT_EQ(Bar(), "0/400 gold 4");
  EXPECT_TRUE(tooltip->tutorialVisuals.front()->IsActiveSelf());
  EXPECT_FALSE(tooltip->chestVisuals.front()->IsActiveSelf());
  config->ftueConfigDataModel->ftueProgressBarShowsChest = true;
  // Configuring again is enough to pick up the changed flag; the scene stays as it is.
  classic->Configure();
  EXPECT_TRUE(tooltip->chestVisuals.front()->IsActiveSelf());
}

TEST_F(GachaProgressBarTest, ADiscontinuedGameHasNoBar) {
  StartGame(150, GameEndReason::Discontinue);
  EXPECT_FALSE(container->IsActiveSelf());
  // The same score with another end reason brings the bar back, so the reason alone hid it.
  StartGame(150, GameEndReason::Lose);
  EXPECT_TRUE(container->IsActiveSelf());
}

TEST_F(GachaProgressBarTest, AWaitingChestCountsItsVideoPiecesAndTheTooltipTogglesItsFade) {
  StartGame(0);
  SetPendingGachaResultsCmd::Execute(std::make_shared<IQPuzzleGachaResultsDataModel>(IQPuzzleGachaResultsDataModel{
      .gachaRarity = "silver", .piecesAwarded = {"f1", "f2", "f3"}, .rewardedVideoPieces = {{"f1", true}, {"f2"}}}));
  // The chest was set after the bar was configured; switching the tooltip off and on makes it read
  // the progression again.
  tooltip->SetEnabled(false);
  tooltip->SetEnabled(true);
  // Three awarded pieces and one of the two video entries, whose flags differ, make 4.
  EXPECT_EQ(tooltip->piecesRewardedText->text, "x4");

  ASSERT_TRUE(tooltip->tooltipButton->interactable);
  tooltip->tooltipButton->Click();
  // Longer than the fade, so the alpha has reached its end exactly.
  RunSeconds(0.3);
  EXPECT_EQ(tooltip->tooltipFadeGroup->alpha, 1);
  tooltip->tooltipButton->Click();
  RunSeconds(0.3);
  EXPECT_EQ(tooltip->tooltipFadeGroup->alpha, 0);
  EXPECT_FALSE(tooltip->TooltipActive());
}

TEST_F(GachaProgressBarTest, AChestOfNoKnownRarityLeavesTheTooltipShut) {
  StartGame(0);
  // Turned on first, so that the check shows Configure turning it off; "bronze" is not among the
  // configured chests.
  tooltip->tooltipButton->interactable = true;
  tooltip->Configure("bronze", false);
  EXPECT_FALSE(tooltip->tooltipButton->interactable);
}

}  // namespace
}  // namespace Kestrel
