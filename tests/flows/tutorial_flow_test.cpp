#include "app/services/ads.h"
#include "app/services/settings_state.h"
#include "app/shell/app_state.h"
#include "app/shell/scene_loading.h"
#include "engine/io/files.h"
#include "engine/ui/controls.h"
#include "engine/ui/input.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_persistence_state.h"
#include "gameplay/session/game_states.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/lobby/tutorial/tutorial_state.h"
#include "meta/lobby/tutorial/tutorial_views.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using testing::Contains, testing::ElementsAre, testing::Not;

struct TutorialFlow : Testing::FlowTest {
  TutorialFlow() { tutorialDone = false; }

  bool InRound(int round) const {
    return GameStates::Get().GameMode() == GameModes::Tutorial && TutorialState::CurrentRound() &&
           TutorialState::Get().CurrentRoundIdx.GetValue() == round && IsAwaitingMove();
  }
  // Drags the round's shape, which waits in the middle of the bank, onto its place.
  void Solve(int round) {
    ASSERT_TRUE(Await([&] { return InRound(round); }));
    const int cell = TutorialState::CurrentRound()->targetDataModel.cellIdx;
    Drag(*game, 1, cell / kBoardSize, cell % kBoardSize);
  }
  std::vector<int> Board() const { return game->State()["board"].As<std::vector<int>>(); }
  // Whether the opening sweep of blocks takes the taps at some moment of the game's first two seconds.
  bool OpeningSweepPlays() {
    EXPECT_TRUE(AwaitScene(SceneNames::Game));
    bool played = false;
    for (int frame = 0; frame < 120; ++frame, game->RunFrames())
      if (const Node* sweep = Scenes::Get().Active()->Root().FindNode("BoardTransition"))
        played |= sweep->FindNode("ClickBlocker")->IsActive();
    return played;
  }

  Testing::RecordingTracker analytics;
};

TEST_F(TutorialFlow, TheFirstStartLeadsThroughTheTutorialIntoAClassicGame) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(Await([&] { return InRound(0); }));
  EXPECT_TRUE(game->Shows("Drag the shape to fill the row"));
  // Only the middle shape can be taken.
  EXPECT_FALSE(game->Execute("drag 0 7 0")["ok"].As<bool>());
  EXPECT_FALSE(game->Execute("drag 2 6 0")["ok"].As<bool>());

  // A placement that clears nothing deals the same round again.
  const std::vector<int> start = Board();
  Drag(*game, 1, 0, 0);
  EXPECT_NE(Board(), start);
  ASSERT_TRUE(Await([&] { return InRound(0) && Board() == start; }));

  for (int round = 0; round < 3; ++round) Solve(round);
  ASSERT_TRUE(Await([&] {
    return Scenes::Get().ActiveName() == SceneNames::Game && GameStates::Get().GameMode() == GameModes::Classic &&
           IsAwaitingMove();
  }));
  EXPECT_GT(ScoreState::GetCurrentScore(), 0) << "the tutorial's points go on into the first game";
  EXPECT_TRUE(TutorialState::DidCompleteTutorial());
  std::vector<std::string> funnel;
  for (const Json& event : analytics.events)
    if (event["Name"] == "User_Funnel" && event["ScreenName"] == "Tutorial")
      funnel.push_back(event["ArgumentValue"].ToString());
  EXPECT_THAT(funnel, ElementsAre("onboarding_start", "onboarding_step_1_complete", "onboarding_step_2_complete",
                                  "onboarding_complete"));
}

TEST_F(TutorialFlow, WithAJourneyLoadedTheTutorialLeadsIntoItsFirstLevel) {
  Start();
  Testing::UseRemoteConfig(R"({"onboarding": {"modeAfterTutorial": "journey"}})");
  JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
      JourneyFiles::ReadActivationEvents(R"({"events":[{"id":1,"sequence_number":1}]})"));
  JourneyGameServerState::CheckAndSetNextJourney(false);
  JourneyState::SetGameServerJourneyDataModelFromDownload(
      JourneyFiles::ReadLevels(R"({"levels":[{"id":"first"},{"id":"second"}]})"), 1, true);
  JourneyState::SetCurrentLevelIndex(1);
  JourneyState::SetJourneyCompleted(true);
  JourneyState::SetTimeLastPlayed(0);

  for (int round = 0; round < 3; ++round) Solve(round);
  ASSERT_TRUE(Await([&] { return GameStates::Get().GameMode() == GameModes::Journey; }));
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "first");
  EXPECT_FALSE(JourneyState::JourneyCompleted());
  EXPECT_EQ(GameStates::Get().GameStartType, GameStartTypes::New);
  EXPECT_GT(JourneyState::TimeLastPlayed(), 0);
}

TEST_F(TutorialFlow, TheSecondStartOpensTheLobbyEvenAfterLeavingTheTutorial) {
  Start();
  ASSERT_TRUE(Await([&] { return InRound(0); }));
  Quit();
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Lobby);
}

TEST_F(TutorialFlow, TheHandCarriesTheMiddleShapeAndGivesWayToTheFinger) {
  Start();
  ASSERT_TRUE(Await([&] { return InRound(0); }));
  auto& hand = *Scenes::Get().Find<TutorialFtueHandCtrl>();
  const auto shown = [&] { return hand.handParent->IsActive() && hand.handCanvasGroup->alpha > 0; };
  ASSERT_TRUE(Await([&] { return hand.handParent->IsActive(); }));
  const Vec2 middle = ShapeBankCtrl::Instance()->GetCurrentShapes()[1]->GetNode().WorldPosition();
  EXPECT_LT(glm::length(hand.handParent->WorldPosition() - middle), 1);
  ASSERT_TRUE(Await(shown));
  // It goes to the place of the row's gap.
  game->Wait(2);
  EXPECT_GT(hand.handParent->WorldPosition().y, middle.y + 500);

  Input::Get().QueuePointerDown({100, 1800});
  game->RunFrames(2);
  EXPECT_FALSE(shown());
  Input::Get().QueuePointerUp({100, 1800});
  game->Wait(1.9);
  EXPECT_FALSE(shown()) << "not before the finger has been off for a while";
  ASSERT_TRUE(Await(shown));
}

TEST_F(TutorialFlow, ALaterTitleWaitsForItsRoundAndIdlenessBringsAHint) {
  Start();
  ASSERT_TRUE(Await([&] { return InRound(0); }));
  int hints = 0;
  Scenes::Get().Find<TutorialIdleTimeoutCtrl>()->onRoundTimeouts.at(0).Subscribe(WholeRun(), [&] { ++hints; });
  game->Wait(30.5);
  EXPECT_EQ(hints, 2);

  Solve(0);
  ASSERT_TRUE(Await([] { return TutorialState::Get().CurrentRoundIdx.GetValue() == 1; }));
  EXPECT_FALSE(game->Shows("Drag the shape to fill the row"));
  EXPECT_FALSE(game->Shows("Fill a column"));
  game->Wait(1.1);
  EXPECT_TRUE(game->Shows("Fill a column"));
}

TEST_F(TutorialFlow, OnlyAClassicGameOpensWithASweepOfBlocks) {
  Start();
  EXPECT_FALSE(OpeningSweepPlays());
  Quit();
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  EXPECT_TRUE(OpeningSweepPlays());
}

using SettingsFlow = Testing::FlowTest;

Toggle& Switch(std::string_view name) { return *Scenes::Get().Active()->Root().FindNode(name)->Get<Toggle>(); }

TEST_F(SettingsFlow, TogglesActAtOnceAndPersistAcrossARestart) {
  Start();
  ASSERT_TRUE(AwaitButton("Settings"));
  game->Wait(1);
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Music"));
  game->Tap("Music");
  game->Tap("Sound");
  EXPECT_FALSE(SettingsState::Get().SettingsData.musicEnabled);
  EXPECT_FALSE(SettingsState::Get().SettingsData.soundEnabled);
  EXPECT_TRUE(SettingsState::Get().SettingsData.voiceEnabled);
  // Once the clicks of those taps are past, taps are silent.
  game->Wait(3.5);
  game->Tap("Voice");
  game->Tap("Voice");
  EXPECT_THAT(game->State()["sounds"].As<std::vector<std::string>>(), Not(Contains("button")));
  Kill();  // Saved as it changed, not on the way out.

  Start();
  ASSERT_TRUE(AwaitButton("Settings"));
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Music"));
  EXPECT_FALSE(Switch("Music").IsOn());
  EXPECT_FALSE(Switch("Sound").IsOn());
  EXPECT_TRUE(Switch("Voice").IsOn());
  EXPECT_THAT(game->State()["sounds"].As<std::vector<std::string>>(), Not(Contains("music-menu")));

  game->Tap("Music");
  EXPECT_TRUE(SettingsState::Get().SettingsData.musicEnabled);
  game->Tap("Close");
  EXPECT_EQ(AppState::GetState(""), "main-menu");
  EXPECT_TRUE(game->CanTap("Classic"));
}

struct ReachFlow : Testing::FlowTest {
  bool InClassicGame() const {
    return Scenes::Get().ActiveName() == SceneNames::Game && GameStates::Get().GameMode() == GameModes::Classic &&
           IsAwaitingMove();
  }
  bool InLobby() const { return Scenes::Get().ActiveName() == SceneNames::Lobby && game->CanTap("Classic"); }
  // Continues a saved game on a chequered board whose bank holds a dot and a square, and places the dot, after which
  // nothing fits.
  void LoseASavedGame() {
    Testing::SaveALostClassicGame(300);
    ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
    ASSERT_EQ(ScoreState::GetCurrentScore(), 300) << "the saved game goes on";
    Drag(*game, 0, 0, 0);
  }
};

TEST_F(ReachFlow, ReachesTheLobbyOrAClassicGameFromTheTutorialAndTheirOwnScreens) {
  tutorialDone = false;
  Start();
  ASSERT_TRUE(Await([] { return GameStates::Get().GameMode() == GameModes::Tutorial && IsAwaitingMove(); }));
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  EXPECT_TRUE(InLobby());
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>()) << "from where it already is";

  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  EXPECT_TRUE(InClassicGame());
  EXPECT_EQ(Play(*game, 3), 3);
  const Json board = game->State()["board"];

  // From the open settings, and back into the same game, which was saved.
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Home"));
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Close"));
  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  EXPECT_TRUE(InClassicGame());
  EXPECT_EQ(game->State()["board"], board);
  EXPECT_FALSE(game->Execute("reach moon")["ok"].As<bool>());
}

TEST_F(ReachFlow, ReachesTheLobbyFromTheTutorialsSettings) {
  tutorialDone = false;
  Start();
  ASSERT_TRUE(Await([] { return GameStates::Get().GameMode() == GameModes::Tutorial && IsAwaitingMove(); }));
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Home"));
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  EXPECT_TRUE(InLobby());
}

TEST_F(ReachFlow, ReachesTheLobbyFromTheReviveOfferAndAClassicGameFromTheEndScreen) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  LoseASavedGame();
  ASSERT_TRUE(AwaitButton("Revive"));
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  EXPECT_TRUE(InLobby());

  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  LoseASavedGame();
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  EXPECT_TRUE(InClassicGame());
  EXPECT_EQ(ScoreState::GetCurrentScore(), 0) << "a new game";
}

TEST_F(ReachFlow, PlaysTheTutorialThroughIntoAClassicGame) {
  tutorialDone = false;
  Start();
  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  EXPECT_TRUE(InClassicGame());
  EXPECT_EQ(GameStates::Get().PreviousGameMode(), GameModes::Tutorial);
}

}  // namespace
}  // namespace Kestrel
