// The power-up part of the game in play: which power-up is running, and how many of each this game used and was given.
// The counts travel in the saved game; they are emptied before and after every game.
#pragma once

#include "gameplay/powerups/core/powerups_config.h"
#include "prelude.h"
#include "shared/data/saved_game.h"

namespace Kestrel {

struct PowerupsGameplayState : StaticState<PowerupsGameplayState> {
  PowerupsGameplayPersistenceDataModel PowerupsGameplayData;
  // Set from the trigger of a power-up to its completion.
  std::shared_ptr<BasePowerupConfig> ActivePowerup;
  // While the trigger or the completion saves the game, which nothing else may do while a power-up runs.
  bool SavingForPowerup = false;

  static bool IsActive(std::string_view powerupID) {
    const auto& active = Get().ActivePowerup;
    return active && active->powerupID == powerupID;
  }
  static void ResetBeforeGame() { Get().Clear(); }
  static void ResetAfterGame() { Get().Clear(); }

 private:
  void Clear() {
    PowerupsGameplayData.Clear();
    ActivePowerup.reset();
  }
};

}  // namespace Kestrel
