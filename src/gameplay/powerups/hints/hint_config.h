// What steers the power-up hints: one remote record, read afresh for each game scene, and two suppression counters
// that live for the whole run. The counters have one holder, whose record is never replaced: a loaded save copies
// its values in, so whoever was handed that record sees them at once.
#pragma once

#include "prelude.h"
#include "shared/data/saved_game.h"

namespace Corvane {
class RemoteConfig;
}

namespace Kestrel {

// Under "powerups_config/hint_feature". What the JSON lacks is false or 0: there are no other defaults.
struct PowerupHintsConfigDataModel {
  bool isEnabled = false;
  float inactivityThresholdSeconds = 0;
  int progressionThresholdPercentage = 0;
  int shapesCooldown = 0;
  float hintDurationSeconds = 0;
  int suppressionThreshold = 0;
  int supressedGamesAmount = 0;

  void Members(JsonMembers& m);
};

struct PowerupHintsPersistenceDataModelExt {
  static void Copy(PowerupHintsPersistenceDataModel& copyTo, const PowerupHintsPersistenceDataModel& copyFrom) {
    copyTo.hintGamesSupressed = copyFrom.hintGamesSupressed;
    copyTo.failedAttempts = copyFrom.failedAttempts;
  }
};

class PowerupHintsState : public StaticState<PowerupHintsState> {
 public:
  static PowerupHintsState& Instance() { return Get(); }
  // Null leaves the counters as they are.
  static void Load(const PowerupHintsPersistenceDataModel* data) {
    if (data) PowerupHintsPersistenceDataModelExt::Copy(*Get().PowerupHints, *data);
  }

  const std::shared_ptr<PowerupHintsPersistenceDataModel> PowerupHints =
      std::make_shared<PowerupHintsPersistenceDataModel>();
};

namespace PowerupsHints {

struct PowerupHintTriggerConfig {
  int progressionThresholdPercentage = 0;
  float inactivityThresholdSeconds = 0;
};
struct PowerupHintConfig {
  float hintDurationSeconds = 0;
};
struct CooldownConfig {
  int shapesCooldown = 0;
};
struct SupressionConfig {
  int supressionThreshold = 0, supressedGamesAmount = 0;
};

struct PowerupHintManagerConfig {
  bool isEnabled = false;
  PowerupHintTriggerConfig trigger;
  PowerupHintConfig hint;
  CooldownConfig cooldown;
  SupressionConfig supression;
};

struct IPowerupHintConfigProvider {
  virtual ~IPowerupHintConfigProvider() = default;
  virtual PowerupHintManagerConfig Get() = 0;
};

class GSPowerupHintConfigProvider : public IPowerupHintConfigProvider {
 public:
  static constexpr std::string_view ConfigKey = "powerups_config/hint_feature";

  explicit GSPowerupHintConfigProvider(std::shared_ptr<Corvane::RemoteConfig> remoteConfig)
      : remoteConfig_(std::move(remoteConfig)) {}

  // All false or 0, which keeps the feature off, without a readable record.
  PowerupHintManagerConfig Get() override;

 private:
  std::shared_ptr<Corvane::RemoteConfig> remoteConfig_;
};

struct ISuppressionStateProvider {
  virtual ~ISuppressionStateProvider() = default;
  virtual void SetSuppressedGames(int count) = 0;
  virtual int GetSuppressedGames() = 0;
  virtual void SetFailedAttempts(int count) = 0;
  virtual int GetFailedAttempts() = 0;
};

// Every store asks for the running game to be saved, so the counters travel with it.
class SuppressionStateProvider : public ISuppressionStateProvider {
 public:
  explicit SuppressionStateProvider(std::shared_ptr<PowerupHintsPersistenceDataModel> data) : data_(std::move(data)) {}

  void SetSuppressedGames(int count) override;
  int GetSuppressedGames() override { return data_->hintGamesSupressed; }
  void SetFailedAttempts(int count) override;
  int GetFailedAttempts() override { return data_->failedAttempts; }

 private:
  std::shared_ptr<PowerupHintsPersistenceDataModel> data_;
};

// Every log line of the hints carries the prefix "[Hints] ".
struct HintsDebugUtil {
  static void Log(std::string_view message);
  static void LogError(std::string_view message);
};

}  // namespace PowerupsHints
}  // namespace Kestrel
