// What the power-ups report: uses, first uses, grants, presses on locked buttons and on video badges, unlocks and the
// closing of their popup, hints shown, and the per-power-up counts that the game's start and end events carry. The
// texts are what dashboards look for.
#pragma once

#include "gameplay/core/powerups_events.h"
#include "prelude.h"

namespace Kestrel {

namespace PowerupsHints {
struct IPowerupHintsManager;
}

struct PowerupsConstantsAnalytics {
  static constexpr const char *AdSourceKey = "ad", *InGameSourceKey = "in_game", *SagaChestSourceKey = "chest",
                              *LeaderboardChestSourceKey = "leaderboard_awards", *DetailKey = "detail",
                              *PowerupUnlockKey = "Powerup_Unlock", *PowerupKey = "powerup",
                              *PowerupNameKey = "Powerup_Name", *PowerupPrefix = "powerup-",
                              *InventorySuffix = "_inventory", *LockedPrefix = "locked_", *RewardedSuffix = "_rewarded",
                              *UsedSuffix = "_used", *FirstPrefix = "First_";
};

struct PowerUpSourceTypesMapper {
  // Empty for Unknown.
  static std::string GetString(PowerUpSourceType source);
};

// Reads the inventory before the use's completion changes it: the balance is what this use will leave.
struct TriggerPowerupUsedAnalyticsCmd {
  static void Execute(const std::string& powerupID, bool fromHint);
  // "powerup-bank-tornado" gives "First_Bank_Tornado_Used".
  static std::string FirstUseEventName(std::string_view powerupID);
};
struct TriggerPowerupRewardedAnalyticsCmd {
  static void Execute(const std::string& powerupID, int amount, PowerUpSourceType source);
};
struct TriggerPowerupPressedLockedAnalyticsCmd {
  static void Execute(const std::string& powerupID);
};
struct TriggerPowerupPressedRewardedVideoAnalyticsCmd {
  static void Execute(const std::string& powerupID);
};
struct TriggerPowerupUnlockedShownAnalyticsCmd {
  static void Execute(const std::string& powerupID);
};
struct TriggerPowerupUnlockedScreenClosedAnalyticsCmd {
  static void Execute(const std::string& powerupID);
};
struct TriggerPowerupHintShownAnalyticsCmd {
  static void Execute(const std::string& powerupID);
};

// Each by key, over the enabled power-ups in order; none while no power-up is enabled.
struct GetPowerupsInventoryAnalyticsQry {
  static std::optional<OrderedMap<std::string, int>> Execute();
};
struct GetPowerupsRewardedAnalyticsQry {
  static std::optional<OrderedMap<std::string, int>> Execute();
};
struct GetPowerupsUsedAnalyticsQry {
  static std::optional<OrderedMap<std::string, int>> Execute();
};

// In a game scene's scope: counts and reports each use, and reports each hint shown.
class GamePowerUpsAnalyticsHandler : public Object, public IStartable, public IDisposable {
 public:
  explicit GamePowerUpsAnalyticsHandler(Container& container);
  void Start() override;
  void Dispose() override;

  bool IsHintInAction(std::string_view powerupID) const;

 private:
  std::shared_ptr<PowerupsHints::IPowerupHintsManager> powerupHintsManager_;
};

// In the app's scope, so that grants outside a game are reported too.
class ProjectPowerUpsAnalyticsHandler : public Object, public IStartable, public IDisposable {
 public:
  void Start() override;
  void Dispose() override;
};

}  // namespace Kestrel
