#include "gameplay/mechanics/flowers/flowers.h"

#include "gameplay/classic/grid_codes.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

std::shared_ptr<FlowerTargetRTO> Target(int kind, int count) {
  auto flower = std::make_shared<FlowerDataModel>();
  flower->imageLutIdx = kind;
  flower->guid = fmt::format("flower_{}", kind);
  auto target = std::make_shared<FlowerTargetRTO>();
  target->targetCount = count;
  target->flower = flower;
  return target;
}

struct Flowers : BoardTest {
  Flowers() { GameStates::Get().SetGameMode(GameModes::Journey); }
  // A level with flower goals has both layers, whatever its board shows.
  void LoadCodes(std::vector<std::string> codes) {
    codes.resize(kBoardCells);
    HandleStringGridDataCmd::Execute(codes, *engine, true);
    GridCtrl::Layers layers = grid->GetGridDataLayers();
    for (const MechanicBlockTypes layer : {Vine, Flower}) layers.try_emplace(layer, std::vector<int>(kBoardCells));
    grid->SetGridDataLayers(std::move(layers));
  }
  // The first row: these codes, then plain blocks.
  void LoadFirstRow(std::vector<std::string> codes) {
    codes.resize(kBoardSize, "aa");
    LoadCodes(codes);
  }
  int VinesWithin(int row, int col, int radius) const {
    int vines = 0;
    for (int r = 0; r < kBoardSize; ++r)
      for (int c = 0; c < kBoardSize; ++c)
        vines += Tile(r, c).IsVineCell() && std::max(std::abs(r - row), std::abs(c - col)) <= radius;
    return vines;
  }
  int Vines() const { return VinesWithin(0, 0, kBoardSize); }
};

TEST_F(Flowers, AClearCollectsFlowersAndCoveredVinesOfWantedKinds) {
  const struct {
    std::vector<std::string> row;
    int multiplierCol, target, collected, events;
  } cases[] = {
      {{"aa|ia"}, -1, 5, 1, 1},
      {{"aa|ha", "aa|ib"}, -1, 5, 1, 1},  // The vine grows into the wanted flower; the other kind counts for nothing.
      {{"ma|ha"}, -1, 5, 0, 0},           // A vine under an apple is neither collected nor grown.
      {{"aa|ia"}, 3, 5, 2, 2},            // A doubled line counts a flower twice...
      {{"aa|ia", "aa|ia"}, 3, 3, 3, 4},   // ...but a target never above its count.
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(Join(test.row, " "));
    FlowerState::SetMultiFlowerTargets({Target(210, test.target)});
    FlowerState::ResetValues();
    LoadFirstRow(test.row);
    if (test.multiplierCol >= 0) Tile(0, test.multiplierCol).SetCellValue(61);
    const int& events = Count(FlowerEvents::Get().FlowerCollected);
    grid->EvalCellValues();
    EXPECT_EQ(FlowerState::GoalTargets()[0]->CollectedCount, test.collected);
    EXPECT_EQ(events, test.events);
    EXPECT_EQ(Tile(0, 0).IsVineCell(), test.row[0] == "ma|ha");
  }
}

TEST_F(Flowers, TheGoalIsMetOncePerGameAndRestoredWithinItsTargets) {
  const int& met = Count(FlowerEvents::Get().AllFlowersCollected);
  FlowerState::SetMultiFlowerTargets({Target(210, 0), nullptr});
  EXPECT_EQ(met, 1);  // Nothing to collect, so met at once.
  FlowerState::SetFlowerCollected(210, 1);
  EXPECT_EQ(met, 1);

  FlowerState::SetMultiFlowerTargets({Target(210, 2), nullptr, Target(211, 1)});
  FlowerState::ResetValues();
  FlowerState::SetGoalProgress(FlowerGoalsStateDTO{{{{"flower_210", 99}, {"flower_211", -4}, {"rose", 1}}}});
  EXPECT_EQ(FlowerState::GoalTargets()[0]->CollectedCount, 2);
  EXPECT_EQ(FlowerState::GoalTargets()[2]->CollectedCount, 0);
  EXPECT_EQ(met, 1);
  FlowerState::SetFlowerCollected(211, 5);
  EXPECT_EQ(FlowerState::GoalTargets()[2]->CollectedCount, 1);
  EXPECT_EQ(met, 2);
  EXPECT_TRUE(FlowerState::DidCompleteGoal());

  const auto saved = FlowerState::GetGoalProgress();
  ASSERT_TRUE(saved && saved->flowers);
  EXPECT_EQ(saved->flowers->size(), 2u);  // The empty slot has nothing to save.
  EXPECT_EQ(GetFlowerTargetFromIdQry::Execute("FLOWER_211"), FlowerState::GoalTargets()[2]);
  FlowerState::SetMultiFlowerTargets({});
  EXPECT_FALSE(FlowerState::GetGoalProgress());
}

// With the board's own spawner.
using Planting = Flowers;

TEST_F(Planting, ACollectedFlowerPlantsWhatItsGoalStillNeeds) {
  // The first row clears; the board beneath is full, but for its last row and column and the cells listed.
  const struct {
    const char* name;
    std::string fill;  // Of the first row, but for its flowers.
    std::vector<int> flowerCols;
    std::map<int, std::string> cells;
    int target, vines, near;
  } cases[] = {
      {"one more needed", "aa", {2}, {}, 2, 1, 1},
      {"only its own cell free", "aa|ga2", {2}, {}, 2, 1, 0},
      {"the board holds enough", "aa", {2}, {{54, "ha"}}, 2, 1, 0},
      {"two in one clear", "aa", {0, 2}, {}, 3, 1, 1},
      {"goal met", "aa", {2}, {}, 1, 0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    FlowerState::SetMultiFlowerTargets({Target(210, test.target)});
    FlowerState::ResetValues();
    std::vector<std::string> codes(kBoardCells, "aa");
    std::fill_n(codes.begin(), kBoardSize, test.fill);
    for (const int col : test.flowerCols) codes[col] = "aa|ia";
    for (int i = 1; i < kBoardSize; ++i) codes[i * kBoardSize + 7] = codes[7 * kBoardSize + i - 1] = "";
    for (const auto& [index, code] : test.cells) codes[index] = code;
    LoadCodes(codes);
    grid->EvalCellValues();
    RunFrames(1);
    EXPECT_EQ(Vines(), test.vines);
    EXPECT_EQ(VinesWithin(0, 2, 2) - Tile(0, 2).IsVineCell(), test.near);
    if (test.fill != "aa") EXPECT_TRUE(Tile(0, 2).IsVineCell());
  }
}

TEST_F(Planting, ABlockPlacedOnAVineGrowsItIntoAFlower) {
  std::vector<std::string> codes(kBoardCells);
  codes[9] = "hb";
  codes[10] = "hc";
  LoadCodes(codes);
  const int& saves = Count(GameEvents::Get().TriggerSaveGame);
  Deal({Shape({"11"})});
  Place(0, 1, 1);
  RunFrames(1);
  EXPECT_EQ(Tile(1, 1).GetMechanicCellValue(Flower), 211);
  EXPECT_EQ(Tile(1, 2).GetMechanicCellValue(Flower), 212);
  EXPECT_FALSE(Tile(1, 1).IsVineCell());
  EXPECT_GE(saves, 1);
}

TEST_F(Planting, APowerUpThatMovesABlockOntoAVineGrowsIt) {
  std::vector<std::string> codes(kBoardCells);
  codes[9] = "ha";
  codes[10] = "ha";
  codes[17] = "ma|ha";
  LoadCodes(codes);
  for (const int col : {1, 2}) Tile(1, col).SetCellValue(3);
  grid->SetCellValueOnly(2, 1, 4);
  GameEvents::Get().OnRepositionMechanics.Raise({{{0, 0}, {1, 1}}, {{0, 5}, {2, 1}}}, {Flower});
  EXPECT_EQ(Tile(1, 1).GetMechanicCellValue(Flower), 210);
  EXPECT_TRUE(Tile(1, 2).IsVineCell());  // Its block did not move.
  EXPECT_TRUE(Tile(2, 1).IsVineCell());  // An apple lies there too.
}

}  // namespace
}  // namespace Testing
