// What the chest-open pop-up's frames cost over the lobby: while the closed chest waits, and once its cards are out.
#include <benchmark/benchmark.h>

#include "app/shell/app_state.h"
#include "bench/running_game.h"
#include "engine/di/lifetime_scope.h"
#include "kit/core/inventory.h"
#include "meta/journey/chests/chest_open_popup.h"
#include "meta/journey/inventory/item_containers.h"

namespace Kestrel {
namespace {

// A gold chest of three power-ups in the pop-up, drawn as a window of a phone's size would draw it.
struct DrawnChestPopup : RunningGame {
  DrawnChestPopup() {
    Reach(driver, Destination::Lobby);
    driver.Wait(3);
    auto chest = std::make_shared<ItemsContainer>();
    chest->Id = 1;
    chest->Tier = 4;
    chest->Source = ItemSourceType::Saga;
    for (const auto& [type, count] : {std::pair{"shuffle_powerup", 2}, {"anvil_powerup", 1}, {"tornado_powerup", 3}})
      chest->Content.push_back(std::make_shared<Corvane::InventoryItemData>(type, count));
    LifetimeScope::Root().Resolve<IItemContainersStorage>()->AddContainer(chest);
    AppState::SetState("popups", ChestOpenPopupController::PopupName);
    driver.Wait(1);
    offscreen.Draw();
  }
  int Frame() {
    driver.RunFrames();
    return offscreen.Draw();
  }
  ChestOpenPopupController& Popup() const {
    return *Handle(Scenes::Get().Active()->Root().Find<ChestOpenPopupController>());
  }

  Platform::Offscreen offscreen{kPhonePixels};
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

}  // namespace
}  // namespace Kestrel
