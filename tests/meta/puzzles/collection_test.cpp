/*
 * Builds the puzzle collection screen into a small scene, drives it through app state changes and
 * puzzle events, and reads its cards back. SetUp stores the configuration and art, a test then
 * writes the progression, Build makes the scene and Show opens or closes the collection. Progress
 * written before Build is what the cards start from; progress written later reaches them through a
 * raised event, a click or a reopening. Configuration and progression are reached through static
 * calls and so are shared, which is why a test that builds a second scene calls Fresh first.
 */
#include "meta/puzzles/ui/collection_screen.h"

#include "engine/ui/button.h"
#include "engine/ui/group.h"
#include "engine/ui/input.h"
#include "gameplay/presentation/ui_manager.h"
#include "meta/lobby/menu/snapping_scroll.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "screens/puzzle_collection.h"
#include "screens/theme/widgets.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/sequencer.h"
#include "shared/shell/widgets.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

// Four one-cell pieces fill the 2x2 grid. Their ids are the puzzle's id plus the cell number,
// "amber0" to "amber3", so no two grand prizes share a piece id, as the kites do.
IQPuzzleDataModel GrandPrize(std::string id, int sortOrder) {
  IQPuzzleDataModel puzzle;
  puzzle.id = std::move(id);
  puzzle.rarity = "grand_prize";
  // Reads puzzle.id because the parameter was moved from two lines above.
  puzzle.assetBundleId = "grandprize-" + puzzle.id;
  puzzle.gridSize = {2, 2};
  puzzle.collectionSortOrder = sortOrder;
  for (int piece = 0; piece < 4; ++piece) puzzle.pieces.push_back({{puzzle.id + std::to_string(piece)}, {piece}});
  return puzzle;
}

// Kites with unlock values 0, 2 and 5 ("kite", "high", "late", sorted "late" last by its sort order, the other two
// tied and so in configuration order), and three grand prizes stored out of order.
struct CollectionTest : Testing::PuzzleTest {
  void SetUp() override {
    auto kite = Testing::Kite(), high = Testing::Kite("high"), late = Testing::Kite("late");
    high.UnlockValue = 2;
    late.UnlockValue = 5;
    late.collectionSortOrder = 9;
    // "late" is stored first although it is expected last, so a screen that kept configuration
    // order would fail. "kite" comes before "high" because the tie between them keeps this order.
    config = Configure({late, kite, high});
    config->puzzleConfigDataModel->grandPrizePuzzles = {GrandPrize("ruby", 3), GrandPrize("amber", 1),
                                                        GrandPrize("jade", 2)};
    config->breadcrumbConfigDataModel->newPieceBreadcrumbClearOnCollectionClosed = true;
    // Set after the edits above, so that the stored configuration has the grand prizes and the
    // changed flag.
    SetIQPuzzleConfigCmd::Execute(config);
    // The grand prizes get no art here; a test that looks at a grand prize's picture adds it
    // itself.
    for (const auto& puzzle : {kite, high, late}) AddArt(puzzle);
  }
  // Another app, with no progress.
  void Fresh() {
    // The progression is cleared after the restart, so nothing from the previous case carries
    // over. SetUp then stores the configuration and art again and replaces `config`, so references
    // into the old one must not be kept across this call.
    Restart();
    IQPuzzleProgressionService::ClearProgression();
    SetUp();
  }
  // Leaves the collection unopened; a test calls Show when it needs it on screen. The two frames
  // let the new scene settle before a test reads it.
  void Build() {
    LoadScene([](Node& root) {
      root.Add<UiManager>();
      BuildPuzzleCollection(Ui::Screen(root, "Lobby"));
    });
    RunFrames(2);
  }
  // Searches inactive nodes too, because tests also read the collection while it is closed. The
  // result is dereferenced, so Build or LoadScene has to come first.
  IQPuzzleCollectionScreenCtrl& Collection() const {
    return *Root().Find<IQPuzzleCollectionScreenCtrl>(Search::IncludeInactive);
  }
  // GetPuzzleInstance gives null for an unknown id, so this may be called only with the id of a
  // puzzle that has a card.
  PuzzleCollectionInstanceCtrl& Card(std::string_view id) const { return *Collection().GetPuzzleInstance(id); }
  // Goes through the app state, as the lobby would, and runs three frames so that the cards have
  // reacted by the time it returns.
  void Show(bool shown) {
    ChangeAppStateCmd::Execute(kPuzzleCollectionContext, shown ? "show" : "hide");
    RunFrames(3);
  }
  // Writes the progression and raises no puzzle event itself. A test that wants the completion
  // sequence raises NewlyCompletedPuzzleClosed afterwards.
  static void Complete(const std::string& id) {
    for (const auto& piece : GetPuzzleQry::Execute(id)->pieces)
      IQPuzzleProgressionState::UnlockPuzzlePiece(id, piece.id);
    IQPuzzleProgressionState::SetPuzzleCompleted(id);
  }
  static std::vector<std::string> Ids(const auto& cards) {
    std::vector<std::string> ids;
    for (const auto& card : cards) ids.push_back(card->Puzzle()->id);
    return ids;
  }
  // Reads the node's own flag, not its parents', so a node can count as shown while the collection
  // around it is closed. An empty handle counts as not shown.
  static bool Shown(const Handle<Node>& node) { return node && node->IsActiveSelf(); }
  static bool RevealBlocked() {
    const auto keys = InputBlockerState::GetAllActiveInputBlockerKeys(true, false);
    return std::ranges::count(keys, InputBlockers::InputBlocker_PuzzleGame_GrandPrizeCollectionReveal.InputBlockerKey) >
           0;
  }

  // Kept so that a test can change the configuration and set it again before Build.
  std::shared_ptr<IQPuzzleConfigDataModel> config;
};

// Each case looks at "high", which needs an unlock value of 2. A value of 1 leaves it locked at
// "1/2", 2 is just enough, and 3 shows as "3/2", since the text does not cap the count.
TEST_F(CollectionTest, CardsShowTheirStateAndCountsOverTheProgression) {
  struct Case {
    const char* what;
    int unlockValue, pieces;
    bool complete;
    bool locked;
    const char *unlockText, *progressText;
  };
  for (const Case& c : {
           Case{"too few chests", 1, 0, false, true, "1/2", "0/3"},
           Case{"just unlocked", 2, 0, false, false, "2/2", "0/3"},
           Case{"half done", 3, 2, false, false, "3/2", "2/3"},
           // Complete counts every piece, whatever the list says.
           Case{"complete", 3, 1, true, false, "3/2", "3/3"},
       }) {
    SCOPED_TRACE(c.what);
    // The progression has to be written between Fresh, which clears it, and Build, which makes the
    // card from it.
    Fresh();
    IQPuzzleProgressionState::SetPuzzleUnlockValue(c.unlockValue);
    for (int piece = 0; piece < c.pieces; ++piece)
      IQPuzzleProgressionState::UnlockPuzzlePiece("high", Puzzle("high")->pieces[piece].id);
    if (c.complete) IQPuzzleProgressionState::SetPuzzleCompleted("high");
    Build();
    Show(true);
    PuzzleCollectionInstanceCtrl& card = Card("high");
    EXPECT_EQ(card.IsLocked(), c.locked);
    EXPECT_EQ(Shown(card.lockedContainer), c.locked);
    EXPECT_EQ(card.unlockProgressText->text, c.unlockText);
    EXPECT_EQ(card.progressText->text, c.progressText);
    // Once its art is in, an unlocked card shows the picture so far, or the finished one.
    EXPECT_EQ(card.enterPuzzleButton->interactable, !c.locked);
    EXPECT_EQ(card.puzzleProgressPreview->GetNode().IsActiveSelf(), !c.locked);
    if (!c.locked) {
      EXPECT_TRUE(Shown(card.puzzleVisualContainer));
      // Exactly one of the two containers is shown: the picture so far, or the finished one.
      EXPECT_EQ(Shown(card.puzzleProgressContainer), !c.complete);
      EXPECT_EQ(Shown(card.puzzleCompleteContainer), c.complete);
      // The finished picture has its sprite in every unlocked case, even while its container is
      // hidden.
      EXPECT_TRUE(card.puzzleCompletePreview->sprite);
    }
    // A locked card ignores taps; an unlocked one opens its puzzle.
    card.enterPuzzleButton->Click();
    EXPECT_EQ(PuzzleGameState::IsPuzzleOpen(), !c.locked);
  }
}

// With "amber" done, "jade" is the open grand prize and "ruby" stays hidden behind it. The row
// therefore has two slots, and the active one is index 1.
TEST_F(CollectionTest, BuildsEachCardOnceInSortOrderAndShowsTheDoneGrandPrizesAndTheOpenOne) {
  Complete("amber");
  Build();
  EXPECT_EQ(Ids(Collection().PuzzleInstances()), (std::vector<std::string>{"kite", "high", "late"}));
  EXPECT_EQ(Ids(Collection().GrandPrizeInstances()), (std::vector<std::string>{"amber", "jade", "ruby"}));
  const auto shown = [&] {
    std::string ids;
    for (const auto& card : Collection().GrandPrizeInstances())
      if (card->GetNode().IsActiveSelf()) ids += card->Puzzle()->id + " ";
    return ids;
  };
  EXPECT_EQ(shown(), "amber jade ");
  EXPECT_EQ(Collection().ActiveGrandPrizeSlotIndex(), 1);
  EXPECT_EQ(Collection().grandPrizeSnappingScrollCtrl->totalSlotAmount, 2);

  const auto cards = Root().FindAll<PuzzleCollectionInstanceCtrl>(Search::IncludeInactive);
  // Two visits, because cards built again on each opening would show up as new or extra ones. The
  // same six, three kites and three grand prizes, have to be there afterwards.
  for (int visit = 0; visit < 2; ++visit) {
    Show(true);
    Show(false);
  }
  EXPECT_EQ(Root().FindAll<PuzzleCollectionInstanceCtrl>(Search::IncludeInactive), cards);
  EXPECT_EQ(cards.size(), 6u);
  EXPECT_EQ(&Card("kite"), Collection().PuzzleInstances()[0].Get());
  EXPECT_EQ(Collection().GetPuzzleInstance("nothing"), nullptr);

  // With no grand prize left open, the active slot stays on the last card, index 2, rather than
  // running past the row.
  Fresh();
  for (const char* id : {"amber", "jade", "ruby"}) Complete(id);
  Build();
  EXPECT_EQ(shown(), "amber jade ruby ");
  EXPECT_EQ(Collection().ActiveGrandPrizeSlotIndex(), 2) << "all done: the last";
}

TEST_F(CollectionTest, ANewlyCompletedGrandPrizePlaysItsCompletionThenTheRowMovesOnToTheNext) {
  Build();
  Show(true);
  // Lets the opening finish, so that the movement checked below comes from the event alone.
  RunSeconds(1);
  auto& row = *Collection().grandPrizeSnappingScrollCtrl;
  EXPECT_EQ(row.currentSlotIndex, 0);
  // The progression changes before the event goes out, so that those who hear it find "amber"
  // complete and "jade" next.
  Complete("amber");
  IQPuzzleEvents::Get().NewlyCompletedPuzzleClosed.Raise("amber");
  EXPECT_TRUE(RevealBlocked());
  EXPECT_EQ(row.currentSlotIndex, 0) << "first on the finished card";
  EXPECT_TRUE(Card("jade").GetNode().IsActiveSelf());
  // Two indices differ here: the active slot follows the progression and is already on "jade",
  // while currentSlotIndex is where the row has scrolled to and is still on "amber".
  EXPECT_EQ(Collection().ActiveGrandPrizeSlotIndex(), 1);
  int unlocked = 0;
  // Subscribed after the event but before any frame has run. The count still being 0 after 0.2
  // seconds shows that "jade" waits for the finished card.
  Card("jade").puzzleUnlockedSequence->onSequenceStart.Subscribe(Card("jade"), [&] { ++unlocked; });
  RunSeconds(0.2);
  EXPECT_TRUE(RevealBlocked()) << "while the finished card plays";
  EXPECT_EQ(unlocked, 0);
  // Long enough for the finished card's sequence, the scroll and the start of the next card's
  // unlocking. Input must be free again by then.
  RunSeconds(3);
  EXPECT_EQ(row.currentSlotIndex, 1);
  EXPECT_EQ(unlocked, 1) << "the next grand prize opens";
  EXPECT_FALSE(RevealBlocked());
  EXPECT_TRUE(row.ScrollingEnabled());

  // A regular puzzle's card plays alone.
  int played = 0;
  // Listens on every regular card, so a sequence on the wrong card fails the id check and one that
  // plays twice fails the count. The id is copied into the lambda, which outlives the loop.
  for (const auto& card : Collection().PuzzleInstances())
    card->puzzleCompleteSequence->onSequenceStart.Subscribe(*card, [&played, id = card->Puzzle()->id] {
      EXPECT_EQ(id, "kite");
      ++played;
    });
  Complete("kite");
  IQPuzzleEvents::Get().NewlyCompletedPuzzleClosed.Raise("kite");
  RunFrames(2);
  EXPECT_EQ(played, 1);
  EXPECT_FALSE(RevealBlocked());
}

// A puzzle finished during the visit keeps its card's look until the card's completion sequence shows the finished
// picture, which stays when the collection opens again; a card whose sequence never played shows it on reopening.
TEST_F(CollectionTest, AFinishedPuzzlesCardShowsTheFinishedPictureFromItsCompletionSequenceOn) {
  // A value of 2 unlocks "high"; "kite" needs 0 and is open anyway. The loop needs all its cards
  // unlocked, since a locked one shows no picture.
  IQPuzzleProgressionState::SetPuzzleUnlockValue(2);
  // SetUp adds no art for grand prizes, and a card shows its picture only once its art is in.
  AddArt(*GetPuzzleQry::Execute("amber"));
  Build();
  Show(true);
  RunSeconds(1);
  struct Case {
    const char* id;
    bool sequence;
  };
  for (const auto& [id, sequence] : {Case{"kite", true}, Case{"amber", true}, Case{"high", false}}) {
    auto& card = Card(id);
    ASSERT_TRUE(Shown(card.puzzleProgressContainer)) << id;
    Complete(id);
    // Gives the card frames in which it could wrongly change by itself before the event.
    RunFrames(2);
    EXPECT_TRUE(Shown(card.puzzleProgressContainer)) << id << ": as it was until its sequence";
    EXPECT_FALSE(Shown(card.puzzleCompleteContainer)) << id;
    if (sequence) {
      IQPuzzleEvents::Get().NewlyCompletedPuzzleClosed.Raise(id);
      RunFrames(1);
      EXPECT_FALSE(Shown(card.puzzleProgressContainer)) << id;
      EXPECT_TRUE(Shown(card.puzzleCompleteContainer)) << id;
      // Lets the sequence end before the collection closes; for "amber" that includes the row
      // moving on to "jade".
      RunSeconds(4);
    }
    Show(false);
    Show(true);
    EXPECT_FALSE(Shown(card.puzzleProgressContainer)) << id << " reopened";
    EXPECT_TRUE(Shown(card.puzzleCompleteContainer)) << id << " reopened";
    const auto pieces = card.Puzzle()->pieces.size();
    // Both figures are the piece count: "3/3" for a kite, "4/4" for "amber".
    EXPECT_EQ(card.progressText->text, fmt::format("{0}/{0}", pieces)) << id;
  }
}

// A card shows its art larger than its picture from a copy shrunk ahead and kept, so that the collection's frames
// make none: until the copy is in, the card shows its spinner, never an empty picture. The copy is made once the
// collection is opened, not while it waits unseen behind the lobby, since it is kept.
TEST_F(CollectionTest, ACardShowsItsPictureFromACopyShrunkAheadAndKeptWithItsSpinnerUntilThen) {
  const Bitmap mask = Testing::KiteMask(64);
  AddArt(*Puzzle("kite"), mask);
  // The same scene as Build makes, without its two frames, so that the test itself counts every
  // frame that runs.
  LoadScene([](Node& root) {
    root.Add<UiManager>();
    BuildPuzzleCollection(Ui::Screen(root, "Lobby"));
  });
  auto& card = Card("kite");
  const auto outline = [&] { return card.puzzleMaskImages.front(); };
  RunFrames(4);
  EXPECT_TRUE(Shown(card.loadingContainer));
  EXPECT_FALSE(outline()->sprite) << "made while the collection is unseen";

  // Not Show, which would run three frames and so skip the one with the spinner.
  ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show");
  std::string shown;
  // The frame runs after the checks, so the first letter is the state right after the change,
  // before any frame. "sppp" means one look at the spinner, then the picture from the first frame
  // on.
  for (int frame = 0; frame < 4; ++frame, RunFrames(1)) {
    const bool spinner = Shown(card.loadingContainer), picture = outline()->IsEnabled() && outline()->sprite;
    // Different means exactly one of them is up: never both, and never an empty card.
    EXPECT_NE(spinner, picture) << frame;
    shown += spinner ? 's' : 'p';
  }
  EXPECT_EQ(shown, "sppp");
  // Seen with its spinner, the card brings its art in as a fade.
  const Group* fade = card.puzzleVisualContainer->Get<Group>();
  ASSERT_TRUE(fade);
  EXPECT_GT(fade->alpha, 0);
  EXPECT_LT(fade->alpha, 1);
  RunSeconds(0.3);
  EXPECT_EQ(fade->alpha, 1);
  ASSERT_TRUE(outline()->sprite);
  // Holding the texture keeps it alive, so the later comparison of pointers cannot match a new
  // texture at a reused address.
  const std::shared_ptr<Texture> copy = outline()->sprite.texture;
  // The same shrinking done here directly on the mask, to compare with the card's copy pixel by
  // pixel.
  const Bitmap expected = ShrinkSprite(Sprite::Of(std::make_shared<Texture>(mask)), 260).texture->Read();
  EXPECT_EQ(copy->Size(), Vec2i(260));
  EXPECT_EQ(copy->Read(), expected);

  // The puzzle's picture is not read again to draw the card.
  std::shared_ptr<PuzzleVisualDataRuntimeAssets> art;
  VisualDataAssetBundleState::GetRuntimeAssets<PuzzleVisualDataRuntimeAssets>(
      Collection(), Puzzle("kite")->assetBundleId, [&](auto assets) { art = assets; }, false);
  ASSERT_TRUE(art);
  // Paints the source black after the copy was made. A card that read it again on the next opening
  // would differ from the expected pixels.
  art->MaskImage.texture->Edit() = Bitmap(mask.Size(), kBlack);
  Show(true);
  EXPECT_EQ(outline()->sprite.texture, copy);
  EXPECT_EQ(copy->Read(), expected);
}

TEST_F(CollectionTest, GrandPrizePiecesThatLandFillTheOpenGrandPrizesBar) {
  IQPuzzleProgressionState::UnlockPuzzlePiece("amber", "amber0");
  Build();
  // The cast is unchecked, which holds because "amber" is a grand prize and its card has this
  // type.
  auto& amber = static_cast<GrandPrizePuzzleCollectionInstanceCtrl&>(Card("amber"));
  EXPECT_EQ(amber.progressText->text, "1/4");
  // The event names no puzzle, so the open grand prize takes it. The progression still has one
  // piece; the bar goes from 1 to 3 by counting the two events.
  IQPuzzleEvents::Get().GrandPrizePieceIndicatorLanded.Raise();
  IQPuzzleEvents::Get().GrandPrizePieceIndicatorLanded.Raise();
  EXPECT_EQ(amber.progressText->text, "3/4");
  EXPECT_EQ(amber.progressBar->TargetAmount(), 4);
  EXPECT_EQ(amber.progressBar->CurrentAmount(), 3);
}

TEST_F(CollectionTest, ClosingClearsTheNewPieceDotsOfUnlockedPuzzlesOnly) {
  // "kite" needs an unlock value of 0 and is open from the start, while "late" needs 5 and stays
  // locked. Both get a new piece, so the lock is what tells them apart on closing.
  IQPuzzleProgressionState::UnlockPuzzlePiece("kite", "Kite_A");
  IQPuzzleProgressionState::UnlockPuzzlePiece("late", Puzzle("late")->pieces[0].id);
  ASSERT_TRUE(GetPuzzleProgressionQry::Execute("kite")->NewPieces);
  ASSERT_TRUE(GetPuzzleProgressionQry::Execute("late")->NewPieces);
  Build();
  int closed = 0;
  IQPuzzleEvents::Get().PuzzleCollectionClosed.Subscribe(Collection(), [&] { ++closed; });
  Show(true);
  // Reads as an implication: if the query says the puzzle has a notification, its card must show
  // it.
  EXPECT_TRUE(Shown(Card("kite").notification) || !GetPuzzleNotificationActiveQry::Execute(Puzzle("kite").get()));
  Show(false);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(GetPuzzleProgressionQry::Execute("kite")->NewPieces);
  EXPECT_TRUE(GetPuzzleProgressionQry::Execute("late")->NewPieces) << "still locked";
}

// The developer's button shows only in debug mode, and then opens every card with every piece.
TEST_F(CollectionTest, TheDebugButtonUnlocksEverythingInDebugModeOnly) {
  for (const bool debug : {false, true}) {
    Fresh();
    // Set before Build, so that the screen is made with the mode already known.
    Testing::UseRemoteConfig(debug ? R"({"debug": {"enabled": true}})" : R"({"debug": {"enabled": false}})");
    Build();
    Show(true);
    auto& ctrl = *Root().Find<PuzzleCollectionScreenDebugCtrl>(Search::IncludeInactive);
    Button& button = *ctrl.btnUnlockAllPuzzles;
    EXPECT_EQ(button.GetNode().IsActiveSelf(), debug);
    EXPECT_TRUE(Card("late").IsLocked());
    // Clicked in both modes: without debug mode the click has to change nothing, even when sent
    // straight to the hidden button.
    button.Click();
    RunFrames(2);
    // The largest int meets any puzzle's unlock value, so no card can stay locked.
    EXPECT_EQ(GetPuzzleUnlockValueQry::Execute(), debug ? std::numeric_limits<int>::max() : 0) << debug;
    EXPECT_EQ(Card("late").IsLocked(), !debug) << debug;
    for (const char* id : {"amber", "ruby"})  // The kites share their pieces' ids.
      EXPECT_EQ(GetUnlockedPiecesForPuzzleQry::Execute(id).size(), debug ? 4u : 0u) << id << " " << debug;
  }
}

TEST_F(CollectionTest, WithTheFeatureOffNothingIsBuilt) {
  config->enabled = false;
  // The collection's controller still exists with the feature off, as Collection() relies on; only
  // its cards are missing.
  SetIQPuzzleConfigCmd::Execute(config);
  Build();
  Show(true);
  EXPECT_TRUE(Collection().PuzzleInstances().empty());
  EXPECT_TRUE(Root().FindAll<PuzzleCollectionInstanceCtrl>(Search::IncludeInactive).empty());
}

}  // namespace
}  // namespace Kestrel
