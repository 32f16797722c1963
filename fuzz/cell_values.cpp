// A board given as cell values, one grid per layer, as a journey level or a saved game hands it to the layered engine:
// it builds, shows, and takes a figure wherever one fits with every clear that follows; and the values that it holds,
// before and after, saved and restored, stay as they are from then on.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_app.h"
#include "gameplay/logic/layered/systems/gameplay_core_system.h"
#include "gameplay/scoring/score_strategies.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"

using namespace Kestrel;
using namespace Kestrel::Layered;

namespace {

using Layers = std::vector<std::pair<MechanicBlockTypes, std::vector<int>>>;

struct Game {
  Game(const std::shared_ptr<const TileArchetypes>& archetypes, std::span<const int> base, const Layers& layers,
       bool isNewGame)
      : state(Testing::BuildGameState(archetypes, base, layers, isNewGame)) {
    state.ScoreStrategy = &IScoreStrategy::For(GameModes::Journey);
  }

  // The base grid and each of its kinds' layers, as the classic engine would hold them.
  std::pair<std::vector<int>, Layers> Values() const {
    std::vector<int> base(kBoardCells);
    BoardStateEncoder::GetBaseLayerValues(board, base);
    Layers layers;
    for (const MechanicBlockTypes type : state.PresentMechanics) {
      if (type == MechanicBlockTypes::Normal) continue;
      layers.emplace_back(type, std::vector<int>(kBoardCells));
      BoardStateEncoder::GetNonBaseLayerValues(board, type, layers.back().second);
    }
    return {std::move(base), std::move(layers)};
  }

  GameState state;
  BoardFacade board{state};
  MessageFunnel funnel;
  ArrayArena arena;
  TelemetryBroadcaster telemetry;
  Random flights{7};
  GameplaySystems systems{funnel, arena, board, state, telemetry, flights};
};

int Value(FuzzedDataProvider& input) {
  return input.ConsumeBool() ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange(0, 4000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  static const std::shared_ptr<const TileArchetypes> archetypes = Testing::StandardArchetypes();
  FuzzedDataProvider input(data, size);
  std::vector<int> base(input.ConsumeIntegralInRange<std::size_t>(0, kBoardCells + 2));
  for (int& value : base) value = Value(input);
  Layers layers(input.ConsumeIntegralInRange(0, 3));
  for (auto& [type, values] : layers) {
    type = static_cast<MechanicBlockTypes>(
        input.ConsumeIntegralInRange(0, static_cast<int>(MechanicBlockTypes::AppleCrate)));
    values.resize(input.ConsumeIntegralInRange<std::size_t>(0, kBoardCells + 2));
    for (int& value : values) value = Value(input);
  }
  std::vector<int> figure(input.ConsumeIntegralInRange(1, 9));
  for (int& value : figure) value = input.ConsumeIntegralInRange(0, 1) ? 1 + input.ConsumeIntegralInRange(0, 8) : 0;
  const int width = input.ConsumeIntegralInRange(1, static_cast<int>(figure.size()));
  figure.resize((figure.size() + width - 1) / width * width);

  Game game(archetypes, base, layers, input.ConsumeBool());
  game.systems.Core.SynchronizeView();
  const auto [values, valueLayers] = game.Values();
  // What the board holds, saved and restored, stays as it is from then on: a value past its kind's range may settle
  // once, and nothing grows or drifts with each restore.
  const auto restored = [&](const std::pair<std::vector<int>, Layers>& saved) {
    return Game(archetypes, saved.first, saved.second, false).Values();
  };
  // Not the tiles of several cells: absurd values can lay their footprints over each other, which read back as other
  // groups of cells.
  const auto singles = [](std::pair<std::vector<int>, Layers> board) {
    std::erase_if(board.second, [](const auto& layer) {
      return layer.first == MechanicBlockTypes::Curtain || layer.first == MechanicBlockTypes::AppleCrate;
    });
    return board;
  };
  const auto settles = [&](std::pair<std::vector<int>, Layers> saved) {
    saved = restored(saved);
    Fuzzing::Require(singles(restored(saved)) == singles(saved));
  };
  settles({values, valueLayers});

  GameplayCoreSystem& core = game.systems.Core;
  core.SetFigureData(FigureId{1}, width, static_cast<int>(figure.size()) / width, ShapeColor::Blue, figure);
  core.SetActiveFigure(FigureId{1});
  for (int cell = 0; cell < kBoardCells; ++cell)
    if (core.UpdateFigurePlacementIntent(FigureId{1}, {cell % 8, cell / 8}, true)) break;
  settles(game.Values());
  return 0;
}
