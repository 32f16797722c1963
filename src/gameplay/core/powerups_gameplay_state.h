// The power-up part of the game in play: the power-ups' ids and the record that each one's settings extend, which
// power-up is running, and how many of each this game used and was given. The counts travel in the saved game; they
// are emptied before and after every game. The settings themselves are the power-ups' own (powerups_config.h).
#pragma once

#include "prelude.h"
#include "shared/data/saved_game.h"

namespace Kestrel {

struct PowerupsConstants {
  static constexpr std::string_view PowerupShuffle = "powerup-shuffle", PowerupMagnet = "powerup-magnet",
                                    PowerupBankTornado = "powerup-bank-tornado";
  static constexpr std::string_view DataDirectoryPath = "powerups", ProgressionFileName = "powerups-progression.json";
  static constexpr std::string_view VisualDatabaseKey = "powerups";
};

// Built afresh by its provider after every remote update; nobody changes one once it is built.
struct BasePowerupConfig {
  virtual ~BasePowerupConfig() = default;

  std::string powerupID;
  bool enabled = false;
  int maxOwnedAmount = 0;
  int journeyUnlockLevel = 0;  // The 1-based saga level from which it can be used.
  int amountGivenOnUnlock = 0, amountGivenOnAdWatch = 0;
};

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
