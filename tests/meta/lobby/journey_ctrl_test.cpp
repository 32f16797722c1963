/*
 * Checks the lobby's play button: what it says, when it can be pressed and which game it starts.
 * The answers come from JourneyState and SagaState, which outlive the scene, so Play fills them
 * first and Build then loads a lobby whose controller reads them. A press goes through that
 * controller to the scene loader and sets the game mode, the start type and the score on its way.
 * Events of the journey, the lobby and the game then change the buttons or start a level without a
 * press.
 */
#include "meta/lobby/menu/journey_ctrl.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/scoring/score_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/list/lobby_states.h"
#include "shared/content/game_server_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct JourneyCtrlTest : JourneyTest {
  // Journey 1 of ten levels, at that index, with the saga's earlier journeys counting `offset` levels.
  void Play(int index, bool saga, int offset = 0) {
    // Clears what an earlier round left, as some tests call this in a loop. The saga and the event
    // must be stored before the next journey is chosen from them.
    Fresh();
    StoreSaga(1, 1, -1, offset);
    StoreEvents({Event(1, "1", 0, R"({"levels_file_id":1})")});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    JourneyState::SetGameServerJourneyDataModelFromResources(JourneyFiles::ReadLevels(Levels(10)), 1, true);
    // Comes after the levels, since the index points into them. Counting starts at 0, so index 3
    // is level "L3".
    JourneyState::SetCurrentLevelIndex(index);
    GameServerState::Get().GameServerConfig.SagaConfig.SetValue({.enabled = saga});
  }

  // The lobby's part: a play button over a classic one, and a game scene to go to.
  void Build(bool generateOnStart = true) {
    Scenes::Get().Register(SceneNames::Game, [](Node&) {});
    LoadScene([&](Node& root) {
      journey = root.Add<JourneyCtrl>();
      journey->generateOnStart = generateOnStart;
      // Starts hidden, so a visible button proves that the controller has shown it. This is also
      // why the searches below include inactive nodes.
      Node& play = root.AddChild("PlayLevel").SetActive(false);
      play.AddChild("Caption").Add<Text>();
      journey->playButton = play.Add<LevelBtnCtrl>();
      journey->playButton->button = play.Add<Button>();
      journey->loadSceneCtrl = root.Add<LoadSceneCtrl>();
      journey->loadSceneCtrl->sceneNameToLoad = SceneNames::Game;
      journey->newJourneyComingSoon = root.AddChild("ComingSoon").SetActive(false);
      journey->levelListContainer = root.AddChild("Levels");
      journey->btnClassic = {root.AddChild("Classic").Add<Button>()};
      journey->btnClassicOldLobby = {root.AddChild("OldClassic").Add<Button>()};
    });
    RunFrames(2);
  }
  Node& PlayButton() const { return journey->playButton->GetNode(); }
  std::string Label() const { return PlayButton().Find<Text>(Search::IncludeInactive)->text; }
  // Three frames let the scene change happen. When the press reaches the game the lobby is gone,
  // so PlayButton and Label must not be used after it.
  void Press() {
    PlayButton().Find<Button>(Search::IncludeInactive)->Click();
    RunFrames(3);
  }

  Handle<JourneyCtrl> journey;
};

TEST_F(JourneyCtrlTest, ThePlayButtonShowsTheLevelToPlay) {
  struct Case {
    const char* name;
    bool saga;
    int offset, index;
    bool completed, newJourney;
    std::string label;
  };
  // Labels count from 1. With the saga, 23 earlier levels and index 4 give 23 + 4 + 1 = 28;
  // without it the offset is left out and index 0 gives 1.
  const Case cases[] = {
      {"the saga counts across journeys", true, 23, 4, false, false, "Play Level 28"},
      {"without the saga, the journey's own number", false, 23, 0, false, false, "Play Level 1"},
      {"a completed journey", true, 0, 9, true, false, "Journey complete!"},
      {"a journey just loaded", true, 0, 0, false, true, "Journey complete!"},
  };
  for (const Case& c : cases) {
    Play(c.index, c.saga, c.offset);
    JourneyState::SetJourneyCompleted(c.completed);
    // A journey just loaded still shows the completion text, but unlike a completed one its button
    // can be pressed.
    SagaState::Get().JustLoadedNewJourney = c.newJourney;
    Build();
    EXPECT_TRUE(PlayButton().IsActiveSelf()) << c.name;
    EXPECT_EQ(Label(), c.label) << c.name;
    EXPECT_EQ(PlayButton().Find<Button>(Search::IncludeInactive)->interactable, !c.completed) << c.name;
  }
}

// With the saga off the button used to get no level, and its press took the player back to the first.
TEST_F(JourneyCtrlTest, PlayStartsTheCurrentLevelAsANewGameWithTheSagaOnOrOff) {
  for (const bool saga : {false, true}) {
    Play(3, saga);
    // Leaves the score and start type of an unfinished game behind, so that the press has
    // something to reset.
    ScoreState::SetCurrentScore(700, false);
    GameStates::Get().GameStartType = GameStartTypes::Continue;
    JourneyState::SetJourneyCompleted(false);
    Build();
    Press();
    EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Game) << saga;
    EXPECT_EQ(JourneyState::CurrentLevelIndex(), 3) << saga;
    EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L3") << saga;
    EXPECT_EQ(GameStates::Get().GameMode(), GameModes::Journey) << saga;
    EXPECT_EQ(GameStates::Get().GameStartType, GameStartTypes::New) << saga;
    EXPECT_EQ(ScoreState::GetCurrentScore(), 0) << saga;
    // Read from the saved file, so the time of play must have been written and not just kept in
    // memory.
    EXPECT_GT(ParseJsonOr<JourneyDto>(Read("user-journey-data.json"), "journey").timeLastPlayed, 0) << saga;
  }
}

TEST_F(JourneyCtrlTest, AButtonThatWasGivenNoLevelPlaysTheCurrentOneWithoutMovingThePlayer) {
  Play(3, false);
  Build(false);
  // Without a level the controller leaves the button hidden, so it is shown by hand to be pressed.
  PlayButton().SetActive(true);
  Press();
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Game);
  EXPECT_EQ(JourneyState::CurrentLevelIndex(), 3);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L3");
}

TEST_F(JourneyCtrlTest, AButtonIsPressedOnceAndFollowsTheJourneysPlace) {
  Play(3, false);
  Build();
  JourneyState::SetCurrentLevelIndex(5);
  // No frame runs in between: the label follows the change of index at once, and 5 + 1 gives 6.
  EXPECT_EQ(Label(), "Play Level 6");
  // A press that does not reach the game leaves it greyed, so a second press cannot start a second game.
  journey->loadSceneCtrl = {};
  Press();
  EXPECT_FALSE(PlayButton().Find<Button>(Search::IncludeInactive)->interactable);
  EXPECT_EQ(Scenes::Get().ActiveName(), "Test");
}

// As when a league's play button goes back into the journey: the level is made current and the lobby's controller
// starts it while there is one; outside the lobby (the league's screen over a game) the shared scene loader does.
TEST_F(JourneyCtrlTest, AJourneyLevelChosenOutsideTheMapStartsThroughTheLobbysControllerOrTheSceneLoader) {
  Play(0, true);
  Build();
  JourneyState::SetCurrentLevelIndex(4);
  // Lives among the persistent nodes, so it is still there for the second start, when the lobby
  // has been unloaded.
  LoadSceneCtrl& loader = Scenes::Get().Persistent().AddChild("SceneLoader").Add<LoadSceneCtrl>();
  // The shared pointer points at the loader but shares ownership with the component itself, so no
  // second owner is made. The listener has to be started before the event is raised.
  JourneyGameListener listener(
      std::make_shared<JourneyCtrlLevelStarter>(std::shared_ptr<LoadSceneCtrl>(loader.shared_from_this(), &loader)));
  listener.Start();
  GameEvents::Get().JourneyLevelChosen.Raise();
  RunFrames(3);
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Game);
  EXPECT_EQ(GameStates::Get().GameMode(), GameModes::Journey);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L4");

  // The scene is already the game, so the mode is set back to classic to make the second start
  // visible.
  GameStates::Get().SetGameMode(GameModes::Classic);
  // Stops here if a lobby controller is left, as the start below would then not go through the
  // scene loader.
  ASSERT_FALSE(JourneyCtrl::Instance()) << "the lobby has gone";
  JourneyState::SetCurrentLevelIndex(6);
  GameEvents::Get().JourneyLevelChosen.Raise();
  RunFrames(3);
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Game);
  EXPECT_EQ(GameStates::Get().GameMode(), GameModes::Journey);
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "L6");
  EXPECT_FALSE(Logged("no journey controller to start the level"));
}

TEST_F(JourneyCtrlTest, WithoutAJourneyComingSoonShowsInPlaceOfTheButton) {
  // Fresh without Play leaves no current journey for the controller to find.
  Fresh();
  Build();
  EXPECT_TRUE(journey->newJourneyComingSoon->IsActiveSelf());
  EXPECT_FALSE(PlayButton().IsActiveSelf());
}

TEST_F(JourneyCtrlTest, TheButtonsArePreparedOnlyOnceInTheLifeOfTheLobby) {
  Play(2, true);
  Build();
  // Stands in for a level entry: the count stays 1 only if the change of journey neither clears
  // the list nor adds to it.
  journey->levelListContainer->AddChild("Entry");
  JourneyState::SetCurrentLevelIndex(4);
  JourneyEvents::Get().CurrentJourneyDataModelChanged.Raise();
  RunFrames(3);
  EXPECT_EQ(journey->levelListContainer->ChildCount(), 1);
  EXPECT_TRUE(Logged("[CurrentJourneyDataModelChanged]"));
}

TEST_F(JourneyCtrlTest, ClassicWaitsWhileALobbyRevealRuns) {
  Play(0, true);
  Build();
  // The wait is raised first and then lifted, since buttons that can be pressed from the start
  // would prove nothing about the release. Both lobbies' classic buttons have to follow.
  for (const bool waiting : {true, false}) {
    LobbyJourneyEvents::Get().WaitingOnReveal.Raise(waiting);
    for (const auto* buttons : {&journey->btnClassic, &journey->btnClassicOldLobby})
      EXPECT_EQ(buttons->front()->interactable, !waiting) << waiting;
  }
  JourneyState::SetJourneyCompleted(true);
  // Hidden by hand, so that only the event could bring it back.
  PlayButton().SetActive(false);
  LobbyJourneyEvents::Get().OnAwardRevealSequenceCompleted.Raise();
  EXPECT_FALSE(PlayButton().IsActiveSelf()) << "a completed journey's reveal brings no button back";
  JourneyState::SetJourneyCompleted(false);
  LobbyJourneyEvents::Get().OnAwardRevealSequenceCompleted.Raise();
  EXPECT_TRUE(PlayButton().IsActiveSelf());
}

TEST_F(JourneyCtrlTest, ANewJourneysButtonFadesFromTheCompletionHeaderToItsLevel) {
  // 40 earlier levels and index 0 make this level 41.
  Play(0, true, 40);
  SagaState::Get().JustLoadedNewJourney = true;
  Build();
  auto& fade = PlayButton().Add<LevelBtnTextTransitionCtrl>();
  fade.buttonLabel = *PlayButton().Find<Text>();
  // Each half of the fade takes 0.2 s: the header is gone by 0.25 s, and the level's label is
  // fully back by 0.5 s.
  fade.duration = 0.2f;
  RunFrames(1);
  EXPECT_EQ(Label(), "Journey complete!");
  RunSeconds(0.25);
  EXPECT_EQ(Label(), "Play Level 41");
  EXPECT_TRUE(SagaState::Get().JustLoadedNewJourney) << "until the label is back";
  RunSeconds(0.25);
  // The mark is dropped only at the end of the fade, so the completion header is not shown again
  // for this journey.
  EXPECT_FALSE(SagaState::Get().JustLoadedNewJourney);
  EXPECT_FLOAT_EQ(fade.buttonLabel->color.a, 1);
}

}  // namespace
}  // namespace Testing
