/*
 * Covers how a bank of three is chosen from a pool: by perfect fit, by adding a terminator, here a
 * shape with no room yet, together with shapes that make room for it, and by score. A typical test
 * picks a small pool, builds a board as a bit mask, deals, and reads the names or the notes in
 * each shape's DebugList. The fixture starts with the special rules switched off, so a test turns
 * on what it is about. The searches for room are also written out plainly here, and both versions
 * run from the same random seed. The last tests deal with the catalogue, special shapes and shapes
 * sent by a server.
 */
#include "gameplay/classic/shape_selection.h"

#include "gameplay/classic/terminators.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/core/special_shapes.h"
#include "tests/driver/bot_games.h"
#include "tests/support/app_test.h"
#include "tests/support/plain_board.h"

namespace Testing {
namespace {

using namespace Kestrel;
using testing::Contains;
using testing::UnorderedElementsAre;

// Rows from the top, in which '.' is open.
BoardMask Board(std::initializer_list<std::string_view> rows) {
  // The cell number runs on from one string to the next, so each row but the last needs all 8
  // marks or the following rows shift. Rows left out at the end are open.
  BoardMask filled = 0;
  for (int cell = 0; const std::string_view row : rows)
    for (const char mark : row) filled |= BoardMask{mark != '.'} << cell++;
  return filled;
}

// Nothing but single cells is open, two in each line.
const BoardMask kSieve =
    Board({".###.###", "##.###.#", "#.###.##", "###.###.", ".###.###", "##.###.#", "#.###.##", "###.###."});

std::vector<std::string> Names(const ShapeList& shapes) {
  std::vector<std::string> names;
  for (const auto& shape : shapes) names.push_back(shape->name);
  return names;
}

// The searches for room, once more without shortcuts: every placement simulated on whole grids, and every other
// placement tried as the second move. Picks are "name row column".
struct PlainMove {
  // Points at the shape without owning it, so the pool has to outlive the moves.
  const ShapeData* shape;
  int row, col;
  PlainPlacement result;
};

// Cells are tried row by row from the top left. The order is part of the result, since the
// searches below take the first move that will do.
std::vector<PlainMove> PlainMoves(const ShapeData& shape, BoardMask filled) {
  std::vector<PlainMove> moves;
  const BoardGrid grid = GridOf(filled);
  for (int cell = 0; cell < 64; ++cell)
    if (const auto result = Simulate(shape, grid, cell / 8, cell % 8, false))
      moves.push_back({&shape, cell / 8, cell % 8, *result});
  return moves;
}

std::string Pick(const PlainMove& move) { return fmt::format("{} {} {}", move.shape->name, move.row, move.col); }

// Three searches in turn: one move that makes room, then a pair of moves of which the second
// clears something, then the shape that clears the most lines. A later search runs when the
// earlier ones find nothing, and the result is empty if no move clears a line.
std::vector<std::string> PlainRoomSearch(const ShapeList& pool, const ShapeData& terminator, BoardMask filled,
                                         int bankRefreshCount) {
  // Remembered only to keep the test quick; every move is still tried in its turn.
  std::map<BoardMask, bool> room;
  // Room depends on nothing but the board after the move, as the terminator stays the same, so
  // that board is enough as the key.
  const auto makesRoom = [&](const PlainMove& move) {
    const auto [known, added] = room.try_emplace(move.result.after);
    if (added) known->second = !PlainMoves(terminator, move.result.after).empty();
    return known->second;
  };
  for (const auto& shape : pool)
    for (const PlainMove& move : PlainMoves(*shape, filled))
      if (makesRoom(move)) return {Pick(move)};

  // Both shuffles draw from the shared generator. Their number, their order and the size of what
  // they shuffle must match the search under test, or the same seed leads to different picks.
  ShapeList shuffled = pool;
  Random::Shared().Shuffle(shuffled);
  std::vector<PlainMove> firsts;
  // The limit on bank refreshes holds for the pairs alone. The first and the last search use the
  // whole pool.
  for (const auto& shape : shuffled)
    if (shape->OnlyShowShapeAfterBrcValue < bankRefreshCount)
      std::ranges::copy(PlainMoves(*shape, filled), std::back_inserter(firsts));
  Random::Shared().Shuffle(firsts);
  for (std::size_t first = 0; first < firsts.size(); ++first) {
    // The second placements depend on the board that the first move leaves, so this table is built
    // anew for each first move.
    std::map<const ShapeData*, std::vector<PlainMove>> seconds;
    for (std::size_t second = 0; second < firsts.size(); ++second) {
      // This skips one placement and not its shape. A dot that fits in two cells can therefore
      // follow itself, which is how a pair of dots comes about.
      if (second == first) continue;
      const ShapeData& shape = *firsts[second].shape;
      if (!seconds.contains(&shape)) seconds[&shape] = PlainMoves(shape, firsts[first].result.after);
      // The entry at second supplies just the shape. Where it goes is worked out again on the
      // board after the first move, and a placement that clears nothing is passed over.
      for (const PlainMove& clear : seconds[&shape])
        if (clear.result.clearingCells > 0 && makesRoom(clear)) return {Pick(firsts[first]), Pick(clear)};
    }
  }

  const auto lines = [](const PlainMove& move) { return move.result.rows + move.result.cols; };
  std::optional<PlainMove> best;
  int mostLines = 0;
  for (const auto& shape : pool) {
    const std::vector<PlainMove> moves = PlainMoves(*shape, filled);
    int total = 0;
    for (const PlainMove& move : moves) total += lines(move);
    // Shapes are ranked by the lines of all their placements together: three placements with one
    // line each beat a single one with two. On a tie the earlier shape stays, and within the shape
    // the first placement with the most lines is taken. A total above 0 also means that moves is
    // not empty.
    if (total > mostLines) mostLines = total, best = *std::ranges::max_element(moves, {}, lines);
  }
  return best ? std::vector{Pick(*best)} : std::vector<std::string>();
}

// The same, read from the notes of what the searches picked after the first shape of the selection.
std::vector<std::string> Picks(const ShapeList& selection) {
  std::vector<std::string> picks;
  std::map<const ShapeData*, std::size_t> seen;
  // The terminator is at index 0 and was not picked by a search, so reading starts at 1.
  for (std::size_t i = 1; i < selection.size(); ++i) {
    const auto& shape = selection[i];
    std::vector<std::string> notes;
    std::ranges::copy_if(shape->DebugList, std::back_inserter(notes),
                         [](const std::string& note) { return note.find("CompFitShape") != note.npos; });
    // A shape may be selected twice, and its notes are kept in one list. The counter pairs its
    // second appearance with its second note, and at() throws if there are fewer notes than
    // appearances.
    const std::string& note = notes.at(seen[shape.get()]++);
    int row = -1, col = -1;
    // Reads the first pair of brackets, which is the pick's own place. In a note such as
    // CompFitShape (0, 0) for BarFive_0 (0, 0), the later pair belongs to the terminator.
    std::sscanf(note.c_str() + note.find('('), "(%d, %d)", &row, &col);
    picks.push_back(fmt::format("{} {} {}", shape->name, row, col));
  }
  return picks;
}

// A configuration that does nothing but draw by base score, until a test turns something on.
struct SelectionTest : AppTest {
  // The modifiers of 0 take the penalties for repeated shapes out of the scores, so that scores do
  // not depend on what was dealt before.
  SelectionTest() {
    games.config = {.maxBrc = 10, .inBankModValue = 0, .cherryPickRange = 100};
    games.config.alreadyInBankCurve = games.config.seenBeforeExactCurve = Curve::Constant(1);
    games.config.seenBeforeModValue = games.config.seenBeforeRotModValue = 0;
  }
  void UsePool(std::initializer_list<std::string_view> names) {
    // Pool order follows the order of the names, and tests rely on it when they read games.pool by
    // index.
    games.pool.clear();
    for (const std::string_view name : names) games.pool.push_back(ShapeState::GetShapeDatabase()->GetShape(name));
  }
  ShapeList Deal(BoardMask filled) { return games.Deal(filled, 20); }
  static bool Is(const ShapeData& shape, ShapeTypes type) { return std::ranges::count(shape.ShapeTypeList, type); }

  BotGames games;
};

TEST_F(SelectionTest, ASeedRepeatsItsGameAndEveryBankHasThreeShapes) {
  // A separate game is used because the fixture's own one has its configuration changed.
  BotGames shipped;
  std::vector<std::string> dealt;
  shipped.OnDealt.Subscribe(WholeRun(), [&](BoardMask, const ShapeList& bank) {
    ASSERT_EQ(bank.size(), 3u);
    dealt.push_back(Join(Names(bank), " "));
  });
  const int moves = shipped.Play(CompetentMove, 3);
  // The exchange keeps the first game's banks and empties the list, so the second game with seed 3
  // fills it from the start.
  const std::vector<std::string> first = std::exchange(dealt, {});
  EXPECT_EQ(shipped.Play(CompetentMove, 3), moves);
  EXPECT_EQ(dealt, first);
  // Two games that end at once would also be equal, so the game must have a fair length.
  EXPECT_GT(moves, 30);
}

TEST_F(SelectionTest, TheSnuggestShapeIsDealtWhenAPerfectFitIsDue) {
  games.config.perfectFitCurve = Curve::Constant(1);
  // The closed gap has four cells, (1, 1) to (1, 3) and (2, 2), which is the form of Tee_0 placed
  // at (1, 1).
  const BoardMask hole = Board({"#####...", "#...#...", "##.##...", "#####..."});
  UsePool({"Tee_0", "SquareThree_0", "BarFive_0", "BarFive_1"});
  Deal(hole);
  EXPECT_EQ(games.pool[0]->DebugList.front(), "[0] PerfectFitShape (1, 1) 10%");
}

TEST_F(SelectionTest, ATerminatorComesWithTheShapeThatMakesRoomForIt) {
  games.config.terminatorCurve = games.config.complementaryFitCurve = Curve::Constant(1);
  UsePool({"BarFive_0", "Domino_0", "Dot_0"});
  // Row 0 is open at its first two cells alone. The domino at (0, 0) completes and clears it, and
  // then the bar of five fits there, which a single dot could not bring about.
  const ShapeList bank = Deal((kSieve | RowMask(0)) & ~CellMask(0, 0) & ~CellMask(0, 1));
  EXPECT_TRUE(Is(*games.pool[0], ShapeTypes::Terminator));
  EXPECT_FALSE(games.pool[0]->CanBePlaced);
  EXPECT_THAT(games.pool[1]->DebugList,
              Contains("[1] CompFitShape (0, 0) for BarFive_0 (0, 0) [FindComplementaryFitShape]"));
  EXPECT_EQ(bank.size(), 3u);
}

TEST_F(SelectionTest, TwoShapesMakeRoomWhereOneCannot) {
  games.config.terminatorCurve = games.config.complementaryFitCurve = Curve::Constant(1);
  UsePool({"BarFive_0", "Dot_0"});
  // Every line has two gaps, so one dot clears nothing. Two dots in row 0, at columns 0 and 4,
  // clear it and leave room for the bar.
  EXPECT_THAT(Names(Deal(kSieve)), UnorderedElementsAre("BarFive_0", "Dot_0", "Dot_0"));
  EXPECT_THAT(games.pool[1]->DebugList, Contains(testing::HasSubstr("CanSeqGroupMakeClearForTerminator - S2")));
}

TEST_F(SelectionTest, ASequentialPairEachFitButNotBoth) {
  games.config.terminatorCurve = Curve::Constant(1);
  games.config.sequentialTerminator = true;
  UsePool({"SquareTwo_0", "CornerSmall_0", "Dot_0"});
  // Opens a square of four cells at the top left, joined by the gaps at (1, 2) and (2, 1). The
  // square and the corner each fit. Once the square is in, (1, 2) and (2, 1) are too far apart for
  // a corner, and neither shape completes a line.
  const BoardMask pocket = kSieve & ~(CellMask(0, 1) | CellMask(1, 0) | CellMask(1, 1));
  Deal(pocket);
  EXPECT_THAT(Names(GameStates::Get().TerminatorShapes), UnorderedElementsAre("SquareTwo_0", "CornerSmall_0"));
}

TEST_F(SelectionTest, TheSearchesForRoomChooseWhatAPlainSearchWould) {
  UsePool({"Dot_0", "Domino_0", "Domino_1", "CornerSmall_0"});
  ShapeList terminators;
  for (const char* name : {"BarFive_0", "SquareThree_0", "Slab_1", "SquareTwo_0"})
    terminators.push_back(ShapeState::GetShapeDatabase()->GetShape(name));
  GameStates& states = GameStates::Get();
  Random boards(11);
  std::map<std::string, int> boardsBySearch;
  for (int round = 0; round < 40; ++round) {
    BoardMask filled = 0;
    for (int cell = 0; cell < 64; ++cell) filled |= BoardMask{boards.Next(100) < 50 + round % 25} << cell;
    // A different shape comes first in each round, so that the search for one without room does
    // not settle on the same terminator every time.
    std::ranges::rotate(terminators, terminators.begin() + 1);
    const auto terminator =
        std::ranges::find_if(terminators, [&](auto& shape) { return PlainMoves(*shape, filled).empty(); });
    // All four shapes fit on this board, so there is nothing to make room for.
    if (terminator == terminators.end()) continue;

    states.ResetBeforeRound();
    states.BankRefreshCount = 20;
    states.IsSelectingShapes = true;
    // The plain search scans from the top left, so the tested one must do so too for the first
    // moves to agree.
    states.BoardStartingPosition = BoardStartingPositions::TopLeft;
    states.TerminatorShapes = {*terminator};
    for (const auto& shape : games.pool) shape->ResetBeforeRound();
    BankDraft draft{games.pool, {filled}, {*terminator}};
    // The seed is set here and again before the plain search, because each of them uses up random
    // numbers.
    Random::Shared() = Random(round);
    HandlePlaceableShapesWithComplementaryFitCmd::Execute(games.pool, draft);
    Random::Shared() = Random(round);
    const std::vector<std::string> expected = PlainRoomSearch(games.pool, **terminator, filled, 20);
    ASSERT_EQ(Picks(draft.selection), expected) << "round " << round;
    if (draft.selection.size() > 1) {
      const std::string& note = draft.selection.back()->DebugList.back();
      // The text from the last bracket on names the search that made the pick, so the map counts
      // how often each one decided a board.
      ++boardsBySearch[note.substr(note.rfind('['))];
    }
  }
  // Each of the three searches has had its turn.
  EXPECT_THAT(boardsBySearch, testing::Each(testing::Pair(testing::_, testing::Gt(2))));
  // Without this the check above would also pass if one of the searches had not been reached at
  // all.
  EXPECT_EQ(boardsBySearch.size(), 3u) << testing::PrintToString(boardsBySearch);
}

TEST_F(SelectionTest, TheShippedCatalogueKeepsItsFamiliesApart) {
  const ShapeList& shapes = ShapeState::AllShapes();
  EXPECT_GE(shapes.size(), 40u);
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape->name);
    EXPECT_EQ(shape->Guid, shape->name);
    EXPECT_TRUE(shape->IsAvailable);
    EXPECT_GT(shape->Edges, 0);
    EXPECT_GT(shape->Modifier, 0);
    // A family is recognised by the text up to its underscore, so that text must not occur in another family.
    const std::string family = shape->name.substr(0, shape->name.rfind('_') + 1);
    // A name without an underscore gives npos, and npos + 1 wraps to 0. The family is then empty
    // and fails here, before it could match every name below.
    ASSERT_GT(family.size(), 1u);
    for (const auto& other : shapes)
      EXPECT_EQ(other->name.find(family) != other->name.npos, other->name.starts_with(family)) << other->name;
  }
  for (const auto& debug : {ShapeDatabaseService::GetGoodShapes(), ShapeDatabaseService::GetBadShapes()}) {
    ASSERT_TRUE(debug);
    // One shape for each slot of the bank.
    EXPECT_EQ(debug->Data.size(), 3u);
    for (const auto& shape : debug->Data) EXPECT_TRUE(ShapeState::GetShapeDatabase()->GetShape(shape->name));
  }
}

TEST_F(SelectionTest, ABlockerKeepsTerminatorsOutForItsBanks) {
  games.config.terminatorCurve = Curve::Constant(1);
  UsePool({"BarFive_0", "Dot_0"});
  OverrideStates::Get().CanGenerateTerminators = false;
  OverrideStates::Get().TerminatorBlockerClearingIn = 3;
  // With the blocker set to 3, the first two banks have no terminator and the third has one again,
  // so the third deal already counts as free.
  for (const int terminators : {0, 0, 1}) {
    Deal(kSieve);
    EXPECT_EQ(GameStates::Get().TerminatorShapesThisRound, terminators);
  }
}

TEST_F(SelectionTest, ThePreviousBankIsNotDealtAgain) {
  UsePool({"Dot_0", "Domino_0"});
  games.config.cherryPickRange = 50;
  // Both remembered banks are three dominoes. The new bank may use the domino twice, but the dot
  // has to take one place so that the same bank does not come back.
  GameStates::Get().ShapeBankHistory.assign(2, {"Domino_0", "Domino_0", "Domino_0"});
  EXPECT_THAT(Names(Deal(CellMask(7, 7))), UnorderedElementsAre("Domino_0", "Domino_0", "Dot_0"));
}

TEST_F(SelectionTest, ForcedSizesAreMet) {
  GameStates::Get().BankRefreshCount = 20;
  UsePool({"Dot_0", "BarFour_0"});
  // Drawing is random, so ten rounds are tried. Each must give one shape of four blocks and one of
  // a single block.
  for (int round = 0; round < 10; ++round)
    EXPECT_THAT(Names(GetShapesBasedOnScoresQry::Execute(games.pool, games.config, {}, 64, {{4, 1}})),
                UnorderedElementsAre("Dot_0", "BarFour_0"));
}

TEST_F(SelectionTest, ABankIsFilledEvenWhenNothingFits) {
  UsePool({"SquareTwo_0", "Slab_0", "BarFive_0"});
  // None of these shapes has room on the sieve. The bank must be filled all the same, and the log
  // tells that it happened.
  EXPECT_EQ(Deal(kSieve).size(), 3u);
  EXPECT_TRUE(Logged("No placeable shapes???"));
}

TEST_F(SelectionTest, TheSeenBeforePenaltyLastsItsNumberOfPasses) {
  games.config.seenBeforeModValue = -5;
  UsePool({"Tee_0", "Tee_1", "Dot_0"});
  GameStates::Get().BankRefreshCount = 20;
  SetGameStateValuesCmd::Execute(games.pool, games.config, 64);
  BankDraft draft{games.pool};
  draft.Record(games.pool[0], ShapeTypes::Normal, "");
  // Recording Tee_0 also counts against Tee_1, its turned form, but not against the dot.
  EXPECT_EQ(games.pool[1]->UsedCountRotated, 1);
  EXPECT_EQ(games.pool[2]->UsedCountRotated, 0);
  // Each call to CalculateShapeScoresCmd is one pass. The first two take 5 off the score, and from
  // the third on it is back to the plain one.
  for (const float penalty : {-5, -5, 0, 0}) {
    CalculateShapeScoresCmd::Execute(games.pool, games.config, draft.board);
    EXPECT_EQ(games.pool[0]->DynamicScore, games.pool[0]->Score() + penalty);
  }
}

struct SpecialShapesTest : SelectionTest {
  static void Configure(std::vector<SpecialShapesPairsDataModel> pairs) {
    // The configuration, the game mode and a reset catalogue are all in place before
    // OnSpecialShapesConfigSet is called, and Pool is read after that.
    ClassicState::Get().ClassicData = std::make_shared<ClassicDataModel>();
    ClassicState::Get().ClassicData->specialShapesConfig = std::make_shared<SpecialShapesConfigDataModel>(
        SpecialShapesConfigDataModel{.enabled = true,
                                     .canUnlockShapesInClassic = true,
                                     .useUnlockedShapesInClassic = true,
                                     .minimumPerfectFitPercentage = 9,
                                     .probabilities = {Curve::Constant(1)},
                                     .specialShapesPairs = std::move(pairs)});
    GameStates::Get().SetGameMode(GameModes::Classic);
    ShapeState::InitOrSetToDefault();
    SpecialShapesState::Get().OnSpecialShapesConfigSet();
  }
  static ShapeList Pool() { return ShapeState::GetShapeDatabase()->GetUnlockedAndAvailableShapes(); }
};

TEST_F(SpecialShapesTest, ASnugSpecialShapeIsDealtAndUnlocksItsGroupForGood) {
  Configure({{1, {"Cross_0", "Cup_0"}}});
  games.pool = Pool();
  EXPECT_THAT(Names(games.pool), testing::Not(Contains("Cup_0")));
  // One filled corner offers no snug place for the cross, so the special shape is held back. The
  // next board has a gap in the form of a cross around (2, 2).
  EXPECT_THAT(Names(Deal(CellMask(0, 0))), testing::Not(Contains("Cross_0")));
  EXPECT_THAT(Names(Deal(Board({"#####...", "##.##...", "#...#...", "##.##...", "#####..."}))), Contains("Cross_0"));
  // The one group there is has been unlocked by dealing the cross, so nothing is left to unlock.
  EXPECT_FALSE(CanUnlockSpecialShapesQry::Execute());

  Restart();
  // The settings are given again after the restart, so Cup_0 can be in the pool just because the
  // unlocking was stored.
  Configure({{1, {"Cross_0", "Cup_0"}}});
  EXPECT_THAT(Names(Pool()), Contains("Cup_0"));
}

TEST_F(SpecialShapesTest, OrdinaryShapesStayInThePoolWithoutTiersAndAfterAGame) {
  // No pairs are given, so no shape counts as special and the pool is the whole catalogue.
  Configure({});
  EXPECT_EQ(Pool().size(), ShapeState::AllShapes().size());
  SpecialShapesState::Get().ResetAfterGame();
  EXPECT_EQ(Pool().size(), ShapeState::AllShapes().size());
}

TEST_F(SelectionTest, AServersShapesOverrideTheCatalogueAndSurviveAReset) {
  // Dot_0 changes a known shape and keeps its cells. Novel_0 is new and brings everything it
  // needs. Hollow_0 is new but has no cells, and the 7 rows of Tee_0 do not go with its cells, so
  // neither gets into the pool.
  ShapeState::UpdateCurrentDatabaseWithDtoData({
      {.shapeGuid = "Dot_0", .onlyPerfectFit = true, .shapeScore = 77},
      {.shapeGuid = "Novel_0", .edges = 4, .rows = 1, .cols = 2, .modifier = 1, .shapeData = {{1, 1}}, .shapeScore = 5},
      {.shapeGuid = "Hollow_0", .shapeScore = 5},
      {.shapeGuid = "Tee_0", .rows = 7},
  });
  ResetAllShapesCmd::Execute(ResetWhen::BeforeGame);
  const ShapeList pool = ShapeState::GetShapeDatabase()->GetUnlockedAndAvailableShapes();
  // Catalogue shapes that the server did not list are absent too, and the order is that of the
  // list.
  ASSERT_THAT(Names(pool), testing::ElementsAre("Dot_0", "Novel_0"));
  EXPECT_TRUE(pool[0]->OnlyPerfectFit);
  EXPECT_EQ(pool[0]->Score(), 77);
  EXPECT_EQ(pool[1]->NumberOfBlocks(), 2);
}

}  // namespace
}  // namespace Testing
