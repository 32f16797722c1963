// The view and the logic agree on fixture boards of every kind: a board built by the logic from its layers, shown
// through the messages that start a game, leaves the view with exactly the logic's tiles.
#include "gameplay/logic/layered/clear_detection.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/gameplay/presentation/visuals/visual_layer_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using namespace Kestrel::Visuals;
using enum MechanicBlockTypes;
namespace M = Messages;

struct StateCheckTest : AppTest {
  std::shared_ptr<const TileArchetypes> archetypes = StandardArchetypes();

  GameState Build(std::span<const int> base, const Layers& layers) const {
    return BuildGameState(archetypes, base, layers);
  }

  VisualLayer& MakeLayer(std::string name) { return AddVisualLayer(Root(), std::move(name), *archetypes); }

  // What the logic sends as a game starts: a fresh view, then one sequence that creates every tile, expecting them
  // all at its end.
  static std::vector<Message> Synchronise(const GameState& state, StateCheck& expected) {
    M::Initialize initialize{.Width = state.Width,
                             .Height = state.Height,
                             .ShowTargetScorePoints = state.Config.ShowTargetScorePoints,
                             .CurrentScore = state.Score};
    initialize.PossibleMechanics = RentedArray<MechanicBlockTypes>::Detached(state.PresentMechanics);
    std::vector<Message> messages{initialize, M::BeginSequence{}};
    for (int slot = 0; slot < std::ssize(state.TileStates); ++slot) {
      const TileState& tile = state.TileStates[slot];
      if (tile.Id == NoTile) continue;
      const MechanicBlockTypes type = state.TileArchetypes->GetType(TileLayer{std::uint16_t(slot / state.TotalCells)});
      messages.push_back(M::CreateTile{.TileInitData = {tile.Id, type, tile.Variant, tile.Size, tile.Hp, tile.Shield},
                                       .Position = {slot % state.TotalCells},
                                       .Timing = int(expected.TileIds.size() % 8)});
      expected.TileIds.push_back(tile.Id);
    }
    messages.push_back(M::EndSequence{.StateCheck = expected});
    return messages;
  }

  // Shows the board and plays its sequence out.
  StateCheck Show(VisualLayer& layer, const GameState& state) {
    StateCheck expected;
    std::optional<CellPosition> clicked;
    layer.Tick(1.f / 60, Synchronise(state, expected), {}, clicked);
    for (int frame = 0; layer.AreAnimationsPlaying() && frame < 600; ++frame) {
      RunFrames(1);
      layer.Tick(1.f / 60, {}, {}, clicked);
    }
    EXPECT_FALSE(layer.AreAnimationsPlaying());
    return expected;
  }
};

TEST_F(StateCheckTest, OnBoardsOfEveryKindTheViewEndsWithTheLogicsTiles) {
  const EveryKindBoard everyKind;
  const struct {
    const char* name;
    std::vector<int> base;
    Layers layers;
    std::size_t tiles;
  } boards[] = {
      {"Empty", std::vector<int>(64), {{Normal, {}}}, 0},
      {"Blocks", Cells({{0, 1}, {7, 8}, {63, 4}}), {{Normal, {}}}, 3},
      {"EveryKind", everyKind.base, everyKind.layers, EveryKindBoard::kTiles},
  };
  for (const auto& board : boards) {
    const GameState state = Build(board.base, board.layers);
    VisualLayer& layer = MakeLayer(board.name);
    const StateCheck expected = Show(layer, state);
    EXPECT_EQ(expected.TileIds.size(), board.tiles) << board.name;
    EXPECT_EQ(layer.EnteredTiles().size(), board.tiles) << board.name;
    EXPECT_EQ(layer.Facade().TileCount(), board.tiles) << board.name;
    layer.CheckState(expected);
    EXPECT_FALSE(Logged("Uh oh!")) << board.name;
  }
}

// The cells that the logic's clear rules find full, cleared as a step would clear them: each block is collected and
// leaves, and the step expects the others.
TEST_F(StateCheckTest, AfterAStepThatClearsTheLinesTheRulesFindTheViewKeepsTheRest) {
  std::vector<int> base(64);
  for (int x = 0; x < 8; ++x) base[x] = 1 + x % 8;  // the top row full
  for (int y = 1; y < 8; ++y) base[y * 8 + 3] = 2;  // and the fourth column
  base[17] = 5;
  const GameState state = Build(base, {{Normal, {}}});
  VisualLayer& layer = MakeLayer("Board");
  const StateCheck shown = Show(layer, state);
  ASSERT_EQ(shown.TileIds.size(), 16u);

  std::vector<BoardLogic::SequenceClear> sequences;
  std::vector<BoardLogic::CellClear> cells;
  BoardLogic::OverlapClearableCells(*archetypes, 8, 8, state.FilledCells, state.ObscuredCells,
                                    archetypes->GetLayersWhichContributeToClears(), sequences, cells);
  ASSERT_EQ(sequences.size(), 2u);
  std::vector<Message> step{M::BeginSequence{}};
  std::set<TileId> cleared;
  const int normal = archetypes->GetLayer(Normal).value;
  for (const BoardLogic::CellClear& cell : cells)
    if (const TileId tile = state.TileStates[cell.Position.value + 64 * normal].Id; cleared.insert(tile).second)
      step.push_back(M::CollectTile{.TileId = tile, .ShouldClear = true});
  for (const BoardLogic::SequenceClear& sequence : sequences)
    step.push_back(M::SequenceClear{.Origin = sequence.Origin, .Type = sequence.Type});
  StateCheck expected;
  for (const TileId tile : shown.TileIds)
    if (!cleared.contains(tile)) expected.TileIds.push_back(tile);
  step.push_back(M::EndSequence{.StateCheck = expected});

  std::optional<CellPosition> clicked;
  layer.Tick(1.f / 60, step, {}, clicked);
  for (int frame = 0; layer.AreAnimationsPlaying() && frame < 600; ++frame) {
    RunFrames(1);
    layer.Tick(1.f / 60, {}, {}, clicked);
  }
  EXPECT_EQ(cleared.size(), 15u);
  EXPECT_EQ(layer.EnteredTiles(), (std::set<TileId>{expected.TileIds.begin(), expected.TileIds.end()}));
  layer.CheckState(expected);
  EXPECT_FALSE(Logged("Uh oh!"));
}

TEST_F(StateCheckTest, AViewThatLostATileOrKeptOneIsCaught) {
  const GameState state = Build(Cells({{0, 1}, {1, 2}, {2, 3}}), {{Normal, {}}});
  VisualLayer& layer = MakeLayer("Board");
  StateCheck expected = Show(layer, state);
  ASSERT_EQ(expected.TileIds.size(), 3u);
  const TileId gone = expected.TileIds.back();
  expected.TileIds.pop_back();  // the logic cleared it, the view never heard
  expected.TileIds.push_back(TileId{99});
  layer.CheckState(expected);
  EXPECT_TRUE(Logged(fmt::format("should have already been *deleted* from the view:\n{}", gone.value)));
  EXPECT_TRUE(Logged("are *missing* from the view:\n99"));
  EXPECT_FALSE(layer.EnteredTiles().contains(gone));
}

}  // namespace
}  // namespace Testing
