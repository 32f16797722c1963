// What an own video ad costs: a frame of a classic game with the ad's 540x960 video playing over it. Each iteration
// is one whole ad: loaded some seconds before, as the provider has its video opened then, the frame that shows it,
// then ten seconds of frames. Allocations are counted by replacing the global operator new: over whole frames,
// compared with the same number of frames of the game alone, and over the ad's own work in each frame, which must
// allocate nothing once the video plays: the updates of the ad's canvas and video player (the close button's clock,
// decoding the frame that is due into the texture) and the drawing, which uploads that texture.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/media/video_player.h"
#include "kit/ads/ad_manager.h"
#include "kit/ads/own/video_player.h"
#include "kit/core/sdk.h"

namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace Kestrel {
namespace {

using Corvane::Ads::CorvaneAds::VideoCanvas;

// The ad's updates in each frame, bracketed by two meters that the canvas's template adds: the opening one on a node
// built just before the canvas, so that it starts, and so updates, right before the canvas's components; the closing
// one on the canvas's node after its video player.
struct AdUpdates {
  bool counting = false;
  std::size_t allocations = 0, frames = 0, framesThatAllocated = 0;
  std::int64_t decoded = 0;  // Video frames decoded between the meters: the video's work is inside them.

  std::size_t openedAt = 0;
  std::int64_t frameAtOpening = 0;
} adUpdates;

class OpeningMeter : public Component {
 public:
  Handle<VideoCanvas> canvas;

 private:
  void Update() override {
    if (!canvas) return GetNode().Destroy();
    adUpdates.openedAt = allocations;
    adUpdates.frameAtOpening = canvas->videoPlayer->Frame();
  }
};

class ClosingMeter : public Component {
  void Update() override {
    if (!adUpdates.counting) return;
    adUpdates.allocations += allocations - adUpdates.openedAt;
    adUpdates.framesThatAllocated += allocations > adUpdates.openedAt;
    adUpdates.decoded += GetNode().Get<VideoCanvas>()->videoPlayer->Frame() - adUpdates.frameAtOpening;
    ++adUpdates.frames;
  }
};

void MeterTheCanvas() {
  Template& canvas = VideoCanvas::CanvasTemplate();
  canvas = [build = canvas](Node& parent) -> Node& {
    auto& opening = parent.AddChild("OpeningMeter").Add<OpeningMeter>();
    Node& screen = build(parent);
    opening.canvas = screen.Get<VideoCanvas>();
    screen.Add<ClosingMeter>();
    return screen;
  };
}

void OwnVideoFrame(benchmark::State& state) {
  DrawnGame game;
  MeterTheCanvas();
  auto& ads = dynamic_cast<Corvane::Ads::AdManager&>(Corvane::SDK::Ads());
  Corvane::Ads::CorvaneAds::VideoPlayer player(ads);
  const std::string file = QUENDRIX_VIDEOS "/line_clear.webm";
  constexpr int kFrames = 600;  // Ten seconds at 60 a second.

  std::vector<double> frames, firsts, gameFrames;
  // So that the measurements themselves allocate nothing.
  frames.reserve(kFrames * state.max_iterations);
  gameFrames.reserve(kFrames * state.max_iterations);
  std::size_t gameAllocations = 0, videoAllocations = 0, gameDrawing = 0, videoDrawing = 0;
  // A frame as DrawnGame::Frame runs it, with the allocations of its drawing added to `drawing`.
  const auto frame = [&](std::size_t& drawing) {
    game.driver.RunFrames();
    const std::size_t before = allocations;
    game.offscreen.Draw();
    drawing += allocations - before;
  };
  for (auto _ : state) {
    // As the provider does when the ad loads: its video is opened while the game plays on.
    player.Prepare(file);
    for (int i = 0; i < 60; ++i) game.Frame();
    std::size_t before = allocations;
    for (int i = 0; i < kFrames; ++i) gameFrames.push_back(MillisecondsOf([&] { frame(gameDrawing); }));
    gameAllocations += allocations - before;
    // An ad loads seconds before it shows; pinned to one core of a loaded machine, the file worker and the opening's
    // thread may still be at it after these frames, so they are given that time here, off the clock. What they have
    // done reaches the player only in a frame, so frames go on, undrawn, until it has, or for half a minute.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!player.IsOpenedAhead(file) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      game.driver.RunFrames();
    }
    if (!player.IsOpenedAhead(file)) return state.SkipWithError("the video was not opened ahead");

    firsts.push_back(MillisecondsOf([&] {
      player.Play(file, "https://example.com", 5, {}, {}, {});
      game.Frame();
    }));
    // Once the first frames are past, the video reuses its buffers.
    for (int i = 0; i < 4; ++i) game.Frame();
    before = allocations;
    adUpdates.counting = true;
    for (int i = 0; i < kFrames; ++i) frames.push_back(MillisecondsOf([&] { frame(videoDrawing); }));
    adUpdates.counting = false;
    videoAllocations += allocations - before;
    if (player.Canvas()) player.Canvas()->RequestClose();
    game.Frame();
  }
  // Twenty ads in a row, after the first has warmed every cache, must leave the heap where it was.
  const auto playOne = [&] {
    player.Play(file, "https://example.com", 5, {}, {}, {});
    for (int i = 0; i < 30; ++i) game.Frame();
    if (player.Canvas()) player.Canvas()->RequestClose();
    for (int i = 0; i < 3; ++i) game.Frame();
  };
  playOne();
  const std::size_t heapBefore = mallinfo2().uordblks;
  for (int ad = 0; ad < 20; ++ad) playOne();
  state.counters["heap_growth_kb_over_20_ads"] =
      (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore)) / 1024;
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["game_median_ms"] = Percentile(gameFrames, 0.5);
  state.counters["slowest_ms"] = *std::ranges::max_element(frames);
  state.counters["first_ms"] = Percentile(firsts, 0.5);
  state.counters["game_allocations_per_frame"] = static_cast<double>(gameAllocations) / kFrames / state.iterations();
  state.counters["video_allocations_per_frame"] = static_cast<double>(videoAllocations) / kFrames / state.iterations();
  state.counters["game_drawing_allocations_per_frame"] =
      static_cast<double>(gameDrawing) / kFrames / state.iterations();
  state.counters["video_drawing_allocations_per_frame"] =
      static_cast<double>(videoDrawing) / kFrames / state.iterations();
  // Over frames that decode: the video's own work allocates nothing once it plays. Only a frame in which the ad does
  // something once, such as showing its close button (which logs it and brings the button's node to life), may.
  state.counters["ad_update_allocations"] = static_cast<double>(adUpdates.allocations);
  state.counters["ad_updates"] = static_cast<double>(adUpdates.frames);
  state.counters["ad_updates_that_allocated"] = static_cast<double>(adUpdates.framesThatAllocated);
  state.counters["ad_decoded_frames"] = static_cast<double>(adUpdates.decoded);
}
BENCHMARK(OwnVideoFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace Kestrel
