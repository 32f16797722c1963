#include "bench/rule_bench.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/powerups/board/bank_tornado_result.h"
#include "gameplay/powerups/board/magnet_result.h"
#include "gameplay/powerups/board/shuffle_result.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "tests/driver/bot_games.h"

namespace {

using namespace Kestrel;
using namespace Testing;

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
  TimeEach<PlayedBoard>(state, boards, [&](const PlayedBoard& played) {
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
  TimeEach<PlayedBoard>(state, boards, [&](const PlayedBoard& played) {
    benchmark::DoNotOptimize(GetMagnetPowerupBoardResultsQry::Execute(played.board, config));
  });
}
BENCHMARK(MagnetResult)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The tornado's new bank for banks that a competent player is dealt, with the shipped odds of forced fits. Every
// fourth bank is all apples, which no new shape can hold with a block beneath each, so that every split is tried and
// fails before the current shapes are kept.
void BankTornado(benchmark::State& state) {
  const BareApp app;
  BotGames games;
  std::vector<BankTornadoGame> banks;
  const auto invisibleHand = std::make_shared<InvisibleHandConfigData>(games.config);
  games.OnDealt.Subscribe(WholeRun(), [&](BoardMask filled, const ShapeList& shapes) {
    BankTornadoGame& game = banks.emplace_back();
    game.database = ShapeState::GetShapeDatabase();
    game.invisibleHand = invisibleHand;
    game.board = {filled};
    game.openCells = std::popcount(~filled);
    for (int slot = 0; slot < 3; ++slot) {
      auto& record = game.currentShapes.emplace_back(std::make_shared<ShapeDTO>(shapes[slot]->ToDto()));
      for (int& value : *record->shapeData) value *= 1 + (slot + banks.size()) % 7;
      if (banks.size() % 4 == 0)
        record->shapeMechanicsData.emplace().insert_or_assign(MechanicBlockTypes::Apple, *record->shapeData);
    }
  });
  for (int seed = 0; banks.size() < 4000; ++seed) games.Play(CompetentMove, seed);
  banks.resize(4000);
  BankTornadoPowerupConfig config;
  config.enabled = true;
  config.forcedPerfectFitMaxAmount = {{0.6f, 1}, {0.4f, 0}};
  config.forcedComplimentaryFitMaxAmount = {{0.5f, 1}, {0.5f, 2}};
  Random random(1);
  TimeEach<BankTornadoGame>(state, banks, [&](const BankTornadoGame& game) {
    benchmark::DoNotOptimize(GetBankTornadoPowerupResultsQry::Execute(config, game, random));
  });
}
BENCHMARK(BankTornado)->Iterations(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
