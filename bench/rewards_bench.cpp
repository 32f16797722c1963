// A later start whose server grants that many rewards, each with a transaction id, from the game's setup until the
// lobby takes a tap and every grant has been taken up, on the real clock. Each iteration starts again on the same data,
// as the grants stay granted, and the slowest frame of it is counted: a grant must cost no frame its smoothness. That
// frame is the driver's own measure, a frame's work without the waits that keep its virtual clock in step with the
// server and the game's threads (up to a 60th of a second for an answer each frame), which the game on the real clock
// never makes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>

#include "backend/listener.h"
#include "backend/server.h"
#include "bench/statistics.h"
#include "engine/io/files.h"
#include "kit/core/rewards.h"
#include "kit/core/sdk.h"
#include "tests/driver/driver.h"
#include "tests/driver/player.h"
#include "tests/support/temp_folder.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::uintmax_t FolderBytes(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  for (const fs::path& file : Files::List(folder, Files::Depth::Recursive))
    if (file.extension() != ".log" && file.extension() != ".1") bytes += fs::file_size(file);
  return bytes;
}

void ReachLobbyWithGrants(benchmark::State& state) {
  const int grants = static_cast<int>(state.range(0));
  Backend::Server content;
  JsonArray granted;
  for (int id = 1; id <= grants; ++id)
    granted.emplace_back(
        JsonObject{{"user_reward_id", id}, {"transaction_id", fmt::format("GPA.{:04}-{:020}", id, id)}});
  content.rewards = std::move(granted);
  std::atomic<int> fetches = 0;
  Backend::Listener listener(0, [&](const HttpRequest& request) {
    if (Contains(request.url, "/rewards/unconsumed")) ++fetches;
    return content.Answer(request);
  });

  const Testing::TempFolder temp;
  GameOptions options{
      .dataDirectory = temp.path, .server = listener.Url(), .seed = 1, .clock = DateTime::Of(2026, 3, 4, 12)};
  {
    // Installed, through the tutorial, with a classic game under way.
    Driver driver(options);
    Reach(driver, Destination::Classic);
    Play(driver, 5);
  }
  const std::uintmax_t before = FolderBytes(temp.path);

  std::vector<double> ready, slowest;
  for (auto _ : state) {
    int taken = 0;
    const int fetchesBefore = fetches;
    const auto start = Clock::now();
    std::optional<Driver> driver;
    driver.emplace(options, [&] {
      Corvane::SDK::Rewards().RewardReceived.Subscribe(WholeRun(), [&](const Corvane::UserReward&) { ++taken; });
    });
    Reach(*driver, Destination::Lobby);
    const bool done = driver->WaitUntil([&] { return fetches > fetchesBefore && taken >= grants; }, 600);
    ready.push_back(MillisecondsBetween(start, Clock::now()));
    slowest.push_back(driver->State()["slowest_frame_ms"].As<double>());
    options.clock = DateTime::UtcNow();
    driver.reset();
    if (!done)
      return state.SkipWithError(
          fmt::format("{} of the grants taken up, {} fetches", taken, fetches - fetchesBefore).c_str());
    if (fs::exists(temp.path / "preferences.json.corrupt"))
      return state.SkipWithError("the preferences were set aside");
    state.SetIterationTime(ready.back() / 1000);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["ready_ms"] = Percentile(ready, 0.5);
  state.counters["slowest_frame_ms"] = Percentile(slowest, 1);
  state.counters["data_growth_kb"] = (static_cast<double>(FolderBytes(temp.path)) - before) / 1024;
  state.counters["preferences_kb"] = fs::file_size(temp.path / "preferences.json") / 1024.0;
  state.counters["peak_mb"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(ReachLobbyWithGrants)->Arg(0)->Arg(4000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
