// Puzzle chests through the whole game, on a small configuration of one six-piece puzzle: a new player's lost classic
// game earns the guided first chest, a won journey level earns one, the chest-open pop-up gives its pieces, and a kill
// right after the chest was drawn loses nothing.
#include "engine/io/files.h"
#include "gameplay/presentation/theme.h"
#include "meta/end_game/end_game_screen.h"
#include "meta/puzzles/chests/chest_open_popup.h"
#include "meta/puzzles/chests/gacha_earning.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/widgets.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PuzzleChestFlow : JourneyFlow {
  PuzzleChestFlow() { openChests = false; }

  // Serves the puzzles as a download would, with their art on the device.
  void ServePuzzles() {
    const auto text = Files::ReadText(QUENDRIX_FIXTURES "/puzzles/chests.json");
    ASSERT_TRUE(text);
    const auto config = ParseIQPuzzleConfig(*text, "the test's puzzles");
    ASSERT_TRUE(config);
    SetIQPuzzleConfigCmd::Execute(config);
    SetPuzzleInitialAssetsDownloadedCmd::Execute();
  }
  void StartWithPuzzles() {
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    ServePuzzles();
  }
  // Loses a saved classic game of 500 points with its first move.
  void LoseClassicGame() {
    SaveALostClassicGame(500);
    Run("reach classic");
    Run("drag 0 0 0");
  }
  Json Puzzles() const { return game->State()["puzzles"]; }
  // Past the guided first chest.
  static void PastTheFirstChest() {
    UnlockPuzzlePieceCmd::Execute("fox-1");
    IQPuzzleProgressionState::SetPuzzleUnlockValue(1);
  }
  // The end screen's chest bar as it opens, then once it has filled: "current/target" each.
  std::pair<std::string, std::string> ChestBarOfTheEndScreen() {
    std::string opened;
    Handle<ProgressBarCtrl> bar;
    const auto figures = [&bar] { return fmt::format("{}/{}", bar->CurrentAmount(), bar->TargetAmount()); };
    EXPECT_TRUE(Await([&] {
      const auto* screen = Scenes::Get().Active()->Root().Find<GameEndScreen>(Search::IncludeInactive);
      if (!screen || !screen->progressbarCtrl || !screen->progressbarCtrl->GetNode().IsActive()) return false;
      bar = screen->progressbarCtrl;
      if (opened.empty()) opened = figures();
      return !Tweens::IsTweening(*bar) && figures() != opened;
    }));
    return {opened, bar ? figures() : ""};
  }
  std::string SavedProgression() const {
    return Files::ReadText(File("iq-puzzle/iq-puzzle-progression.json")).value_or("");
  }
};

TEST_F(PuzzleChestFlow, ANewPlayersLostClassicGameEarnsTheGuidedChestWhichOpensInTheLobby) {
  StartWithPuzzles();
  LoseClassicGame();
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  EXPECT_EQ(Puzzles()["pendingChest"]["pieces"].Dump(), R"(["fox-1","fox-2"])") << "the guided first chest";
  EXPECT_EQ(Puzzles()["pendingChest"]["source"].ToString(), "Classic");

  // The guidance takes the player to the lobby, where the pop-up offers the chest.
  ASSERT_TRUE(AwaitButton("OpenChest"));
  EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Lobby);
  EXPECT_EQ(game->State()["popups"]["cards"].Dump(), R"(["fox-1","fox-2"])");
  EXPECT_FALSE(Logged("There is no sprite")) << "the cards ask for no picture that is missing";
  game->Tap("OpenChest");
  EXPECT_EQ(Puzzles()["pieces"].Dump(), R"(["fox-1","fox-2"])") << "given at the tap";
  EXPECT_EQ(Puzzles()["unlockValue"].As<int>(), 1);
  EXPECT_THAT(SavedProgression(), testing::HasSubstr(R"("PiecesUnlocked":["fox-1","fox-2"])"));
  ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
  EXPECT_TRUE(Puzzles()["pendingChest"].IsNull());
  EXPECT_TRUE(AwaitButton("Classic")) << "the revealed feature keeps the lobby's play buttons";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The shipped puzzles, their bundles fetched by the lobby: the first lost game earns their guided chest.
TEST_F(PuzzleChestFlow, WithTheShippedPuzzlesTheFirstLostGameEarnsTheGuidedChest) {
  puzzles = true;
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  ASSERT_TRUE(Await([] { return IQPuzzleProgressionState::InitialAssetsDownloaded(); })) << "every first bundle is in";
  LoseClassicGame();
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  EXPECT_EQ(Puzzles()["pendingChest"]["pieces"].Dump(),
            Json(ToJson(GetFtueConfigQry::Execute()->ftueFirstGachaForcedResults->piecesAwarded)).Dump());
  ASSERT_TRUE(AwaitButton("OpenChest"));
  game->Tap("OpenChest");
  EXPECT_EQ(Puzzles()["unlockValue"].As<int>(), 1);
  EXPECT_TRUE(AwaitButton("Classic"));
}

TEST_F(PuzzleChestFlow, AKillJustAfterTheLossKeepsTheChestThatItEarned) {
  StartWithPuzzles();
  LoseClassicGame();
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); })) << "drawn as the game is lost";
  Kill();
  EXPECT_THAT(SavedProgression(), testing::HasSubstr(R"("piecesAwarded":["fox-1","fox-2"])"));
  Start();
  ASSERT_TRUE(AwaitButton("OpenChest")) << "the lobby offers the kept chest";
  ServePuzzles();
  EXPECT_EQ(Puzzles()["pendingChest"]["pieces"].Dump(), R"(["fox-1","fox-2"])");
}

TEST_F(PuzzleChestFlow, AWonJourneyLevelOnTheScheduleEarnsAChest) {
  StartWithPuzzles();
  // Past the guided first chest.
  UnlockPuzzlePieceCmd::Execute("fox-1");
  IQPuzzleProgressionState::SetPuzzleUnlockValue(1);
  ASSERT_TRUE(Win(0));
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  const Json chest = Puzzles()["pendingChest"];
  EXPECT_EQ(chest["source"].ToString(), "Journey");
  EXPECT_EQ(chest["rarity"].ToString(), "wooden");
  EXPECT_EQ(chest["pieces"].As<std::vector<std::string>>().size(), 2u);
  EXPECT_THAT(chest["pieces"].Dump(), testing::Not(testing::HasSubstr("fox-1"))) << "only locked pieces";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The figures are those of the game's start, taken before its end moves the counters on: a classic game that earns a
// chest fills its bar from the score it started with, and a journey level fills its bar by one.
TEST_F(PuzzleChestFlow, TheEndScreenBarFillsFromTheGamesStartInBothModes) {
  StartWithPuzzles();
  PastTheFirstChest();
  IQPuzzleProgressionState::IncrementCumulativeScore(100);
  LoseClassicGame();
  using Figures = std::pair<std::string, std::string>;
  EXPECT_EQ(ChestBarOfTheEndScreen(), Figures("100/400", "400/400"));
  EXPECT_TRUE(Puzzles()["pendingChest"].IsObject());

  SetPendingGachaResultsCmd::Execute(nullptr);
  ASSERT_TRUE(Win(0));
  EXPECT_EQ(ChestBarOfTheEndScreen(), Figures("0/1", "1/1"));
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// Once the chest that the bar filled for is given over the end screen, the bar shows the way to the next one.
TEST_F(PuzzleChestFlow, OnceItsChestIsGivenTheBarShowsTheWayToTheNextOne) {
  StartWithPuzzles();
  PastTheFirstChest();
  IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->ftueProgression.collectionOpenedFirstTime = true;
  IQPuzzleProgressionState::IncrementCumulativeScore(100);
  LoseClassicGame();
  EXPECT_EQ(ChestBarOfTheEndScreen().second, "400/400");
  ASSERT_TRUE(AwaitButton("OpenChest"));
  EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Game) << "given over the end screen";
  game->Tap("OpenChest");
  ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
  const auto next = GetClassicGachaProgressionQry::Execute();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Current, 0);
  const ProgressBarCtrl& bar = *Scenes::Get().Active()->Root().Find<GameEndScreen>()->progressbarCtrl;
  EXPECT_EQ(fmt::format("{}/{}", bar.CurrentAmount(), bar.TargetAmount()), fmt::format("0/{}", next->Target));
  EXPECT_TRUE(AwaitButton("PlayAgain"));
}

// The guided first chest leads on to the lobby, where the way to the collection is shown, but only once the end screen
// has shown the result with its button: a new player's, from a lost classic game or from a won level.
TEST_F(PuzzleChestFlow, TheWayToTheGuidedChestWaitsForTheEndScreensButton) {
  for (const bool journey : {false, true}) {
    SCOPED_TRACE(journey ? "a won level" : "a lost classic game");
    Quit();
    options.dataDirectory = temp.path / (journey ? "journey" : "classic");
    StartWithPuzzles();
    if (journey)
      ASSERT_TRUE(Win(0));
    else
      LoseClassicGame();
    ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
    ASSERT_TRUE(Await([&] {
      return game->CanTap("PlayAgain") || game->CanTap("NextLevel") || game->CanTap("ToLobby") ||
             game->State()["scene"].ToString() != SceneNames::Game;
    }));
    EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Game) << "left before the button showed";
    ASSERT_TRUE(AwaitButton("OpenChest"));
    EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Lobby);
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
  }
}

// On a fresh journey the shipped puzzles' chests lie on the path at levels 10 and 15, and a player who has never opened
// the collection is taken from either on to the lobby, where the chest is offered: only once the won level has shown
// its result with its button.
TEST_F(PuzzleChestFlow, APathChestLevelShowsItsWinAndItsButtonBeforeItLeavesForItsChest) {
  puzzles = true;
  for (const int level : {9, 14}) {
    SCOPED_TRACE(fmt::format("level {}", level + 1));
    Quit();
    options.dataDirectory = temp.path / fmt::format("level-{}", level + 1);
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    ASSERT_TRUE(Await([] { return IQPuzzleProgressionState::InitialAssetsDownloaded(); }));
    ASSERT_TRUE(Win(level));
    ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
    EXPECT_EQ(Puzzles()["pendingChest"]["source"].ToString(), "Journey");
    ASSERT_TRUE(
        Await([&] { return game->CanTap("ToLobby") || game->State()["scene"].ToString() != SceneNames::Game; }));
    const Json shown = game->State();
    EXPECT_EQ(shown["scene"].ToString(), SceneNames::Game) << "left before the button showed";
    EXPECT_THAT(shown["texts"].Dump(), testing::HasSubstr(fmt::format("Level {} complete!", level + 1)));
    EXPECT_FALSE(game->CanTap("OpenChest")) << "the chest waits for the lobby";
    ASSERT_TRUE(AwaitButton("OpenChest"));
    EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Lobby);
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
  }
}

// Over a won level the bar lies in the gap between the page's picture and the score card, its chest out beside both,
// and its words and figures stay as large as the game's smallest text.
TEST_F(PuzzleChestFlow, AWonLevelsChestBarLiesClearOfThePictureAndTheScoreCard) {
  StartWithPuzzles();
  PastTheFirstChest();
  ASSERT_TRUE(Win(0));
  EXPECT_EQ(ChestBarOfTheEndScreen().second, "1/1");
  const Node& screen = Scenes::Get().Active()->Root().Find<GameEndScreen>()->GetNode();
  const Node& bar = *screen.FindNode("ChestProgress");
  const Node& journey = *screen.FindNode("Journey");
  const Rect picture = journey.FindNode("ChapterPicture")->WorldRect();
  const Rect card = journey.FindNode("ScoreCard")->FindNode("Panel")->WorldRect();
  const Rect screenRect{{Theme::kMargin, 0}, {kScreenSize.x - Theme::kMargin, kScreenSize.y}};
  for (const char* part : {"Chest", "Track", "Caption"}) {
    const Rect rect = bar.FindNode(part)->WorldRect();
    EXPECT_FALSE(rect.Overlaps(picture)) << part;
    EXPECT_FALSE(rect.Overlaps(card)) << part;
    EXPECT_TRUE(screenRect.Contains(rect.min) && screenRect.Contains(rect.max)) << part;
  }
  // What the bar counts is said in words, and they and its figures stay as large as the game's smallest text.
  for (const char* part : {"Amount", "Caption"}) {
    const Node& text = *bar.FindNode(part);
    EXPECT_GE(text.Get<Text>()->style.size * text.WorldScale().y, Theme::kSmall.size - 0.5f) << part;
  }
  EXPECT_TRUE(bar.FindNode("Caption")->IsActive());
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// A later chest won in a game offers its extra piece for a video; a kill after the video keeps the grant, which the
// open tap then gives exactly once.
TEST_F(PuzzleChestFlow, AVideoExtraPieceIsGivenOnceThoughTheGameIsKilledAfterTheVideo) {
  StartWithPuzzles();
  PastTheFirstChest();
  // A player who knows the collection stays in the game for the chest.
  IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->ftueProgression.collectionOpenedFirstTime = true;
  auto config = std::make_shared<IQPuzzleConfigDataModel>(*IQPuzzleConfigState::GetIQPuzzleData());
  auto chests = std::make_shared<IQPuzzleGachaConfigDataModel>(*config->gachaConfigDataModel);
  chests->chestsBeforeRvEnabled = 0;
  chests->gachaDataModels.front().rewardedVideoConfig = IQPuzzleGachaRewardedVideoDataModel{
      .enabled = true,
      .rewardedVideoAvailablePieces = 1,
      .piecesToRewardPerVideoWatched = 1,
      .rewardedVideoPieceProbabilities = {{.puzzleRarity = "common", .probability = 1}}};
  config->gachaConfigDataModel = chests;
  SetIQPuzzleConfigCmd::Execute(config);
  LoseClassicGame();
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  const auto pending = IQPuzzleProgressionState::PendingGachaResults();
  ASSERT_EQ(pending->rewardedVideoPieces.size(), 1u);
  const std::string extra = pending->rewardedVideoPieces.front().piece;
  const auto awarded = pending->piecesAwarded;

  ASSERT_TRUE(AwaitButton("WatchVideo")) << "offered at the end of a game";
  EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Game);
  game->Tap("WatchVideo");
  ASSERT_TRUE(
      Await([&] { return IQPuzzleProgressionState::PendingGachaResults()->rewardedVideoPieces.front().rewarded; }));
  ASSERT_TRUE(Await([&] { return !game->CanTap("WatchVideo"); })) << "nothing is left to watch for";
  game->Wait(0.5);
  Kill();
  EXPECT_THAT(SavedProgression(), testing::HasSubstr(fmt::format(R"({{"piece":"{}","rewarded":true}})", extra)));

  Start([&] { ServePuzzles(); });
  ASSERT_TRUE(AwaitButton("OpenChest"));
  const auto cards = game->State()["popups"]["cards"].As<std::vector<std::string>>();
  EXPECT_THAT(cards, testing::Contains(extra)) << "the granted piece is among the results";
  EXPECT_FALSE(game->CanTap("WatchVideo")) << "no video in the lobby";
  game->Tap("OpenChest");
  std::vector<std::string> given = awarded;
  given.push_back(extra);
  const auto unlocked = Puzzles()["pieces"].As<std::vector<std::string>>();
  for (const std::string& piece : given) EXPECT_EQ(std::ranges::count(unlocked, piece), 1) << piece;
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing
