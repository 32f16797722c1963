/*
 * Checks the chest progress bar of the success screen in a repeating journey schedule, and which
 * asset bundles the download controller asks for. The fixture writes one configuration; a test
 * adjusts it through the journey pointer or config, sets the saved progress and loads a scene. The
 * bar is read after the load, so configuration and state must be in place before ShowScreen.
 */
#include "meta/puzzles/chests/journey_success_bar.h"

#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/chests/chest_display.h"
#include "meta/puzzles/config/puzzle_bundle_download.h"
#include "shared/shell/widgets.h"
#include "tests/meta/puzzles/puzzle_config_fixture.h"

namespace Kestrel {
namespace {

using State = IQPuzzleProgressionState;

IQPuzzleDataModel Puzzle(std::string id, int unlockValue, std::string bundle) {
  IQPuzzleDataModel puzzle;
  puzzle.id = std::move(id);
  puzzle.rarity = "common";
  puzzle.UnlockValue = unlockValue;
  puzzle.assetBundleId = std::move(bundle);
  puzzle.pieces.push_back({{puzzle.id + "-1"}});
  return puzzle;
}

// The using declaration makes the gathering method public here, so the test can read the list
// itself.
struct BundleProbe : VisualDataAssetBundleDownloadIQPuzzleCtrl {
  using VisualDataAssetBundleDownloadIQPuzzleCtrl::GatherAssetBundleIds;
};

// A journey of chests at levels 3 and 7 of each ten, and puzzles in tiers 0 to 4.
struct JourneySuccessBarTest : Testing::PuzzleConfigTest {
  // Points into the optional held by the configuration, so edits through it reach the bar at its
  // next load.
  IQPuzzleGachaJourneyConfigDataModel* journey = nullptr;
  Handle<IQPuzzleGachaJourneyGameSuccessCtrl> bar;

  JourneySuccessBarTest() : PuzzleConfigTest({}) {
    // cat shares the bundle of fox, and gold below has none: the gathered list must name the first
    // once and skip the second.
    config->puzzleConfigDataModel->puzzles = {Puzzle("fox", 0, "puzzle-fox"), Puzzle("owl", 3, "puzzle-owl"),
                                              Puzzle("elk", 4, "puzzle-elk"), Puzzle("cat", 0, "puzzle-fox")};
    config->puzzleConfigDataModel->grandPrizePuzzles = {Puzzle("castle", 0, "grandprize-castle")};
    config->gachaConfigDataModel->gachaDataModels = {{.rarity = "wooden", .assetBundleId = "gacha-wooden"},
                                                     {.rarity = "bronze", .assetBundleId = "gacha-bronze"},
                                                     {.rarity = "gold"}};
    journey = &config->gachaConfigDataModel->journeyGachaConfig.emplace();
    journey->canObtainGacha = true;
    journey->repeatingGachaRewardSchedule =
        GachaRewardScheduleDataModel{.maxScheduleIndex = 10, .rewardSchedule = {{"wooden", 3}, {"bronze", 7}}};
    // Revealed already; the first reveal restarts the count at its level.
    ApplyWithTheBarRevealed(GameModes::Journey);
  }
  // The success screen of saga level `level` (from 0), the last journey chest having come at `lastChest`.
  void ShowScreen(int level, int lastChest) {
    SagaState::SetLevelIdx(level);
    State::IQPuzzleProgressionDataModel()->gachaProgression.lastRewardedGachaJourneyLevel = lastChest;
    LoadScene([this](Node& root) {
      Node& container = root.AddChild("ChestBar");
      bar = root.Add<IQPuzzleGachaJourneyGameSuccessCtrl>();
      bar->gachaProgressBarContainer = container;
      bar->progressBar = container.Add<ProgressBarCtrl>();
      bar->chestDisplay = container.AddChild("Chest").Add<ChestDisplayCtrl>();
    });
  }
  std::string Bar() const {
    return fmt::format("{}/{} {}", bar->progressBar->CurrentAmount(), bar->progressBar->TargetAmount(),
                       bar->gachaProgressBarContainer->IsActiveSelf() ? bar->chestDisplay->Rarity() : "hidden");
  }
};

TEST_F(JourneySuccessBarTest, TheBarCountsFromTheLastChestAndFillsByTheLevelWon) {
  ShowScreen(4, 3);
  // The last chest came at 3 and the next, bronze, is due at 7: the target is 7 - 3 = 4 and the
  // progress 4 - 3 = 1. The animation then adds the level just won.
  EXPECT_EQ(Bar(), "1/4 bronze");
  bar->BeginBarAnimation();
  EXPECT_EQ(bar->progressBar->CurrentAmount(), 2);

  journey->useJourneyLevelForGachaBarDisplay = true;
  ShowScreen(4, 3);
  // With this flag the bar counts from the start of the ten-level round instead of the last chest,
  // so it shows level 4 of 7.
  EXPECT_EQ(Bar(), "4/7 bronze");
}

TEST_F(JourneySuccessBarTest, TheGuidedFirstChestShowsItsOwnRarity) {
  State::SetPuzzleUnlockValue(0);
  // The forced result replaces the rarity alone; the count is still that of the bronze chest due
  // at 7.
  config->ftueConfigDataModel->ftueFirstGachaForcedResults = IQPuzzleGachaResultsDataModel{.gachaRarity = "gold"};
  ShowScreen(4, 3);
  EXPECT_EQ(Bar(), "1/4 gold");
}

TEST_F(JourneySuccessBarTest, TheBarHidesWhenNoChestCanComeLoggingOnlyAConfigurationFault) {
  journey->canObtainGacha = false;
  ShowScreen(4, 3);
  EXPECT_EQ(Bar(), "0/0 hidden");
  EXPECT_TRUE(Logged("gachaConfig or something else is null"));

  journey->canObtainGacha = true;
  // Without this the message logged by the first half would still be found and fail the last
  // check.
  log.clear();
  // With nothing left to win the bar hides too, but as an ordinary state, so no message is logged.
  UnlockAllPuzzlesCmd::Execute();
  ShowScreen(4, 3);
  EXPECT_EQ(Bar(), "0/0 hidden");
  EXPECT_FALSE(Logged("is null"));
}

TEST_F(JourneySuccessBarTest, EveryChestBundleAndThePuzzlesOneTierAheadAreFetched) {
  // Value 2 plus one tier ahead reaches 3: owl is fetched, elk at 4 is not.
  State::SetPuzzleUnlockValue(2);
  Handle<BundleProbe> download;
  LoadScene([&](Node& root) { download = root.Add<BundleProbe>(); });
  EXPECT_EQ(Join(download->GatherAssetBundleIds(), " "),
            "gacha-wooden gacha-bronze puzzle-fox puzzle-owl grandprize-castle");
}

TEST_F(JourneySuccessBarTest, AConfigurationWithoutBundlesHasItsInitialAssetsAtOnce) {
  // Starts false, so the final check can pass only if loading the controller sets it.
  State::IQPuzzleProgressionDataModel()->initialAssetsDownloaded = false;
  for (auto& chest : config->gachaConfigDataModel->gachaDataModels) chest.assetBundleId.clear();
  for (auto* list : {&config->puzzleConfigDataModel->puzzles, &config->puzzleConfigDataModel->grandPrizePuzzles})
    for (auto& puzzle : *list) puzzle.assetBundleId.clear();
  LoadScene([&](Node& root) { root.Add<VisualDataAssetBundleDownloadIQPuzzleCtrl>(); });
  EXPECT_TRUE(State::InitialAssetsDownloaded());
}

}  // namespace
}  // namespace Kestrel
