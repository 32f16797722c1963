/*
 * Gives up the current game: marks the player as cleared and deletes the mode's save, then shows
 * an interstitial or, for a restart, also reports the game as abandoned.
 */
#include "gameplay/session/clear_session_data.h"

#include "gameplay/core/game_ads.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/session/game_finished.h"

namespace Kestrel {

void ClearSessionDataCtrl::OnlyClear() {
  GamePersistenceState::Get().PlayerCleared = true;
  const GameModes mode = GameStates::Get().GameMode();
  if (mode == GameModes::Classic || mode == GameModes::Journey) GamePersistenceState::ClearSaveForGameMode(mode);
}

void ClearSessionDataCtrl::Clear() const {
  OnlyClear();
  // Nothing here sets the flag back, so after one restart Clear shows no interstitial on this
  // component again.
  if (wasCalledFromRestart_) return;
  IGameAds::Current()->ShowInterstitial("game_open_abandon");
}

void ClearSessionDataCtrl::ClearAndSetGameStartTypeToRestart(std::function<void()> onAdCompleted) {
  // Must come before Clear, which reads it.
  wasCalledFromRestart_ = true;
  GameStates::Get().GameStartType = GameStartTypes::Restart;
  Clear();
  ReportGameEnded("abandon");
  IGameAds::Current()->ShowInterstitial("game_start_restart_settings", std::move(onAdCompleted));
}

}  // namespace Kestrel
