#include "gameplay/session/layered/ground_truth_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/old_gameplay_logic.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/visual_replay.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;

// An engine whose board is a base layer of plain values, with the layers the test gives it, and whose answers the test
// sets.
struct FakeEngine : OldGameplayLogic {
  std::vector<int> cells = std::vector<int>(kBoardCells);
  MechanicMap<std::vector<int>> layers;
  std::optional<int> spoiled;  // A cell that its board set-ups get wrong.
  bool fits = true, fails = false;
  const BoardFacade* board = nullptr;
  VisualReplayData replay;

  void SetGridData(const std::vector<int>& baseLayer, const MechanicMap<std::vector<int>>&, bool) override {
    if (fails) throw std::runtime_error("The shadow failed");
    cells = baseLayer;
    if (spoiled) cells[*spoiled] += 1;
  }
  CellValueIterator GetCellValueIterator() const override {
    MechanicMap<std::vector<int>> board = layers;
    board[MechanicBlockTypes::None] = cells;
    return CellValueIterator(std::move(board), kBoardSize, kBoardSize);
  }
  bool UpdateFigurePlacementIntent(FigureId, int, int, bool) override { return fits; }
  const BoardFacade* TryGetBoardFacade() const override { return board; }
  const VisualReplayData* TryGetLatestReplayData() const override { return &replay; }
};

struct GroundTruthCheckerTest : AppTest {
  FakeEngine* classic = nullptr;
  FakeEngine* shadow = nullptr;
  CombinedGameplayRuntimeWithOldSystemAsGroundTruth* checker = nullptr;
  std::vector<int> board = std::vector<int>(kBoardCells, 0);

  GroundTruthCheckerTest() {
    LoadScene([this](Node& root) {
      classic = &root.Add<FakeEngine>();
      shadow = &root.Add<FakeEngine>();
      checker = &root.Add<CombinedGameplayRuntimeWithOldSystemAsGroundTruth>();
      checker->oldLogic = *classic;
      checker->newLogic = *shadow;
    });
    board[3] = 2;
  }
  // A frame of that many seconds.
  void Frame(float seconds) {
    Time::Get().delta = seconds;
    checker->Update();
  }
  // After a board set-up, neither a spoiled board nor a placement the engines disagree on is reported.
  void ExpectNoMoreChecks() {
    EXPECT_NO_THROW(checker->SetGridData(board, {}, true));
    EXPECT_EQ(classic->cells, board);
    shadow->cells[0] = 7;
    shadow->fits = false;
    checker->UpdateFigurePlacementIntent(FigureId{1}, 0, 0, true);
    EXPECT_NO_THROW(Frame(1));
    EXPECT_FALSE(checker->WasAMismatchDetected());
    EXPECT_EQ(checker->ComparisonsMade(), 0);
  }
};

// Each comparison made is counted; one still waiting, held back or replaced by a later sample is not.
TEST_F(GroundTruthCheckerTest, ComparesTheLatestSampleOnceTheLastChangeHasSettled) {
  const auto made = [&] { return checker->ComparisonsMade(); };
  checker->SetGridData(board, {}, true);
  EXPECT_EQ(shadow->cells, board);
  Frame(0.25f);
  EXPECT_EQ(made(), 0);
  shadow->cells[9] = 1;  // After the sample, which is what counts.
  Frame(0.25f);
  EXPECT_FALSE(checker->WasAMismatchDetected());
  EXPECT_EQ(made(), 1);
  Frame(1);  // Nothing new to compare.
  EXPECT_EQ(made(), 1);

  shadow->spoiled = 9;
  checker->SetGridData(board, {}, false);
  Frame(0.3f);
  shadow->spoiled.reset();
  checker->SetGridData(board, {}, false);  // Replaces the spoiled sample, and waits its own time.
  Frame(0.3f);
  EXPECT_EQ(made(), 1);
  Frame(0.3f);
  EXPECT_FALSE(checker->WasAMismatchDetected());
  EXPECT_EQ(made(), 2);

  shadow->spoiled = 9;
  checker->SetGridData(board, {}, false);
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(DynamicGridElements::DynamicGridElement_Mechanic_Apples);
  Frame(1);  // The classic board's falling apples hold the comparison back.
  EXPECT_FALSE(checker->WasAMismatchDetected());
  EXPECT_EQ(made(), 2);
  DynamicGridElementState::DeregisterDynamicGridElement(DynamicGridElements::DynamicGridElement_Mechanic_Apples);
  EXPECT_THROW(Frame(0), std::runtime_error);
  EXPECT_TRUE(checker->WasAMismatchDetected());
  EXPECT_EQ(made(), 3);  // A difference found is a comparison too.
  EXPECT_EQ(checker->TryGetLatestReplayData(), &shadow->replay);

  board[4] = 5;  // The shadow is no longer driven.
  checker->SetGridData(board, {}, false);
  EXPECT_EQ(classic->cells, board);
  EXPECT_NE(shadow->cells, board);
  EXPECT_NO_THROW(Frame(1));
  EXPECT_EQ(made(), 3);
}

TEST_F(GroundTruthCheckerTest, APlacementTheEnginesDisagreeOnIsRaisedOnTheNextFrame) {
  shadow->fits = false;
  EXPECT_TRUE(checker->UpdateFigurePlacementIntent(FigureId{4}, 2, 3, false));
  EXPECT_FALSE(checker->WasAMismatchDetected());  // Only a placement counts.
  EXPECT_TRUE(checker->UpdateFigurePlacementIntent(FigureId{4}, 2, 3, true));
  EXPECT_TRUE(checker->WasAMismatchDetected());
  try {
    Frame(0);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "Old logic and New logic do not agree if shape placement for 4 is possible. OLD: True | NEW: False");
  }
  EXPECT_NO_THROW(Frame(0));
}

// A placed x2 block of colour 3: the classic board keeps 63 as its base value and no plain block beneath, the layered
// board keeps the colour as both. That is one block; any other value on the layered board is not.
TEST_F(GroundTruthCheckerTest, AnX2BlockIsComparedAsTheSameBlockOnBothBoards) {
  struct Written {
    int base, plain, x2;
    bool agrees;
  };
  const auto write = [](FakeEngine& engine, int base, int plain, int x2) {
    engine.cells[9] = base;
    engine.layers = {{MechanicBlockTypes::Normal, std::vector<int>(kBoardCells)},
                     {MechanicBlockTypes::Multiplier, std::vector<int>(kBoardCells)}};
    engine.layers[MechanicBlockTypes::Normal][9] = plain;
    engine.layers[MechanicBlockTypes::Multiplier][9] = x2;
  };
  for (const Written shadowWrote : {Written{3, 3, 63, true}, Written{63, 0, 63, true}, Written{3, 4, 63, false},
                                    Written{4, 3, 63, false}, Written{3, 3, 0, false}, Written{3, 3, 64, false}}) {
    SCOPED_TRACE(fmt::format("{} {} {}", shadowWrote.base, shadowWrote.plain, shadowWrote.x2));
    checker = &Root().Add<CombinedGameplayRuntimeWithOldSystemAsGroundTruth>();
    checker->oldLogic = *classic;
    checker->newLogic = *shadow;
    write(*classic, 63, 0, 63);
    write(*shadow, shadowWrote.base, shadowWrote.plain, shadowWrote.x2);
    checker->UpdateFigurePlacementIntent(FigureId{1}, 0, 0, true);
    if (shadowWrote.agrees) {
      EXPECT_NO_THROW(Frame(1));
    } else {
      EXPECT_THROW(Frame(1), std::runtime_error);
    }
    EXPECT_EQ(checker->WasAMismatchDetected(), !shadowWrote.agrees);
  }
}

TEST_F(GroundTruthCheckerTest, AFailingShadowEndsTheChecksWithoutAMismatch) {
  shadow->fails = true;
  expectedFaults = 2;  // Its failure is logged with the end of the checks, and again.
  ExpectNoMoreChecks();
}

TEST_F(GroundTruthCheckerTest, ALevelWithAKindTheEnginesPlayApartIsNotChecked) {
  GameState state;
  state.PresentMechanics = {MechanicBlockTypes::Normal, MechanicBlockTypes::Curtain};
  const BoardFacade facade(state);
  shadow->board = &facade;
  ExpectNoMoreChecks();
}

}  // namespace
}  // namespace Testing
