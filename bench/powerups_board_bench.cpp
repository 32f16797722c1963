#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/statistics.h"
#include "engine/io/data_directory.h"
#include "engine/scene/app.h"
#include "gameplay/powerups/board/magnet_result.h"
#include "gameplay/powerups/board/shuffle_result.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "tests/driver/bot_games.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace Kestrel;
using namespace Testing;

struct BareApp {
  BareApp() { DataDirectory::Open(temp.path); }

  TempFolder temp;
  App app;
};

// The boards that a competent player meets, with the bank dealt on each.
struct PlayedBoard {
  BoardAndLayersData board;
  std::vector<IData> bank;
};

std::vector<PlayedBoard> PlayedBoards(BotGames& games, std::size_t count) {
  std::vector<PlayedBoard> boards;
  games.OnDealt.Subscribe(WholeRun(), [&](BoardMask filled, const ShapeList& shapes) {
    PlayedBoard& played = boards.emplace_back();
    for (int i = 0; i < kBoardCells; ++i)
      played.board.gridData[i / kBoardSize][i % kBoardSize] = (filled >> i & 1) != 0;
    for (const auto& shape : shapes)
      played.bank.push_back({.Data = shape->Parts, .Rows = shape->Rows, .Cols = shape->Cols, .ShapeData = shape});
  });
  for (int seed = 0; boards.size() < count; ++seed) games.Play(CompetentMove, seed);
  boards.resize(count);
  return boards;
}

void TimeBoards(benchmark::State& state, const std::vector<PlayedBoard>& boards,
                const std::function<void(const PlayedBoard&)>& run) {
  std::vector<double> microseconds;
  for (auto _ : state) {
    const PlayedBoard& played = boards[microseconds.size() % boards.size()];
    const auto start = std::chrono::steady_clock::now();
    run(played);
    microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_us"] = Percentile(microseconds, 0.5);
  state.counters["p99.9_us"] = Percentile(microseconds, 0.999);
}

// The shuffle's new board, filling up to two lines and carving holes for up to three shapes.
void ShuffleResult(benchmark::State& state) {
  const BareApp app;
  BotGames games;
  const auto boards = PlayedBoards(games, 20000);
  ShufflePowerupConfig config;
  config.enabled = config.cleanupIsolatedEmptyCells = true;
  config.amountOfLineClearsAfterShuffleProbabilities = {{1, 1}, {1, 2}};
  config.amountOfShapesPlaceableAfterShuffleProbabilities = {{1, 2}, {1, 3}};
  config.emptyCellsToInsertAroundIsolatedEmptyCellProbabilities =
      StaticShufflePowerupConfig::EmptyCellsToInsertAroundIsolatedEmptyCellProbabilities();
  TimeBoards(state, boards, [&](const PlayedBoard& played) {
    std::vector<const IData*> bank;
    for (const IData& shape : played.bank) bank.push_back(&shape);
    benchmark::DoNotOptimize(GetShufflePowerupBoardResultsQry::Execute(played.board, config, bank));
  });
}
BENCHMARK(ShuffleResult)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The magnet's new board with the shipped single pattern of all eight columns.
void MagnetResult(benchmark::State& state) {
  const BareApp app;
  BotGames games;
  const auto boards = PlayedBoards(games, 20000);
  MagnetPowerupConfig config;
  config.enabled = true;
  config.columnPatternProbabilities = StaticMagnetPowerupConfig::ColumnPatternProbabilities();
  TimeBoards(state, boards, [&](const PlayedBoard& played) {
    benchmark::DoNotOptimize(GetMagnetPowerupBoardResultsQry::Execute(played.board, config));
  });
}
BENCHMARK(MagnetResult)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
