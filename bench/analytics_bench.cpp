// Sending one batch of analytics: the texts of 50 records like those of a game, the body around them, and handing it
// to the game server's client, which logs it. The answer comes in a later frame, which is not counted.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/pipeline.h"
#include "kit/analytics/stat.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"

namespace Kestrel {
namespace {

void SendBatch(benchmark::State& state) {
  RunningGame game;
  Corvane::GameServer& server = Corvane::SDK::GameServer();
  const JsonObject payload{{"game_round_id", "0b6f8f5e-3d0a-4f3c-9a55-2f1d8c7b6a41"},
                           {"move_count", "12"},
                           {"score", "1480"},
                           {"streak", "3"},
                           {"lines_cleared", "2"},
                           {"cdnUrl", "offline-config"},
                           {"time", 18.25},
                           {"used_revive", false}};
  std::string body;
  body.reserve(524288);
  for (auto _ : state) {
    std::vector<Corvane::Stat> batch;
    for (int id = 1; id <= 50; ++id) {
      batch.push_back({.Id = id,
                       .Name = "Game_Event" + ToText(id),
                       .GameType = "Classic",
                       .ScreenName = "Game_Screen",
                       .Payload = payload,
                       .CreatedAt = "2026-03-04T12:00:00.0000000Z",
                       .AppVersion = "1.0.0",
                       .SessionNumber = 1});
      batch.back().Json = batch.back().MakeJson();
    }
    Corvane::WriteBatchBody(body, true, server.Token(), batch);
    const auto sent = server.HttpClient->PostTextAsync<Json, Json>("/api/v4/events/log", body);
    benchmark::DoNotOptimize(sent);
    state.PauseTiming();
    game.driver.RunFrames(2);
    state.ResumeTiming();
  }
}
BENCHMARK(SendBatch)->Unit(benchmark::kMicrosecond);

// Each call alone on the real clock, with a frame between calls that is not counted.
void TimeEachCall(benchmark::State& state, RunningGame& game, const std::function<void()>& call) {
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    call();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    game.driver.RunFrames(1);
    state.ResumeTiming();
  }
  state.counters["median_us"] = Percentile(times, 0.5);
  state.counters["p999_us"] = Percentile(times, 0.999);
}

// A whole "Game_End" as a lost classic game logs it: the front end's processors, its four trackers and the queue
// file's write, which the frame only hands to the file worker.
void LogGameEnd(benchmark::State& state) {
  RunningGame game;
  TimeEachCall(state, game, [] {
    Corvane::SDK::Analytics().LogGameEnd(
        Corvane::GameEndReason::Lose, "Game_Screen",
        JsonObject{{"score", 1480}, {"move_count", 12}, {"lines_cleared", 2}, {"time", 18.25}});
  });
}
BENCHMARK(LogGameEnd)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// An ad event through the kit's pipeline: its decorators, the four sinks and the queue file's write.
void LogAdEvent(benchmark::State& state) {
  RunningGame game;
  const auto pipeline = Corvane::SDKCore::GetModule<Corvane::IAnalytics>();
  TimeEachCall(state, game, [&] {
    pipeline->SendEvent({.Name = "Ad_Request_Interstitial",
                         .Categories = {"Global", "Ads", "MemoryInfo"},
                         .Payload = JsonObject{{"adunit", "interstitial-1"}, {"network", "dummy"}, {"funnel_id", 3}}});
  });
}
BENCHMARK(LogAdEvent)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Kestrel
