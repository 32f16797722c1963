#include "app/services/analytics_state.h"
#include "app/services/app_stats.h"
#include "app/services/review_us.h"
#include "app/shell/app_state.h"
#include "app/shell/scene_loading.h"
#include "engine/di/lifetime_scope.h"
#include "gameplay/session/game_stats.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;

struct AnalyticsFlow : Testing::FlowTest {
  // What the game sent, from the lobby on.
  std::vector<std::string> GameEvents() {
    std::vector<std::string> lines = analytics.Take();
    const auto lobby = std::ranges::find(lines, "Screen_Shown None Lobby");
    return {lobby == lines.end() ? lines.begin() : lobby, lines.end()};
  }
  Json Payload(std::string_view name) const { return analytics.Last(name)["Payload"]; }
  // From the lobby, into a saved game that ends with its first move, in a player's classic game of this number.
  void LoseClassicGame(int classicGames) {
    Testing::SaveALostClassicGame();
    GameStats::Get().PlayerTotalClassicPlaySessions = classicGames;
    game->Tap("Classic");
    ASSERT_TRUE(AwaitScene(SceneNames::Game));
    game->Wait(1);
    Drag(*game, 0, 0, 0);
  }

  Testing::RecordingTracker analytics;
};

TEST_F(AnalyticsFlow, AGameIsReportedFromTheLobbyToItsEndAndTheRatingPrompt) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  game->Wait(1);
  ASSERT_EQ(Play(*game, 4), 4);
  EXPECT_EQ(Payload("Screen_Shown")["source"], "Classic");
  EXPECT_EQ(Payload("Game_Start")["game_count"], "1");
  const Json refill = Payload("Game_Event1");
  const std::string round = refill["game_round_id"].ToString();
  EXPECT_EQ(Payload("Game_Start")["game_round_id"], round);
  EXPECT_EQ(refill["move_count"], "3");
  EXPECT_EQ(refill["cdnUrl"], "offline-config");
  for (const char* key : {"score", "unplaceableShapes", "complementaryBanks", "perfectFitShapes", "revives", "maxCombo",
                          "fullBoardClears", "game_count"})
    EXPECT_TRUE(refill.Contains(key)) << key;
  EXPECT_THAT(
      GameEvents(),
      ElementsAre("Screen_Shown None Lobby", "Screen_Shown Classic Classic", "Screen_Shown Classic Game_Screen",
                  "Game_Start Classic Game_Screen game_start_type=new",
                  "User_Funnel Classic Game_Screen ftue=First_Game_Start", "Game_Event1 Classic Game_Screen bank=1"));

  // Leaving a game that goes on, through the settings.
  game->Back();
  ASSERT_TRUE(AwaitButton("Home"));
  game->Tap("Home");
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_EQ(Payload("Game_End")["game_round_id"], round);
  EXPECT_THAT(GameEvents(),
              ElementsAre("Settings_Open Settings", "Game_End Classic Game_Screen reason=discontinue",
                          "Screen_Interaction Classic Settings screen_element=home", "Screen_Shown Classic Lobby"));

  // A lost game in a player's third classic game, with a new best: the prompt is due.
  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  LoseClassicGame(3);
  ASSERT_TRUE(AwaitButton("Star5"));
  const Json end = Payload("Game_End");
  EXPECT_EQ(end["score"], "501");
  EXPECT_EQ(end["move_count"], "1");
  EXPECT_NE(end["game_round_id"], round);
  EXPECT_EQ(end["game_round_id"], Payload("Game_Start")["game_round_id"]);
  EXPECT_EQ(Payload("Game_End1_Lumivo"), end);
  for (const char* key : {"game_length", "session_game_count", "remaining_shapes_in_bank", "ddaTerminatorMultiplier",
                          "preSeedClassicGrid", "classicConfigId", "tile_collected"})
    EXPECT_TRUE(end.Contains(key)) << key;
  EXPECT_EQ(Payload("Screen_Shown")["source"], "Game_Screen");
  EXPECT_EQ(analytics.Last("Screen_Shown")["GameType"], "Classic");
  // A restored bank counts as a refill.
  EXPECT_THAT(
      GameEvents(),
      ElementsAre("Screen_Shown Classic Classic", "Screen_Shown Classic Game_Screen",
                  "Game_Event9 Classic Game_Screen bank=9", "Game_Start Classic Game_Screen game_start_type=continue",
                  "User_Funnel Classic Game_Screen ftue=First_Game_End", "Game_End Classic Game_Screen reason=lose",
                  "Game_End1_Lumivo Classic Game_Screen reason=lose", "Screen_Shown Classic Rate_US"));

  // Rating ends the prompt, and the end of the game goes on.
  game->Tap("Star5");
  game->Tap("Rate");
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  EXPECT_EQ(Payload("Screen_Interaction")["type"], "no_redirect");
  EXPECT_THAT(GameEvents(), ElementsAre("Screen_Interaction Classic Review screen_element=5_stars"));
  EXPECT_TRUE(ReviewUsState::HasReviewed());
  EXPECT_EQ(AppState::GetState("popups"), "empty");
}

// The prompt shows once in a run, so the next good game goes straight on to its buttons. Both losses count.
TEST_F(AnalyticsFlow, ClosingThePromptLetsTheEndOfTheGameGoOn) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  for (const bool prompt : {true, false}) {
    SCOPED_TRACE(prompt);
    LoseClassicGame(5);
    ASSERT_TRUE(AwaitButton(prompt ? "Star5" : "PlayAgain"));
    if (prompt) {
      game->Back();
      ASSERT_TRUE(AwaitButton("PlayAgain"));
    }
    EXPECT_FALSE(ReviewUsState::HasReviewed());
    game->Tap("Home");
    ASSERT_TRUE(AwaitButton("Classic"));
  }
  const auto stats = LifetimeScope::Root().Resolve<IAppStats>();
  EXPECT_EQ(stats->TotalClassicGamesLostCount(), 2);
  EXPECT_EQ(stats->GetTotalGamesPlayed(), 2);
}

TEST_F(AnalyticsFlow, TheSettingsReportTheirOpeningChangesAndClosing) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Settings"));
  analytics.Take();
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Sound"));
  game->Tap("Sound");
  game->Tap("Help");
  game->Back();
  game->Wait(1);
  EXPECT_THAT(analytics.Take(),
              ElementsAre("Settings_Open Settings", "Settings_Change None Settings sound=off",
                          "Screen_Interaction None Settings screen_element=help",
                          "Screen_Interaction Settings screen_element=support",
                          "Screen_Interaction ZenDesk screen_element=support_send", "Settings_Close None Settings"));
}

TEST_F(AnalyticsFlow, ABreakOfMoreThanFiveMinutesStartsANewSessionWithFreshCounters) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  const auto counters = LifetimeScope::Root().Resolve<ISessionStorageManager>();
  counters->IncrementLobbyViewCounter();
  counters->IncrementLobbyViewCounter();
  const auto sessionEvents = [this] {
    std::vector<std::string> lines = analytics.Take();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("Session"); });
    return lines;
  };
  sessionEvents();
  const auto away = [&](double seconds) {
    game->Pause();
    game->Wait(seconds);
    game->Resume();
    game->Wait(1);
  };

  away(299);
  EXPECT_NEAR(Payload("Session_Resume")["break_length"].Or(0.0), 299, 0.5);
  EXPECT_THAT(sessionEvents(), ElementsAre("Session_Resume App_Start count=1"));
  EXPECT_EQ(counters->GetLobbyViewCount(), 2);

  away(301);
  EXPECT_THAT(sessionEvents(),
              ElementsAre("Session_End App_Start count=1", "Session_Start App_Start count=2", "SessionStart_2"));
  EXPECT_EQ(counters->GetLobbyViewCount(), 0);
}

}  // namespace
}  // namespace Kestrel
