// Opening the developer menu in a classic game: from closed, where its screen is made and its main page shown, and
// its page of shape selection, with a button for every shape of the catalogue. Each is built, its list made and laid
// out, and the frame drawn.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "engine/di/lifetime_scope.h"
#include "gameplay/logic/shape_catalogue.h"
#include "tools/debug/debug_screen_presenter.h"
#include "tools/debug/invisible_hand_debug_category.h"

namespace Kestrel {
namespace {

void MenuFromClosed(benchmark::State& state) {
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
BENCHMARK(MenuFromClosed)->Unit(benchmark::kMillisecond);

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

}  // namespace
}  // namespace Kestrel
