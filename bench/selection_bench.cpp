#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/statistics.h"
#include "engine/io/data_directory.h"
#include "engine/scene/app.h"
#include "gameplay/logic/special_shapes.h"
#include "gameplay/session/game_states.h"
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

// Choosing one bank, over the boards that a competent player meets.
void DealBank(benchmark::State& state) {
  const BareApp app;
  BotGames games;
  std::vector<std::pair<BoardMask, int>> boards;
  games.OnDealt.Subscribe(WholeRun(), [&](BoardMask filled, const ShapeList&) {
    boards.emplace_back(filled, GameStates::Get().BankRefreshCount);
  });
  for (int seed = 0; boards.size() < 20000; ++seed) games.Play(CompetentMove, seed);

  std::vector<double> microseconds;
  for (auto _ : state) {
    const auto [filled, count] = boards[microseconds.size()];
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(games.Deal(filled, count));
    microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_us"] = Percentile(microseconds, 0.5);
  state.counters["p99.9_us"] = Percentile(microseconds, 0.999);
}
BENCHMARK(DealBank)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Not a matter of speed: how long games last and what is dealt. See docs/difficulty.md.
void Difficulty(benchmark::State& state, bool competent) {
  const BareApp app;
  BotGames games;
  Random random(1);
  std::map<std::string, int> dealtByShape, dealtByFamily;
  double dealt = 0, repeats = 0, earlyBanks = 0, earlyBanksThatAllFit = 0;
  games.OnDealt.Subscribe(WholeRun(), [&](BoardMask, const ShapeList& bank) {
    for (const auto& shape : bank) {
      ++dealt;
      ++dealtByShape[shape->name];
      ++dealtByFamily[GetShapeIdWithoutSuffixQry::Execute(shape->name)];
    }
    repeats += std::set(bank.begin(), bank.end()).size() < bank.size();
    if (GameStates::Get().BankRefreshCount >= 10) return;
    ++earlyBanks;
    earlyBanksThatAllFit += std::ranges::all_of(bank, &ShapeData::CanBePlaced);
  });

  std::vector<int> moves;
  const BotGames::Player randomPlayer = [&](const BotPosition& position) { return RandomMove(position, random); };
  for (auto _ : state) moves.push_back(games.Play(competent ? CompetentMove : randomPlayer, moves.size()));

  for (const auto [name, share] :
       {std::pair("moves_p10", 0.1), {"moves_p50", 0.5}, {"moves_p90", 0.9}, {"moves_max", 1}})
    state.counters[name] = Percentile(moves, share);
  state.counters["early_all_fit_%"] = 100 * earlyBanksThatAllFit / earlyBanks;
  state.counters["twins_%"] = 100 * repeats / (dealt / 3);
  state.counters["top_shape_%"] =
      100 * std::ranges::max_element(dealtByShape, {}, [](auto& entry) { return entry.second; })->second / dealt;
  state.SetLabel(Join(dealtByFamily, " ",
                      [&](auto& entry) { return fmt::format("{} {:.1f}", entry.first, 100 * entry.second / dealt); }));
}
BENCHMARK_CAPTURE(Difficulty, competent, true)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Difficulty, random, false)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
