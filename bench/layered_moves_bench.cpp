// Moves of the layered engine on a check-only runtime, timed from the drop's placement intent to the final sequence
// of the settled board. Each run also reports how many arrays its arenas had to make or grow: after a first pass over
// the same moves, none.
#include "bench/rule_bench.h"
#include "gameplay/core/game_states.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/gameplay/session/layered/recorded_games.h"

namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using namespace Testing;

constexpr int kPlacements = 2000;

// Seeded bot games holding at least that many moves in all.
std::vector<RecordedGame> Games(int placements) {
  std::vector<RecordedGame> games = RecordBotGames(placements / 25, 60);
  int moves = 0;
  for (const RecordedGame& game : games) moves += std::ssize(game.moves);
  if (moves < placements) throw std::logic_error("The bot games are too short");
  return games;
}

void Report(benchmark::State& state, const std::vector<double>& microseconds, int newArrays) {
  state.counters["median_us"] = Percentile(microseconds, 0.5);
  state.counters["p99.9_us"] = Percentile(microseconds, 0.999);
  state.counters["new_arrays"] = newArrays;
}

// The moves of the games in order, each on the board that the game's earlier moves left.
void LayeredBotMoves(benchmark::State& state) {
  const BareApp app;
  GameStates::Get().SetGameMode(GameModes::Classic);
  const std::vector<RecordedGame> games = Games(kPlacements);
  GameplayRuntime runtime({}, true);
  for (const RecordedGame& game : games) PlayOn(runtime, game);
  const int warm = runtime.ArraysAllocated();

  std::vector<double> microseconds;
  std::size_t game = 0;
  int move = 0;
  runtime.SetGridData(std::vector<int>(kBoardCells), {}, true);
  for (auto _ : state) {
    if (move == std::ssize(games[game].moves)) {
      game = (game + 1) % games.size();
      move = 0;
      runtime.SetGridData(std::vector<int>(kBoardCells), {}, true);
    }
    DealIfDue(runtime, games[game], move);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(MakeMove(runtime, games[game], move));
    microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    runtime.FrameStep({1.f / 60});
    ++move;
  }
  Report(state, microseconds, runtime.ArraysAllocated() - warm);
}
BENCHMARK(LayeredBotMoves)->Iterations(kPlacements)->Unit(benchmark::kMicrosecond);

// A figure that fills the three top rows of the board with a tile of every kind, clearing them with what lies there.
void LayeredEveryKindMove(benchmark::State& state) {
  const BareApp app;
  GameStates::Get().SetGameMode(GameModes::Classic);
  const EveryKindBoard board;
  MechanicMap<std::vector<int>> layers;
  for (const auto& [type, values] : board.layers) layers.insert_or_assign(type, values);
  GameplayRuntime runtime({}, true);
  const auto setUp = [&] {
    runtime.SetGridData(board.base, layers, true);
    ShapeDTO figure{.shapeColor = ShapeColor::Red, .rows = 3, .cols = kBoardSize};
    figure.shapeData.emplace();
    for (int cell = 0; cell < 3 * kBoardSize; ++cell)
      figure.shapeData->push_back(runtime.TryGetBoardFacade()->IsCellFilled(CellPosition{cell}) ? 0 : 1);
    runtime.AddNewFigure(FigureId{1}, figure);
    runtime.SetDraggedFigure(FigureId{1});
  };
  const auto place = [&] {
    if (!runtime.UpdateFigurePlacementIntent(FigureId{1}, 0, 0, true)) throw std::logic_error("The figure was refused");
  };
  setUp();
  place();
  runtime.FrameStep({1.f / 60});
  const int warm = runtime.ArraysAllocated();

  std::vector<double> microseconds;
  for (auto _ : state) {
    setUp();
    const auto start = std::chrono::steady_clock::now();
    place();
    microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    runtime.FrameStep({1.f / 60});
  }
  Report(state, microseconds, runtime.ArraysAllocated() - warm);
}
BENCHMARK(LayeredEveryKindMove)->Iterations(kPlacements)->Unit(benchmark::kMicrosecond);

}  // namespace
