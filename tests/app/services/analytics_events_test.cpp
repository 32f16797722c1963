/*
 * Drives the analytics commands, components and counters and checks what a recording tracker
 * received or what was saved. StartKit begins a test with an empty record, while StartJourney
 * prepares a journey whose levels the game events then describe. Taking the record empties it,
 * whereas looking up the last event of a name leaves it in place, so one event can be examined
 * field by field. Tests of saved counts and flags use the real storage and preferences, and some
 * restart the app or fill the disk between steps.
 */
#include "app/services/analytics_catalogue.h"
#include "app/services/analytics_state.h"
#include "app/services/game_analytics.h"
#include "app/services/screen_analytics.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/preferences.h"
#include "gameplay/classic/old_gameplay_logic.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/logic/layered/visual_replay.h"
#include "gameplay/mechanics/boxes/boxes.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "kit/core/remote_config.h"
#include "kit/core/storage.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "shared/data/journey.h"
#include "shared/services/saved_values.h"
#include "tests/support/app_test.h"
#include "tests/support/full_disk.h"
#include "tests/support/held_worker.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;
using testing::ElementsAre;

// The fixture has the same name as the game's list of events, which is why the tests write that
// one as Kestrel::AnalyticsEvents.
struct AnalyticsEvents : AppTest {
  void StartKit() {
    // The tracker goes in before the kit starts, so that the start-up events land in it and can be
    // thrown away below.
    analytics.Install();
    Corvane::SDK::Init();
    RunFrames();  // The kit's own events of its start.
    analytics.Take();
  }
  // Those of the screens alone.
  std::vector<std::string> ScreenEvents() {
    // This empties the whole record, so events of other kinds are lost as well; a test that needs
    // them must read them first.
    std::vector<std::string> lines = analytics.Take();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("Screen_"); });
    return lines;
  }
  // Journey 4, in that place of the saga, with these levels, in a scene that can save.
  void StartJourney(int sequence, std::string_view levels) {
    analytics.Start();
    LoadScene([](Node& root) {
      root.Add<LifetimeScope>().configure = [](Container& builder) {
        builder.Register<PreferencesSaveService>().As<ISaveService>();
        builder.Register<GameLenghtStopwatch>().As<IGameLenghtStopwatch>();
      };
    });
    // The events make journey 4 known and current before its levels are filed under the same id.
    // The doubled braces are the formatter's escapes, and only the single pair takes the sequence
    // number.
    JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(JourneyFiles::ReadActivationEvents(
        fmt::format(R"({{"events":[{{"id":4,"sequence_number":{},"config":{{"levels_file_id":9}}}}]}})", sequence)));
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(levels), 4, true);
  }

  RecordingTracker analytics;
};

TEST_F(AnalyticsEvents, TheCatalogueSendsItsNamesAsTheyStandAndNothingOutsideIt) {
  StartKit();
  using E = Kestrel::AnalyticsEvents;
  // The values 115 and -1 lie outside the catalogue and must send nothing. GameWonMask goes out
  // with its placeholder unfilled.
  for (const E event : {E::AdTrackingOff, E::AdTrackingOn, E::GameWonMask, E::AppsFlyerConversionData,
                        static_cast<E>(115), static_cast<E>(-1)})
    TriggerAnalyticsEventCmd::Execute(event);
  EXPECT_THAT(analytics.Take(), ElementsAre("LAT", "NOT_LAT", "GameWon_{0}", "AF_Conversion_Data"));
}

TEST_F(AnalyticsEvents, AComponentSendsAtItsMomentOnceTheKitHasStarted) {
  const auto build = [](Node& root) {
    auto& ctrl = root.Add<TriggerAnalyticsEventCtrl>();
    ctrl.argumentType = "screen_element";
    ctrl.argumentValue = "play";
    ctrl.screenName = "Lobby";
  };
  analytics.Install();
  LoadScene(build);  // Before the kit: dropped, not queued.
  StartKit();
  GameStates::Get().SetGameMode(GameModes::Classic);
  LoadScene([&](Node& root) {
    build(root);
    auto& shown = root.Add<TriggerAnalyticsEventCtrl>();
    shown.analyticsEvent = Kestrel::AnalyticsEvents::ScreenShown;
    // Sent only when the next scene load destroys this component, which is why an empty scene is
    // loaded before the check.
    shown.triggerOn = TrigggerOn::Destroy;
    // A scene's name is translated on the way out: "3-Game" arrives as "Game_Screen", and the mode
    // beside it comes from the game states.
    shown.screenName = "3-Game";
  });
  LoadScene([](Node&) {});
  EXPECT_THAT(ScreenEvents(),
              ElementsAre("Screen_Interaction Lobby screen_element=play", "Screen_Shown Classic Game_Screen"));
}

TEST_F(AnalyticsEvents, EachScreenNamesThePreviousOneAsItsSource) {
  StartKit();
  GameStates::Get().SetGameMode(GameModes::Tutorial);
  Handle<TriggerScreenShownJourneyAwardsCtrl> awards;
  Handle<TriggerScreenShownJourneyPopupCtrl> popup;
  LoadScene([&](Node& root) {
    awards = root.Add<TriggerScreenShownJourneyAwardsCtrl>();
    popup = root.Add<TriggerScreenShownJourneyPopupCtrl>();
    root.Add<TriggerScreenShownGameCtrl>();
  });
  // The game screen has already reported itself with the scene, so these three calls bring the
  // screens shown to four.
  awards->TriggerEvent();
  popup->TriggerEvent();
  awards->TriggerEvent();
  std::vector<std::string> sources;
  // Reads the sources straight from the record, which has to happen before ScreenEvents empties
  // it.
  for (const Json& event : analytics.events)
    if (event["Name"] == "Screen_Shown") sources.push_back(event["Payload"]["source"].ToString());
  // The game screen in the tutorial hands on "Tutorial"; the journey's pop-up always says "Classic" and hands on
  // nothing.
  EXPECT_THAT(sources, ElementsAre("Splash_Screen", "Tutorial", "Classic", "Journey_Awards_Screen"));
  EXPECT_THAT(ScreenEvents(),
              ElementsAre("Screen_Shown Tutorial Game_Screen", "Screen_Shown Journey Journey_Awards_Screen event_id=",
                          "Screen_Shown Journey Event_Popup event_id=",
                          "Screen_Shown Journey Journey_Awards_Screen event_id="));
}

TEST_F(AnalyticsEvents, ScenesMapToScreenNamesAndFlagsCountOnlyWhenOne) {
  EXPECT_EQ(AnalyticsState::SceneNameToEventName("2-MainMenu-1"), "Lobby");
  EXPECT_EQ(AnalyticsState::SceneNameToEventName("3-Game"), "Game_Screen");
  // A scene without a mapping keeps its own name. This one begins with "3-Game", so a match on the
  // beginning alone would be wrong.
  EXPECT_EQ(AnalyticsState::SceneNameToEventName("3-GameOver"), "3-GameOver");
  EXPECT_EQ(AnalyticsState::SceneNameToEventName("0-SplashScreen"), "Splash_Screen");

  Preferences::SetInt("com.kestrel.quendrix-analytics-odd", 2);
  // The stored 2 sits under this flag's own key, yet only a 1 counts as sent.
  EXPECT_FALSE(AnalyticsState::WasAnalyticsEventTriggered("odd"));
  AnalyticsState::SetAnalyticsEventWasTriggered("odd");
  EXPECT_TRUE(AnalyticsState::WasAnalyticsEventTriggered("odd"));
}

TEST_F(AnalyticsEvents, FunnelMilestonesAreSentOncePerInstallation) {
  for (int run = 0; run < 2; ++run) {
    StartKit();
    TriggerUserFunnelFirstGameStartEventCmd::Execute();
    TriggerUserFunnelEventCmd::Execute("Tutorial", "ftue", "onboarding_start");
    TriggerUserFunnelEventCmd::Execute("Tutorial", "ftue", "onboarding_start");
    // The first run sends the game start and one onboarding step, and the repeated step adds
    // nothing: two events. After the restart the saved marks hold back all three calls, so the
    // second run sends none.
    EXPECT_EQ(analytics.Take().size(), run == 0 ? 2u : 0u) << run;
    Restart();
  }
}

TEST_F(AnalyticsEvents, TheSessionCountsGoOnWithoutADiskThatTakesThem) {
  Container container;
  container.RegisterInstance(std::make_shared<Corvane::StorageContainer>("SessionStorage"));
  SessionStorageManager session(container);
  session.IncrementGameStartsCounter();
  // Lets the first count reach the disk, so that there is a saved 1 to fall back on.
  RunFrames(1);  // Saved before the disk fills.
  {
    const FullDisk full;
    EXPECT_NO_THROW(session.IncrementGameStartsCounter());
    EXPECT_NO_THROW(session.IncrementLobbyViewCounter());
    RunFrames(1);  // The file worker's refusals come back.
  }
  // The refused increment leaves no trace: the count reads 1 and not 2, and the next increment,
  // with the disk free again, makes it 2.
  EXPECT_EQ(session.GetGameStartsCount(), 1) << "the saved count stays";
  session.IncrementGameStartsCounter();
  EXPECT_EQ(session.GetGameStartsCount(), 2);
  EXPECT_TRUE(Logged("Failed to save"));
}

// A game's start is counted in the frame of its first move: after the run's first count, which reads the saved one,
// each count goes to the file worker behind what it holds, and the frame reads it back without waiting for the disk.
TEST_F(AnalyticsEvents, TheSessionCountsAreSavedBehindTheFileWorkersJobsWithoutWaitingForThem) {
  const auto storage = std::make_shared<Corvane::StorageContainer>("SessionStorage");
  Container container;
  container.RegisterInstance(storage);
  SessionStorageManager session(container);
  // Each counter makes its first count before the worker is held, because that count reads the
  // disk and would have to wait.
  session.IncrementGameStartsCounter();
  session.IncrementLobbyViewCounter();
  {
    Testing::HeldWorker worker;
    session.IncrementGameStartsCounter();
    session.IncrementGameStartsCounter();
    session.IncrementLobbyViewCounter();
    // One count from before and two made while the worker is held give 3, although the later
    // writes have not reached the file.
    EXPECT_EQ(session.GetGameStartsCount(), 3);
    // A true answer here would mean that the frame had been waiting on the held worker.
    EXPECT_FALSE(worker.Release()) << "counting waited for the file worker";
  }
  // With the worker released, the files hold the last value of each counter: three starts and two
  // lobby views.
  EXPECT_EQ(Files::ReadText(storage->FilePathForKey("GameStarts")), "3");
  EXPECT_EQ(Files::ReadText(storage->FilePathForKey("LobbyViews")), "2");
  storage->DeleteAll();  // A new session.
  // Clearing the storage must also reset what the counter remembers, or the next increment would
  // save 4 instead of 1.
  EXPECT_EQ(session.GetGameStartsCount(), 0);
  session.IncrementGameStartsCounter();
  // A second container over the same name reads what was stored, without the first one's memory of
  // it.
  EXPECT_EQ(Corvane::StorageContainer("SessionStorage").Load("GameStarts", 0), 1) << "as a restart reads it";
}

TEST_F(AnalyticsEvents, ASessionCountAtTheTopOfItsRangeStaysThere) {
  const auto storage = std::make_shared<Corvane::StorageContainer>("SessionStorage");
  Container container;
  container.RegisterInstance(storage);
  SessionStorageManager session(container);
  constexpr int kTop = std::numeric_limits<int>::max();
  storage->Save("GameStarts", kTop);
  // Starts one below the top, so the first increment reaches the limit and the second must leave
  // it there. Adding one to the largest int would overflow, which is undefined for signed numbers.
  storage->Save("LobbyViews", kTop - 1);
  session.IncrementGameStartsCounter();
  session.IncrementLobbyViewCounter();
  session.IncrementLobbyViewCounter();
  EXPECT_EQ(session.GetGameStartsCount(), kTop);
  EXPECT_EQ(session.GetLobbyViewCount(), kTop);
}

TEST_F(AnalyticsEvents, TheIncentiveListsFollowTheRemoteConfiguration) {
  Container container;
  container.RegisterInstance(Corvane::SDK::RemoteConfig());
  const auto incent = std::make_shared<IncentAnalytics>(container);
  // With no lists configured the object is not valid and refuses each number it is asked about.
  EXPECT_FALSE(incent->IsValid());
  EXPECT_FALSE(incent->TryLogGameEndLumivo(5));
  // The configuration arrives after the object was built, so the lists must follow the change and
  // not be fixed at construction.
  UseRemoteConfig(R"({"incent_events": {"game_end_lumivo": [1, 5], "journey_level_won": [3]}})");
  EXPECT_TRUE(incent->TryLogGameEndLumivo(5));
  EXPECT_FALSE(incent->TryLogGameEndLumivo(4));
  // The number 5 stands only in the list for the other event, and one list must not answer for
  // another.
  EXPECT_FALSE(incent->TryLogJourneyGameEnd(5));
  EXPECT_TRUE(incent->TryLogJourneyLevelWon(3));
}

TEST_F(AnalyticsEvents, AJourneyGameEndReportsItsDifficultyAndColour) {
  analytics.Start();
  GameStates& states = GameStates::Get();
  states.SetGameMode(GameModes::Journey);
  states.InvHandDdaConfig = std::make_shared<InvHandDdaConfig>(InvHandDdaConfig{
      .modifierForHarderTerminator = 0.5f, .maxTerminatorMultiplier = 3, .maxPerfectFitMultiplier = 2});
  // One expected value per level: the current index 0 set below picks the 2.5 that the payload
  // must carry.
  InvHandDdaState::SetCurrentJourneyExpectedAttempts(std::vector{2.5f});
  JourneyState::SetCurrentLevelIndex(0);
  auto mechanics = std::make_shared<MechanicsConfigModel>();
  // Colour is switched on both for the journey and for the level, and the override index then
  // names the single colour that the event reports as "Red".
  mechanics->colourConfig = std::make_shared<BankColourJourneyConfigDataModel>(BankColourJourneyConfigDataModel{true});
  MechanicsState::SetCurrent(mechanics);
  auto level = std::make_shared<LevelDataModel>();
  level->colourConfig = std::make_shared<BankColourLevelConfigDataModel>(BankColourLevelConfigDataModel{true});
  JourneyState::SetCurrentLevelData(level);
  states.CurrentColourOverrideIdx = static_cast<int>(ShapeColor::Red);

  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Journey, .Reason = "lose"});
  const Json payload = analytics.Last("Game_End")["Payload"];
  EXPECT_EQ(payload["modifier_for_harder_terminator"], Json(0.5f));
  EXPECT_EQ(payload["max_terminator_multiplier"], Json(3));
  EXPECT_EQ(payload["max_perfect_fit_multiplier"], Json(2));
  EXPECT_EQ(payload["expected_attempts"], Json(2.5f));
  // Nothing here sets a perfect-fit multiplier, so the event carries the neutral 1.
  EXPECT_EQ(payload["perfectFitDdaMultiplier"], Json(1));
  EXPECT_FALSE(payload.Contains("ml_inference_id"));
  EXPECT_EQ(payload["colourEnabled"], Json(true));
  EXPECT_EQ(payload["singleColour"], Json("Red"));

  // The journey's level, colours and expected attempts are all still set, so the classic event
  // must leave them out because of its mode and not for lack of data.
  states.SetGameMode(GameModes::Classic);
  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Classic, .Reason = "lose"});
  const Json classic = analytics.Last("Game_End")["Payload"];
  EXPECT_FALSE(classic.Contains("expected_attempts"));
  EXPECT_FALSE(classic.Contains("colourEnabled"));
}

// The checker, once it has found its shadow engine disagreeing, with the messages the shadow recorded.
struct MismatchedEngine : OldGameplayLogic {
  // Two times go with two messages. The messages are of different kinds, so a replay that mixed
  // them up on the way would show.
  Layered::VisualReplayData replay{{0, 0.5f}, {Layered::Messages::BeginSequence{}, Layered::Messages::RemoveFigure{}}};

  bool WasAMismatchDetected() const override { return true; }
  const Layered::VisualReplayData* TryGetLatestReplayData() const override { return &replay; }
};

TEST_F(AnalyticsEvents, AGameEndOnWhichTheEnginesDisagreedCarriesTheRecordedMessages) {
  analytics.Start();
  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Classic, .Reason = "lose"});
  // Without a detected mismatch the key is absent altogether, not present with an empty value.
  EXPECT_FALSE(analytics.Last("Game_End")["Payload"].Contains("mismatched_replay_data"));

  LoadScene([](Node& root) { IGameplayCompatibility::Instance() = root.Add<MismatchedEngine>(); });
  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Classic, .Reason = "lose"});
  // Unpacks the text from the payload again, so the check covers packing and reading together.
  const auto replay = Layered::ReplaySerializer::DeserializeCompressed(
      analytics.Last("Game_End")["Payload"]["mismatched_replay_data"].As<std::string>());
  EXPECT_EQ(replay.Timings, (std::vector<float>{0, 0.5f}));
  ASSERT_EQ(replay.Messages.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Layered::Messages::RemoveFigure>(replay.Messages[1].value()));
  // The instance is reached through a static function, so it is cleared here to keep this engine
  // out of the tests that follow.
  IGameplayCompatibility::Instance() = nullptr;
}

TEST_F(AnalyticsEvents, AJourneyGameReportsItsPlaceInTheJourneyAndTheSaga) {
  // The second level has a name and a difficulty; the third has an id without the usual form and
  // no difficulty.
  StartJourney(2, R"({"levels":[{"id":"Lvl006"},{"id":"Lvl007","name":"seventh","levelDifficulty":4},{"id":"x"},{}]})");
  // Moves from the first level to the second, "Lvl007".
  JourneyState::NextLevel();
  GameStates::Get().SetGameMode(GameModes::Journey);

  TriggerGameStartEventCmd::Execute("");
  const Json start = analytics.Last("Game_Start")["Payload"];
  EXPECT_EQ(start["game_subtype"], Json("4_2"));
  // The level's name is sent here in place of its id, which goes out separately below.
  EXPECT_EQ(start["journey_level_id"], Json("seventh"));
  EXPECT_EQ(start["level_bank_id"], Json("9"));
  EXPECT_EQ(start["level_id"], Json("Lvl007"));
  EXPECT_EQ(start["saga_level"], Json("2"));

  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Journey, .Reason = "win"});
  const Json end = analytics.Last("Game_End")["Payload"];
  // The end event writes the level's number without its leading zeros, while the start event above
  // sent "Lvl007" as it stands.
  EXPECT_EQ(end["level_id"], Json("Lvl7"));
  EXPECT_EQ(end["game_subtype"], Json("4_2"));
  EXPECT_EQ(end["saga_level"], Json("2"));
  EXPECT_EQ(end["saga_sequence"], Json("2"));
  EXPECT_EQ(end["journeys_completed"], Json("0"));
  // The chapter's target is its four levels. Being on the second gives a progress of 2, and 2 of 4
  // is sent as the percentage 50.
  EXPECT_EQ(end["current_chapter_target_value"], Json(4));
  EXPECT_EQ(end["current_chapter_progress"], Json(2));
  EXPECT_EQ(end["current_chapter_progress_completion"], Json(50.f));
  // The key ends with a space, and a lookup without it would find nothing.
  EXPECT_EQ(end["levelDifficulty "], Json(4));
  JsonObject event;
  TriggerGameEvent::GetPayload(event);
  EXPECT_EQ(Json(event)["isBakedJourney "], Json("False"));
  EXPECT_EQ(analytics.Last("Journey_Game_End1")["Payload"]["journey_level_id"], Json("seventh"));

  // Goes on to the third level, whose id "x" has no number to send.
  JourneyState::NextLevel();
  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Journey, .Reason = "lose"});
  EXPECT_FALSE(analytics.Last("Game_End")["Payload"].Contains("level_id")) << "an id of another form";
  EXPECT_FALSE(analytics.Last("Game_End")["Payload"].Contains("levelDifficulty ")) << "a level of no difficulty";
}

// A damaged cache of the journey events may name a kind of journey that no version knows.
TEST_F(AnalyticsEvents, AJourneyOfAnUnknownKindEndsItsGamesWithoutASubtype) {
  StartJourney(2, R"({"levels":[{"id":"Lvl006"},{"id":"Lvl007"}]})");
  GameStates::Get().SetGameMode(GameModes::Journey);
  // Changes the loaded journey in place, since the command that ends the game reads the same
  // object.
  GetCurrentJourneyQry::Execute()->JourneyType = static_cast<JourneyTypes>(std::numeric_limits<int>::max());
  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Journey, .Reason = "lose"});
  const Json end = analytics.Last("Game_End")["Payload"];
  // The event must still go out; only the subtype is left out, and the level's id is reported as
  // usual.
  ASSERT_FALSE(end.IsNull());
  EXPECT_FALSE(end.Contains("game_subtype"));
  EXPECT_EQ(end["level_id"], Json("Lvl6"));
  EXPECT_TRUE(Logged("is of an unknown type 2147483647"));
}

TEST_F(AnalyticsEvents, NumberedEventsGoOnFromAbsurdCountsWithoutOverflowing) {
  StartJourney(2, R"({"levels":[{"id":"Lvl006"},{"id":"Lvl007"}]})");
  GameStates::Get().SetGameMode(GameModes::Journey);
  constexpr int kTop = std::numeric_limits<int>::max();
  const std::vector<std::string> keys{"crv-lumivo-game-end-counter", "crv-lumivo-journey-game-end-counter"};
  // The count kept, the number of the event sent with it and the count kept after it.
  for (const auto& [kept, number, next] : {std::tuple{kTop, kTop, kTop}, {-7, 1, 2}}) {
    // Both counters get the same value, so one expected number serves both events, though each is
    // stored under its own key.
    for (const std::string& key : keys) Preferences::SetInt(key, kept);
    TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Journey, .Reason = "lose"});
    EXPECT_FALSE(analytics.Last(fmt::format("Game_End{}_Lumivo", number)).IsNull()) << kept;
    EXPECT_FALSE(analytics.Last(fmt::format("Journey_Game_End{}", number)).IsNull()) << kept;
    for (const std::string& key : keys) EXPECT_EQ(Preferences::GetInt(key), next) << key;
  }
}

TEST_F(AnalyticsEvents, AJourneyGameEndReportsEachKindOfGoalOnceWithTheTotals) {
  // The pieces are joined into one text: a level with four goals, two of them for gems of
  // different colours.
  StartJourney(1, R"({"levels":[{"id":"Lvl001","goals":{"targets":[)"
                  R"({"enabled":true,"targetType":"gem_red","targetValue":3},)"
                  R"({"enabled":true,"targetType":"box","targetValue":2},)"
                  R"({"enabled":true,"targetType":"gem_blue","targetValue":1},)"
                  R"({"enabled":true,"targetType":"apple_green","targetValue":2}]}}]})");
  GameStates::Get().SetGameMode(GameModes::Journey);
  // The first gem target is the red one, so two of its three gems are collected and the blue goal
  // stays at none.
  GemsState::GetGemTargetsArr().at(0)->CollectedCount = 2;
  BoxMechanicState::Get().CollectedCount = 2;

  TriggerGameEndedEventCmd::Execute({.GameMode = GameModes::Journey, .Reason = "lose"});
  const Json end = analytics.Last("Game_End")["Payload"];
  EXPECT_EQ(end["level_type"], Json("gems|box|apple"));  // The second gem goal adds nothing more.
  // Both gem goals are added up: 3 red and 1 blue make 4, of which 2 are collected. The gem totals
  // are sent as numbers, those of the box and the apple as text.
  EXPECT_EQ(end["gems_target"], Json(4));
  EXPECT_EQ(end["gems_collected"], Json(2));
  EXPECT_EQ(end["box_target"], Json("2"));
  EXPECT_EQ(end["box_collected"], Json("2"));
  EXPECT_EQ(end["apple_target"], Json("2"));
  EXPECT_EQ(end["apple_collected"], Json("0"));
  // The targets 3, 2, 1 and 2 make 8; two gems and two boxes make a progress of 4. The completion
  // is the fraction 0.5, unlike the chapter's, which is a percentage.
  EXPECT_EQ(end["goal_target_value"], Json(8));
  EXPECT_EQ(end["goal_progress"], Json(4));
  EXPECT_EQ(end["goal_completion"], Json(0.5f));
  // A kind without a goal in the level adds no keys, not even a zero.
  EXPECT_FALSE(end.Contains("curtains_target"));
}

}  // namespace
}  // namespace Testing
