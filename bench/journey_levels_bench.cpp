#include <benchmark/benchmark.h>

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/scene/app.h"
#include "shared/data/journey_file.h"
#include "tests/driver/level_games.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace Kestrel;
using namespace Testing;

// Not a matter of speed: how the served journeys' levels play. Each iteration is one player, who gets five attempts of
// their own. See docs/journey-levels.md.
//
//   quendrix-bench --benchmark_filter='JourneyLevel/0/' --benchmark_counters_tabular=true
//
// The first argument picks a levels file of the server in name order, the second a level.
std::vector<Files::Path> LevelsFiles() {
  std::vector<Files::Path> files = Files::List(Resources::Path("server/public/journeys"));
  std::ranges::sort(files);
  return files;
}

void JourneyLevel(benchmark::State& state) {
  const Files::Path file = LevelsFiles().at(state.range(0));
  const auto journey = ParseJson<GameServerJourneyDataModel>(Files::ReadText(file).value());
  if (state.range(1) >= std::ssize(journey.levels)) return state.SkipWithError("no such level");
  const GameServerLevelDataModel& level = journey.levels.at(state.range(1));

  TempFolder temp;
  DataDirectory::Open(temp.path);
  const App app;
  LevelGames competent, random;
  competent.games.config = random.games.config = ServedDifficultyOf(level);
  const LevelTrial trial = TrialOf(level);

  Random randomness(1);
  const BotGames::Player randomPlayer = [&](const BotPosition& position) { return RandomMove(position, randomness); };
  double players = 0, wonWithinFive = 0, attempts = 0, randomWins = 0;
  for (auto _ : state) {
    const std::uint64_t seed = players++;
    if (const int needed = competent.AttemptsToWin(CompetentMove, trial, seed)) {
      ++wonWithinFive;
      attempts += needed;
    }
    randomWins += random.AttemptsToWin(randomPlayer, trial, seed) > 0;
  }
  state.counters["target"] = trial.target;
  state.counters["difficulty"] = static_cast<int>(level.levelDifficulty);
  state.counters["won_%"] = 100 * wonWithinFive / players;
  state.counters["attempts"] = wonWithinFive > 0 ? attempts / wonWithinFive : 0;
  state.counters["random_won_%"] = 100 * randomWins / players;
}
BENCHMARK(JourneyLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 3, 1), benchmark::CreateDenseRange(0, 39, 1)})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
