/*
 * Adds up a game's played seconds tick by tick and saves them under a key made from the current
 * game mode. Construction loads that mode's count but leaves it paused, so time runs only after
 * Resume.
 */
#include "gameplay/core/game_length.h"

#include "engine/di/lifetime_scope.h"
#include "engine/scene/app.h"
#include "gameplay/core/game_states.h"
#include "shared/services/saved_values.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

std::string Key() { return fmt::format("{}_game_length", GameStates::Get().GameMode()); }

}  // namespace

GameLenghtStopwatch::GameLenghtStopwatch(Container& container)
    : saveService_(container.Resolve<ISaveService>()), value_(saveService_->GetFloat(Key())) {}

std::shared_ptr<IGameLenghtStopwatch> GameLenghtStopwatch::GetGameLenghtStopwatch() {
  return LifetimeScope::Current().Resolve<IGameLenghtStopwatch>();
}

void GameLenghtStopwatch::Reset() {
  value_ = 0;
  // Below second 0, so the first counted tick saves.
  lastSavedSecond_ = -1;
  isPaused_ = true;
  saveService_->SetFloat(Key(), 0);
}

void GameLenghtStopwatch::Tick() {
  const AppEvents& app = AppEvents::Get();
  if (isPaused_ || app.isPaused || !app.isFocused || AppState::GetState(AppState::DefaultContent) != "game") return;
  value_ += Time::Get().delta;
  // Saves once per whole second: going from 3.98 to 4.01 writes, going on to 4.03 doesn't.
  if (Seconds() <= lastSavedSecond_) return;
  lastSavedSecond_ = Seconds();
  saveService_->SetFloat(Key(), value_);
}

}  // namespace Kestrel
