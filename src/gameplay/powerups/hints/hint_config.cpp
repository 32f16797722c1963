/*
 * Turns the hints' remote record into the config structs their parts are built from, stores the
 * suppression counters, and prefixes the hints' log lines. Reading goes from the JSON keys to the
 * flat record and from there to the nested config.
 */
#include "gameplay/powerups/hints/hint_config.h"

#include "gameplay/core/game_events.h"
#include "kit/core/remote_config.h"

namespace Kestrel {

void PowerupHintsConfigDataModel::Members(JsonMembers& m) {
  m("enabled", isEnabled);
  m("activation_inactivity", inactivityThresholdSeconds);
  m("activation_progress", progressionThresholdPercentage);
  m("shapes_placed_cooldown", shapesCooldown);
  m("hint_duration", hintDurationSeconds);
  m("suppression_threshold", suppressionThreshold);
  m("suppression_game_amount", supressedGamesAmount);
}

namespace PowerupsHints {

PowerupHintManagerConfig GSPowerupHintConfigProvider::Get() {
  const auto record = remoteConfig_->Get<PowerupHintsConfigDataModel>(ConfigKey);
  if (!record) return {};
  // The braces fill the structs by position. The trigger takes progress before inactivity, the
  // reverse of the record's order, and the two suppression numbers are both int, so swapping them
  // would still compile.
  return {record->isEnabled,
          {record->progressionThresholdPercentage, record->inactivityThresholdSeconds},
          {record->hintDurationSeconds},
          {record->shapesCooldown},
          {record->suppressionThreshold, record->supressedGamesAmount}};
}

void SuppressionStateProvider::SetSuppressedGames(int count) {
  // The value is stored before the event is raised, so a save made in answer to it already holds
  // the new count.
  data_->hintGamesSupressed = count;
  GameEvents::Get().TriggerSaveGame.Raise();
}

void SuppressionStateProvider::SetFailedAttempts(int count) {
  data_->failedAttempts = count;
  GameEvents::Get().TriggerSaveGame.Raise();
}

void HintsDebugUtil::Log(std::string_view message) { Log::Info("[Hints] {}", message); }
void HintsDebugUtil::LogError(std::string_view message) { Log::Error("[Hints] {}", message); }

}  // namespace PowerupsHints
}  // namespace Kestrel
