// What a frame costs when the player does nothing.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "engine/render/draw_list.h"
#include "engine/ui/stage.h"

namespace Kestrel {
namespace {

void IdleFrame(benchmark::State& state) {
  RunningGame game;
  for (auto _ : state) game.driver.RunFrames();
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

void ListDrawing(benchmark::State& state) {
  RunningGame game;
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    DrawScenes(list);
  }
}
BENCHMARK(ListDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Kestrel
