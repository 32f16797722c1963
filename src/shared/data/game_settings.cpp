#include "shared/data/game_settings.h"

#include "engine/io/preferences.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "shared/content/network_state.h"
#include "shared/debug/offline_debug_state.h"

namespace Kestrel {
namespace {

template <class Flags>
Flags Converted(const std::vector<std::string>& names) {
  if (const std::optional<Flags> flags = ConvertStringsToEnum<Flags>(names)) return *flags;
  throw std::runtime_error(fmt::format("{} not properly initialized.", EnumTableOf(Flags()).typeName));
}

template <class Flags>
Flags Cached(const std::vector<std::string>& names, std::optional<Flags>& cache) {
  if (!cache) cache = Converted<Flags>(names);
  return *cache;
}

}  // namespace

GameModes ScoreStreakMechanicDataModel::Modes(const std::vector<std::string>& names, std::optional<GameModes>& cache) {
  return Cached(names, cache);
}

JourneyGoalType ScoreStreakMechanicDataModel::Goals(const std::vector<std::string>& names,
                                                    std::optional<JourneyGoalType>& cache) {
  return Cached(names, cache);
}

// Offline, the server cannot tell, so the developers' devices are.
bool GameSettingsDataModel::IsDebugModeEnabled() const {
  return (IsOfflineQry::Execute() && OfflineDebugState::IsOfflineDebugEnabled()) ||
         Corvane::SDK::GameServer().DebugMode();
}

void GameSettingsDataModel::SetDebugModeEnabled(bool enabled) { Preferences::SetInt("CRV-DEBUG-OVERRIDE", enabled); }

void ScoreStreakMechanicDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, legacyHudEnabledInGameModes, legacyHudEnabledInGoalTypes, heartHudEnabledInGameModes,
              heartHudEnabledInGoalTypes, comboStreakTextEnabledInGameModes, comboStreakTextEnabledInGoalTypes,
              pointsNumberEnabledInGameModes, pointsNumberEnabledInGoalTypes, feedbackTextEnabledInGameModes,
              feedbackTextEnabledInGoalTypes);
  if (!m.Reading()) return;
  // Refused here, since a list that does not convert would throw in the middle of every move.
  try {
    for (const auto* modes :
         {&legacyHudEnabledInGameModes, &heartHudEnabledInGameModes, &comboStreakTextEnabledInGameModes,
          &pointsNumberEnabledInGameModes, &feedbackTextEnabledInGameModes})
      Converted<GameModes>(*modes);
    for (const auto* goals :
         {&legacyHudEnabledInGoalTypes, &heartHudEnabledInGoalTypes, &comboStreakTextEnabledInGoalTypes,
          &pointsNumberEnabledInGoalTypes, &feedbackTextEnabledInGoalTypes})
      Converted<JourneyGoalType>(*goals);
  } catch (const std::exception& error) {
    m.Fail(error.what());
  }
}

void AudioConfigDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, voiceOverStartsEnabled); }

void SagaConfigDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, enabled); }

void GameServerSettingsJourneyDataModel::Members(JsonMembers& m) {
  m("invisible_hand_overrides", InvisibleHandOverrides);
}

}  // namespace Kestrel
