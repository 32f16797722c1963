/*
 * Plays through the game's screens with a recording tracker and compares the events it received,
 * as short lines in their order and as full payloads. A test installs the tracker while the game
 * starts, acts through taps and waits, and then takes the lines recorded since it last took them.
 * Payloads are looked up by event name and give the latest event of that name, so order matters
 * when the same event is sent twice. Because many lists are compared whole, an added, missing or
 * reordered event fails a test.
 */
#include "app/services/analytics_state.h"
#include "app/services/app_stats.h"
#include "app/services/review_us.h"
#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_stats.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "meta/lobby/menu/classic_new_game_button.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/full_disk.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;

// Ties the tracker to a running game and offers the shared steps. Taking events empties the list,
// so each comparison covers just the stretch of play since the one before.
struct AnalyticsFlow : Testing::FlowTest {
  // What the game sent, from the lobby on.
  std::vector<std::string> GameEvents() {
    std::vector<std::string> lines = analytics.Take();
    // Drops what the start sends before the lobby shows for the first time. When no such line is
    // among those taken, as later in a run, they are all kept.
    const auto lobby = std::ranges::find(lines, "Screen_Shown None Lobby");
    return {lobby == lines.end() ? lines.begin() : lobby, lines.end()};
  }
  // Gives the last event of that name, so a value needed after the next one, such as a round's id,
  // has to be copied first.
  Json Payload(std::string_view name) const { return analytics.Last(name)["Payload"]; }
  // Keeps the order of the entries, so comparing with ElementsAre also fixes the order in which a
  // payload is written.
  static std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.Entries()) keys.push_back(key);
    return keys;
  }
  // From the lobby, into a saved game that ends with its first move, in a player's classic game of this number.
  void LoseClassicGame(int classicGames) {
    Testing::SaveALostClassicGame();
    // The save and the count must both be in place before the tap, as the game that opens reads
    // them.
    GameStats::Get().PlayerTotalClassicPlaySessions = classicGames;
    game->Tap("Classic");
    ASSERT_TRUE(AwaitScene(SceneNames::Game));
    game->Wait(1);
    Drag(*game, 0, 0, 0);
  }

  Testing::RecordingTracker analytics;
};

// A vendor's answer comes after the start: the first start's session is open before its attribution arrives.
TEST_F(AnalyticsFlow, AFirstStartOpensItsSessionBeforeItsAttributionArrives) {
  Start([&] {
    // The fixture owns the recorder, so the shared pointer gets a deleter that does nothing. The
    // recorder stands first, beside the tracker whose attribution is awaited.
    Corvane::SDK::Analytics().SetTrackers(
        {{&analytics, [](auto*) {}}, std::make_shared<Corvane::AppsFlyerAnalyticsTracker>()});
  });
  ASSERT_TRUE(AwaitButton("Classic"));
  const std::vector<std::string> lines = analytics.Take();
  // The position of the first line with this beginning, or the number of lines if there is none.
  const auto at = [&](std::string_view name) {
    return std::ranges::find_if(lines, [&](const std::string& line) { return line.starts_with(name); }) - lines.begin();
  };
  // Shows that the attribution did arrive. The next check needs no such guard for the session: a
  // missing line would count as the end of the list, which is not less.
  ASSERT_LT(at("AF_Conversion_Data"), std::ssize(lines));
  EXPECT_LT(at("Session_Start"), at("AF_Conversion_Data"));
}

TEST_F(AnalyticsFlow, AGameIsReportedFromTheLobbyToItsEndAndTheRatingPrompt) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  game->Wait(1);
  // One move more than the three after which the refill is reported, as its move_count shows.
  ASSERT_EQ(Play(*game, 4), 4);
  EXPECT_EQ(Payload("Screen_Shown")["source"], "Classic");
  EXPECT_EQ(Payload("Game_Start")["game_count"], "1");
  // A classic game has no subgame; its start says how many games were played and how many of each power-up are owned.
  EXPECT_TRUE(analytics.Last("Game_Start")["Subgame"].IsNull());
  EXPECT_THAT(Keys(Payload("Game_Start")),
              ElementsAre("game_count", "powerup_shuffle_inventory", "powerup_magnet_inventory",
                          "powerup_bank_tornado_inventory", "game_round_id"));
  EXPECT_EQ(Payload("Game_Start")["powerup_magnet_inventory"], Json(0));  // An integer, unlike the others.
  const Json refill = Payload("Game_Event1");
  const std::string round = refill["game_round_id"].ToString();
  // One id ties together the start, the refills and the end of a game. It is kept in a variable to
  // be compared with this game's end and with the next game.
  EXPECT_EQ(Payload("Game_Start")["game_round_id"], round);
  EXPECT_EQ(refill["move_count"], "3");
  EXPECT_EQ(refill["cdnUrl"], "offline-config");
  for (const char* key : {"score", "unplaceableShapes", "complementaryBanks", "perfectFitShapes", "revives", "maxCombo",
                          "fullBoardClears", "game_count"})
    EXPECT_TRUE(refill[key].IsString()) << key;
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
  // Going home from the settings ends the game as discontinued, and no closing of the settings is
  // reported.
  EXPECT_THAT(GameEvents(),
              ElementsAre("Settings_Open Settings", "Game_End Classic Game_Screen reason=discontinue",
                          "Screen_Interaction Classic Settings screen_element=home", "Screen_Shown Classic Lobby"));

  // A lost game in a player's third classic game, with a new best: the prompt is due.
  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  // With the revive turned off, the loss leads straight to the end of the game, where the prompt
  // comes before the buttons.
  LoseClassicGame(3);
  ASSERT_TRUE(AwaitButton("Star5"));
  const Json end = Payload("Game_End");
  EXPECT_EQ(end["score"], "501");
  EXPECT_EQ(end["move_count"], "1");
  // The restored game has an id of its own, which its start and its end share.
  EXPECT_NE(end["game_round_id"], round);
  EXPECT_EQ(end["game_round_id"], Payload("Game_Start")["game_round_id"]);
  // The numbered event repeats the whole payload of Game_End, so a field added to one must be
  // added to the other.
  EXPECT_EQ(Payload("Game_End1_Lumivo"), end);
  EXPECT_TRUE(analytics.Last("Game_End")["Subgame"].IsNull());
  // Dashboards read some values as texts and some as numbers.
  EXPECT_THAT(end["game_length"].ToString(), testing::MatchesRegex("[0-9]+\\.[0-9]{3}"));
  for (const char* key : {"session_game_count", "game_of_day_count", "session_number_counter",
                          "invisible_hand_config_id", "game_count", "classicConfigId"})
    EXPECT_TRUE(end[key].IsString()) << key;
  for (const char* key : {"ddaTerminatorMultiplier", "ddaPerfectFitMultiplier"})
    EXPECT_TRUE(end[key].IsNumber()) << key;
  EXPECT_TRUE(end["preSeedClassicGrid"].IsBool());
  for (const char* key : {"remaining_shapes_in_bank", "tile_collected"}) EXPECT_TRUE(end[key].IsObject()) << key;
  const Json prompt = analytics.Last("Screen_Shown");
  EXPECT_EQ(prompt["GameType"], "Classic");
  EXPECT_TRUE(prompt["ArgumentType"].IsNull());
  EXPECT_THAT(Keys(prompt["Payload"]), ElementsAre("source", "details"));
  EXPECT_EQ(prompt["Payload"]["source"], "Game_Screen");
  // The number at the end may vary, so only its form is checked. The prompt is kept because the
  // answer to it must carry the same details.
  EXPECT_THAT(prompt["Payload"]["details"].ToString(), testing::MatchesRegex("rate_us_app_start_[0-9]+"));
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
  EXPECT_THAT(Keys(Payload("Screen_Interaction")), ElementsAre("source", "details", "type"));
  EXPECT_EQ(Payload("Screen_Interaction")["source"], "Rate_Us");
  EXPECT_EQ(Payload("Screen_Interaction")["details"], prompt["Payload"]["details"]);
  EXPECT_EQ(Payload("Screen_Interaction")["type"], "no_redirect");
  EXPECT_THAT(GameEvents(), ElementsAre("Screen_Interaction Classic Review screen_element=5_stars"));
  EXPECT_TRUE(ReviewUsState::HasReviewed());
  // The end of the game waits for the prompt, so its popup state has to be empty again once the
  // rating is given.
  EXPECT_EQ(AppState::GetState("popups"), "empty");
}

// A disk that takes nothing more costs the saved counters, not the report of the game that starts.
TEST_F(AnalyticsFlow, AGameStartedOnAFullDiskIsReported) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  analytics.Take();
  {
    // Lasts for this block only, so the disk takes writes again before the test ends.
    const Testing::FullDisk full;
    game->Tap("Classic");
    ASSERT_TRUE(AwaitScene(SceneNames::Game));
    game->Wait(1);
    ASSERT_EQ(Play(*game, 1), 1);
  }
  // The count goes up in memory even though it could not be saved.
  EXPECT_EQ(Payload("Game_Start")["game_count"], "1");
  // Proves that a save was really tried and failed during the block; without it the test could
  // pass on a working disk.
  EXPECT_TRUE(Logged("Failed to save"));
}

// The prompt shows once in a run, so the next good game goes straight on to its buttons. Both losses count.
TEST_F(AnalyticsFlow, ClosingThePromptLetsTheEndOfTheGameGoOn) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  int lost = 0;
  // The first loss brings the prompt and the second goes to the buttons, though both games meet
  // the same conditions.
  for (const bool prompt : {true, false}) {
    SCOPED_TRACE(prompt);
    // Sets the player's total to 5 both times, yet the events below are numbered 1 and 2, so their
    // number comes from another count.
    LoseClassicGame(5);
    ASSERT_TRUE(AwaitButton(prompt ? "Star5" : "PlayAgain"));
    // The played-out games are numbered across the installation.
    EXPECT_FALSE(analytics.Last(fmt::format("Game_End{}_Lumivo", ++lost)).IsNull());
    if (prompt) {
      game->Back();
      ASSERT_TRUE(AwaitButton("PlayAgain"));
      const Json closed = analytics.Last("Screen_Interaction");
      EXPECT_EQ(closed["ArgumentValue"], "close");
      // The field must be there and be null: reading a missing one could look the same, hence both
      // checks.
      EXPECT_TRUE(closed["Payload"].Contains("type"));
      EXPECT_TRUE(closed["Payload"]["type"].IsNull());
    }
    // Closing the prompt is not a review, in either round.
    EXPECT_FALSE(ReviewUsState::HasReviewed());
    // The next round starts from the lobby, as LoseClassicGame expects.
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
  // Clears the events of the start, so that the list at the end holds the settings' own events
  // alone.
  analytics.Take();
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Sound"));
  game->Tap("Sound");
  game->Tap("Help");
  ASSERT_TRUE(AwaitButton("Answer1"));
  game->Tap("Answer1");
  game->Back();
  game->Wait(1);
  // One event comes from opening, one from the sound switch, three from asking for help and
  // choosing an answer, and one from closing.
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
  const int lobbyViews = counters->GetLobbyViewCount();  // The lobby counts itself.
  // Two more views make the counter differ from its value at the start, so that keeping it and
  // resetting it can be told apart.
  counters->IncrementLobbyViewCounter();
  counters->IncrementLobbyViewCounter();
  // Takes all lines but returns only those of the session, including SessionStart_2, which has no
  // underscore after "Session". The bare call that follows throws away those of the start.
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

  // One second short of the 300 that end a session: the same session, still count 1, is resumed
  // and its counters stay.
  away(299);
  // A missing length reads as 0 and fails the check. The tolerance allows for the frames around
  // the wait.
  EXPECT_NEAR(Payload("Session_Resume")["break_length"].Or(0.0), 299, 0.5);
  EXPECT_THAT(sessionEvents(), ElementsAre("Session_Resume App_Start count=1"));
  EXPECT_EQ(counters->GetLobbyViewCount(), lobbyViews + 2);

  // One second past the limit closes session 1 and opens session 2, in that order.
  away(301);
  EXPECT_THAT(sessionEvents(),
              ElementsAre("Session_End App_Start count=1", "Session_Start App_Start count=2", "SessionStart_2"));
  // Zero although the lobby is on the screen: coming back to it does not count as a new view.
  EXPECT_EQ(counters->GetLobbyViewCount(), 0);
}

// The journey's screens of the lobby say so when they open, and once each time.
TEST_F(AnalyticsFlow, TheAwardsScreenAndTheJourneyPopupReportTheirOpening) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  analytics.Take();
  Run("reach awards");
  game->Wait(1);
  game->Back();
  ASSERT_TRUE(AwaitButton("Classic"));
  // Opens the popup by changing the app state directly, without a button.
  ChangeAppStateCmd::Execute(JourneyPopupCtrl::Context, "show");
  game->Wait(1);
  EXPECT_EQ(Payload("Screen_Shown")["source"], "Classic");
  std::vector<std::string> shown = analytics.Take();
  std::erase_if(shown, [](const std::string& line) { return !line.starts_with("Screen_Shown"); });
  // The event's id is left open. Returning to the lobby between the two screens must add no line
  // of its own.
  EXPECT_THAT(shown, ElementsAre(testing::StartsWith("Screen_Shown Journey Journey_Awards_Screen event_id="),
                                 testing::StartsWith("Screen_Shown Journey Event_Popup event_id=")));
}

// The settings' rating button shows only where the prompt's configuration says so, which the built-in one does not.
TEST_F(AnalyticsFlow, TheSettingsRatingButtonOpensThePromptWhereItShows) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Help"));
  // The button is hidden at this point, so the search takes in inactive nodes as well.
  const auto handlers = Scenes::Get().FindAll<ReviewBtnVisibilityHandlerCtrl>(Search::IncludeInactive);
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_FALSE(game->CanTap("RateUs"));

  // Stands in for a configuration that shows the button.
  handlers.front()->SetReviewBtnObj(true);
  ASSERT_TRUE(AwaitButton("RateUs"));
  game->Wait(1);
  analytics.Take();
  game->Tap("RateUs");
  ASSERT_TRUE(AwaitButton("Star5"));
  // Other events may come with the tap, so the list only has to contain this one.
  EXPECT_THAT(analytics.Take(), testing::Contains("Screen_Interaction None Settings screen_element=review"));
}

}  // namespace
}  // namespace Kestrel
