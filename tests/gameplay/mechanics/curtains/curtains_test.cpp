/*
 * Checks the rules of curtains beneath their views: packing one into a cell value, building
 * curtains from a loaded board, choosing which cleared cells feed them, and sharing blocks out
 * among them. Cleared cells go in through the spawner's grid manager, which lowers the goals and
 * raises one event for each block it routes. Goals and saved progress change at that moment, while
 * the cells stay covered until the last block has landed and the cloth is up. The totals live in a
 * shared curtain state that a reload rebuilds.
 */
#include "gameplay/mechanics/curtains/curtains.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/mechanics_state.h"
#include "shared/data/configs.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

// A value holds the type from bit 0, the goal from bit 5 and the letter, counted from a, from bit
// 21. So b, 12 and 3 give 2097152 + 384 + 3 = 2097539. Parts out of range give zero because they
// would run into their neighbours: a goal of 65536 shifted by 5 is 1 << 21, which would read as
// the letter b.
TEST(CurtainCells, CodesRoundTripAndOutOfRangePartsGiveZero) {
  const struct {
    char group;
    int goal, type, value;
  } cases[] = {
      {'b', 12, 3, 1 << 21 | 12 << 5 | 3},
      {'z', 65535, 15, 25 << 21 | 65535 << 5 | 15},
      {'a', 0, 0, 0},  // The same as no curtain.
      {'`', 1, 0, 0},
      {'a', 65536, 0, 0},
      {'a', -1, 0, 0},
      {'c', 1, 16, 0},
  };
  for (const auto& test : cases)
    EXPECT_EQ(EncodeCurtainCellValue::Execute(test.group, test.goal, test.type), test.value);

  // A fixed seed, so a failing draw comes back on the next run.
  Random random(5);
  for (int i = 0; i < 500; ++i) {
    const CurtainCellValue cell{static_cast<char>('a' + random.Next(26)), random.Next(65536), random.Next(16)};
    ASSERT_EQ(
        DecodeCurtainCellValue::Execute(EncodeCurtainCellValue::Execute(cell.group, cell.goalCount, cell.blockType)),
        cell);
  }
}

// Loads boards and clears cells directly, without waiting for views. A test that needs the cloth
// to move runs the time itself.
struct Curtains : BoardTest {
  Curtains() { spawner = Scenes::Get().Find<CurtainSpawnCtrl>(); }
  // Cells that the map leaves out are plain blocks, but for the last column, so that no line is full.
  void Load(const std::map<int, std::string>& cells) {
    std::vector<std::string> codes(kBoardCells, "aa");
    for (int row = 0; row < kBoardSize; ++row) codes[row * kBoardSize + 7] = "";
    for (const auto& [index, code] : cells) codes[index] = code;
    HandleStringGridDataCmd::Execute(codes, *engine, true);
  }
  CurtainCtrl& Curtain(char group) const { return *spawner->Curtains().at(group); }
  void Configure(std::vector<CurtainInteractionConfig> interactions) {
    auto config = std::make_shared<MechanicsConfigModel>();
    config->mechanicsConfig.emplace().curtainInteractionConfigs = std::move(interactions);
    MechanicsState::SetCurrent(config);
  }
  int Routed(const std::vector<Cell>& cells) {
    // The counter starts before the clear and is returned by value, so each call reports only its
    // own blocks.
    const int& routed = Count(CurtainEvents::Get().CurtainBlockCollected);
    spawner->gridManager->OnCellsCleared(cells, ShapeColor::Open);
    return routed;
  }

  Handle<CurtainSpawnCtrl> spawner;
};

TEST_F(Curtains, AreBuiltFromTheLayerWithTheirCumulativeSigns) {
  // Curtain a covers two by two cells that each carry the goal 2, yet the goal counts once.
  // Curtain c leaves its goal out and gets 1.
  Load({{0, "na2c"}, {1, "na2c"}, {8, "na2c"}, {9, "na2c"}, {2, "nb3c"}, {4, "nc"}});
  ASSERT_EQ(spawner->Curtains().size(), 3u);
  EXPECT_EQ(Curtain('a').CurtainTiles.size(), 4u);
  EXPECT_EQ(Curtain('a').Size(), Vec2(256, 256));
  // Curtain b adds the 2 of a, which has its colour and comes before it. Curtain c takes any
  // colour and stays apart.
  EXPECT_EQ(std::tuple(Curtain('a').CumulativeGoal(), Curtain('b').CumulativeGoal(), Curtain('c').CumulativeGoal()),
            std::tuple(2, 5, 1));
  // The total sums each curtain's own goal, 2 + 3 + 1 = 6, not the cumulative numbers on the
  // signs.
  EXPECT_EQ(CurtainState::Get().TotalRequired, 6);
  EXPECT_EQ(CurtainState::GetCurtainCountForColour(3), 5);
  EXPECT_EQ(CurtainState::GetCurtainCountForColour(0), 1);
  // Minus one means that no curtain has this colour, as against 0 for curtains that are all
  // filled.
  EXPECT_EQ(CurtainState::GetCurtainCountForColour(4), -1);
  EXPECT_TRUE(Tile(1, 1).IsCoveredByCurtain);
  EXPECT_FALSE(Tile(1, 2).IsCoveredByCurtain);

  // A restored game keeps the total it saved, and rebuilds the rest from what is left.
  CurtainState::ResetValues();
  // Progress is set before the load. The board then holds only 3 of the goal, but the saved total
  // of 9 must not be overwritten by it.
  CurtainState::SetGoalProgress(CurtainGoalStateDTO{"curtains", 9, 4});
  Load({{2, "nb3c"}});
  EXPECT_EQ(std::tuple(CurtainState::Get().TotalRequired, CurtainState::Get().TotalCollected), std::tuple(9, 4));
  EXPECT_EQ(CurtainState::GetCurtainCountForColour(3), 3);
  EXPECT_FALSE(Tile(1, 1).IsCoveredByCurtain);
}

TEST_F(Curtains, EachConfiguredInteractionDecidesWhatACellFeeds) {
  // With no entries, built-in rules decide. As soon as there is a list, a plain block not named in
  // it feeds nothing, as the case with only a box shows. Of two entries for the same kind the
  // first wins, so the gem in the last case gives 0.
  const CurtainInteractionConfig normal{true, "normal"}, box{true, "box"}, noX2{false, "multiplier"};
  const struct {
    const char* code;
    std::vector<CurtainInteractionConfig> interactions;
    int blocks;
  } cases[] = {
      {"aa", {}, 1},
      {"ba", {}, 1},
      {"cb2", {}, 1},
      {"da", {}, 1},
      {"ea", {}, 2},
      {"aa|ga1", {}, 0},
      {"ma", {}, 0},
      {"fa", {}, 0},
      {"aa", {box}, 0},
      {"aa|ga1", {box, normal}, 1},
      {"ea", {noX2}, 0},
      {"ma", {{true, "apple"}}, 1},
      {"ba", {{false, "gem"}, {true, "gem"}}, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(fmt::format("{} with {} entries", test.code, test.interactions.size()));
    Configure(test.interactions);
    // A goal of 99 can't be filled by these cases, so a zero always comes from the interaction and
    // not from a full curtain.
    Load({{63, "na99"}, {0, test.code}});
    if (std::string_view(test.code) == "ea") Tile(0, 0).SetCellValue(61);
    EXPECT_EQ(Routed({Cell{0, 0, Tile(0, 0).CellValue()}}), test.blocks);
  }
}

TEST_F(Curtains, BlocksGoToTheFirstCurtainThatTakesTheirColour) {
  Load({{60, "na2c"}, {61, "nb1e"}, {62, "nc1c"}});
  // The first 5 goes to b, the next two 3s to a and the third 3 to c. The fourth 3 finds every
  // curtain of its colour full.
  const int colours[] = {5, 3, 3, 3, 3, 5};
  std::vector<Cell> cells;
  for (int col = 0; col < 6; ++col) {
    Tile(0, col).SetCellValue(colours[col]);
    cells.push_back({0, col, colours[col]});
  }
  const int& saves = Count(GameEvents::Get().TriggerSaveGame);
  EXPECT_EQ(Routed(cells), 4);  // The fifth has no curtain left, and the rest go with it.
  EXPECT_EQ(CurtainState::Get().TotalCollected, 4);
  // One save for the whole clear, not one for each block.
  EXPECT_EQ(saves, 1);
  for (const char group : {'a', 'b', 'c'}) EXPECT_EQ(Curtain(group).Goal, 0) << group;
  // The goal in the cell's data is already zero here, while the tile below is still marked as
  // covered: the two are updated at different times.
  EXPECT_EQ(grid->GetValueOfCellForMechanicType(MechanicBlockTypes::Curtain, 7, 4), 0);
  EXPECT_EQ(CurtainState::GetCurtainCountForColour(3), 0);
  // Until their last block lands, their cells stay covered.
  EXPECT_TRUE(Tile(7, 4).IsCoveredByCurtain);
}

TEST_F(Curtains, RiseOnlyWhenTheLastBlockLandsAndLetTheirLinesClear) {
  std::map<int, std::string> cells{{56, "aa|na2"}, {57, "aa|na2"}};
  // Fills the rest of row 7, last column included, so the curtain is all that keeps the row from
  // clearing.
  for (int col = 2; col < kBoardSize; ++col) cells[56 + col] = "aa";
  Load(cells);
  ASSERT_FALSE(grid->IsValidRowClear(7, false));
  const int& revealed = Count(CurtainEvents::Get().CurtainRowCleared);
  Tile(0, 0).SetCellValue(2);
  EXPECT_EQ(Routed({Cell{0, 0, 2}, Cell{0, 0, 2}}), 2);

  CurtainCtrl& curtain = Curtain('a');
  // Each call lands one block. The goal itself was already spent by the routing above, and only
  // the shown number drops from 2 to 1.
  curtain.UpdateGoalVisuals({});
  EXPECT_EQ(curtain.GoalTextValue(), 1);
  EXPECT_TRUE(Tile(7, 0).IsCoveredByCurtain);
  curtain.UpdateGoalVisuals({});
  EXPECT_TRUE(Tile(7, 0).IsCoveredByCurtain);  // Until the falling sign has rolled the cloth up.
  RunSeconds(1);
  EXPECT_EQ(revealed, 1);
  EXPECT_FALSE(Tile(7, 0).IsCoveredByCurtain);
  EXPECT_EQ(grid->GetGridCellData()[7], (std::array<int, kBoardSize>{}));  // The uncovered row cleared at once.
  EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
}

}  // namespace
}  // namespace Testing
