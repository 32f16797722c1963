#include "gameplay/classic/shape_selection.h"

#include "gameplay/logic/shape_catalogue.h"
#include "gameplay/logic/special_shapes.h"
#include "gameplay/scoring/classic_state.h"
#include "gameplay/session/game_states.h"
#include "tests/driver/bot_games.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using testing::Contains;
using testing::UnorderedElementsAre;

// Rows from the top, in which '.' is open.
BoardMask Board(std::initializer_list<std::string_view> rows) {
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

// A configuration that does nothing but draw by base score, until a test turns something on.
struct SelectionTest : AppTest {
  SelectionTest() {
    games.config = {.maxBrc = 10, .inBankModValue = 0, .cherryPickRange = 100};
    games.config.alreadyInBankCurve = games.config.seenBeforeExactCurve = Curve::Constant(1);
    games.config.seenBeforeModValue = games.config.seenBeforeRotModValue = 0;
  }
  void UsePool(std::initializer_list<std::string_view> names) {
    games.pool.clear();
    for (const std::string_view name : names) games.pool.push_back(ShapeState::GetShapeDatabase()->GetShape(name));
  }
  ShapeList Deal(BoardMask filled) { return games.Deal(filled, 20); }
  static bool Is(const ShapeData& shape, ShapeTypes type) { return std::ranges::count(shape.ShapeTypeList, type); }

  BotGames games;
};

TEST_F(SelectionTest, ASeedRepeatsItsGameAndEveryBankHasThreeShapes) {
  BotGames shipped;
  std::vector<std::string> dealt;
  shipped.OnDealt.Subscribe(WholeRun(), [&](BoardMask, const ShapeList& bank) {
    ASSERT_EQ(bank.size(), 3u);
    dealt.push_back(Join(Names(bank), " "));
  });
  const int moves = shipped.Play(CompetentMove, 3);
  const std::vector<std::string> first = std::exchange(dealt, {});
  EXPECT_EQ(shipped.Play(CompetentMove, 3), moves);
  EXPECT_EQ(dealt, first);
  EXPECT_GT(moves, 30);
}

TEST_F(SelectionTest, TheSnuggestShapeIsDealtWhenAPerfectFitIsDue) {
  games.config.perfectFitCurve = Curve::Constant(1);
  const BoardMask hole = Board({"#####...", "#...#...", "##.##...", "#####..."});
  UsePool({"Tee_0", "SquareThree_0", "BarFive_0", "BarFive_1"});
  Deal(hole);
  EXPECT_EQ(games.pool[0]->DebugList.front(), "[0] PerfectFitShape (1, 1) 10%");
}

TEST_F(SelectionTest, ATerminatorComesWithTheShapeThatMakesRoomForIt) {
  games.config.terminatorCurve = games.config.complementaryFitCurve = Curve::Constant(1);
  UsePool({"BarFive_0", "Domino_0", "Dot_0"});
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
  EXPECT_THAT(Names(Deal(kSieve)), UnorderedElementsAre("BarFive_0", "Dot_0", "Dot_0"));
  EXPECT_THAT(games.pool[1]->DebugList, Contains(testing::HasSubstr("CanSeqGroupMakeClearForTerminator - S2")));
}

TEST_F(SelectionTest, ASequentialPairEachFitButNotBoth) {
  games.config.terminatorCurve = Curve::Constant(1);
  games.config.sequentialTerminator = true;
  UsePool({"SquareTwo_0", "CornerSmall_0", "Dot_0"});
  const BoardMask pocket = kSieve & ~(CellMask(0, 1) | CellMask(1, 0) | CellMask(1, 1));
  Deal(pocket);
  EXPECT_THAT(Names(GameStates::Get().TerminatorShapes), UnorderedElementsAre("SquareTwo_0", "CornerSmall_0"));
}

TEST_F(SelectionTest, ABlockerKeepsTerminatorsOutForItsBanks) {
  games.config.terminatorCurve = Curve::Constant(1);
  UsePool({"BarFive_0", "Dot_0"});
  OverrideStates::Get().CanGenerateTerminators = false;
  OverrideStates::Get().TerminatorBlockerClearingIn = 3;
  for (const int terminators : {0, 0, 1}) {
    Deal(kSieve);
    EXPECT_EQ(GameStates::Get().TerminatorShapesThisRound, terminators);
  }
}

TEST_F(SelectionTest, ThePreviousBankIsNotDealtAgain) {
  UsePool({"Dot_0", "Domino_0"});
  games.config.cherryPickRange = 50;
  GameStates::Get().ShapeBankHistory.assign(2, {"Domino_0", "Domino_0", "Domino_0"});
  EXPECT_THAT(Names(Deal(CellMask(7, 7))), UnorderedElementsAre("Domino_0", "Domino_0", "Dot_0"));
}

TEST_F(SelectionTest, ForcedSizesAreMet) {
  GameStates::Get().BankRefreshCount = 20;
  UsePool({"Dot_0", "BarFour_0"});
  for (int round = 0; round < 10; ++round)
    EXPECT_THAT(Names(GetShapesBasedOnScoresQry::Execute(games.pool, games.config, {}, 64, {{4, 1}})),
                UnorderedElementsAre("Dot_0", "BarFour_0"));
}

TEST_F(SelectionTest, ABankIsFilledEvenWhenNothingFits) {
  UsePool({"SquareTwo_0", "Slab_0", "BarFive_0"});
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
  EXPECT_EQ(games.pool[1]->UsedCountRotated, 1);
  EXPECT_EQ(games.pool[2]->UsedCountRotated, 0);
  for (const float penalty : {-5, -5, 0, 0}) {
    CalculateShapeScoresCmd::Execute(games.pool, games.config, draft.board);
    EXPECT_EQ(games.pool[0]->DynamicScore, games.pool[0]->Score() + penalty);
  }
}

struct SpecialShapesTest : SelectionTest {
  static void Configure(std::vector<SpecialShapesPairsDataModel> pairs) {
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
  EXPECT_THAT(Names(Deal(CellMask(0, 0))), testing::Not(Contains("Cross_0")));
  EXPECT_THAT(Names(Deal(Board({"#####...", "##.##...", "#...#...", "##.##...", "#####..."}))), Contains("Cross_0"));
  EXPECT_FALSE(CanUnlockSpecialShapesQry::Execute());

  Restart();
  Configure({{1, {"Cross_0", "Cup_0"}}});
  EXPECT_THAT(Names(Pool()), Contains("Cup_0"));
}

TEST_F(SpecialShapesTest, OrdinaryShapesStayInThePoolWithoutTiersAndAfterAGame) {
  Configure({});
  EXPECT_EQ(Pool().size(), ShapeState::AllShapes().size());
  SpecialShapesState::Get().ResetAfterGame();
  EXPECT_EQ(Pool().size(), ShapeState::AllShapes().size());
}

TEST_F(SelectionTest, AServersShapesOverrideTheCatalogueAndSurviveAReset) {
  ShapeState::UpdateCurrentDatabaseWithDtoData({
      {.shapeGuid = "Dot_0", .onlyPerfectFit = true, .shapeScore = 77},
      {.shapeGuid = "Novel_0", .edges = 4, .rows = 1, .cols = 2, .modifier = 1, .shapeData = {{1, 1}}, .shapeScore = 5},
      {.shapeGuid = "Hollow_0", .shapeScore = 5},
      {.shapeGuid = "Tee_0", .rows = 7},
  });
  ResetAllShapesCmd::Execute(ResetWhen::BeforeGame);
  const ShapeList pool = ShapeState::GetShapeDatabase()->GetUnlockedAndAvailableShapes();
  ASSERT_THAT(Names(pool), testing::ElementsAre("Dot_0", "Novel_0"));
  EXPECT_TRUE(pool[0]->OnlyPerfectFit);
  EXPECT_EQ(pool[0]->Score(), 77);
  EXPECT_EQ(pool[1]->NumberOfBlocks(), 2);
}

}  // namespace
}  // namespace Testing
