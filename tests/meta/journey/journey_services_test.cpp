/*
 * Plays the steps around a finished journey: winning its last level, clearing it and loading the
 * next, and reporting a journey's start. The fixture leaves journey 1 current with its levels
 * installed, so a test can go straight to the commands. Those work on shared static state and on
 * the progress file, and the tests check both, since a restart has only the file to go by.
 */
#include "meta/journey/core/journey_services.h"
#include "app/services/screen_analytics.h"
#include "engine/scene/scenes.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/game_server_state.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct JourneyServicesTest : JourneyTest {
  void SetUp() override {
    Fresh();
    GameServerState::Get().GameServerConfig.SagaConfig.SetValue({.enabled = true});
    StoreEvents({Event(1, "1", 0, R"({"levels_file_id":1})"), Event(2, "2", 0, R"({"levels_file_id":2})")});
    // The events have to be stored before this call, and the journey has to be current before its
    // levels are installed.
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    Install(1);
  }
  // As the levels' loading does once the journey's bundles are in.
  static void Install(int journeyId) {
    JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(Levels(40, {20, 20})), journeyId,
                                                            true);
  }
  // Reads the file rather than JourneyState, so it shows what a restart would find.
  static JourneyDto Progress() { return ParseJson<JourneyDto>(Read("user-journey-data.json"), JsonFlags::Fields); }
};

TEST_F(JourneyServicesTest, MovingOnFromAFinishedJourneyStartsTheNextAtTheGeneralLevelAfterIt) {
  // Index 39 is the last of the 40 levels, so this win completes the journey instead of moving on
  // to another level.
  JourneyState::SetCurrentLevelIndex(39);
  HandleJourneyLevelWonCmd::Execute();
  // The lobby's marks get values other than -1 here, so that their reset below can be seen.
  JourneyState::SetLobbyLastSeenCellIdx(150);
  JourneyState::SetLobbyLastRevealedCellIdx(150);
  JourneyState::SetLobbyLastSeenPageIdx(1);
  // Without a completed journey and a waiting award, the checks after the command would pass
  // without it having cleared anything.
  ASSERT_TRUE(JourneyState::JourneyCompleted());
  ASSERT_TRUE(AwardsState::NeedToCollectAward());
  JourneyLoadingState::Get().CurrentJourneyLoadingState = JourneyLoadingStates::CompletedActivationJourney;

  // As the lobby does once it has revealed the next journey.
  ClearCurrentJourneyAndLoadNewJourneyCmd::Execute();
  EXPECT_EQ(GetCurrentEventIdQry::Execute(), 2);
  EXPECT_FALSE(JourneyState::GetJourneyDataModel());
  EXPECT_FALSE(AwardsState::NeedToCollectAward());
  EXPECT_EQ(JourneyLoadingState::Get().CurrentJourneyLoadingState, JourneyLoadingStates::None);
  // Before the next journey's levels arrive its progress is the first level's, and the finished journey's file is
  // gone, so a kill now starts the next journey from its first level too.
  EXPECT_FALSE(std::filesystem::exists(File("user-journey-data.json")));
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 0);
  EXPECT_FALSE(JourneyState::JourneyCompleted());
  EXPECT_EQ(JourneyState::LobbyLastSeenPageIdx(), -1);
  EXPECT_EQ(JourneyState::LobbyLastSeenCellIdx(), -1);
  EXPECT_EQ(JourneyState::LobbyLastRevealedCellIdx(), -1);

  // The id given to Install ends up in the progress file as gameServerJourneyVariantId, which ties
  // the saved progress to its journey.
  Install(2);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L0");
  const JourneyDto progress = Progress();
  EXPECT_EQ(progress.currentLevelIndex, 0);
  EXPECT_FALSE(progress.journeyCompleted);
  EXPECT_EQ(progress.gameServerJourneyVariantId, 2);
  EXPECT_EQ(progress.lobbyLastSeenCellIdx, -1);
  // The 40 levels of journey 1 come before index 0 of journey 2, which gives 40, and counting from
  // one makes it level 41.
  EXPECT_EQ(JourneyDataProvider().GetGeneralSagaLevel() + 1, 41);
  EXPECT_EQ(SagaState::GetCurrentJourneyId(), 2);

  // After the last journey there is none to move on to.
  JourneyState::SetCurrentLevelIndex(39);
  HandleJourneyLevelWonCmd::Execute();
  ClearCurrentJourneyAndLoadNewJourneyCmd::Execute();
  EXPECT_FALSE(GetCurrentEventIdQry::Execute());
  EXPECT_EQ(Progress().currentLevelIndex, 0);
}

TEST_F(JourneyServicesTest, AJourneysStartIsReportedOnceEverWhileItRuns) {
  RecordingTracker analytics;
  analytics.Start();
  // The analytics listen as the persistent root has them do.
  const auto listen = [] {
    JourneyEvents::Get().ActivationJourneyStarted.Subscribe(WholeRun(), TriggerEventStartCmd::Execute);
  };
  listen();
  const auto scene = [] {
    Scenes::Get().Register("2-MainMenu-1", [](Node& root) { root.Add<JourneyStartAndEndAnalyticsCtrl>(); });
    Scenes::Get().Load("2-MainMenu-1");
  };
  scene();
  // The controller gets frames to run in, so silence here means that it looked and found no start
  // date.
  RunFrames();
  EXPECT_TRUE(analytics.Take().empty()) << "not started yet";

  ActivationJourneyState::StartActivationJourney();
  // Starting the journey does not report it by itself in this test; the controller looks again
  // when the events change.
  JourneyEvents::Get().GameServerEventsDataModelChanged.Raise();
  EXPECT_EQ(analytics.Take(), std::vector<std::string>{"Event_Start Journey event_id=1"});
  // The mark is a preference named after the event's id, so it outlives the restart below.
  EXPECT_EQ(Preferences::GetInt(JourneyStartAndEndAnalyticsCtrl::StartedEventKey(1)), 1);
  JourneyEvents::Get().GameServerEventsDataModelChanged.Raise();

  // Nor again in a new lobby, nor after a restart.
  scene();
  RunFrames();
  Restart();
  // Tracker and subscription are both put back after the restart. Otherwise the empty result at
  // the end would only show that nobody was listening.
  analytics.Install();
  listen();
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  scene();
  RunFrames();
  EXPECT_TRUE(analytics.Take().empty());
}

TEST_F(JourneyServicesTest, APagesVideosAreNamedAfterItsPictureAndStayOffByDefault) {
  EXPECT_EQ(GetVideoNameFromPageNameQry::GetVideoRevealName("Meadow_1"), "Meadow_1_Video_Reveal");
  EXPECT_EQ(GetVideoNameFromPageNameQry::GetVideoIdleName("Meadow_1"), "Meadow_1_Video_Idle");
  EXPECT_FALSE(GetVideoFromNameQry::Execute("journey-1-movies", "Meadow_1_Video_Reveal")) << "not cached";
  // This query takes the page's name and not the video's, and a bundle that is not cached gives a
  // plain false.
  EXPECT_FALSE(HasRevealVideoForPageQry::Execute("journey-1-movies", "Meadow_1"));
}

}  // namespace
}  // namespace Testing
