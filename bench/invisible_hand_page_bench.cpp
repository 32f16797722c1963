// The developer tools over a classic game: opening the menu, its page of shape selection with a button for every shape
// of the catalogue, and each testers' bench (the screen, page or panel built and laid out, and the frame drawn), and a
// frame while a bench is open.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "engine/di/lifetime_scope.h"
#include "gameplay/core/shape_catalogue.h"
#include "tools/debug/debug_screen_presenter.h"
#include "tools/debug/invisible_hand_debug_category.h"
#include "tools/debug/test_benches.h"

namespace Kestrel {
namespace {

// From a closed menu to its main page on the screen.
void DebugMenuOpening(benchmark::State& state) {
  DrawnGame game;
  const auto presenter = DebugScreenPresenter::GetDebugScreenPresenter();
  for (auto _ : state) {
    const Task<> opening = presenter->ShowMainMenu();
    while (!opening.IsDone()) game.Frame();
    game.Frame();
    state.PauseTiming();
    game.driver.Back();  // Closes the menu: its screen goes.
    game.driver.RunFrames(2);
    state.ResumeTiming();
  }
}
BENCHMARK(DebugMenuOpening)->Unit(benchmark::kMillisecond);

void InvisibleHandPage(benchmark::State& state) {
  DrawnGame game;
  const auto presenter = DebugScreenPresenter::GetDebugScreenPresenter();
  presenter->ShowMainMenu();
  game.driver.RunFrames(2);
  const auto page = LifetimeScope::Root().Resolve<DebugMenu::InvisibleHandDebugCategory>();
  for (auto _ : state) {
    presenter->SetNewScreen(page);
    game.Frame();
    state.PauseTiming();
    game.driver.Back();  // To the main page again.
    state.ResumeTiming();
  }
  state.counters["buttons"] = static_cast<double>(ShapeState::AllShapes().size());
}
BENCHMARK(InvisibleHandPage)->Unit(benchmark::kMillisecond);

void DebugBenchOpening(benchmark::State& state) {
  DrawnGame game;
  const auto bench = static_cast<DebugBench>(state.range(0));
  state.SetLabel(EnumName(bench));
  for (auto _ : state) {
    Node* panel = OpenDebugBench(bench);
    game.Frame();
    state.PauseTiming();
    if (!panel) state.SkipWithError("the game builds no such bench");
    if (panel) panel->Destroy();
    game.driver.RunFrames(2);
    state.ResumeTiming();
  }
}
BENCHMARK(DebugBenchOpening)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The downloads bench writes its status line every frame.
void DebugBenchFrame(benchmark::State& state) {
  DrawnGame game;
  const auto bench = static_cast<DebugBench>(state.range(0));
  state.SetLabel(EnumName(bench));
  if (!OpenDebugBench(bench)) state.SkipWithError("the game builds no such bench");
  game.Frame();
  for (auto _ : state) game.Frame();
}
BENCHMARK(DebugBenchFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
