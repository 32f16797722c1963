// The game's settings. Each starts at its built-in value, and the game server's start-up response replaces it.
#pragma once

#include "prelude.h"
#include "shared/data/difficulty.h"
#include "shared/palefern/observable.h"

namespace Kestrel {

// In which game modes and for which kinds of goal each part of the streak display shows.
struct ScoreStreakMechanicDataModel {
  std::vector<std::string> legacyHudEnabledInGameModes{"Journey"};
  std::vector<std::string> legacyHudEnabledInGoalTypes{"Score", "Gems", "Balloons", "Fireworks"};
  std::vector<std::string> heartHudEnabledInGameModes{"None"};
  std::vector<std::string> heartHudEnabledInGoalTypes{"None"};
  std::vector<std::string> comboStreakTextEnabledInGameModes{"Classic", "Journey", "Tutorial"};
  std::vector<std::string> comboStreakTextEnabledInGoalTypes{"Score"};
  std::vector<std::string> pointsNumberEnabledInGameModes{"Classic", "Tutorial"};
  std::vector<std::string> pointsNumberEnabledInGoalTypes{"None"};
  std::vector<std::string> feedbackTextEnabledInGameModes{"Classic", "Journey", "Tutorial"};
  std::vector<std::string> feedbackTextEnabledInGoalTypes{"Score", "Gems", "Balloons", "Fireworks"};

  // Each converts its list at the first call and keeps the result. An empty list or an unknown name throws.
  GameModes LegacyHudEnabledInGameModes() const { return Modes(legacyHudEnabledInGameModes, modes_[0]); }
  JourneyGoalType LegacyHudEnabledInGoalTypes() const { return Goals(legacyHudEnabledInGoalTypes, goals_[0]); }
  GameModes HeartHudEnabledInGameModes() const { return Modes(heartHudEnabledInGameModes, modes_[1]); }
  JourneyGoalType HeartHudEnabledInGoalTypes() const { return Goals(heartHudEnabledInGoalTypes, goals_[1]); }
  GameModes ComboStreakTextEnabledInGameModes() const { return Modes(comboStreakTextEnabledInGameModes, modes_[2]); }
  JourneyGoalType ComboStreakTextEnabledInGoalTypes() const {
    return Goals(comboStreakTextEnabledInGoalTypes, goals_[2]);
  }
  GameModes PointsNumberEnabledInGameModes() const { return Modes(pointsNumberEnabledInGameModes, modes_[3]); }
  JourneyGoalType PointsNumberEnabledInGoalTypes() const { return Goals(pointsNumberEnabledInGoalTypes, goals_[3]); }
  GameModes FeedbackTextEnabledInGameModes() const { return Modes(feedbackTextEnabledInGameModes, modes_[4]); }
  JourneyGoalType FeedbackTextEnabledInGoalTypes() const { return Goals(feedbackTextEnabledInGoalTypes, goals_[4]); }
  void Members(JsonMembers& m);

 private:
  static GameModes Modes(const std::vector<std::string>& names, std::optional<GameModes>& cache);
  static JourneyGoalType Goals(const std::vector<std::string>& names, std::optional<JourneyGoalType>& cache);

  mutable std::array<std::optional<GameModes>, 5> modes_;
  mutable std::array<std::optional<JourneyGoalType>, 5> goals_;
};

struct AudioConfigDataModel {
  bool voiceOverStartsEnabled = true;

  void Members(JsonMembers& m);
};

struct SagaConfigDataModel {
  bool enabled = false;

  void Members(JsonMembers& m);
};

struct GameServerSettingsJourneyDataModel {
  OrderedMap<std::string, std::string> InvisibleHandOverrides;  // From a level's key to a configuration's address.

  void Members(JsonMembers& m);
};

struct GameSettingsDataModel {
  template <class T>
  using Setting = Palefern::GenericObservable<T>;

  Setting<std::string> Version;
  Setting<bool> IsDailyModeActive{false}, IsTutorialModeActive{true};
  Setting<std::string> SupportEmail{"support@quendrix.invalid"}, SupportSubject{"Quendrix Support"};
  Setting<bool> ScreenNeverSleepEnabled{false}, InputMultitouchEnabled{false};
  Setting<ScoreStreakMechanicDataModel> ScoreStreakMechanicData{ScoreStreakMechanicDataModel()};
  Setting<AudioConfigDataModel> AudioConfig{AudioConfigDataModel()};
  Setting<SagaConfigDataModel> SagaConfig{SagaConfigDataModel{.enabled = true}};
  Setting<InvHandDdaClassicConfigDataModel> InvHandDdaClassicConfig;
  Setting<JourneyDifficultyTagConfigDataModel> JourneyDifficultyTag;
  Setting<GameServerSettingsJourneyDataModel> JourneyInvisibleHandOverrides;

  bool IsDebugModeEnabled() const;
  // The offline debug switch records each change here. Only a record: IsDebugModeEnabled does not read it.
  void SetDebugModeEnabled(bool enabled);
};

}  // namespace Kestrel
