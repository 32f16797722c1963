// What the live-operations creatives cost in a frame: reading a campaigns answer into the pipelines, storing a picture,
// and a game's first move while a thousand triggers wait offline.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/input.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "liveops/creatives/creative_processing.h"
#include "liveops/creatives/piggy_banks.h"

namespace Kestrel {
namespace {

using Clock = std::chrono::steady_clock;
using namespace Corvane::LiveOps;

// A campaigns answer as the stand-in gives the shop: three creatives, a lasting one, offers and pictures.
std::string ShopAnswer() {
  std::string text = Files::Read(Resources::Path("server/liveops/campaigns.json")).value();
  const Json campaigns = Json::Parse(Replace(text, "{server}", "https://server.quendrix.invalid"));
  Json creatives = JsonArray(), lasting = JsonArray();
  for (const Json& campaign : campaigns.Items()) {
    for (const Json& creative : campaign["creatives"].Items()) creatives.Add(creative);
    for (const Json& creative : campaign["lasting_creatives"].Items()) lasting.Add(creative);
  }
  return Json(JsonObject{{"creatives", creatives}, {"lasting_creatives", lasting}}).Dump();
}

struct NoFiles final : ILiveOpsFileDownloader {
  Task<std::shared_ptr<ILiveOpsFile>> DownloadFileAsync(DownloadFileModel) override { co_return nullptr; }
};

// The frame in which a campaigns answer arrives: it is read, its positions applied and its models handed to the
// campaign pipeline, which starts on the first.
void CampaignsAnswerFrame(benchmark::State& state) {
  RunningGame game;
  const std::string answer = ShopAnswer();
  const auto logger = std::make_shared<EngineLiveOpsLogger>(false);
  const auto container = std::make_shared<CreativeContainer>();
  const auto processor = std::make_shared<CreativeProcessor>(
      CreativeProcessorParts{std::make_shared<NoFiles>(), nullptr, logger, nullptr, container, nullptr, nullptr});
  CampaignCreativesDistributor campaigns, piggyBanks;
  CreativeModelReceivedMediator mediator(campaigns, piggyBanks, processor, processor);
  SequentialOfferCurrentPositionResponseDistributor positions(
      std::make_shared<SequentialOffersCurrentPositionsExpiration>(
          std::make_shared<FileDataCache<SequentialOffersCurrentPositionsData>>(logger, "/dev/null"), logger,
          std::make_shared<LiveOpsTime>()),
      logger);
  for (auto _ : state) {
    const auto response = ParseJson<LiveOpsCampaignsResponse>(answer);
    campaigns.Distribute(response);
    positions.Distribute(response);
    game.driver.RunFrames();
    state.PauseTiming();
    while (!processor->CreativeModelsQueue().empty()) game.driver.RunFrames();
    state.ResumeTiming();
  }
}
BENCHMARK(CampaignsAnswerFrame)->Unit(benchmark::kMillisecond);

// The frame in which a downloaded picture is stored as PNG in the pictures folder.
void PictureStoreFrame(benchmark::State& state) {
  RunningGame game;
  const auto logger = std::make_shared<EngineLiveOpsLogger>(false);
  LiveOpsPictureCache cache(game.temp.path / "pictures", logger);
  const auto picture = std::make_shared<Texture>(
      Bitmap::Decode(Files::Read(Resources::Path("server/public/liveops/pictures/banner.jpg")).value()).value());
  for (auto _ : state) {
    cache.CacheTexture("https://server.quendrix.invalid/liveops/pictures/@1/banner.jpg", picture);
    game.driver.RunFrames();
  }
}
BENCHMARK(PictureStoreFrame)->Unit(benchmark::kMillisecond);

// The slowest frame of a game's first move, offline with a thousand triggers queued from earlier runs: the game's
// start adds one more to the queue, which is written whole. Offline no remote configuration comes, so `layered` sets
// the layered engine's flag as the game's own override.
void FirstMoveWithQueuedTriggers(benchmark::State& state, bool layered) {
  std::vector<double> worst;
  for (auto _ : state) {
    state.PauseTiming();
    Testing::TempFolder temp;
    Json queue = JsonArray();
    for (int i = 0; i < 1000; ++i)
      queue.Add(JsonObject{{"key", "game_start"}, {"arguments", JsonObject{{"session_games_counter", i}}}});
    Files::CreateFolder(temp.path / "files/LiveOps");
    Files::Write(temp.path / "files/LiveOps/trigger_queue.json", queue.Dump());
    GameOptions options = BenchOptions(temp);
    options.offline = true;
    Driver driver(options, [layered] {
      if (layered) Corvane::SDK::RemoteConfig().SetLocalOverrides(kLayeredEngine);
    });
    driver.Wait(15);
    Reach(driver, Destination::Classic);
    if (IGameplayCompatibility::NewGameplay() != layered)
      return state.SkipWithError("the game was not played on the engine asked for");
    const auto move = NextMove(driver);
    if (!move) return state.SkipWithError("no move");
    const auto [from, to] = DragPath(move->slot, move->row, move->col);
    const auto timed = [&] {
      const auto start = Clock::now();
      driver.RunFrames();
      return MillisecondsSince(start);
    };
    Input& input = Input::Get();
    input.QueuePointerDown(from);
    double slowest = timed();
    for (int frame = 1; frame <= 8; ++frame) {
      input.QueuePointerMove(Lerp(from, to, frame / 8.0f));
      slowest = std::max(slowest, timed());
    }
    input.QueuePointerUp(to);
    for (int frame = 0; frame < 90; ++frame) slowest = std::max(slowest, timed());
    worst.push_back(slowest);
    state.SetIterationTime(slowest / 1000);
    state.ResumeTiming();
  }
  state.counters["max_ms"] = Percentile(worst, 1);
}
void FirstMoveWithQueuedTriggers(benchmark::State& state) { FirstMoveWithQueuedTriggers(state, false); }
BENCHMARK(FirstMoveWithQueuedTriggers)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstMoveWithQueuedTriggers, layered, true)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
