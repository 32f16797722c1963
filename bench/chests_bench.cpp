// What the chest-open pop-up's frames cost over the lobby: while the closed chest waits, while it opens, and once its
// cards are out.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/ui/input.h"
#include "engine/ui/stage.h"
#include "kit/core/inventory.h"
#include "meta/journey/inventory/item_containers.h"
#include "meta/puzzles/chests/chest_open_popup.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

// A gold chest of three power-ups in the pop-up, drawn as a window of a phone's size would draw it.
struct DrawnChestPopup : DrawnRunningGame {
  DrawnChestPopup() {
    Reach(driver, Destination::Lobby);
    driver.Wait(3);
    ShowAChest();
  }
  // Stores the chest and gives its pop-up the turn, as the pop-up sequence does; it has sprung in after a second, drawn
  // as a window draws it, so that what the pop-up readies while it waits (its art, the cards' page a few bands a frame)
  // is up before the tap, as it is for a player.
  void ShowAChest() {
    auto chest = std::make_shared<ItemsContainer>();
    chest->Id = 1;
    chest->Tier = 4;
    chest->Source = ItemSourceType::Saga;
    for (const auto& [type, count] : {std::pair{"shuffle_powerup", 2}, {"anvil_powerup", 1}, {"tornado_powerup", 3}})
      chest->Content.push_back(std::make_shared<Corvane::InventoryItemData>(type, count));
    LifetimeScope::Root().Resolve<IItemContainersStorage>()->AddContainer(chest);
    AppState::SetState("popups", ChestOpenPopupController::PopupName);
    for (int frame = 0; frame < Driver::kFramesPerSecond; ++frame) Frame();
  }
  ChestOpenPopupController& Popup() const {
    return *Handle(Scenes::Get().Active()->Root().Find<ChestOpenPopupController>());
  }
};

void ChestPopupClosedFrame(benchmark::State& state) {
  DrawnChestPopup game;
  for (auto _ : state) game.Frame();
  state.counters["showing"] = AppState::GetState(ChestOpenPopupController::Context) == "show";
}
BENCHMARK(ChestPopupClosedFrame)->Unit(benchmark::kMillisecond)->MinTime(4);

// The cards bob until the pop-up closes, which it does two seconds after they land: far longer than these frames.
void ChestPopupCardsFrame(benchmark::State& state) {
  DrawnChestPopup game;
  game.Popup().delayBetweenResultsBeingShownAndClosing = 1e6f;
  game.Popup().openChestButton->Click();
  game.driver.Wait(3);
  for (auto _ : state) game.Frame();
  state.counters["cards"] = static_cast<double>(game.Popup().gachaRewardAnimationCtrl->CardCount());
}
BENCHMARK(ChestPopupCardsFrame)->Unit(benchmark::kMillisecond)->MinTime(4);

// The frames of an opening, from the tap until the pop-up has gone: the unlock's flash, the god ray, the shake, the
// cards' flights and sparks, the pause and the hide. Each iteration is one opening, timed by its slowest frame. The
// frame of the tap writes the grant and the store, as the pop-up must before anything moves, so it is reported apart.
// The frames take what the file worker has done and wait for none of it, as the game's do on the real clock.
void ChestOpeningFrame(benchmark::State& state) {
  DrawnChestPopup game;
  Files::WaitForResultsEachFrame(false);
  std::vector<double> slowest, median, tap;
  int mostCalls = 0, frameCount = 0;
  for (auto _ : state) {
    if (AppState::GetState(ChestOpenPopupController::Context) != "show") game.ShowAChest();
    const auto tappable = ListTappable();
    const auto button = std::ranges::find(tappable, "OpenChest", &Tappable::name);
    if (button == tappable.end()) return state.SkipWithError("the chest cannot be tapped");
    Input::Get().QueuePointerDown(button->point);
    game.Frame();
    Input::Get().QueuePointerUp(button->point);
    std::vector<double> frames;
    do {
      frames.push_back(MillisecondsOf([&] { mostCalls = std::max(mostCalls, game.Frame()); }));
    } while (AppState::GetState(ChestOpenPopupController::Context) != "none" && frames.size() < 1200);
    if (frames.size() < 60 || frames.size() == 1200) return state.SkipWithError("the opening did not play through");
    tap.push_back(frames.front());
    const std::vector<double> opening(frames.begin() + 1, frames.end());
    slowest.push_back(Percentile(opening, 1));
    median.push_back(Percentile(opening, 0.5));
    frameCount = static_cast<int>(frames.size());
    state.SetIterationTime(slowest.back() / 1000);
  }
  state.counters["median_ms"] = Percentile(median, 0.5);
  state.counters["max_ms"] = Percentile(slowest, 1);
  state.counters["tap_max_ms"] = Percentile(tap, 1);
  state.counters["frames"] = frameCount;
  state.counters["draw_calls"] = mostCalls;
}
BENCHMARK(ChestOpeningFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
