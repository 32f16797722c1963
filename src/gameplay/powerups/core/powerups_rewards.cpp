/*
 * Adds stock to a power-up's saved record, marks records as unlocked, and walks the config list to
 * unlock what the journey has reached. The walk passes each match to the unlock command first and
 * the reward command second, and both fetch the same progression record by id. A missing config or
 * record ends a command with nothing changed, and a changed record is followed by a request to
 * save.
 */
#include "gameplay/powerups/core/powerups_rewards.h"

#include "gameplay/core/journey_level.h"
#include "gameplay/powerups/core/powerups_analytics.h"
#include "gameplay/powerups/core/powerups_progression.h"

namespace Kestrel {

void RewardPowerupCmd::Execute(std::string_view powerupID, int amount, PowerUpSourceType source,
                               bool canExceedMaxOwned) {
  if (PowerupsConfigStateSingleton::AnyEnabled())
    Execute(GetPowerupFromIdQry::Execute(powerupID), amount, source, canExceedMaxOwned);
}

void RewardPowerupCmd::Execute(const std::shared_ptr<BasePowerupConfig>& config, int amount, PowerUpSourceType source,
                               bool canExceedMaxOwned) {
  if (!config || !PowerupsConfigStateSingleton::AnyEnabled()) return;
  const auto record = GetPowerupProgressionFromIdQry::Execute(config->powerupID);
  if (!record) return;
  if (amount < 0) {
    // A chest or a record that asks for less than nothing must not take power-ups away.
    Log::Error("[JQ][RewardPowerupCmd] {} of {} from {}: a negative grant counts as none", amount, config->powerupID,
               source);
    amount = 0;
  }
  // With a cap of 10 and 8 owned, a grant of 5 is cut to 2.
  if (!canExceedMaxOwned) amount = std::min(amount, config->maxOwnedAmount - record->amountOwned);
  // The stock stops at the largest count it can hold, and what is added is what it took.
  amount = std::min(amount, std::numeric_limits<int>::max() - std::max(record->amountOwned, 0));
  record->amountOwned += amount;
  // Listeners get the amount left after the cuts, not the one asked for, and the stock already
  // includes it. The event is raised even when that amount is 0.
  PowerupsEvents::Get().RewardPowerupAdded.Raise(config->powerupID, amount, source);
  PowerupsProgressionState::MarkSaveDirty();
}

void UnlockPowerupCmd::Execute(const std::shared_ptr<BasePowerupConfig>& config) {
  if (!config) return;
  const auto record = GetPowerupProgressionFromIdQry::Execute(config->powerupID);
  // Leaving early for an unlocked record keeps the analytics event and the save mark to the one
  // call that changes something.
  if (!record || record->unlocked) return;
  record->unlocked = true;
  TriggerPowerupUnlockedShownAnalyticsCmd::Execute(config->powerupID);
  PowerupsProgressionState::MarkSaveDirty();
}

void TriggerPowerupsUnlockingCmd::Execute(int levelOffset) {
  if (!PowerupsConfigStateSingleton::AnyEnabled()) return;
  const int level = JourneyLevel::Get().sagaLevel;
  const auto all = GetAllPowerupsQry::Execute();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& config = all[i];
    if (!config) {
      Log::Error("Powerup data is null; Index {}", i);
      continue;
    }
    const auto record = GetPowerupProgressionFromIdQry::Execute(config->powerupID);
    // With sagaLevel 4 and an offset of 0 the left side is 5, so a power-up for level 5 passes and
    // one for level 6 waits.
    if (!config->enabled || !record || record->unlocked || levelOffset + level + 1 < config->journeyUnlockLevel)
      continue;
    // This sets the flag tested above, so a later walk skips the power-up and the grant below is
    // not given twice.
    UnlockPowerupCmd::Execute(config);
    RewardPowerupCmd::Execute(config, config->amountGivenOnUnlock, PowerUpSourceType::InGame);
  }
}

}  // namespace Kestrel
