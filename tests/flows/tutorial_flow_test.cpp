/*
 * Plays through a new player's first start and the ways between screens that follow from it.
 * TutorialFlow begins with the tutorial not done and solves its rounds by drags, to see what the
 * game hands on to the mode after it. SettingsFlow flips switches across a kill, and ReachFlow
 * tries the driver's reach command from one screen after another. The tests read global state and
 * live scene nodes, so a wait for the right scene or round comes before they touch either.
 */
#include "app/services/ads.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/ui/controls.h"
#include "engine/ui/group.h"
#include "engine/ui/input.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_entry.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/lobby/tutorial/tutorial_views.h"
#include "shared/data/journey.h"
#include "shared/services/settings_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using testing::Contains, testing::ElementsAre, testing::Not;

struct TutorialFlow : Testing::FlowTest {
  // Set in the constructor, ahead of any Start, which would otherwise give a player who is past
  // the tutorial.
  TutorialFlow() { tutorialDone = false; }

  bool InRound(int round) const {
    // The mode and the presence of a round are checked before the round's number is read.
    // IsAwaitingMove comes last, so that a true answer also means that a drag can be made now.
    return GameStates::Get().GameMode() == GameModes::Tutorial && TutorialState::CurrentRound() &&
           TutorialState::Get().CurrentRoundIdx.GetValue() == round && IsAwaitingMove();
  }
  // Drags the round's shape, which waits in the middle of the bank, onto its place.
  void Solve(int round) {
    ASSERT_TRUE(Await([&] { return InRound(round); }));
    const int cell = TutorialState::CurrentRound()->targetDataModel.cellIdx;
    // Slot 1 is the middle one, after slot 0 and before slot 2. Cells are numbered row by row: on
    // a board eight wide, cell 58 is row 7, column 2.
    Drag(*game, 1, cell / kBoardSize, cell % kBoardSize);
  }
  std::vector<int> Board() const { return game->State()["board"].As<std::vector<int>>(); }
  // Whether the opening sweep of blocks takes the taps at some moment of the game's first two seconds.
  bool OpeningSweepPlays() {
    // An EXPECT, since an ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(AwaitScene(SceneNames::Game));
    bool played = false;
    // At 60 frames a second, 120 frames are two seconds. Once played is true it stays true, so a
    // sweep that ends early still counts.
    for (int frame = 0; frame < 120; ++frame, game->RunFrames())
      if (const Node* sweep = Scenes::Get().Active()->Root().FindNode("BoardTransition"))
        played |= sweep->FindNode("ClickBlocker")->IsActive();
    return played;
  }

  Testing::RecordingTracker analytics;
};

TEST_F(TutorialFlow, TheFirstStartLeadsThroughTheTutorialIntoTheFirstJourneyLevel) {
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(Await([&] { return InRound(0); }));
  EXPECT_TRUE(game->Shows("Drag the shape to fill the row"));
  // Only the middle shape can be taken.
  EXPECT_FALSE(game->Execute("drag 0 7 0")["ok"].As<bool>());
  EXPECT_FALSE(game->Execute("drag 2 6 0")["ok"].As<bool>());

  // A placement that clears nothing deals the same round again.
  const std::vector<int> start = Board();
  Drag(*game, 1, 0, 0);
  // First the drop has to show on the board; otherwise the wait below could be met by a board that
  // never changed.
  EXPECT_NE(Board(), start);
  ASSERT_TRUE(Await([&] { return InRound(0) && Board() == start; }));

  for (int round = 0; round < 3; ++round) Solve(round);
  ASSERT_TRUE(Await([&] {
    return Scenes::Get().ActiveName() == SceneNames::Game && GameStates::Get().GameMode() == GameModes::Journey &&
           IsAwaitingMove();
  }));
  const Json state = game->State();
  EXPECT_EQ(state["journey"]["id"], 1);
  EXPECT_EQ(state["journey"]["level"], 0);
  EXPECT_EQ(state["score"], 0) << "a journey level starts from nothing";
  // While the tutorial ran, the served journey's bundles came down and took the place of the shipped journey.
  EXPECT_EQ(JourneyGameServerState::GetCurrentActivationJourney()->Config->LevelsFileID, 2);
  EXPECT_EQ(JourneyState::GetGameServerJourneyDataModel()->version, "2");
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "harbour-lights-01");
  EXPECT_FALSE(Logged("is not present in config"));
  EXPECT_TRUE(TutorialState::DidCompleteTutorial());
  // Takes only the funnel's events from the tutorial screen, in the order sent. The third round
  // has no step of its own: it is reported as the completion.
  std::vector<std::string> funnel;
  for (const Json& event : analytics.events)
    if (event["Name"] == "User_Funnel" && event["ScreenName"] == "Tutorial")
      funnel.push_back(event["ArgumentValue"].ToString());
  EXPECT_THAT(funnel, ElementsAre("onboarding_start", "onboarding_step_1_complete", "onboarding_step_2_complete",
                                  "onboarding_complete"));
}

TEST_F(TutorialFlow, SetToClassicTheTutorialLeadsIntoAClassicGameThatKeepsItsPointsAndOffersNoRevival) {
  Start();
  // Set while the tutorial runs, in time for the choice of mode at its end.
  Testing::UseRemoteConfig(R"({"onboarding": {"modeAfterTutorial": "classic"}})");
  for (int round = 0; round < 3; ++round) Solve(round);
  ASSERT_TRUE(Await([&] {
    return Scenes::Get().ActiveName() == SceneNames::Game && GameStates::Get().GameMode() == GameModes::Classic &&
           IsAwaitingMove();
  }));
  EXPECT_GT(ScoreState::GetCurrentScore(), 0) << "the tutorial's points go on into the first game";
  EXPECT_TRUE(GameStates::Get().IsFirstGame());
  // With an ad ready, the missing revive offer cannot be put down to having none to show.
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  Play(*game, 1000);
  ASSERT_TRUE(Await([&] {
    // Checked at each poll, so an offer that shows only for a while on the way to the end screen
    // can be noticed as well.
    EXPECT_FALSE(game->CanTap("Revive"));
    return game->CanTap("PlayAgain");
  }));
}

// The layered engine, which keeps a score of its own, starts the first game from the tutorial's points too.
TEST_F(TutorialFlow, OnTheLayeredEngineTheFirstClassicGameKeepsTheTutorialsPoints) {
  // Unlike the onboarding setting, this one is in a file before Start, since it decides which
  // engine runs the game.
  options.remoteConfig = temp.path / "layered-engine.json";
  Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true})");
  Start();
  Testing::UseRemoteConfig(R"({"onboarding": {"modeAfterTutorial": "classic"}})");
  for (int round = 0; round < 3; ++round) Solve(round);
  const int tutorial = ScoreState::GetCurrentScore();
  // A tutorial worth nothing would let the comparison below hold between two zeros.
  ASSERT_GT(tutorial, 0);
  ASSERT_TRUE(Await([&] {
    return Scenes::Get().ActiveName() == SceneNames::Game && GameStates::Get().GameMode() == GameModes::Classic &&
           IsAwaitingMove();
  }));
  ASSERT_EQ(game->State()["engine"], "layered");
  game->Wait(1);  // The board's first messages have played.
  EXPECT_EQ(ScoreState::GetCurrentScore(), tutorial);
  ASSERT_EQ(Play(*game, 1), 1);
  EXPECT_GT(ScoreState::GetCurrentScore(), tutorial);
  // The score in the save and the shared one have to agree after a move too, not just at the start
  // of the game.
  EXPECT_EQ(IGameplayCompatibility::Instance()->GetSave().Score, ScoreState::GetCurrentScore());
}

// Offline, so that the served journey does not take the place of this one while the tutorial runs. The journey is
// loaded once the tutorial has begun, since a journey past its first level on disk counts as a tutorial done.
TEST_F(TutorialFlow, WithAJourneyLoadedTheTutorialLeadsIntoItsFirstLevel) {
  options.offline = true;
  Start();
  Testing::UseRemoteConfig(R"({"onboarding": {"modeAfterTutorial": "journey"}})");
  ASSERT_TRUE(Await([&] { return InRound(0); }));
  JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
      JourneyFiles::ReadActivationEvents(R"({"events":[{"id":1,"sequence_number":1}]})"));
  JourneyGameServerState::CheckAndSetNextJourney(false);
  JourneyState::SetGameServerJourneyDataModelFromDownload(
      JourneyFiles::ReadLevels(R"({"levels":[{"id":"first"},{"id":"second"}]})"), 1, true);
  // Leaves the journey as one played to its end, at its second level and with no time stamped, so
  // that the tutorial's end has to undo each of these.
  JourneyState::SetCurrentLevelIndex(1);
  JourneyState::SetJourneyCompleted(true);
  JourneyState::SetTimeLastPlayed(0);

  for (int round = 0; round < 3; ++round) Solve(round);
  ASSERT_TRUE(Await([&] { return GameStates::Get().GameMode() == GameModes::Journey; }));
  EXPECT_EQ(JourneyState::GetCurrentLevelId(), "first");
  EXPECT_FALSE(JourneyState::JourneyCompleted());
  EXPECT_EQ(GameStates::Get().GameStartType, GameStartTypes::New);
  const auto saved = Files::Read(DataDirectory::Persistent() / "user-journey-data.json").value_or("");
  EXPECT_GT(ParseJsonOr<JourneyDto>(saved, "journey").timeLastPlayed, 0) << "stamped, and saved at once";
}

TEST_F(TutorialFlow, ADropThatClearsNothingFadesAwayWhenItsRoundIsDealtAgain) {
  Start();
  ASSERT_TRUE(Await([&] { return InRound(0); }));
  const std::vector<int> start = Board();
  Drag(*game, 1, 0, 0);
  const std::vector<int> placed = Board();
  const Node& board = *Scenes::Get().Active()->Root().FindNode("Board");
  const GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
  // The copies left behind for fading are children of the board, told by their name. The list is
  // built afresh at each call, and its pointers hold only while those nodes live.
  const auto fading = [&] {
    std::vector<const Node*> copies;
    for (const auto& child : board.Children())
      if (child->name == "TakenBack") copies.push_back(child.get());
    return copies;
  };
  // Its points count, and the round is dealt again a while after them, as before.
  EXPECT_GT(ScoreState::GetCurrentScore(), 0);
  game->Wait(0.4);
  EXPECT_EQ(Board(), placed);
  EXPECT_TRUE(fading().empty());
  ASSERT_TRUE(Await([&] { return Board() == start; }));
  EXPECT_EQ(TutorialState::Get().CurrentRoundIdx.GetValue(), 0);

  // Its four blocks linger where they lay, and fade.
  const std::vector<const Node*> copies = fading();
  ASSERT_EQ(copies.size(), 4);
  // The drop was made at row 0, column 0, so copy 0 has to lie at column 0 and so on up to 3, in
  // the order of the board's children.
  for (int col = 0; col < 4; ++col)
    EXPECT_LT(glm::length(copies[col]->WorldPosition() - grid.GridCells[0][col]->GetNode().WorldPosition()), 1) << col;
  game->Wait(0.2);
  const float alpha = copies.front()->Get<Group>()->alpha;
  // After 0.2 seconds the fade is under way, and 0.3 later the nodes themselves are gone, not
  // merely transparent.
  EXPECT_GT(alpha, 0);
  EXPECT_LT(alpha, 0.9f);
  game->Wait(0.3);
  EXPECT_TRUE(fading().empty());
}

// In each round, the hand's carried shape shows only snapped onto empty cells of the board.
TEST_F(TutorialFlow, TheHintsGhostNeverCoversABlockOrLeavesTheBoard) {
  Start();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Await([&] { return InRound(round); }));
    const TutorialFtueHandCtrl& hand = *Scenes::Get().Find<TutorialFtueHandCtrl>();
    const Node& ghost = hand.shapeDisplay->GetNode();
    const Rect grid = IGameplayCompatibility::Instance()->GetGridWorldRect();
    int shown = 0;
    for (int frame = 0; frame < 300; ++frame, game->RunFrames()) {
      // The opacities multiply, so a single one at 0 hides the ghost whatever the other two are,
      // and such a frame is passed over.
      const float alpha = hand.handCanvasGroup->alpha * hand.shapeCanvasGroup->alpha * ghost.Get<Group>()->alpha;
      if (!ghost.IsActive() || alpha == 0) continue;
      ++shown;
      const BoardGrid cells = IGameplayCompatibility::Instance()->GetBaseLayerCellValues();
      for (const auto& block : hand.shapeDisplay->BlockCtrls) {
        const Vec2 at = block->GetNode().WorldPosition();
        // World y grows upwards and rows count downwards, hence the distance from the top edge. On
        // a grid 800 wide and eight cells across, a block 250 from its left side gives 250 / 800 *
        // 8 = 2.5: column 2, at its centre.
        const Vec2 cell = Vec2(at.x - grid.min.x, grid.max.y - at.y) / grid.Size() * float(kBoardSize);
        const Vec2i index(cell);
        // This has to stop the test before the next line, which would index outside the cells for
        // a block beyond the board.
        ASSERT_TRUE(grid.Contains(at)) << frame;
        ASSERT_EQ(cells[index.y][index.x], 0) << frame;
        EXPECT_LT(glm::length(cell - Vec2(index) - 0.5f), 0.01f) << frame;
      }
    }
    // A ghost that never showed would have passed the checks above.
    EXPECT_GT(shown, 0);
    Solve(round);
  }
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
  // An active hand may still be transparent, so both are needed. The wait for the parent alone
  // catches the hand at its start, before it has moved off.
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
  // Counts the hints of round 0 alone; the lookup throws if there is no such round.
  Scenes::Get().Find<TutorialIdleTimeoutCtrl>()->onRoundTimeouts.at(0).Subscribe(WholeRun(), [&] { ++hints; });
  game->Wait(30.5);
  // Two within 30.5 seconds: the hint comes again for a player who stays idle, and not just once.
  EXPECT_EQ(hints, 2);

  Solve(0);
  ASSERT_TRUE(Await([] { return TutorialState::Get().CurrentRoundIdx.GetValue() == 1; }));
  // The round has changed but its title has not come yet: for a while neither the old text nor the
  // new one shows.
  EXPECT_FALSE(game->Shows("Drag the shape to fill the row"));
  EXPECT_FALSE(game->Shows("Fill a column"));
  game->Wait(1.1);
  EXPECT_TRUE(game->Shows("Fill a column"));
}

TEST_F(TutorialFlow, OnlyAClassicGameOpensWithASweepOfBlocks) {
  Start();
  // The first start opens the tutorial, which uses the same scene as a game and so could show the
  // sweep. The second, past the tutorial, goes through the lobby.
  EXPECT_FALSE(OpeningSweepPlays());
  Quit();
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  EXPECT_TRUE(OpeningSweepPlays());
}

using SettingsFlow = Testing::FlowTest;

// Nothing is checked: the switch has to be in the active scene, so callers wait for a button of
// the settings first. The reference is good only while the switch's node lives.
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
  // Twice, so that the voice ends up on again and the restart has one switch that must not come
  // back off.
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
  // A pop-up can leave the scene's name as it is, so the button has to be within reach too.
  bool InLobby() const { return Scenes::Get().ActiveName() == SceneNames::Lobby && game->CanTap("Classic"); }
  // Continues a saved game on a chequered board whose bank holds a dot and a square, and places the dot, after which
  // nothing fits.
  void LoseASavedGame() {
    // The save is written before reach enters the game that loads it. Its score is 300, by which
    // the continued game is told from a new one.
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

  // Without a revive to offer, the same lost game goes straight to the end screen.
  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  LoseASavedGame();
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  EXPECT_TRUE(InClassicGame());
  EXPECT_EQ(ScoreState::GetCurrentScore(), 0) << "a new game";
}

// Each pop-up that the game shows, on a fresh installation: `reach` answers it as a player would, on the way to where
// it was sent. Only the forced update has no way past, by design.
TEST_F(ReachFlow, PassesEveryPopUpOnTheWay) {
  Testing::TestServer server;
  // Loses a game with the revive offer off, after setting how many classic games the player has
  // behind them. With three, the rating prompt comes up.
  const auto lose = [&](int classicGames) {
    Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
    Testing::SaveALostClassicGame();
    GameStats::Get().PlayerTotalClassicPlaySessions = classicGames;
    ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
    Drag(*game, 0, 0, 0);
  };
  // The second of waiting lets the screen come to rest after the button first becomes available.
  // It serves buttons inside a game as well.
  const auto lobbyTap = [&](std::string_view button) {
    ASSERT_TRUE(AwaitButton(button));
    game->Wait(1);
    game->Tap(button);
  };
  const auto startAGame = [&] {
    Start();
    ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  };
  const auto offerRevive = [&] {
    Start();
    ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
    LoseASavedGame();
  };
  // Used for two entries, which differ in where reach is sent: for the lobby it has to confirm,
  // for the classic game to decline.
  const auto askToLeave = [&] {
    Start([] { BackButtonConfigExt::Get().Default = {.enabled = true, .enabledClassic = true}; });
    lobbyTap("Classic");
    lobbyTap("Back");
  };
  struct PopUp {
    std::string name;
    std::function<void()> show;
    std::string button;  // Shows that it is there.
    Destination to;
  };
  const std::vector<PopUp> popUps{
      {"consent at start-up",
       [&] {
         server.Edit([](Backend::Server& backend) {
           backend.initSections.MergePatch(Json::Parse(R"({"data_regulations": {"gdpr": true}})"));
         });
         options.server = server.Url();
         Start();
       },
       "Agree", Destination::Lobby},
      {"rating prompt over the end screen",
       [&] {
         Start();
         lose(3);
       },
       "Star5", Destination::Lobby},
      {"settings in the lobby",
       [&] {
         Start();
         lobbyTap("Settings");
       },
       "Music", Destination::Classic},
      {"settings in a game",
       [&] {
         startAGame();
         game->Tap("Settings");
       },
       "Home", Destination::Classic},
      {"leave-game question, to leave", askToLeave, "Confirm", Destination::Lobby},
      {"leave-game question, to stay", askToLeave, "Deny", Destination::Classic},
      {"revive offer", offerRevive, "Revive", Destination::Classic},
      {"rewarded video",
       [&] {
         offerRevive();
         lobbyTap("Revive");
       },
       "CloseAd", Destination::Lobby},
      {"new-shape pop-up",
       [&] {
         startAGame();
         // Raised by the state alone, without playing until a new shape turns up. This entry
         // checks for the pop-up itself and names no button to wait for.
         ChangeAppStateCmd::Execute(SpecialShapeUIStateConstants::UIState, SpecialShapeUIStateConstants::Show);
         EXPECT_TRUE(Scenes::Get().Active()->Root().FindNode("SpecialShapePopup")->IsActive());
       },
       "", Destination::Lobby},
  };
  for (const PopUp& popUp : popUps) {
    SCOPED_TRACE(popUp.name);
    // A folder of its own makes each entry a fresh installation, so that answers and saves of one
    // do not reach the next.
    options.dataDirectory = temp.path / popUp.name;
    // The consent entry points options at its server; without this, the entries after it would be
    // asked for consent too.
    options.server.clear();
    popUp.show();
    if (!popUp.button.empty()) ASSERT_TRUE(AwaitButton(popUp.button));
    ASSERT_TRUE(game->Execute(popUp.to == Destination::Lobby ? "reach lobby" : "reach classic")["ok"].As<bool>());
    EXPECT_TRUE(popUp.to == Destination::Lobby ? InLobby() : InClassicGame());
    Quit();
  }
}

// The tutorial hands over to the journey's first level, which the way to a classic game leaves for the lobby.
TEST_F(ReachFlow, PlaysTheTutorialThroughIntoAClassicGame) {
  tutorialDone = false;
  Start();
  ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
  EXPECT_TRUE(InClassicGame());
  EXPECT_TRUE(TutorialState::DidCompleteTutorial());
  // The mode before shows the way taken: the tutorial led into the journey's level, which was left
  // for a classic game.
  EXPECT_EQ(GameStates::Get().PreviousGameMode(), GameModes::Journey);
}

}  // namespace
}  // namespace Kestrel
