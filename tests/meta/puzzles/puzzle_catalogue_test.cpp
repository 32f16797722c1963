/*
 * Checks the queries over the puzzle catalogue: which puzzles are open, which pieces are locked,
 * which grand prize is current and where a notification dot shows. Answers come from the
 * configuration installed by the fixture and from the saved progression that Give and the State
 * calls change. The steps within a test build on each other, so moving one can change what the
 * later checks see. The rarity cases need neither source and use a plain TEST.
 */
#include "meta/puzzles/progression/puzzle_catalogue.h"

#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using State = IQPuzzleProgressionState;

IQPuzzleDataModel Puzzle(std::string id, std::string rarity, int unlockValue, int sortOrder,
                         std::vector<std::string> pieces) {
  IQPuzzleDataModel puzzle;
  puzzle.id = std::move(id);
  puzzle.rarity = std::move(rarity);
  puzzle.UnlockValue = unlockValue;
  puzzle.collectionSortOrder = sortOrder;
  for (auto& piece : pieces) puzzle.pieces.push_back({{std::move(piece)}});
  return puzzle;
}

// Takes lists of pointer-like items, puzzles or pieces, and prints a null as "(none)", so that it
// fails a comparison readably instead of being dereferenced.
std::vector<std::string> Ids(const auto& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item ? item->id : "(none)");
  return ids;
}

// "fox" is open from the start, "owl" from the first chest on; three grand prizes stored out of their sort order.
struct PuzzleCatalogueTest : Testing::AppTest {
  std::shared_ptr<IQPuzzleConfigDataModel> config = std::make_shared<IQPuzzleConfigDataModel>();
  // Creates the model, hands it to config and binds to it in one step. config must stay declared
  // above, because members are initialised in that order.
  IQPuzzleBreadcrumbConfigDataModel& dots =
      *(config->breadcrumbConfigDataModel = std::make_shared<IQPuzzleBreadcrumbConfigDataModel>());

  PuzzleCatalogueTest() {
    config->enabled = true;
    config->puzzleConfigDataModel = std::make_shared<IQPuzzlePuzzleConfigDataModel>();
    config->puzzleConfigDataModel->puzzles = {Puzzle("fox", "common", 0, 0, {"f1", "f2", "f3"}),
                                              Puzzle("owl", "rare", 1, 1, {"o1", "o2"})};
    config->puzzleConfigDataModel->grandPrizePuzzles = {Puzzle("amber", "grand_prize", 0, 2, {"a1", "a2"}),
                                                        Puzzle("jade", "grand_prize", 0, 1, {"j1"}),
                                                        Puzzle("ruby", "grand_prize", 0, 3, {"r1"})};
    SetIQPuzzleConfigCmd::Execute(config);
  }
  static void Give(const std::string& puzzleId, std::initializer_list<const char*> pieces) {
    for (const char* piece : pieces) State::UnlockPuzzlePiece(puzzleId, piece);
  }
  static bool Dot(std::string_view id) {
    return GetPuzzleNotificationActiveQry::Execute(GetPuzzleQry::Execute(id).get());
  }
};

TEST_F(PuzzleCatalogueTest, TiersPiecesAndLookupsFollowTheUnlockValueAndTheUnlockOrder) {
  // The unlock value starts at 0: fox needs 0 and is open, owl needs 1 and is not. The second
  // argument of the lock query is added to that value, so 1 opens owl, while -5 counts as 0.
  EXPECT_EQ(Ids(GetAvailablePuzzlesQry::Execute(false)), std::vector<std::string>{"fox"});
  EXPECT_EQ(Ids(GetAllLockedPuzzlesQry::Execute(false)), std::vector<std::string>{"owl"});
  EXPECT_FALSE(IsPuzzleLockedQry::Execute("owl", 1)) << "after one more chest";
  EXPECT_TRUE(IsPuzzleLockedQry::Execute("owl", -5)) << "a negative modifier has no effect";
  EXPECT_TRUE(IsPuzzleLockedQry::Execute("nobody", 1000)) << "no puzzle is locked";

  // Grand-prize pieces are found by their puzzle, not by the piece lookup of the chests.
  EXPECT_EQ(GetPieceFromIdQry::Execute("a1"), nullptr);
  EXPECT_EQ(GetPuzzleFromPieceQry::Execute("a1")->id, "amber");
  EXPECT_EQ(GetPieceFromIdQry::Execute("o2")->id, "o2");

  // Given out of their configured order on purpose: the unlocked list must keep the order of
  // unlocking.
  Give("fox", {"f3", "f1"});
  EXPECT_EQ(Ids(GetUnlockedPiecesForPuzzleQry::Execute("fox")), (std::vector<std::string>{"f3", "f1"}));
  EXPECT_EQ(Ids(GetLockedPiecesForPuzzleQry::Execute(GetPuzzleQry::Execute("fox"))), std::vector<std::string>{"f2"});
  // true limits the list to open puzzles; false adds the pieces of owl, still locked itself.
  EXPECT_EQ(GetAllLockedPuzzlePiecesQry::Execute(true), std::vector<std::string>{"f2"});
  EXPECT_EQ(GetAllLockedPuzzlePiecesQry::Execute(false), (std::vector<std::string>{"f2", "o1", "o2"}));

  // A plain int sum of this and the modifier 1 would overflow, which is undefined and could turn
  // negative and lock owl.
  State::SetPuzzleUnlockValue(std::numeric_limits<int>::max());
  EXPECT_FALSE(IsPuzzleLockedQry::Execute("owl", 1)) << "the largest unlock value does not overflow";
}

TEST_F(PuzzleCatalogueTest, TheGrandPrizesShowTheFinishedOnesAndTheNextInSortOrder) {
  EXPECT_EQ(Ids(GetAllGrandPrizePuzzlesQry::Execute(true)), (std::vector<std::string>{"jade", "amber", "ruby"}));
  // Nothing is finished, so the list ends at the first in sort order: jade has 1, amber 2, ruby 3.
  EXPECT_EQ(Ids(GetAvailableGrandPrizePuzzlesQry::Execute()), std::vector<std::string>{"jade"});
  EXPECT_EQ(GetCurrentGrandPrizeQry::Execute()->id, "jade");

  State::SetPuzzleCompleted("jade");
  EXPECT_EQ(Ids(GetAvailableGrandPrizePuzzlesQry::Execute()), (std::vector<std::string>{"jade", "amber"}));
  EXPECT_EQ(GetCurrentGrandPrizeQry::Execute()->id, "amber");

  State::SetPuzzleCompleted("amber");
  State::SetPuzzleCompleted("ruby");
  EXPECT_EQ(Ids(GetAvailableGrandPrizePuzzlesQry::Execute()), (std::vector<std::string>{"jade", "amber", "ruby"}));
  // With no unfinished prize left the query gives null, which callers must expect.
  EXPECT_EQ(GetCurrentGrandPrizeQry::Execute(), nullptr);
}

TEST_F(PuzzleCatalogueTest, NotificationDotsFollowTheBreadcrumbRules) {
  // These three rules start on; later steps turn two of them off to see which one lights a dot.
  dots.newPuzzleBreadcrumb = dots.newPieceBreadcrumb = dots.allPuzzlePiecesBreadcrumb = true;
  // A puzzle open from the start was never new; one of a later tier is, once its tier opens.
  EXPECT_FALSE(Dot("fox"));
  EXPECT_FALSE(Dot("owl")) << "locked";
  State::SetPuzzleUnlockValue(1);
  EXPECT_TRUE(Dot("owl"));
  State::SetIQPuzzleOpened("owl");
  EXPECT_FALSE(Dot("owl"));

  // A grand prize is never new, but shows its new pieces.
  EXPECT_FALSE(Dot("jade"));
  Give("jade", {"j1"});
  EXPECT_TRUE(Dot("jade"));
  State::SetIQPuzzleOpened("jade");

  // New pieces, until the puzzle is opened; then all of them, until it is opened again or, where the rule says so,
  // until it is finished.
  Give("fox", {"f1"});
  EXPECT_TRUE(Dot("fox"));
  State::SetIQPuzzleOpened("fox");
  EXPECT_FALSE(Dot("fox"));
  EXPECT_FALSE(GetReturnToLobbyBreadcrumbActive::Execute());
  Give("fox", {"f2", "f3"});
  State::SetIQPuzzleOpened("fox");  // Clears the new pieces, not the full set.
  // owl has been opened already, so with this rule off its dot can come from the full set alone.
  dots.newPieceBreadcrumb = false;
  Give("owl", {"o1", "o2"});
  EXPECT_TRUE(Dot("owl")) << "all pieces, not seen since";
  EXPECT_FALSE(Dot("fox")) << "seen since its last piece";
  EXPECT_TRUE(GetReturnToLobbyBreadcrumbActive::Execute()) << "owl waits to be finished";
  dots.allPuzzlePiecesBreadcrumbRemainsUntilPuzzleCompleted = true;
  // fox was seen after its last piece, yet under this rule its dot returns and stays until
  // completion.
  EXPECT_TRUE(Dot("fox"));
  State::SetPuzzleCompleted("fox");
  EXPECT_FALSE(Dot("fox"));

  State::SetIQPuzzleOpened("owl");
  // The lobby's dot goes out once owl is opened, even while the rule that keeps a puzzle's own dot
  // until completion is on.
  EXPECT_FALSE(GetReturnToLobbyBreadcrumbActive::Execute());
  dots.allPuzzlePiecesBreadcrumb = false;
  EXPECT_FALSE(Dot("owl"));
}

TEST(PuzzleRarityTest, RaritiesHaveTheirNumbersAndCycleBothWaysWithoutTheGrandPrize) {
  // up is the answer for a false second argument, down for true. The cycle wraps: up from
  // legendary gives common, down from common gives legendary.
  struct Case {
    std::string_view rarity;
    int number;
    std::string_view up, down;
  };
  // The comparison is case-sensitive, so "Common" is unknown and gets -1. grand_prize has a number
  // but no neighbours.
  for (const Case& c : std::initializer_list<Case>{{"common", 0, "rare", "legendary"},
                                                   {"rare", 1, "legendary", "common"},
                                                   {"legendary", 2, "common", "rare"},
                                                   {"grand_prize", 3, "", ""},
                                                   {"Common", -1, "", ""},
                                                   {"", -1, "", ""}}) {
    EXPECT_EQ(GetPuzzleRarityAsIntQry::Execute(c.rarity), c.number) << c.rarity;
    EXPECT_EQ(GetNextPuzzleRarityQry::Execute(c.rarity, false), c.up) << c.rarity;
    EXPECT_EQ(GetNextPuzzleRarityQry::Execute(c.rarity, true), c.down) << c.rarity;
  }
}

}  // namespace
}  // namespace Kestrel
