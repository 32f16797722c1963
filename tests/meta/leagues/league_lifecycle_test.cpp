#include "meta/leagues/core/league_lifecycle.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/write_stop.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "meta/journey/core/journey_state.h"
#include "meta/leagues/core/league_state_provider.h"
#include "meta/leagues/debug/leagues_debug_helper.h"
#include "meta/leagues/players/league_analytics.h"
#include "meta/leagues/players/league_names.h"
#include "meta/leagues/players/score_in_play.h"
#include "meta/leagues/views/nag_animations.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

using Corvane::LiveOps::CachedItemContent;
using Corvane::LiveOps::EventsCurrentResponse;
using Corvane::LiveOps::RawObject;

struct ManualClock final : IDateTimeProvider {
  DateTime Now() const override { return now.ToLocal(); }
  // 100,000 seconds after the start that most tests give their event, so a week begun at
  // 1'772'000'000 is a little over a day old and still running.
  DateTime now = DateTime::FromUnixSeconds(1'772'100'000);
};

struct FakeEventsLoader final : IEventLiveOpsConfigLoader {
  Event<EventsAnswer>& ConfigLoadedEvent() override { return loaded; }
  void Init() override {}
  // The tests raise this themselves in place of a server's answer; Init has nothing to load.
  Event<EventsAnswer> loaded;
};

struct Stats final : IAppStats {
  int TotalSessionCount() const override {
    // The developer helper raises the count held by GameStats. A test of that needs this switch,
    // or the statistic would stay at the fixed number and the league's progress would not follow.
    return countsSessions ? GameStats::Get().PlayerTotalPlaySessions : sessions;
  }
  int TotalClassicGamesLostCount() const override { return games; }
  int JourneyLevelReached() const override { return level; }
  int GetTotalGamesPlayed() const override { return games; }
  int GetDaysFromGameFirstOpen() const override { return days; }
  GameModes LastPlayedGameMode() const override { return GameModes::Classic; }
  // One number serves both for classic games lost and for all games played, so a test sets it once
  // whichever of them is read.
  int games = 0, sessions = 1, level = 0, days = 0;
  bool countsSessions = false;  // As the game counts them.
};

struct Names final : ILeagueParticipantDataService {
  // Numbers the names by the output's size, Bot0, Bot1 and so on, so it never runs out and repeats
  // no name within a list it fills from empty.
  Task<> GenerateBotNames(int, int count, std::shared_ptr<std::vector<std::string>> output) override {
    while (std::ssize(*output) < count) output->push_back(fmt::format("Bot{}", output->size()));
    return CompletedTask();
  }
  Task<std::optional<std::string>> GeneratePlayerName(int) override {
    return CompletedTask(std::optional<std::string>());
  }
};

// Gives a subscription an owner, which has to be an Object.
struct Listener : Object {};

// Counts the starts alone, so that a test can show that an event which made no league also
// reported none.
struct NoAnalytics final : ILeaguesAnalytics {
  void LogEventStart(int, std::string) override { ++starts; }
  void LogEventEnd(const ActiveLeagueData&, int) override {}
  void LogUserProgress(GameModes, int, int) override {}
  int starts = 0;
};

// A valid event holding one leaderboard of seven days, with 5 bots up to 500 points and a chest
// for rank 1. It unlocks after 2 games, so with the statistics' default of 0 games it is locked
// until a test raises them.
EventModel WeeklyLeague(int id, std::int64_t start) {
  EventModel event;
  event.Id = id;
  event.TypeKey = "leaderboards";
  event.ParametersModel.Payload = RawObject{R"({"unlock_condition": "number_of_games_played", "unlock_value": 2})"};
  ActivityModel& activity = event.RawActivities.emplace_back();
  activity.Type = ActivityType::Leaderboard;
  activity.StartAt = start;
  activity.EndAt = start + 7 * 86400;
  activity.ConfigRef = fmt::format("week{}", id);
  auto& model = activity.Leaderboard.emplace();
  model.ParametersSettingsModel.Payload = RawObject{R"({"leaderboard_colour": "Blue",
      "colour_probability_game_a": 1, "colour_probability_value_a": 0.5})"};
  model.Bots.emplace_back().BotsNumber = 5;
  model.Bots[0].MaximumRange = 500;
  CachedItemContent chest;
  chest.Payload = RawObject{R"({"reward_type": "chest"})"};
  model.RankedRewards.push_back({1, {chest}});
  return event;
}

// The league services over stand-ins for the events, the statistics and the names.
struct LeagueLifecycleTest : Testing::AppTest {
  // The remote defaults that enable the feature are set before the services start. The entry point
  // and the detector come last, after the config and the loader they work with.
  LeagueLifecycleTest() {
    remote->DefaultValuesProvider =
        Corvane::StringDefaultValuesProvider(R"({"leaderboards_config": {"is_feature_enabled": true}})");
    config->Initialize();
    loader->Initialize();
    entry.Initialize();
    detector.Initialize();
  }
  // Plays a server's answer and then runs frames, because the work that the answer sets off does
  // not finish within the call that raises it.
  void Reply(std::vector<EventModel> events) {
    auto response = std::make_shared<EventsCurrentResponse>();
    response->Events = std::move(events);
    events_->loaded.Raise(response);
    RunFrames();
  }

  // What the developer helper reaches.
  void RegisterForTheDebugHelper(Container& container, std::shared_ptr<ISavedValue<LeaderboardNagData>> nag = {},
                                 std::shared_ptr<IActiveLeagueDataProvider> active = {}) {
    container.RegisterInstance(saved);
    container.RegisterInstance(clock).As<IDateTimeProvider>();
    container.RegisterInstance(player).As<ILeaguesPlayerDataSaveManager>();
    container.RegisterInstance(std::move(active));
    container.RegisterInstance(std::move(nag));
    container.RegisterInstance(unlock).As<IUnlockConditionEvaluator>();
    container.RegisterInstance(score).As<ILeaderboardGameScoreCalculator>();
    container.RegisterInstance(std::shared_ptr<ILeaderboardPresenter>());
    container.RegisterInstance(manager).As<ILeagueManager>();
    container.RegisterInstance(std::shared_ptr<IProfileCreationPopupPresenter>());
    container.RegisterInstance(stats).As<IAppStats>();
    container.RegisterInstance(std::make_shared<Names>()).As<ILeagueParticipantDataService>();
    container.RegisterInstance(config).As<ILeaguesConfig>();
    container.RegisterInstance(loader).As<ILeaguesLiveopsLoader>();
  }

  // The running league as the developer helper reaches it, with the participants that a place is taken among.
  std::shared_ptr<IActiveLeagueDataProvider> ActiveLeagueAmongItsParticipants() {
    return std::make_shared<ActiveLeagueDataProvider>(
        manager, std::make_shared<LeagueParticipantProvider>(bots, avatars, player),
        std::make_shared<LeaguePlayerPositionProvider>(player, bots));
  }

  // Members are made in the order they are declared, and the later initialisers use the earlier
  // members, so a service has to stay below everything it is built from.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::shared_ptr<Stats> stats = std::make_shared<Stats>();
  std::shared_ptr<FakeEventsLoader> events_ = std::make_shared<FakeEventsLoader>();
  std::shared_ptr<Corvane::RemoteConfig> remote = std::make_shared<Corvane::RemoteConfig>();
  std::shared_ptr<LeaguesConfigProvider> config = std::make_shared<LeaguesConfigProvider>(remote);
  std::shared_ptr<LeaguesLiveopsLoader> loader = std::make_shared<LeaguesLiveopsLoader>(events_, clock);
  // Kept beside the service built on it, so that a test can change the record underneath as a kill
  // or a damaged file would leave it.
  std::shared_ptr<ISavedValue<SavedLeagueWrapper>> leagueRecord =
      OptimisedSavedValueFactory().Create<SavedLeagueWrapper>(SavedLeagueWrapper::Key);
  std::shared_ptr<SavedLeagueData> saved = std::make_shared<SavedLeagueData>(leagueRecord);
  // Kept for the same reason: a test can take the league's id out of the score's record and save
  // it.
  std::shared_ptr<ISavedValue<LeaguePlayerData>> playerRecord =
      OptimisedSavedValueFactory().Create<LeaguePlayerData>(LeaguePlayerData::Key);
  std::shared_ptr<LeaguesPlayerDataSaveManager> player = std::make_shared<LeaguesPlayerDataSaveManager>(playerRecord);
  std::shared_ptr<LeagueAvatarProvider> avatars =
      std::make_shared<LeagueAvatarProvider>(std::vector<std::string>{"a", "b"});
  std::shared_ptr<Bots::LeaguesBotsDataProvider> bots = std::make_shared<Bots::LeaguesBotsDataProvider>(clock);
  std::shared_ptr<LeagueManager> manager = std::make_shared<LeagueManager>(
      clock, loader, std::make_shared<Bots::LeaguesBotsDataFactory>(std::make_shared<Names>(), avatars), saved, player,
      nullptr);
  std::shared_ptr<UnlockConditionEvaluator> unlock = std::make_shared<UnlockConditionEvaluator>(stats);
  std::shared_ptr<LeaderboardGameScoreCalculator> score =
      std::make_shared<LeaderboardGameScoreCalculator>(config, saved, unlock);
  std::shared_ptr<LeagueStateProvider> state = std::make_shared<LeagueStateProvider>(
      config, saved, unlock, clock, std::make_shared<LeaguePlayerPositionProvider>(player, bots), score);
  std::shared_ptr<NoAnalytics> analytics = std::make_shared<NoAnalytics>();
  LeaguesEventEntryPoint entry{loader, state, manager, analytics, config};
  LeagueEndDetector detector{saved, state, manager};
};

TEST_F(LeagueLifecycleTest, ARunningEventBecomesTheLeagueOnce) {
  // An answer without events makes no league, so the league found after the next answer comes from
  // that one.
  Reply({});
  EXPECT_FALSE(manager->HasLeagueData());
  Reply({WeeklyLeague(1, 1'772'000'000)});
  RunSeconds(0.1);
  ASSERT_TRUE(manager->HasLeagueData());
  const ActiveLeagueData league = manager->LoadActiveLeague().value();
  // The bots, the colour and the end are those of the event, which shows that the whole way from
  // the answer to the saved league was taken.
  EXPECT_EQ(league.Bots.size(), 5u);
  EXPECT_EQ(league.Color, "Blue");
  EXPECT_EQ(league.Tier.id, 0);
  EXPECT_EQ(league.EndDate.ToUtc().UnixSeconds(), 1'772'000'000 + 7 * 86400);
  Reply({WeeklyLeague(1, 1'772'000'000)});  // The same event keeps its bots.
  // Bots made a second time could differ, and the player would then see other rivals in the same
  // league.
  EXPECT_EQ(manager->LoadActiveLeague()->Bots, league.Bots);
  Reply({WeeklyLeague(2, 1'772'000'000)});  // Not started yet: a newer event replaces it.
  EXPECT_EQ(manager->LoadActiveLeague()->EventId, 2);
}

TEST_F(LeagueLifecycleTest, BlocksCountOnlyWhileTheLeagueIsInProgress) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  // The counter is reached through a global accessor, so the test gives it a known start before it
  // counts.
  GameStates::Get().LeaderboardCollectedTiles = 0;
  score->TryAddScoreToAnimate("Blue", 0);  // Locked and not started.
  EXPECT_TRUE(state->ShouldShowEventStartScreen() == false);
  // Two games are the event's unlock value: from here on the league is unlocked but not yet
  // started, which is when the start screen is due.
  stats->games = 2;
  EXPECT_TRUE(state->ShouldShowEventStartScreen());
  manager->StartCurrentLeague();
  Reply({WeeklyLeague(2, 1'772'000'000)});  // A started league is never replaced.
  EXPECT_EQ(manager->LoadActiveLeague()->EventId, 1);
  // Colours are compared with their case, so of these four blocks only the two written "Blue"
  // count.
  for (const char* color : {"Blue", "Blue", "blue", "Red"}) score->TryAddScoreToAnimate(color, 0);
  EXPECT_EQ(score->ScoreToAnimate(), 2);
  EXPECT_EQ(GameStates::Get().LeaderboardCollectedTiles, 2);
  // Clears only what is still to be animated. The tiles collected in the game are a count of their
  // own and stay at 2.
  score->ResetScoreToAnimate();
  EXPECT_FALSE(score->HasScoreToAnimate());
  EXPECT_EQ(GameStates::Get().LeaderboardCollectedTiles, 2);
}

TEST_F(LeagueLifecycleTest, TheEndIsAnnouncedOnceWhenTheClockPassesIt) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  stats->games = 2;
  manager->StartCurrentLeague();
  Listener listener;
  int ended = 0;
  manager->LeagueEnded.Subscribe(listener, [&] { ++ended; });
  detector.Tick();  // The container ticks it every frame.
  EXPECT_EQ(ended, 0);
  clock->now = DateTime::FromUnixSeconds(1'772'000'000 + 7 * 86400);  // An end equal to now has ended.
  // Two ticks after the end, but one announcement: the detector has to remember that it has told
  // of this end, as it is asked again every frame.
  detector.Tick();
  detector.Tick();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(state->HasLeagueStartedAndEnded());
  // Points added so that the completion has something to clear. The score goes to 0, while the
  // completion data stays readable for the end screens.
  player->AddScore(30);
  manager->CompleteCurrentLeague(LeagueCompletionData{.Position = 1});
  EXPECT_TRUE(state->IsCompleted());
  EXPECT_EQ(player->Score(), 0);
  EXPECT_EQ(manager->TryLoadCompletionData()->Position, 1);
}

// Where a kill left the league's files, in the middle of a week's end or after a damaged record.
enum class LeftBehind { EndSavedScoreNot, EndSavedScoreNotInAnOlderRecord, LeagueRecordLost };

// Runs the same story once for each state that a kill can leave behind; the parameter picks which
// record is changed.
struct LeagueScoreTest : LeagueLifecycleTest, testing::WithParamInterface<LeftBehind> {};

// The points belong to the league they were won in. A kill after an end's completion was saved and before its score was
// cleared, in a record that names the score's league or one from before it did, leaves them to that end: the next
// league starts from none. A league that comes back as it was, after its record was lost, keeps them.
TEST_P(LeagueScoreTest, PointsStayWithTheLeagueTheyWereWonIn) {
  constexpr std::int64_t kWeek1 = 1'772'000'000, kWeek2 = kWeek1 + 7 * 86400;
  Reply({WeeklyLeague(1, kWeek1)});
  RunSeconds(0.1);
  manager->StartCurrentLeague();
  player->AddScore(746);
  if (GetParam() == LeftBehind::LeagueRecordLost) {
    // An empty record stands for the lost one. The same event then makes its league again, and as
    // the id is still 1 the 746 points remain the player's.
    leagueRecord->Save(SavedLeagueWrapper());
    Reply({WeeklyLeague(1, kWeek1)});
    RunSeconds(0.1);
    ASSERT_EQ(manager->LoadActiveLeague().value().EventId, 1);
    EXPECT_EQ(player->Score(), 746);
    return;
  }
  if (GetParam() == LeftBehind::EndSavedScoreNotInAnOlderRecord) {
    // Takes away the id of the league that the score belongs to, as in a record saved before it
    // was kept. The score must still not pass to the next league.
    playerRecord->Value()->ScoreEventId.reset();
    playerRecord->Save();
  }
  // A minute into the second week, so the first league is over and the second is running when its
  // event arrives.
  clock->now = DateTime::FromUnixSeconds(kWeek2 + 60);
  // Saves the completion directly and not through the manager, whose completion also clears the
  // score. That leaves the files as a kill between those two saves would: the end is recorded, and
  // the score is still 746.
  saved->SaveCompletionAndClearActive(LeagueCompletionData{.Position = 3, .Score = 746});
  Reply({WeeklyLeague(2, kWeek2)});
  RunSeconds(0.1);
  ASSERT_EQ(manager->LoadActiveLeague().value().EventId, 2);
  EXPECT_EQ(player->Score(), 0);
  // The points are not lost: they move to the previous score, and the completion keeps its own
  // copy.
  EXPECT_EQ(player->PreviousScore(), 746);
  EXPECT_EQ(manager->TryLoadCompletionData().value().Score, 746);
}

INSTANTIATE_TEST_SUITE_P(Kills, LeagueScoreTest,
                         testing::Values(LeftBehind::EndSavedScoreNot, LeftBehind::EndSavedScoreNotInAnOlderRecord,
                                         LeftBehind::LeagueRecordLost));

// A saved league holds at most the bots that a server's may: one of more is damage, set aside, and no league is held.
TEST_F(LeagueLifecycleTest, ASavedLeagueOfMoreBotsThanALeagueHasIsSetAside) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  RunSeconds(0.1);
  ActiveLeagueData league = manager->LoadActiveLeague().value();
  const std::filesystem::path file = DataDirectory::Persistent() / "SimpleStorage/active_league_data.json";
  // The largest size allowed comes first, so that no file has been set aside yet when its absence
  // is checked.
  for (const int bots : {ActiveLeagueData::MaxBots, ActiveLeagueData::MaxBots + 1}) {
    league.Bots.resize(bots, league.Bots.front());
    saved->Save(league);
    // A new saved value reads the file again. The one held by the fixture would give the league
    // from memory and never notice the damage.
    const auto onDisk = OptimisedSavedValueFactory().Create<SavedLeagueWrapper>(SavedLeagueWrapper::Key);
    const bool damaged = bots > ActiveLeagueData::MaxBots;
    EXPECT_EQ(onDisk->Value()->Data.has_value(), !damaged) << bots;
    EXPECT_EQ(Files::Exists(file.string() + ".corrupt"), damaged) << bots;
  }
  EXPECT_TRUE(Logged("1001 bots are more than a league has (1000)"));
}

// Each kind of bad event is logged and makes no league, at every trigger, and the game goes on without a fault.
TEST_F(LeagueLifecycleTest, ABadEventMakesNoLeagueAndNoFault) {
  // Each entry spoils one part of a valid event: the number of bots on either side of the range,
  // JSON that breaks off, or a condition that is not known.
  const std::pair<const char*, std::function<void(EventModel&)>> cases[] = {
      {"too many bots", [](EventModel& event) { event.RawActivities[0].Leaderboard->Bots[0].BotsNumber = 1001; }},
      {"fewer than no bots", [](EventModel& event) { event.RawActivities[0].Leaderboard->Bots[0].BotsNumber = -1; }},
      {"settings that do not read",
       [](EventModel& event) { event.RawActivities[0].Leaderboard->ParametersSettingsModel.Payload.text = "{"; }},
      {"a reward that does not read",
       [](EventModel& event) { event.RawActivities[0].Leaderboard->RankedRewards[0].Rewards[0].Payload.text = "["; }},
      {"an unknown unlock condition",
       [](EventModel& event) { event.ParametersModel.Payload.text = R"({"unlock_condition": "moon_phase"})"; }},
  };
  for (const auto& [name, spoil] : cases) {
    EventModel event = WeeklyLeague(1, 1'772'000'000);
    spoil(event);
    // The faults are counted and the log is emptied for each case, so that a fault or a line from
    // the case before is not taken for this one's.
    const int faults = FaultCount();
    log.clear();
    Reply({event});
    // The second trigger: a config change makes the services try the event they already hold. The
    // same answer arriving again is the third.
    config->OnConfigChanged.Raise();
    RunFrames();
    Reply({event});
    EXPECT_FALSE(manager->HasLeagueData()) << name;
    EXPECT_EQ(FaultCount(), faults) << name;
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("No league was made"))) << name;
    EXPECT_EQ(analytics->starts, 0) << name;
  }
}

// The developer menu starts the league unawaited too, so the same bad event ends there the same way.
TEST_F(LeagueLifecycleTest, ABadEventStartedFromTheDeveloperMenuMakesNoLeagueAndNoFault) {
  Container container;
  RegisterForTheDebugHelper(container);
  LeaguesDebugHelper helper(container);
  EventModel event = WeeklyLeague(1, 1'772'000'000);
  event.RawActivities[0].Leaderboard->Bots[0].BotsNumber = 1001;
  Reply({event});
  const int faults = FaultCount();
  // The reply above has already failed and logged its line. Emptied here, the log can hold only
  // what the helper's own attempt writes.
  log.clear();
  helper.DownloadEventsAsync();  // As the menu's entry does.
  RunFrames();
  EXPECT_FALSE(manager->HasLeagueData());
  EXPECT_EQ(FaultCount(), faults);
  EXPECT_THAT(log, testing::Contains(testing::HasSubstr("No league was made")));
}

// The menu's "Show FTUE" plays the lobby button's unlock again; the league's unstarting waits for its next save.
TEST_F(LeagueLifecycleTest, ShowingTheFtueAgainUnstartsTheLeagueInMemoryAndWritesOnlyTheButtonsData) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  manager->StartCurrentLeague();
  const auto nag = OptimisedSavedValueFactory().Create<LeaderboardNagData>(LeaderboardNagData::Key);
  // The unlock counts as shown beforehand, so the false read further down must come from the
  // helper.
  nag->Save(LeaderboardNagData{.WasNagUnlockingShown = true});
  Container container;
  RegisterForTheDebugHelper(container, nag);
  LeaguesDebugHelper helper(container);

  helper.ShowFtue();
  EXPECT_FALSE(manager->LoadActiveLeague()->IsStarted);
  // Read through a new saved value, which shows that the button's data reached the disk at once.
  EXPECT_FALSE(
      OptimisedSavedValueFactory().Create<LeaderboardNagData>(LeaderboardNagData::Key)->Value()->WasNagUnlockingShown);
  // The same way of reading finds the league still started, as the helper changed only the one in
  // memory.
  const auto onDisk = OptimisedSavedValueFactory().Create<SavedLeagueWrapper>(SavedLeagueWrapper::Key);
  EXPECT_TRUE(onDisk->Value()->Data->IsStarted) << "until the league's next save";
}

// The manager takes the earliest leaderboard of the event that has not expired, whatever else the event holds; an
// end equal to now has expired. Handed another kind of activity, the converter says which it got.
TEST_F(LeagueLifecycleTest, TheManagerTakesTheEarliestLeaderboardNotExpiredAndAnEndAtNowHasExpired) {
  const std::int64_t now = clock->now.UnixSeconds();
  EventModel event = WeeklyLeague(1, now - 7 * 86400);  // It ends now.
  // Copies the event's first activity and changes its name and times, so each copy stays a valid
  // leaderboard of seven days.
  const auto week = [&](std::string ref, std::int64_t start) {
    ActivityModel activity = event.RawActivities.front();
    activity.ConfigRef = std::move(ref);
    activity.StartAt = start;
    activity.EndAt = start + 7 * 86400;
    return activity;
  };
  // It starts before the leaderboards that are still running or to come, so it would be taken if
  // only the start counted and not the kind.
  ActivityModel race = week("race", now - 2 * 86400);
  race.Type = ActivityType::Race;
  race.Leaderboard.reset();
  // Put in before the running one, so the order of the list cannot be what makes the manager
  // choose right.
  event.RawActivities.push_back(week("later", now + 3600));
  event.RawActivities.push_back(race);
  event.RawActivities.push_back(week("running", now - 3600));
  // "running" began an hour ago and "later" begins in an hour, so the earlier start wins. "week1"
  // began before both, but its end equals now.
  EXPECT_EQ(manager->GetActiveOrFutureMetadata(event)->ConfigRef, "running");
  event.RawActivities.pop_back();
  EXPECT_EQ(manager->GetActiveOrFutureMetadata(event)->ConfigRef, "later");
  // One second back, "week1" has a second left. It is not expired any more, and with the earliest
  // start it is taken again.
  clock->now = clock->now - TimeSpan::FromSeconds(1);
  EXPECT_EQ(manager->GetActiveOrFutureMetadata(event)->ConfigRef, "week1") << "a second before its end";
  try {
    RemoteLeagueConverter().Convert({event, race});
    ADD_FAILURE() << "converted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Received race model but expected client_leaderboard");
  }
}

// The developer menu moves the league's end and keeps its length, sets the score as the player's record counts a
// game's points, and raises the play sessions one at a time to an unlock value.
TEST_F(LeagueLifecycleTest, TheDeveloperMenuMovesTheEndSetsTheScoreAndRaisesTheSessions) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  // Without a participant provider, because this test never asks the helper to take a place.
  const auto active = std::make_shared<ActiveLeagueDataProvider>(
      manager, nullptr, std::make_shared<LeaguePlayerPositionProvider>(player, bots));
  Container container;
  RegisterForTheDebugHelper(container, nullptr, active);
  LeaguesDebugHelper helper(container);

  helper.SetMinutesUntilCompleted(30);
  const ActiveLeagueData moved = *manager->LoadActiveLeague();
  EXPECT_EQ(moved.EndDate.ToUtc(), clock->now + TimeSpan::FromMinutes(30));
  // The start moves along with the end: 30 minutes from now less seven days, so the length stays
  // that of the event.
  EXPECT_EQ(moved.EndDate.ToUtc() - moved.StartDate.ToUtc(), TimeSpan::FromDays(7));
  helper.SetMinutesUntilCompleted(-1);
  EXPECT_EQ(manager->LoadActiveLeague()->EndDate, moved.EndDate) << "a negative count is ignored";

  // Lowering 100 to 40 starts the score afresh, so the previous score is 0. Raising 10 to 40 adds
  // the 30 that are needed, as a game would, and leaves 10 as the previous score.
  for (const auto& [before, score, previous] : {std::tuple{100, 40, 0}, {10, 40, 10}}) {
    player->ClearScore();
    player->AddScore(before);
    helper.SetPlayerScore(40);
    EXPECT_EQ(player->Score(), score) << before;
    EXPECT_EQ(player->PreviousScore(), previous) << before;
  }

  ActiveLeagueData bySessions = moved;
  bySessions.UnlockCondition = UnlockConditionEnum::SessionNumber;
  manager->SaveAsActive(bySessions);
  // From here the statistics read the count that the helper raises; with the fixed number the
  // sessions would never reach the unlock value.
  stats->countsSessions = true;
  const int played = GameStats::Get().PlayerTotalPlaySessions;
  helper.SetUnlockValue(played + 7);
  EXPECT_EQ(GameStats::Get().PlayerTotalPlaySessions, played + 7);
}

// Typed numbers at their largest: a place above a player at the largest score keeps the score there, and the play
// sessions are raised in one step, with the preferences written once, however far the progress typed lies.
TEST_F(LeagueLifecycleTest, TheDeveloperMenuTakesTheLargestNumbersInOneStep) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  Container container;
  RegisterForTheDebugHelper(container, nullptr, ActiveLeagueAmongItsParticipants());
  LeaguesDebugHelper helper(container);
  constexpr int kLargest = std::numeric_limits<int>::max();

  helper.SetPlayerScore(kLargest);
  // First place asks for more points than the bots and the player have, but the score is already
  // the largest int, so it has to stay there and not overflow.
  helper.SetPlayerPosition(1);
  EXPECT_EQ(player->Score(), kLargest);

  ActiveLeagueData bySessions = *manager->LoadActiveLeague();
  bySessions.UnlockCondition = UnlockConditionEnum::SessionNumber;
  manager->SaveAsActive(bySessions);
  stats->countsSessions = true;
  // Lets frames pass before writes are counted, so that work left over from the steps above does
  // not use up the one write allowed.
  RunFrames();
  const int played = GameStats::Get().PlayerTotalPlaySessions;
  // The second write from here on would stop all writing. Raising 1,000 sessions must therefore
  // cost one write; a write for each session would trip it at the second.
  Files::StopAtWrite(2);
  helper.SetUnlockValue(played + 1000);
  EXPECT_EQ(GameStats::Get().PlayerTotalPlaySessions, played + 1000);
  ASSERT_FALSE(Files::WritesStopped()) << "the preferences were written once a session";
  // Comes after the check of the writes, so this jump tests only that the count reaches the
  // largest int, and in reasonable time.
  helper.SetUnlockValue(kLargest);
  EXPECT_EQ(GameStats::Get().PlayerTotalPlaySessions, kLargest);
}

// A level typed as a level-based league's unlock progress stays on the journey: below its first level it is the first.
TEST_F(LeagueLifecycleTest, TheDeveloperMenuKeepsATypedLevelOnTheJourney) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  Container container;
  RegisterForTheDebugHelper(container, nullptr, ActiveLeagueAmongItsParticipants());
  LeaguesDebugHelper helper(container);
  // Both rules are tried because the helper moves the journey for either of them: a typed 3 makes
  // the current level index 3.
  for (const UnlockConditionEnum rule :
       {UnlockConditionEnum::JourneyLevelReached, UnlockConditionEnum::NumberOfGamesPlayed}) {
    ActiveLeagueData byLevel = *manager->LoadActiveLeague();
    byLevel.UnlockCondition = rule;
    manager->SaveAsActive(byLevel);
    helper.SetUnlockValue(3);
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), 3);
    helper.SetUnlockValue(-2);
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), 0);
    // The smallest int cannot be made any smaller without overflowing, so taking one from a typed
    // number before limiting it would show here.
    helper.SetUnlockValue(std::numeric_limits<int>::min());
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), 0);
  }
}

TEST_F(LeagueLifecycleTest, ALeagueThatEndedUnstartedIsClosedWhenTheNextOneCannotBePrepared) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  // A minute after the first league's end, which nobody started, and a minute into the second
  // week.
  clock->now = DateTime::FromUnixSeconds(1'772'000'000 + 7 * 86400 + 60);
  EventModel botless = WeeklyLeague(2, 1'772'000'000 + 7 * 86400);
  // With no set of bots the next league cannot be prepared, so it cannot take the place of the old
  // one.
  botless.RawActivities[0].Leaderboard->Bots.clear();
  Reply({botless});
  // The old league is still the one held, but it counts as completed, so it is not offered to the
  // player after its end.
  ASSERT_EQ(manager->LoadActiveLeague()->EventId, 1) << "nothing new was saved";
  EXPECT_TRUE(state->IsCompleted());
  EXPECT_EQ(analytics->starts, 0);
}

TEST_F(LeagueLifecycleTest, TheLobbyShowsALockedLeagueOnlyWhileItsProgressCanBeSeen) {
  Reply({WeeklyLeague(1, 1'772'000'000)});
  VisibleLiveOpsEventTypesProvider visible(state, saved, unlock);
  // Saves the running league with another unlock rule and returns how many events the lobby would
  // show: 1 for the league or 0. The default value of 5 is above all the statistics of this
  // fixture, so the league stays locked.
  const auto shown = [&](UnlockConditionEnum condition, int value = 5) {
    ActiveLeagueData league = manager->LoadActiveLeague().value();
    league.UnlockCondition = condition;
    league.UnlockValue = value;
    manager->SaveAsActive(league);
    std::vector<LiveOpsEventType> types;
    visible.FillWithEvents(types);
    return types.size();
  };
  EXPECT_EQ(shown(UnlockConditionEnum::CohortDay), 0u);
  EXPECT_EQ(shown(UnlockConditionEnum::SessionNumber), 0u);
  EXPECT_EQ(shown(UnlockConditionEnum::JourneyLevelReached), 1u);
  EXPECT_EQ(shown(UnlockConditionEnum::NumberOfGamesPlayed), 1u);
  // Day 0 has been reached on the first day, so this league is unlocked and is shown, though a
  // locked one with the same rule is not.
  EXPECT_EQ(shown(UnlockConditionEnum::CohortDay, 0), 1u);  // Unlocked.
  EXPECT_TRUE(LeaderboardTitleArgsProvider(manager, clock).GetTitleArgsForActiveEvent().DateTimeProvider);
}

// Each condition reads its own statistic, and a league unlocks once that reaches its value.
TEST(UnlockConditions, EachConditionReadsItsOwnStatistic) {
  // The numbers differ from each other, so a condition that read the wrong statistic would give
  // the wrong progress. The days stay at 0.
  auto stats = std::make_shared<Stats>();
  stats->games = 4;
  stats->sessions = 3;
  stats->level = 9;
  UnlockConditionEvaluator unlock(stats);
  struct Case {
    UnlockConditionEnum condition;
    int value, progress;
    bool unlocked;
  };
  // A league unlocks when the progress is at least the value: 4 games are too few for 5 and enough
  // for 4, and 0 days are enough for 0.
  for (const auto [condition, value, progress, unlocked] : {Case{UnlockConditionEnum::NumberOfGamesPlayed, 5, 4, false},
                                                            {UnlockConditionEnum::NumberOfGamesPlayed, 4, 4, true},
                                                            {UnlockConditionEnum::SessionNumber, 3, 3, true},
                                                            {UnlockConditionEnum::JourneyLevelReached, 10, 9, false},
                                                            {UnlockConditionEnum::CohortDay, 1, 0, false},
                                                            {UnlockConditionEnum::CohortDay, 0, 0, true}}) {
    BaseLiveOpsEventData league;
    league.UnlockCondition = condition;
    league.UnlockValue = value;
    EXPECT_EQ(unlock.GetProgress(league), progress) << EnumName(condition);
    EXPECT_EQ(unlock.IsUnlocked(league), unlocked) << EnumName(condition) << " " << value;
  }
  BaseLiveOpsEventData unknown;
  // A number that names no condition has to throw; a progress of 0 would pass for a league that is
  // merely locked.
  unknown.UnlockCondition = static_cast<UnlockConditionEnum>(99);
  EXPECT_THROW(unlock.GetProgress(unknown), std::out_of_range);
}

TEST(LeagueNames, TiersOutsideTheNamesTakeTheNearest) {
  const LeagueNameProvider names;
  // The names run from the lowest tier to the highest, so 9 falls back to the last name and -1 to
  // the first, while 2 is within them.
  EXPECT_EQ(names.GetLeagueId({9}), "Diamond");
  EXPECT_EQ(names.GetLeagueId({-1}), "Wooden");
  EXPECT_EQ(names.GetLeagueId({2}), "Silver");
  // Lines end at "\n", "\r" or "\r\n"; empty lines go, a line of blanks stays.
  EXPECT_EQ(LeagueParticipantNamesDto::Parse("Ada\r\n\nBo\rCy\n  \n")->Names,
            (std::vector<std::string>{"Ada", "Bo", "Cy", "  "}));
  EXPECT_TRUE(LeagueParticipantNamesDto::Parse("")->Names.empty());
}

TEST(LeagueColours, ProbabilityStepsByGamesPlayed) {
  ActiveLeagueData league;
  // Without any steps the probability is 0, so a league that sets none gives its colour no extra
  // chance.
  EXPECT_EQ(GameColorProbabilityProvider::GetProbability(3, league), 0);
  league.ColorProbabilities = {{1, 0.1f}, {5, 0.3f}, {10, 0.5f}, {20, 0.6f}, {50, 0.8f}};
  // The step that counts is the last one whose game has been reached: game 4 still has the 0.1 of
  // game 1, and game 12 the 0.5 of game 10. Before the first step it is 0, and after the last one
  // it stays at 0.8.
  const std::pair<int, float> cases[] = {{0, 0}, {1, 0.1f}, {4, 0.1f}, {5, 0.3f}, {12, 0.5f}, {50, 0.8f}, {99, 0.8f}};
  for (const auto [game, probability] : cases)
    EXPECT_EQ(GameColorProbabilityProvider::GetProbability(game, league), probability) << game;
  // The league's colour names are not all those of the shapes: "Purple" and "Pink" map to Violet
  // and Indigo. Names are compared with their case, so "red" gives None.
  EXPECT_EQ(GameColorProbabilityProvider::ConvertStringColorToShapeColor("Purple"), ShapeColor::Violet);
  EXPECT_EQ(GameColorProbabilityProvider::ConvertStringColorToShapeColor("Pink"), ShapeColor::Indigo);
  EXPECT_EQ(GameColorProbabilityProvider::ConvertStringColorToShapeColor("red"), ShapeColor::None);
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
