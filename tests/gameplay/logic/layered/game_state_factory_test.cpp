/*
 * Checks how saved classic boards become a layered game state and how they are read back.
 * GatherTileValues sorts the base grid and the layers into one list of values, leaving out what
 * cannot lie on the board, and Create makes tiles of them. Base and Layer encode the state back
 * into integers, so most tests compare those with the input. The rest look at curtain goals, which
 * depend on whether the game is new, and at the spawn chances of butterflies.
 */
#include "gameplay/logic/layered/game_state_factory.h"

#include "gameplay/logic/layered/tile_kind.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;

struct GameStateFactoryTest : AppTest {
  std::shared_ptr<const TileArchetypes> archetypes = StandardArchetypes();
  const int curtain = EncodeCurtainCellValue::Execute('a', 5, 1);
  const int crate = EncodeAppleCrateCellValue::Execute(2, 3, true);

  GameState Build(std::span<const int> base, const Layers& layers, bool isNewGame = true) const {
    return BuildGameState(archetypes, base, layers, isNewGame);
  }
  static std::vector<int> Base(const GameState& state) {
    std::vector<int> values(64);
    // The facade takes a state it may change, so the encoder works on a copy and the caller's
    // state stays const.
    GameState copy = state;
    BoardStateEncoder::GetBaseLayerValues(BoardFacade(copy), values);
    return values;
  }
  static std::vector<int> Layer(const GameState& state, MechanicBlockTypes type) {
    std::vector<int> values(64);
    GameState copy = state;
    BoardStateEncoder::GetNonBaseLayerValues(BoardFacade(copy), type, values);
    return values;
  }
};

// A saved classic board of every kind, built into tiles, gives the same integers back.
TEST_F(GameStateFactoryTest, ASavedBoardComesBackAsItWasSaved) {
  // The 19 tiles are 7 normal blocks from the base grid and 12 from the other layers. Base values
  // 21 and 220 stand for the gem in cell 16 and the apple in cell 20, which their layers also
  // hold, and must not become a second tile each.
  const EveryKindBoard board;
  const GameState state = Build(board.base, board.layers);
  EXPECT_EQ(Base(state), board.base);
  for (const auto& [type, values] : board.layers)
    if (type != Normal) EXPECT_EQ(Layer(state, type), values) << TileUtils::GetLayerShort(type);

  // The list does not follow the order of the input, where the crate layer comes after the
  // curtain.
  EXPECT_EQ(state.PresentMechanics.front(), Normal);
  EXPECT_EQ(state.PresentMechanics.back(), Curtain);
  // One tile for each footprint.
  EXPECT_EQ(state.NextTileId, TileId{EveryKindBoard::kTiles + 1u});
  // Cell 44 is the upper left of 44, 45, 52 and 53; the tile's state, with its size, is read at
  // that root.
  const TileState& crateTile = state.TileStates[44 + 64 * archetypes->GetLayer(AppleCrate).value];
  EXPECT_EQ(crateTile.Size, (TileSize{2, 2}));
  const TileState& curtainTile = state.TileStates[40 + 64 * archetypes->GetLayer(Curtain).value];
  EXPECT_EQ(curtainTile.Size, (TileSize{2, 2}));
  EXPECT_EQ(curtainTile.GroupId, u'a');
  // Four curtain cells of one group make one goal, not four.
  ASSERT_EQ(state.TileAbsorptionGoals.size(), 1u);
  EXPECT_EQ(state.TileAbsorptionGoals[0].ColorTarget, ShapeColor::Blue);
}

// Whatever kind the mechanic table brings, its layer of a saved board lies on the layered board.
TEST_F(GameStateFactoryTest, ALayerOfEachKindOfTheTableIsTaken) {
  for (const TileKind* kind : AllTileKinds()) {
    // The base grid is empty, so whatever is found present must come from the one layer given.
    const TileValues values =
        GameStateFactory::GatherTileValues(*archetypes, 64, {}, {{{kind->type, Cells({{5, 7}})}}});
    EXPECT_THAT(values.PresentMechanics, testing::ElementsAre(kind->type)) << EnumName(kind->type);
    // The Normal layer is listed as present, but its value is not looked up here: normal blocks
    // are read from the base grid.
    if (kind->type != Normal)
      EXPECT_EQ(values.Values.at(BoardLogic::GetLayerRange(archetypes->GetLayer(kind->type), 64).first + 5).value, 7)
          << EnumName(kind->type);
  }
}

TEST_F(GameStateFactoryTest, WhatCannotLieOnTheBoardIsLoggedAndLeftOut) {
  const std::vector<int> tooLong(65, 1);
  // One past the number of kinds in the table, so this keeps naming no mechanic when kinds are
  // added.
  const int pastTheTable = static_cast<int>(AllTileKinds().size()) + 1;
  const Layers layers{
      {None, Cells({{0, 1}})},
      {static_cast<MechanicBlockTypes>(pastTheTable), Cells({{0, 1}})},
      {Gem, tooLong},
      {Box, Cells({{2, 1000}})},
      {AppleCrate, Cells({{63, crate}, {23, crate}})},   // Its last column and its last row.
      {Curtain, Cells({{14, curtain}, {21, curtain}})},  // The last cell lies left of the first.
  };
  const GameState state = Build(Cells({{0, 1}}), layers);
  // The good block and the good box must survive although the layers around them are refused.
  EXPECT_EQ(Base(state), Cells({{0, 1}}));
  EXPECT_EQ(Layer(state, Box), Cells({{2, 1000}}));
  EXPECT_EQ(Layer(state, Gem), Cells({}));
  EXPECT_EQ(Layer(state, AppleCrate), Cells({}));
  EXPECT_EQ(Layer(state, Curtain), Cells({}));
  // The gem layer is refused as a whole and is missing here. Crate and curtain stay listed,
  // because their layers were taken and just their tiles did not fit.
  EXPECT_EQ(state.PresentMechanics, (std::vector{Normal, Box, AppleCrate, Curtain}));
  EXPECT_TRUE(Logged("[LogicLayer] A layer of kind 0 is no mechanic of the board; it is left out"));
  EXPECT_TRUE(
      Logged(fmt::format("[LogicLayer] A layer of kind {} is no mechanic of the board; it is left out", pastTheTable)));
  EXPECT_TRUE(Logged("[LogicLayer] The Gem layer holds 65 values, more than the board's 64; it is left out"));
  // The three are both crates and the curtain. Cells 23 and 63 lie in column 7, so a 2 × 2 crate
  // needs a ninth column; the curtain runs from column 6 to column 5, a width of 5 - 6 + 1 = 0.
  EXPECT_EQ(std::ranges::count_if(
                log, [](const std::string& line) { return line.find("past the board's edge") != std::string::npos; }),
            3);
}

TEST_F(GameStateFactoryTest, CurtainsOfOneColourStackTheirGoalsInANewGameOnly) {
  const int a = EncodeCurtainCellValue::Execute('a', 5, 2), b = EncodeCurtainCellValue::Execute('b', 3, 2);
  const int other = EncodeCurtainCellValue::Execute('c', 4, 3);
  // Curtains a and b share colour 2, and b lies in the earlier cell, so the test can tell stacking
  // by group letter from stacking by position. The curtain in cell 63 has colour 3 and stands
  // alone.
  const Layers layers{{Curtain, Cells({{0, b}, {7, a}, {63, other}})}};
  const auto hps = [&](const GameState& state) {
    const TileLayer layer = archetypes->GetLayer(Curtain);
    std::vector<int> hp;
    for (int cell : {0, 7, 63}) hp.push_back(state.TileStates[cell + 64 * layer.value].Hp.value);
    return hp;
  };
  // In a new game b waits for a: 3 + 5 = 8, while a keeps 5 and the other colour its 4.
  EXPECT_EQ(hps(Build({}, layers, true)), (std::vector{8, 5, 4}));
  // A saved game keeps its values as they are; adding again on each load would make the goals
  // grow.
  EXPECT_EQ(hps(Build({}, layers, false)), (std::vector{3, 5, 4}));
}

TEST_F(GameStateFactoryTest, ButterfliesThatCouldNeverSpawnTakeTheFallbackChances) {
  GameStateSettings settings;
  auto butterfly = std::make_shared<ButterflyMechanicDataModel>();
  // Neither curve ever rises above 0: one stays there and the other falls from 0 to -1.
  butterfly->probabilities = {Curve::Constant(0), Curve::Linear(0, -1)};
  settings.ButterflyConfig = butterfly;
  const std::vector present{Normal, Butterfly};
  const auto spawns = GameStateFactory::ResolveDynamicSpawns(settings, present);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].ProbabilityCurves, GameStateFactory::GetFallbackDynamicSpawnProbabilities());
  EXPECT_EQ(spawns[0].MaxCellsOnBoard, 8);
  // The settings share this object, so the change reaches them without a new assignment. One curve
  // above 0, even at 0.1, is enough to keep the configured chances.
  butterfly->probabilities = {Curve::Constant(0.1f)};
  EXPECT_EQ(GameStateFactory::ResolveDynamicSpawns(settings, present)[0].ProbabilityCurves, butterfly->probabilities);
  EXPECT_TRUE(GameStateFactory::ResolveDynamicSpawns(settings, std::vector{Normal}).empty());
}

}  // namespace
}  // namespace Testing
