/*
 * Checks how the player is led around the puzzles: which neighbour a cycling button opens, the
 * hand that demonstrates a placement, the red dots in the settings, and the highlighted first-time
 * steps. Fixtures put configuration, progression flags and a scene in place, then drive them
 * through commands, events, button clicks and queued pointer input. Because the controllers act
 * over several frames, the helpers run frames until a state is reached or a limit runs out.
 * Results are read both from the live progression record and from its saved JSON, so a test can
 * tell a flag that was set from one that was also stored.
 */
#include "engine/ui/input.h"
#include "engine/ui/scroll_view.h"
#include "gameplay/core/game_states.h"
#include "meta/lobby/tutorial/ftue.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/screen/puzzle_bank.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/ui/collection_card.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "meta/puzzles/ui/cycling_ctrl.h"
#include "meta/puzzles/ui/ftue_guidance.h"
#include "meta/puzzles/ui/settings_breadcrumbs.h"
#include "screens/puzzle_collection.h"
#include "screens/puzzle_screen.h"
#include "screens/settings_popup.h"
#include "screens/theme/widgets.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "tests/driver/puzzles.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"

namespace Kestrel {
namespace {

using States = PuzzlePiecePlacementStates;

TEST(PuzzleCycling, WalksRoundToTheNextUnlockedPuzzleAndNeverBackToItself) {
  PuzzleList list;
  for (const char* id : {"a", "b", "c", "d"}) list.push_back(std::make_shared<IQPuzzleDataModel>(Testing::Kite(id)));
  // One walk: `locked` holds the letters of the locked puzzles, and `expected` is an index into
  // the list, or nothing when there is nowhere to go.
  struct Case {
    const char* current;
    bool forward;
    std::string locked;
    std::optional<std::size_t> expected;
  };
  for (const auto& [current, forward, locked, expected] : {
           // A locked puzzle is stepped over, not stopped at. From "c" forward with "da" locked,
           // the walk passes d, wraps to a, passes that too and lands on b, index 1.
           Case{"b", true, "", 2}, Case{"d", true, "", 0},  // From the last to the first.
           Case{"b", true, "c", 3}, Case{"c", true, "da", 1},
           Case{"b", true, "acd", std::nullopt},  // Every other one locked.
           Case{"a", false, "", 3},               // From the first to the last.
           Case{"c", false, "b", 0}, Case{"a", false, "bcd", std::nullopt},
           Case{"x", true, "", std::nullopt},  // Not in the list.
       }) {
    // The ids are single letters, so finding an id within the string is the same as asking whether
    // it is one of the locked ones.
    const auto found = NeighbouringPuzzle(list, current, forward, [&](const IQPuzzleDataModel& puzzle) {
      return locked.find(puzzle.id) != std::string::npos;
    });
    EXPECT_EQ(found, expected) << current << (forward ? " next" : " previous") << ", locked " << locked;
  }
}

// The puzzle screen over the kite and its twin, with the guidance configured.
struct PuzzleGuidanceTest : Testing::PuzzleTest {
  void SetUp() override {
    // The pieces of both puzzles are unlocked, so that cycling from the kite to the twin also
    // finds a board with three pieces.
    Prepare();
    for (const char* id : {"kite", "twin"})
      for (const char* piece : {"Kite_A", "kite_b", "kite_c"}) IQPuzzleProgressionState::UnlockPuzzlePiece(id, piece);
  }

  // Carries the piece, in a little over two seconds.
  static PuzzleFtueHandMovementDataModel Movement(bool picksUp = true, bool repeats = false) {
    // The waits in the tests lean on these figures: 1.5 seconds after the board is ready the piece
    // is in the hand but not dropped, and by 3 seconds it lies in its place. Changing a delay
    // means checking those waits again.
    return {.ftuePicksUpPiece = picksUp,
            .ftueRepeatsUntilInput = repeats,
            .delayBetweenFtueRepeats = 0.5f,
            .delayBeforeFade = 0.2f,
            .ftueFadeTime = 0.2f,
            .delayBeforeMovingToPiece = 0.2f,
            .delayBeforePickingUp = 0.2f,
            .delayAfterPickingUp = 0.2f,
            .delayBeforeDropping = 0.2f,
            .handMoveTime = 0.4f};
  }

  // Runs again after Restart() to bring back the configuration, the art and the scene. It replaces
  // `config`, so a pointer taken from the earlier one no longer reaches what the screen uses.
  void Prepare(PuzzleFtueHandMovementDataModel movement = Movement()) {
    config = Configure({Testing::Kite(), Testing::Kite("twin")});
    config->puzzleGameConfig = std::make_shared<PuzzleGameConfig>();
    config->puzzleGameConfig->puzzlePiecesBankConfig = PuzzlePiecesBankConfig{
        .cellSpacing = {16, 16}, .gridConfigRanges = {{.minPiecesInc = 1, .maxPiecesInc = 16, .rows = 1}}};
    // Tests change this same object through Ftue() after the scene is loaded and before Open(),
    // and expect the guide to follow the change.
    auto ftue = std::make_shared<IQPuzzleFtueConfigDataModel>();
    ftue->enabled = true;
    ftue->ftuePuzzleId = "kite";
    ftue->ftuePieceId = "kite_b";
    ftue->puzzleFtueHandMovement = movement;
    config->ftueConfigDataModel = ftue;
    AddArt(Testing::Kite());
    AddArt(Testing::Kite("twin"));
    LoadScene([](Node& root) { BuildPuzzleScreen(Ui::Screen(root, "Lobby")); });
  }

  static IQPuzzleFtueProgressionDataModel& Record() {
    // A reference to the live record, so a test can give the player a history by assigning to its
    // flags.
    return IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->ftueProgression;
  }
  // As the file has it.
  static IQPuzzleFtueProgressionDataModel SavedRecord() {
    // Parsed afresh on each call and returned by value: changing the result changes nothing, and a
    // flag shows here only once it has been saved.
    return ParseJson<IQPuzzleProgressionDataModel>(IQPuzzleProgressionService::LoadProgression()).ftueProgression;
  }

  // Inactive nodes are searched too, since the board must also be found while the screen is hidden
  // or a finished picture has taken its place.
  PuzzleGameGridCtrl& Board() const { return *Root().Find<PuzzleGameGridCtrl>(Search::IncludeInactive); }
  // The lookup's result is dereferenced unchecked, so the board must be built and hold this piece.
  // Fetch it again after opening another puzzle instead of keeping the reference.
  PuzzlePieceDraggableCtrl& Piece(std::string_view id) const { return *Board().GetPuzzlePieceDraggableCtrl(id); }
  PuzzleGameFtueCtrl& Guide() const { return *Root().Find<PuzzleGameFtueCtrl>(Search::IncludeInactive); }
  Node& Named(std::string_view name) const { return *Root().FindNode(name); }
  States StateOf(std::string_view id) const { return Piece(id).PieceProgressDTO->puzzlePiecePlacementState; }

  void Open(std::string_view id = "kite") {
    LoadAndShowPuzzleCmd::Execute(Puzzle(id));
    // The board is built over several frames. The limit of 30 turns a board that never becomes
    // ready into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 30 && !InPuzzle(); ++frame) RunFrames();
    // A fatal assertion in a helper returns from the helper only; the calling test carries on.
    ASSERT_TRUE(InPuzzle());
  }
  void Close() {
    Input::Get().QueueKey(Key::Back);
    RunFrames(3);
  }
  // A cycling button, and the frames until the next puzzle is on screen, when the buttons work again.
  void Tap(std::string_view name) {
    // The click is delivered directly, without a pointer. The button turns uninteractable at once,
    // so the first loop waits for it to come back, which happens when the next puzzle is shown.
    Named(name).Get<Button>()->Click();
    for (int frame = 0; frame < 60 && !Named("Next").Get<Button>()->interactable; ++frame) RunFrames();
    // A finished puzzle shows its picture and builds no board, so waiting for the board alone
    // would use up all 30 frames; completion ends the wait as well.
    for (int frame = 0; frame < 30 && !InPuzzle() && !PuzzleGameState::IsPuzzleCompleted(); ++frame) RunFrames();
  }
  IQPuzzleFtueConfigDataModel& Ftue() const { return *config->ftueConfigDataModel; }
  std::string Position() const { return Named("Position").Get<Text>()->text; }

  std::shared_ptr<IQPuzzleConfigDataModel> config;
};

TEST_F(PuzzleGuidanceTest, TheGuideCarriesItsPieceToItsPlaceOnceWithInputBlocked) {
  Open();
  ASSERT_TRUE(Guide().Demonstrating());
  // The demonstration moves the piece itself, so the player's touch is held off until it ends.
  EXPECT_TRUE(InputBlockerState::TouchInputBlocked());
  RunSeconds(0.5);
  EXPECT_TRUE(Named("Guide").IsActive());
  RunSeconds(1);  // Carried, not yet dropped.
  // At 1.5 seconds the piece has left its socket, as the next check shows, yet its state is still
  // the bank's: the state changes with the drop, not with the lift.
  EXPECT_EQ(StateOf("kite_b"), States::InBank);
  EXPECT_FALSE(Piece("kite_b").GetRectTransform().Parent()->Get<PuzzlePieceBankGridItemCtrl>());
  RunSeconds(1.5);
  EXPECT_EQ(StateOf("kite_b"), States::OnBoardAndCorrectSpot);
  EXPECT_FALSE(Guide().Demonstrating());
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
  EXPECT_FALSE(Named("Guide").IsActive());
  EXPECT_TRUE(SavedRecord().piecePlacedFirstTime);

  // Never again, here or in the next run.
  Close();
  Open();
  EXPECT_FALSE(Guide().Demonstrating());
  // The flag has to outlive the run. SetUp() is not repeated, so nothing here sets the player's
  // history again.
  Restart();
  Prepare();
  Open("twin");
  EXPECT_FALSE(Guide().Demonstrating());
}

TEST_F(PuzzleGuidanceTest, ARepeatingGuideOnlyPointsLeavesInputFreeAndStopsAtAPickUp) {
  Ftue().puzzleFtueHandMovement = Movement(true, true);  // Repeating: it carries nothing, whatever it says.
  Open();
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
  // Long enough for more than two rounds of a little over two seconds each, with the half-second
  // pause between them. The guide must still be going, with its piece untouched and no flag set.
  RunSeconds(6);
  EXPECT_TRUE(Guide().Demonstrating());
  EXPECT_EQ(StateOf("kite_b"), States::InBank);
  EXPECT_FALSE(Record().piecePlacedFirstTime);

  // The player takes another piece and puts it in its place meanwhile.
  const auto [from, to] = PuzzlePlacementPath(Board(), Piece("Kite_A"), 0, 0);
  Input& input = Input::Get();
  input.QueuePointerDown(from);
  RunFrames(2);
  // Checked while the finger is still down: lifting a piece is enough to end the guide, before it
  // is known where the piece will land.
  EXPECT_FALSE(Guide().Demonstrating());
  EXPECT_FALSE(Named("Guide").IsActive());
  input.QueuePointerMove(to);
  RunFrames();
  input.QueuePointerUp(to);
  RunFrames(2);
  EXPECT_EQ(StateOf("Kite_A"), States::OnBoardAndCorrectSpot);
  // The piece placed was Kite_A and not the guided kite_b, so the flag stands for the player's
  // having learnt to place a piece, whichever it was.
  EXPECT_TRUE(SavedRecord().piecePlacedFirstTime);
}

TEST_F(PuzzleGuidanceTest, ClosingTheScreenStopsARepeatingGuide) {
  Ftue().puzzleFtueHandMovement = Movement(false, true);
  Open();
  RunSeconds(1);
  Close();
  EXPECT_FALSE(Guide().Demonstrating());
  // No piece was placed. Leaving the puzzle while the repeating guide runs counts as having seen
  // it, so the flag is set all the same.
  EXPECT_TRUE(Record().piecePlacedFirstTime);
}

TEST_F(PuzzleGuidanceTest, WithoutTheGuidanceOrItsPieceNothingIsShownAndNoFlagChanges) {
  // A copy is changed and put in the configuration's place, which is then set again, so the screen
  // opens with the guidance off.
  const auto ftue = std::make_shared<IQPuzzleFtueConfigDataModel>(*config->ftueConfigDataModel);
  ftue->enabled = false;
  config->ftueConfigDataModel = ftue;
  SetIQPuzzleConfigCmd::Execute(config);
  Open();
  EXPECT_FALSE(Guide().Demonstrating());
  Close();

  // `ftue` is the object the configuration now holds, so these writes reach it without setting the
  // configuration again. The guidance is on this time, and only its piece is unknown.
  ftue->enabled = true;
  ftue->ftuePieceId = "no-such-piece";
  Open();
  EXPECT_FALSE(Guide().Demonstrating());
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
  // Frames are run before the saved record is read, so that a flag wrongly set would have had time
  // to be stored.
  RunFrames(2);
  EXPECT_FALSE(SavedRecord().piecePlacedFirstTime);
}

// Cycling, once the guide has opened the first puzzle and placed its piece.
struct PuzzleCyclingTest : PuzzleGuidanceTest {
  void SetUp() override {
    PuzzleGuidanceTest::SetUp();
    // The first flag lets the cycling show, and the second keeps the guide from starting, which
    // would block touch and move a piece during these tests. Both are set after the base SetUp(),
    // which loads the configuration and the screen.
    Record().puzzleOpenedFirstTime = Record().piecePlacedFirstTime = true;
  }
  bool Interactable(std::string_view name) const { return Named(name).Get<Button>()->interactable; }
};

TEST_F(PuzzleCyclingTest, TheFirstPuzzleTheGuideOpensHasNoCycling) {
  Record().puzzleOpenedFirstTime = false;
  Open();
  EXPECT_FALSE(Named("Cycling").IsActiveSelf());
  Close();
  // Set by hand because this scene holds only the puzzle screen; in the collection it is the tap
  // on the highlighted card that sets it.
  Record().puzzleOpenedFirstTime = true;
  Open();
  EXPECT_TRUE(Named("Cycling").IsActive());
}

TEST_F(PuzzleCyclingTest, NextAndPreviousOpenTheNeighboursRoundTheSortedPuzzles) {
  Open();
  EXPECT_EQ(Position(), "1/2");
  Named("Next").Get<Button>()->Click();
  // Read with no frame run since the click: the buttons must lock within the click itself, or a
  // quick second tap could start another load.
  EXPECT_FALSE(Interactable("Next"));  // Until the next puzzle is on screen.
  EXPECT_FALSE(Interactable("Previous"));
  // With two puzzles, a second click that was obeyed would lead back to the kite at "1/2". Ending
  // on the twin at "2/2" shows that it was dropped.
  Tap("Next");  // Ignored meanwhile.
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "twin");
  EXPECT_EQ(Position(), "2/2");
  EXPECT_TRUE(Interactable("Next"));
  EXPECT_EQ(Board()._puzzlePieceDraggableCtrls.size(), 3u);
  Tap("Next");  // Round to the first.
  EXPECT_EQ(Position(), "1/2");
  Tap("Previous");
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "twin");
}

// The finished picture takes the whole screen, with no board left over from the last puzzle under it.
TEST_F(PuzzleCyclingTest, CyclingOntoAFinishedPuzzleShowsOnlyItsPicture) {
  // Completed before anything is opened, so the twin comes up as a finished picture, and Tap()
  // stops waiting through its completion check.
  IQPuzzleProgressionState::SetPuzzleCompleted("twin");
  Open();
  Tap("Next");
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "twin");
  EXPECT_TRUE(Named("Reveal").IsActive());
  EXPECT_FALSE(Named("Main").IsActive());
  EXPECT_TRUE(Board()._puzzlePieceDraggableCtrls.empty());
  EXPECT_TRUE(Interactable("Next"));
  // The way back matters as well: the window that the picture had hidden must return for a puzzle
  // still being played.
  Tap("Previous");
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "kite");
  EXPECT_TRUE(Named("Main").IsActive());
  EXPECT_FALSE(Named("Reveal").IsActive());
}

TEST_F(PuzzleCyclingTest, ALockedNeighbourIsNotOpenedAndTheButtonsStayUsable) {
  auto puzzles = std::make_shared<IQPuzzlePuzzleConfigDataModel>(*config->puzzleConfigDataModel);
  // Index 1 is the twin, which Prepare() lists second. Raising its unlock value locks it, leaving
  // the kite without an open neighbour.
  puzzles->puzzles[1].UnlockValue = 5;
  config->puzzleConfigDataModel = puzzles;
  SetIQPuzzleConfigCmd::Execute(config);
  Open();
  // The walk finds nothing to open, so no puzzle comes on screen to free the buttons. They must be
  // usable anyway, or cycling would stay dead after one tap.
  Named("Next").Get<Button>()->Click();
  RunFrames(3);
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "kite");
  EXPECT_TRUE(Interactable("Next"));
}

TEST_F(PuzzleCyclingTest, ALoneGrandPrizeHidesTheCyclingAndCompletionHidesItToo) {
  LoadAndShowPuzzleCmd::Execute(Puzzle("castle"));  // The only grand prize open so far.
  RunFrames(3);
  // The kite and the twin are open too, yet the cycling is hidden: a grand prize does not cycle
  // among the ordinary puzzles.
  EXPECT_FALSE(Named("Cycling").IsActiveSelf());
  Open();
  ASSERT_TRUE(Named("Cycling").IsActiveSelf());
  // Only the event is raised and the kite is not really completed, so this shows that the cycling
  // listens for the event itself.
  PuzzleEvents::Get().PuzzleCompleted.Raise("kite");
  EXPECT_FALSE(Named("Cycling").IsActiveSelf());
}

struct PuzzleSettingsBreadcrumbs : Testing::AppTest {};

TEST_F(PuzzleSettingsBreadcrumbs, DotsShowInAGameWhereTheConfigurationAsksAndAPuzzleWaits) {
  // Used on its own, without a scene: the two questions are answered from the configuration, the
  // game mode and the record passed in.
  IQPuzzleSettingsCollectionNotificationCtrl dots;
  struct Case {
    GameModes mode;
    bool settings, home, waiting;
    bool settingsDot, homeDot;
  };
  // A dot needs three things at once: a game in progress, its own flag in the configuration, and a
  // waiting puzzle. In the Journey row only the settings flag is on, so the settings dot shows and
  // the home dot does not.
  for (const auto& [mode, settings, home, waiting, settingsDot, homeDot] : {
           Case{GameModes::Classic, true, true, true, true, true},
           Case{GameModes::Journey, true, false, true, true, false},
           Case{GameModes::Classic, false, true, true, false, true},
           Case{GameModes::Classic, true, true, false, false, false},
           Case{GameModes::None, true, true, true, false, false},  // Outside a game.
       }) {
    auto config = std::make_shared<IQPuzzleConfigDataModel>();
    config->enabled = true;
    config->breadcrumbConfigDataModel = std::make_shared<IQPuzzleBreadcrumbConfigDataModel>(
        IQPuzzleBreadcrumbConfigDataModel{.settingsBreadcrumb = settings, .homeBreadcrumb = home});
    SetIQPuzzleConfigCmd::Execute(config);
    GameStates::Get().SetGameMode(mode);
    // A local record passed as an argument, so these cases leave the stored progression alone.
    IQPuzzleProgressionDataModel progression;
    progression.returnToLobbyBreadcrumbActive = waiting;
    EXPECT_EQ(dots.ShouldSettingsNotificationBeActive(progression), settingsDot) << EnumName(mode);
    EXPECT_EQ(dots.ShouldHomeNotificationBeActive(progression), homeDot) << EnumName(mode);
  }

  // The game's settings light both, as the game's screen starts.
  IQPuzzleProgressionState::SetReturnToLobbyNotificationActive(true);
  // The configuration left by the loop's last row asks for both dots; only its mode kept them
  // dark. Mode and notification are both set before the scene loads, because the dots are decided
  // as the screen starts.
  GameStates::Get().SetGameMode(GameModes::Classic);
  LoadScene([](Node& root) { BuildSettings(Ui::Screen(root, "Game"), SettingsPlace::Game); });
  for (const char* button : {"Settings", "Home"})
    EXPECT_TRUE(Root().FindNode(button)->FindNode("RedDot")->IsActiveSelf()) << button;
}

}  // namespace
}  // namespace Kestrel

namespace Kestrel {
namespace {

// The three highlighted steps, heard through the first-time overlay's event.
struct PuzzleFirstTimeSteps : Testing::PuzzleTest {
  void SetUp() override {
    config = Configure();
    auto ftue = std::make_shared<IQPuzzleFtueConfigDataModel>();
    ftue->enabled = true;
    ftue->ftuePuzzleId = "kite";
    config->ftueConfigDataModel = ftue;
    SetIQPuzzleConfigCmd::Execute(config);
    // Each request to highlight something is kept here, and a test plays the player's tap by
    // calling its onClick.
    FtueEvents::Get().ShowFtue.Subscribe(listener, [this](std::shared_ptr<FtueData> data) { shown.push_back(data); });
  }
  static IQPuzzleFtueProgressionDataModel& Record() {
    return IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->ftueProgression;
  }
  static IQPuzzleFtueProgressionDataModel SavedRecord() {
    return ParseJson<IQPuzzleProgressionDataModel>(IQPuzzleProgressionService::LoadProgression()).ftueProgression;
  }
  // A collection of thirty puzzles, more than its view shows, whose first-time steps guide to `guided`.
  IQPuzzleCollectionScreenCtrl& CollectionOfThirty(const std::string& guided) {
    std::vector<IQPuzzleDataModel> puzzles;
    // Padding to two digits makes the order of the ids as text match their numbers: p02 comes
    // before p10, and p29 is last.
    for (int i = 0; i < 30; ++i) puzzles.push_back(Testing::Kite(fmt::format("p{:02}", i)));
    // Configure() hands back a new configuration, so the first-time settings are held here and put
    // into it; otherwise the steps would lose the setup made in SetUp().
    const auto ftue = config->ftueConfigDataModel;
    config = Configure(puzzles);
    config->ftueConfigDataModel = ftue;
    ftue->ftuePuzzleId = guided;
    SetIQPuzzleConfigCmd::Execute(config);
    IQPuzzleCollectionScreenCtrl* collection = nullptr;
    LoadScene([&](Node& root) {
      BuildPuzzleCollection(Ui::Screen(root, "Lobby"));
      collection = root.Find<IQPuzzleCollectionScreenCtrl>();
    });
    return *collection;
  }
  // A scene of one button, and the step on it.
  template <class Step>
  Step& Build(Handle<Node> Step::* button) {
    // The argument is a pointer to member naming the field that holds the step's button. The
    // compiler deduces the step's class from it, so one helper serves steps whose fields have
    // different names.
    Step* step = nullptr;
    LoadScene([&](Node& root) {
      Node& node = Ui::IconButton(root, "Target", "icons/back").GetNode();
      step = &root.Add<Step>();
      // Filled in while the scene is still being built, so the step has its button by the time
      // LoadScene() returns.
      step->*button = node;
    });
    return *step;
  }

  std::shared_ptr<IQPuzzleConfigDataModel> config;
  Object listener;
  std::vector<std::shared_ptr<FtueData>> shown;
};

TEST_F(PuzzleFirstTimeSteps, TheLobbyPointsAtTheCollectionOnceTheFirstChestIsOpenUntilItIsTapped) {
  Build(&IQPuzzleFtueMainMenuCtrl::collectionButton);
  FtueEvents::Get().FtueSceneLoaded.Raise();
  EXPECT_TRUE(shown.empty());  // Not before the first chest.

  // Both flags are set before the scene is built again, since the step looks at them as it starts:
  // it is already pending when Build() returns.
  Record().featureRevealed = Record().firstChestOpened = true;
  auto& step = Build(&IQPuzzleFtueMainMenuCtrl::collectionButton);
  EXPECT_TRUE(step.pendingTriggered);
  FtueEvents::Get().FtueSceneLoaded.Raise();
  // Either event can bring out a pending step. The first uses up the pending state, so the second
  // adds nothing.
  IQPuzzleEvents::Get().GachaResultsClosed.Raise();  // Already shown.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->sourceObject.Get(), Root().FindNode("Target"));
  EXPECT_EQ(shown[0]->handAnchor, HandAnchor::TopLeft);
  EXPECT_FALSE(step.pendingTriggered);
  // The chest pop-up hiding asks again; a second highlight would wait behind this one and cover the collection.
  ChangeAppStateCmd::Execute("gacha", "hide");
  EXPECT_EQ(shown.size(), 1u);
  shown[0]->onClick();
  RunFrames();
  EXPECT_TRUE(SavedRecord().collectionOpenedFirstTime);
  // Even asked directly, the step stays quiet, because the collection is now recorded as opened.
  step.TriggerFtue();
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(PuzzleFirstTimeSteps, TheCollectionPointsAtTheGuidedCardUntilAPuzzleIsOpened) {
  auto* collection = static_cast<IQPuzzleCollectionScreenCtrl*>(nullptr);
  LoadScene([&](Node& root) {
    BuildPuzzleCollection(Ui::Screen(root, "Lobby"));
    collection = root.Find<IQPuzzleCollectionScreenCtrl>();
  });
  ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show");
  RunFrames(3);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->sourceObject.Get(), &collection->GetPuzzleInstance("kite")->GetNode());
  EXPECT_EQ(shown[0]->handAnchor, HandAnchor::TopRight);
  shown[0]->onClick();
  RunFrames();
  EXPECT_TRUE(SavedRecord().puzzleOpenedFirstTime);
  // Hiding and showing is what would bring the step out again; the flag set by the tap prevents
  // it.
  ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "hide");
  ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show");
  RunFrames();
  EXPECT_EQ(shown.size(), 1u);
}

// Or the hand would point at a card out of view, which nothing can bring in while the highlight holds the input.
TEST_F(PuzzleFirstTimeSteps, TheGuidedCardIsScrolledIntoViewBeforeItIsPointedAt) {
  // The last of the thirty cards, which lies outside the view until the collection scrolls to it.
  IQPuzzleCollectionScreenCtrl* collection = &CollectionOfThirty("p29");
  ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show");
  RunFrames(3);
  ASSERT_EQ(shown.size(), 1u);
  const Node& card = collection->GetPuzzleInstance("p29")->GetNode();
  ASSERT_EQ(shown[0]->sourceObject.Get(), &card);
  const Rect view = card.FindAbove<ScrollView>()->GetNode().WorldRect(), seen = card.WorldRect();
  // Both the lower and the upper edge must lie within the view, so a half-visible card fails. Half
  // a unit is allowed for rounding in the layout.
  EXPECT_GE(seen.min.y, view.min.y - 0.5f);
  EXPECT_LE(seen.max.y, view.max.y + 0.5f);
}

TEST_F(PuzzleFirstTimeSteps, AGuidedPuzzleWithoutACardIsPointedAtByNoStep) {
  config->ftueConfigDataModel->ftuePuzzleId = "no-such-puzzle";
  LoadScene([](Node& root) { BuildPuzzleCollection(Ui::Screen(root, "Lobby")); });
  ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show");
  RunFrames(3);
  EXPECT_TRUE(shown.empty());
  // The flag must stay clear: a step that found no card has taught the player nothing and must not
  // count as done.
  EXPECT_FALSE(Record().puzzleOpenedFirstTime);
}

TEST_F(PuzzleFirstTimeSteps, TheWayOutIsShownAfterTheFirstPuzzleClosesAndSkippedForAnEarlierOne) {
  Record().collectionOpenedFirstTime = true;
  Build(&IQPuzzleExitCollectionFtueCtrl::exitCollectionButton);
  IQPuzzleEvents::Get().PuzzleClosed.Raise("kite");
  // The same close twice: the first shows the step and the second must not show it again.
  IQPuzzleEvents::Get().PuzzleClosed.Raise("kite");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->handAnchor, HandAnchor::BottomRight);
  // Nothing here waits for a tap. Being shown is enough to finish this step, and it is saved a
  // frame later, unlike the lobby's step, which is recorded by its onClick.
  EXPECT_FALSE(shown[0]->onClick);
  RunFrames();
  EXPECT_TRUE(SavedRecord().collectionExitedFirstTime);

  // A player who opened a puzzle in an earlier run, before this step existed, never sees it.
  Record().collectionExitedFirstTime = false;
  // Set before Build(), because the step decides as it starts: it marks itself done at once, and a
  // later close finds nothing to show.
  Record().puzzleOpenedFirstTime = true;
  shown.clear();
  Build(&IQPuzzleExitCollectionFtueCtrl::exitCollectionButton);
  EXPECT_TRUE(Record().collectionExitedFirstTime);
  IQPuzzleEvents::Get().PuzzleClosed.Raise("kite");
  EXPECT_TRUE(shown.empty());
}

}  // namespace

// A drag begun on the guided card, or the wheel, would carry it out from under the hand, where under the dimming
// nothing could bring it back: the view stays still until the step is done.
TEST_F(PuzzleFirstTimeSteps, TheGuidedCardStaysUnderTheHandUntilItIsTapped) {
  // The first card is in view from the start, so nothing has to scroll before the step, and there
  // are cards below it to scroll towards.
  IQPuzzleCollectionScreenCtrl* collection = &CollectionOfThirty("p00");
  ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show");
  RunFrames(3);
  ASSERT_EQ(shown.size(), 1u);
  const Node& card = collection->GetPuzzleInstance("p00")->GetNode();
  // Tries both ways of scrolling from the card's current middle: a drag of 300 units in ten moves,
  // then the wheel. A frame runs before each move so that the press is taken first, and thirty at
  // the end let any movement play out.
  const auto scrollFromTheCard = [&] {
    const Vec2 at = card.WorldRect().Center();
    Input::Get().QueuePointerDown(at);
    for (int step = 1; step <= 10; ++step) {
      RunFrames();
      Input::Get().QueuePointerMove(at + Vec2{0, 30.0f * step});
    }
    Input::Get().QueuePointerUp(at + Vec2{0, 300});
    Input::Get().QueueWheel(at, {0, -3});
    RunFrames(30);
  };
  // A copy, taken before any input; `card` itself is a live node whose rectangle follows the
  // scrolling.
  const Rect pointedAt = card.WorldRect();
  scrollFromTheCard();
  EXPECT_EQ(card.WorldRect().min.y, pointedAt.min.y);

  shown[0]->onClick();
  shown.clear();
  // Raised by hand to end the highlight, which the tap's handler alone is not relied on to do.
  FtueEvents::Get().ClearFtue.Raise();
  // The same gesture must now move the card. Without this second half, a drag that never reached
  // the view would pass the first check as well.
  scrollFromTheCard();
  EXPECT_NE(card.WorldRect().min.y, pointedAt.min.y) << "the view scrolls again once the step is done";
}

}  // namespace Kestrel
