// The journey as a player goes through it: from the tutorial into the first level, level after level, the end of a
// page and of a journey, and a game killed on the way.
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

struct JourneyPlayerFlow : Testing::FlowTest {
  // Plays the current level until the bot wins it, retrying each loss as a player would.
  testing::AssertionResult WinLevel() {
    const Json level = game->State()["journey"];
    for (int attempt = 0; attempt < 8; ++attempt) {
      Run("reach journey");
      if (Run("play 1000")["outcome"] == "won") return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the bot did not win " << level.Dump();
  }
  // Wins that level, the last of its page, whose end screen leads to the lobby.
  void WinTheLastLevelOfAPage(int level) {
    Run(fmt::format("reach journey {}", level));
    ASSERT_TRUE(WinLevel());
    ASSERT_TRUE(AwaitButton("ToLobby"));
    EXPECT_TRUE(game->Shows(fmt::format("Level {} complete!", level + 1)));
    EXPECT_FALSE(game->CanTap("NextLevel"));
    game->Tap("ToLobby");
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  }
  // What the player has won so far, which must survive anything.
  static std::string Progress() {
    const AwardSetPtr awards = AwardsState::CurrentAwardSet();
    const InvHandDdaLevelStat* attempts = InvHandDdaState::GetCurrentLevelStats();
    return fmt::format("level {} saga {} completed {} award {} attempts {}", JourneyState::CurrentLevelIndex(),
                       SagaState::GetLevelIdx(), JourneyState::JourneyCompleted(),
                       awards ? awards->lastCollectedIndex : -2, attempts ? attempts->attempts : -1);
  }
  Json Awards() const { return Json::Parse(Files::ReadText(File("user-awards.json")).value_or("null")); }
};

struct JourneyFirstStartFlow : JourneyPlayerFlow, testing::WithParamInterface<bool> {
  JourneyFirstStartFlow() {
    tutorialDone = false;
    options.offline = GetParam();
  }
};

TEST_P(JourneyFirstStartFlow, PlaysTheTutorialIntoTheFirstLevelAndWinsLevelAfterLevelThroughNextLevel) {
  Start();
  // The player only plays: the tutorial hands over to the journey without a stop in the lobby.
  bool sawLobby = false;
  const auto inLevel = [&] {
    sawLobby |= Scenes::Get().ActiveName() == SceneNames::Lobby;
    return GameStates::Get().GameMode() == GameModes::Journey && IsAwaitingMove();
  };
  ASSERT_TRUE(Await([] { return GameStates::Get().GameMode() == GameModes::Tutorial && IsAwaitingMove(); }));
  while (GameStates::Get().GameMode() == GameModes::Tutorial)
    if (const auto move = NextMove(*game)) Drag(*game, move->slot, move->row, move->col);
  ASSERT_TRUE(Await(inLevel));
  EXPECT_FALSE(sawLobby);
  EXPECT_EQ(game->State()["journey"].Dump(), R"({"id":1,"level":0,"levels":40,"generalLevel":0,"completed":false})");
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"score","target":150,"left":150}])");
  EXPECT_EQ(game->State()["score"], 0);

  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(fmt::format("level {}", level + 1));
    ASSERT_TRUE(WinLevel());
    ASSERT_TRUE(AwaitButton("NextLevel"));
    EXPECT_TRUE(game->Shows(fmt::format("Level {} complete!", level + 1)));
    EXPECT_FALSE(game->CanTap("ToLobby"));
    game->Tap("NextLevel");
    ASSERT_TRUE(Await(inLevel));
    const Json state = game->State();
    EXPECT_EQ(state["journey"]["level"], level + 1);
    EXPECT_EQ(state["journey"]["generalLevel"], level + 1);
    EXPECT_EQ(state["goals"][0]["left"], state["goals"][0]["target"]);
    EXPECT_EQ(state["score"], 0);
  }
  EXPECT_FALSE(sawLobby);
}

INSTANTIATE_TEST_SUITE_P(, JourneyFirstStartFlow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Offline" : "Online"; });

TEST_F(JourneyPlayerFlow, TheLastLevelOfAPageLeadsToTheLobbyWithItsAwardAndAKillAfterAnyMoveKeepsAll) {
  Start();
  ASSERT_NO_FATAL_FAILURE(WinTheLastLevelOfAPage(7));
  EXPECT_EQ(Awards()["awardSets"][0]["lastCollectedIndex"], 0) << "the first page's award";
  EXPECT_EQ(game->State()["journey"]["level"], 8);

  Run("reach journey");
  for (int move = 0; move < 3; ++move) {
    SCOPED_TRACE(fmt::format("killed after move {}", move + 1));
    ASSERT_EQ(Run("play 1")["moves"], 1);
    const std::string progress = Progress(), played = GameSnapshot();
    const Json awards = Awards();
    Kill();
    Start();
    ASSERT_TRUE(Await([] { return JourneyState::GetJourneyDataModel() && AwardsState::CurrentAwardSet(); }));
    EXPECT_EQ(Progress(), progress);
    EXPECT_EQ(Awards(), awards);
    Run("reach journey");
    EXPECT_EQ(GameSnapshot(), played) << "the game goes on where it was";
  }
}

// Without a saved game, only the journey's own files tell that the tutorial is behind.
TEST_F(JourneyPlayerFlow, APlayerPastTheStartWithNoSavedGameAndDamagedPreferencesComesBackToTheSameLevel) {
  Start();
  ASSERT_NO_FATAL_FAILURE(WinTheLastLevelOfAPage(7));
  Keep("at level 9");
  std::filesystem::remove_all(temp.path / "at level 9" / "files" / "game-session-data");
  for (const std::string& damaged : {std::string(), std::string("\x9c{\"k\0\xff\x01", 6)}) {
    SCOPED_TRACE(damaged.size());
    Restore("at level 9");
    Files::Write(options.dataDirectory / "preferences.json", damaged);
    StartToTheLobby();
    EXPECT_NE(GameStates::Get().GameMode(), GameModes::Tutorial);
    EXPECT_EQ(game->State()["journey"]["level"], 8);
    EXPECT_EQ(Preferences::GetInt(TutorialState::CompletedKey), 1) << "written again";
  }
}

// A journey that is finished gives way to the next in the saga as the lobby does it once the last page is revealed,
// and the levels go on counting across journeys.
TEST_F(JourneyPlayerFlow, AFinishedJourneyGivesWayToTheNextWhoseFirstLevelIsLevel41) {
  Start();
  ASSERT_NO_FATAL_FAILURE(WinTheLastLevelOfAPage(39));
  EXPECT_TRUE(JourneyState::JourneyCompleted());
  EXPECT_EQ(Awards()["awardSets"][0]["lastCollectedIndex"], 3);

  JourneyState::SetLobbyLastSeenPageIdx(-1);
  JourneyState::SetLobbyLastRevealedCellIdx(-1);
  JourneyState::SetLastSeenLevelIndex(-1);
  JourneyState::SetLobbyLastSeenCellIdx(-1);
  JourneyLoadingState::Get().CurrentJourneyLoadingState = JourneyLoadingStates::CompletedActivationJourney;
  ActivationJourneyState::SetCompleted();
  ActivationJourneyState::Clear();
  ClearCurrentJourneyAndLoadNewJourneyCmd::Execute();
  ASSERT_TRUE(Await([&] { return game->State()["journey"]["id"] == 2; }));
  SagaState::Get().JustLoadedNewJourney = true;
  Scenes::Get().Load(SceneNames::Lobby);
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_EQ(game->State()["journey"].Dump(), R"({"id":2,"level":0,"levels":40,"generalLevel":40,"completed":false})");

  ASSERT_TRUE(WinLevel());
  ASSERT_TRUE(AwaitButton("NextLevel"));
  EXPECT_TRUE(game->Shows("Level 41 complete!"));
  EXPECT_EQ(game->State()["journey"]["generalLevel"], 41);
}

}  // namespace
}  // namespace Kestrel
