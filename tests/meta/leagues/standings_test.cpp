/*
 * Checks how the bots and the player of a league are ranked, and how a place turns into a zone, a
 * reward, a next tier and the numbers in analytics events. The fixture gives one player record and
 * one bots provider to both the row provider and the place provider, so a test sets the score on
 * that record and then asks either of them. The leagues end at the very instant the clock shows,
 * which makes the bots' scores fixed numbers. Further tests cover the start and end instants and
 * the limits of the player's record.
 */
#include "meta/leagues/players/standings.h"

#include "meta/leagues/core/league_lifecycle.h"
#include "meta/leagues/players/league_analytics.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

struct ManualClock final : IDateTimeProvider {
  DateTime Now() const override { return now.ToLocal(); }
  // The same instant as the end date in Finished. Moving it earlier would leave the league
  // running, and the bots' scores would no longer be sure to equal their targets.
  DateTime now = DateTime::Of(2026, 3, 9, 0, 0, 0, DateKind::Utc);
};

// A finished league, so every bot stands at its target.
ActiveLeagueData Finished(std::vector<int> scores) {
  std::vector<Bots::LeagueBotIdentityParameters> bots;
  // The name uses the count before the bot is added, so the bots are Bot0, Bot1 and so on in the
  // order of the scores.
  for (int score : scores) bots.push_back({.Name = fmt::format("Bot{}", bots.size()), .TargetScore = score});
  return ActiveLeagueData::FromTier({0})
      .WithBots(std::move(bots))
      .BeginsAt(DateTime::Of(2026, 3, 2, 0, 0, 0, DateKind::Utc))
      .EndsAt(DateTime::Of(2026, 3, 9, 0, 0, 0, DateKind::Utc))
      .Create();
}

struct StandingsTest : Testing::AppTest {
  // Without a window the list holds the whole league with the player in it: four bots give five
  // rows.
  std::vector<ParticipantViewData> Rows(const ActiveLeagueData& league) {
    std::vector<ParticipantViewData> rows;
    participants.LoadParticipantData(league, rows);
    return rows;
  }
  // Counts from 0, so it is one less than the league position. If no row were the user's, it would
  // equal the number of rows.
  int PlayerIndex(const ActiveLeagueData& league) {
    const auto rows = Rows(league);
    return std::ranges::find_if(rows, &ParticipantViewData::IsUser) - rows.begin();
  }

  // The order of these members matters: the bots provider takes the clock, and the two providers
  // at the end take the bots and the player.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::shared_ptr<Bots::LeaguesBotsDataProvider> bots = std::make_shared<Bots::LeaguesBotsDataProvider>(clock);
  std::shared_ptr<LeaguesPlayerDataSaveManager> player = std::make_shared<LeaguesPlayerDataSaveManager>(
      OptimisedSavedValueFactory().Create<LeaguePlayerData>(LeaguePlayerData::Key));
  LeagueParticipantProvider participants{bots, std::make_shared<LeagueAvatarProvider>(std::vector<std::string>{"a"}),
                                         player};
  LeaguePlayerPositionProvider places{player, bots};
};

TEST_F(StandingsTest, APlayerWithoutPointsStandsAmongTheBotsWithout) {
  struct Case {
    std::vector<int> bots;
    int playerScore, index;
  };
  // In the first case six bots have points and fill indexes 0 to 5, three bots at 0 fill 6 to 8,
  // and the player gets 9 with one bot below. In the last case one bot has points and three of the
  // five at 0 come next, so the player gets 4.
  const Case cases[] = {
      {{50, 40, 30, 20, 10, 5, 0, 0, 0, 0}, 0, 9},  // Three of the four at 0 above, one below.
      {{50, 40, 0}, 0, 3},                          // With one or two at 0 the player is last.
      {{50, 40, 30}, 0, 3},                         // None at 0: last.
      {{50, 40, 30}, 40, 1},                        // Above the bot with the same score.
      {{50, 0, 0, 0, 0, 0}, 0, 4},                  // Two of five stay below.
  };
  for (const Case& c : cases) {
    const ActiveLeagueData league = Finished(c.bots);
    player->SetName("Me");
    // One record serves all the cases, so the score is set anew in each round, 0 included.
    player->SetScore(c.playerScore);
    EXPECT_EQ(PlayerIndex(league), c.index) << c.bots.size() << " bots, player at " << c.playerScore;
    // The place provider and the single player row have to agree with the full list, or the player
    // would see different places on different screens.
    EXPECT_EQ(places.GetPlayerPosition(league), c.index + 1);
    EXPECT_EQ(participants.LoadPlayerData(league).LeaguePosition, c.index + 1);
  }
}

TEST_F(StandingsTest, WindowsStopAtTheEnds) {
  const ActiveLeagueData league = Finished({90, 80, 70, 60, 50, 40, 30, 20});
  // All eight bots have 20 or more, so the player with 5 stands ninth and last.
  player->SetScore(5);
  // This local name hides the fixture's place provider inside the test.
  const auto places = [&](int position, int before, int after) {
    std::vector<ParticipantViewData> rows;
    participants.LoadParticipantData(league, rows, position, before, after);
    std::vector<int> found;
    for (const auto& row : rows) found.push_back(row.LeaguePosition);
    return found;
  };
  // Place 2 with five before and three after would span -3 to 5, and the start is cut to 1. In the
  // next check 9 with three after would reach 12, and the end is cut to 9.
  EXPECT_EQ(places(2, 5, 3), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(places(9, 2, 3), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(places(5, 1, 1), (std::vector<int>{4, 5, 6}));
}

TEST_F(StandingsTest, ZonesMarkPlacesAndOnlyChestsAreRewards) {
  ActiveLeagueData league = Finished({90, 80, 70, 60});
  Corvane::Reward chest, coins;
  chest.RewardType = "chest";
  coins.RewardType = "coins";
  // Each reward is paired with the place that earns it: the chest with 1, the coins with 2.
  league.Rewards = {{chest, 1}, {coins, 2}};
  const auto marks = [&] {
    std::vector<LeagueTransitionType> found;
    for (const auto& row : Rows(league)) found.push_back(row.TransitionType);
    return found;
  };
  using enum LeagueTransitionType;
  EXPECT_EQ(marks(), (std::vector{Same, Same, Same, Same, Same}));  // Received leagues have no zones.
  league.PromotionZone = 2;
  // The demotion zone is the place where demotion begins, not a number of places: with 2, places 2
  // to 5 are in it. Place 2 is also within the promotion zone, so Down starts at place 3.
  league.DemotionZone = 2;  // A place in both is promoted.
  EXPECT_EQ(marks(), (std::vector{Up, Up, Down, Down, Down}));
  const auto rows = Rows(league);
  EXPECT_TRUE(rows[0].Reward);
  // Place 2 has coins in the league's list, yet its row carries no reward because coins are not a
  // chest.
  EXPECT_FALSE(rows[1].Reward);
  EXPECT_FALSE(rows[2].Reward);
}

TEST_F(StandingsTest, ALeagueHasStartedAndEndedFromTheInstantItself) {
  const ActiveLeagueData league = Finished({});
  const DateTime start = league.StartDate.ToUtc(), end = league.EndDate.ToUtc();
  const TimeSpan tick{1};
  struct Case {
    DateTime now;
    bool started, ended;
  };
  // Each bound is tried one tick before and at the instant itself. The times on the bounds are
  // local and the others UTC, so the comparison has to go by the instant and not by the clock
  // reading.
  for (const Case& c : {Case{start - tick, false, false}, Case{start.ToLocal(), true, false},
                        Case{end - tick, true, false}, Case{end.ToLocal(), true, true}}) {
    EXPECT_EQ(ActiveLeagueDataExtensions::HasLeagueStarted(league, c.now), c.started) << c.now.ticks;
    EXPECT_EQ(ActiveLeagueDataExtensions::HasLeagueEnded(league, c.now), c.ended) << c.now.ticks;
  }
}

TEST_F(StandingsTest, ThePlayersRecordKeepsTheScoreBeforeEachChange) {
  EXPECT_EQ(player->Name(), "");
  player->AddScore(120);
  player->AddScore(-5);  // Refused.
  EXPECT_EQ(player->Score(), 120);
  // Clearing is a change of score too, so the 120 moves to the previous score.
  player->ClearScore();
  EXPECT_EQ(player->Score(), 0);
  EXPECT_EQ(player->PreviousScore(), 120);
  player->SetProfileCreatedFlag(true);
  // Once the profile is marked as created, passing false does not take the mark back.
  player->SetProfileCreatedFlag(false);
  EXPECT_TRUE(player->IsProfileCreated());
  EXPECT_TRUE(Logged("Leagues score to add -5 shouldn't be negative."));
}

// Records read back with the largest score or the smallest banked points, as a damaged file holds them: a game's
// points still bank once, and the score stops at the largest it can hold.
TEST_F(StandingsTest, RecordsWithAbsurdNumbersTakeAGamesPointsWithoutOverflow) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  player->SetScore(kLargest);
  // The return value is the points banked for the game, 40, even though the score is already at
  // its largest and cannot grow.
  EXPECT_EQ(player->AddGameScore(5, 40), 40);
  EXPECT_EQ(player->Score(), kLargest);
  player->AddScore(30);
  EXPECT_EQ(player->Score(), kLargest);

  // Subtracting this stored minimum from 40 would overflow an int. The first Take has to give the
  // full 40 and store it, so the second Take for the same game has nothing left to give.
  BankedGamePoints banked{.GameStartedTimestamp = 5, .Points = std::numeric_limits<int>::min()};
  EXPECT_EQ(banked.Take(5, 40), 40);
  EXPECT_EQ(banked.Take(5, 40), 0);
}

// Keeps only events sent as a whole Event. The other overloads drop what they get, so an event
// sent through them would show up as a wrong count in the tests.
struct RecordingAnalytics final : IQuendrixAnalytics {
  Label SubGame() const override { return {}; }
  void LogEvent(Tracking::Event event) override { events.push_back(std::move(event)); }
  void LogEvent(std::string, Label, Label, Label, Label, Payload) override {}
  void LogScreenShown(Tracking::Event) override {}
  void LogScreenShown(Label, Label, Label, Payload) override {}
  void LogScreenInteraction(Label, Label, Label, Payload) override {}
  std::vector<Tracking::Event> events;
};

TEST_F(StandingsTest, AnalyticsCountThePlacesThatAGameGained) {
  const ActiveLeagueData league = Finished({20, 15, 12});
  auto saved = std::make_shared<SavedLeagueData>(
      OptimisedSavedValueFactory().Create<SavedLeagueWrapper>(SavedLeagueWrapper::Key));
  // LogUserProgress is given no league, so the analytics have to find it in this saved data.
  // LogEventEnd gets its league as an argument.
  saved->Save(league);
  auto recording = std::make_shared<RecordingAnalytics>();
  LeaguesAnalytics analytics(bots, saved, recording);
  analytics.LogUserProgress(GameModes::Classic, 15, 10);
  analytics.LogEventEnd(Finished({0, 0, 0}), 0);
  ASSERT_EQ(recording->events.size(), 2u);
  const JsonObject& progress = *recording->events[0].Payload;
  // With 15 the player stands second, above the bot that also has 15. Before the game the score
  // was below 12, which is fourth place, so the gain is 4 - 2 = 2.
  EXPECT_EQ(progress.at("position_progress").Or(-1), 2);
  EXPECT_EQ(progress.at("position").Or(-1), 2);
  EXPECT_EQ(progress.at("first_place_score").Or(-1), 20);
  EXPECT_EQ(recording->events[0].GameType, "Classic");
  EXPECT_EQ(recording->events[1].Payload->at("position").Or(-1), 1);  // A player at 0 is not put among the bots.
  EXPECT_FALSE(recording->events[1].Subgame);
}

// Returns the keys in the payload's own order, which the tests compare exactly. The event must
// have a payload, as it is read without a check.
std::vector<std::string> Keys(const Tracking::Event& event) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : *event.Payload) keys.push_back(key);
  return keys;
}

// Each event's fields, and its payload's keys in their order.
TEST_F(StandingsTest, TheLeaguesThreeEventsCarryTheirFieldsAndPayloadsInOrder) {
  ActiveLeagueData league = Finished({20, 15, 12});
  league.EventId = 7;
  league.ConfigRef = "week7";
  auto saved = std::make_shared<SavedLeagueData>(
      OptimisedSavedValueFactory().Create<SavedLeagueWrapper>(SavedLeagueWrapper::Key));
  saved->Save(league);
  auto recording = std::make_shared<RecordingAnalytics>();
  LeaguesAnalytics analytics(bots, saved, recording);
  analytics.LogEventStart(7, "week7");
  analytics.LogEventEnd(league, 15);
  analytics.LogUserProgress(GameModes::Journey, 15, 10);
  // Stops the test on a wrong count, since the loop below reads an event for each case by index.
  ASSERT_EQ(recording->events.size(), 3u);

  const std::vector<std::string> base{"config_ref",        "event_name", "first_place_score", "second_place_score",
                                      "third_place_score", "user_score", "position"};
  std::vector<std::string> progress = base;
  // The progress event has the same keys as the end event, with these two after them.
  progress.insert(progress.end(), {"point_receive", "position_progress"});
  struct Case {
    std::string name;
    // A label given as {} means that the event has to carry none.
    Tracking::Label gameType, screen, subgame;
    std::vector<std::string> keys;
  };
  const Case cases[] = {{"Event_Start", {}, "Lobby", "", {"config_ref", "event_name"}},
                        {"Event_End", {}, "Lobby", {}, base},
                        {"Event_Progress", "Journey", "Game_End", "Point_Receive", progress}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Tracking::Event& event = recording->events[i];
    const Case& expected = cases[i];
    EXPECT_EQ(event.Name, expected.name);
    EXPECT_EQ(event.GameType, expected.gameType) << expected.name;
    EXPECT_EQ(event.ScreenName, expected.screen) << expected.name;
    EXPECT_EQ(event.ArgumentType, "event_id") << expected.name;
    EXPECT_EQ(event.ArgumentValue, "7") << expected.name;
    EXPECT_EQ(event.Subgame, expected.subgame) << expected.name;
    EXPECT_EQ(Keys(event), expected.keys) << expected.name;
    EXPECT_EQ(event.Payload->at("config_ref").Or(std::string()), "week7") << expected.name;
    EXPECT_EQ(event.Payload->at("event_name").Or(std::string()), "Leaderboard") << expected.name;
  }
  const JsonObject& end = *recording->events[1].Payload;
  EXPECT_EQ(end.at("second_place_score").Or(-1), 15);
  // With the player's 15 the scores run 20, 15, 15, 12, so second and third place both show 15.
  // The bots alone would give 12 for the third.
  EXPECT_EQ(end.at("third_place_score").Or(-1), 15);
  EXPECT_EQ(end.at("user_score").Or(-1), 15);
}

// The zones decide the move and the next tier; a place in both is promoted; without zones every place stays.
TEST_F(StandingsTest, CompletionMovesByTheZonesAndGivesThePlacesChest) {
  Corvane::Reward chest;
  chest.RewardType = "chest";
  struct Case {
    std::optional<int> promotion, demotion;
    int playerScore;
    LeagueTransitionType move;
    int next;
  };
  using enum LeagueTransitionType;
  // Two of the collaborators are null, so preparing the completion data has to work without them.
  LeagueCompletionFlow flow(nullptr, std::make_shared<LeaguePlayerPositionProvider>(player, bots), player, nullptr);
  // Against 90, 80, 70 and 60 a score of 100 is place 1, 75 is place 3 and 65 is place 4. In the
  // third case place 4 lies in both zones and moves up; in the last, place 3 lies between
  // promotion up to 2 and demotion from 5, so it stays.
  for (const auto [promotion, demotion, playerScore, move, next] : {Case{{}, {}, 100, Same, 1},
                                                                    {3, {}, 100, Up, 2},
                                                                    {5, 4, 65, Up, 2},
                                                                    {{}, 4, 65, Down, 0},
                                                                    {2, 5, 75, Same, 1}}) {
    ActiveLeagueData league = Finished({90, 80, 70, 60});
    // The three tiers have different ids, so the next id alone shows which way the player moved.
    league.Tier = {1};
    league.NextTier = {2};
    league.PrevTier = {0};
    league.PromotionZone = promotion;
    league.DemotionZone = demotion;
    league.Rewards = {{chest, 1}};
    // AddScore adds to what is there, and the record is shared by all the cases, so the last
    // round's points have to go first.
    player->ClearScore();
    player->AddScore(playerScore);
    const LeagueCompletionData data = flow.PrepareCompletionData(league);
    const int place = data.Position;
    EXPECT_EQ(data.TransitionType, move) << "place " << place;
    EXPECT_EQ(data.NextLeagueId.id, next) << "place " << place;
    EXPECT_EQ(data.CompletedLeagueId.id, 1);
    EXPECT_EQ(data.Score, playerScore);
    EXPECT_EQ(data.Reward.has_value(), place == 1) << "place " << place;
  }
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
