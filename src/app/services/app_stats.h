// Lifetime figures about the player, for the rules that unlock things. Only the two counts of lost games are kept here,
// in a file that is read for each question; the rest is asked of its owner.
#pragma once

#include "kit/analytics/game_end_reason.h"
#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct IDateTimeProvider;
struct IJourneyDataProvider;
struct ISaveService;

struct AppStatsDataState {
  int TotalClassicGamesLostCount = 0, TotalJourneyGamesLostCount = 0;

  void Members(JsonMembers& m);
};

struct IAppStatsDataStorage {
  virtual ~IAppStatsDataStorage() = default;
  virtual void Save(const AppStatsDataState& state) = 0;
  // A new record for a file that is missing or damaged.
  virtual AppStatsDataState Load() = 0;
};

class AppStatsDataStorage : public IAppStatsDataStorage {
 public:
  void Save(const AppStatsDataState& state) override;
  AppStatsDataState Load() override;

 private:
  Palefern::PersistentJsonService file_{"SimpleStorage", "app_stats.json"};
};

struct IAppStats {
  virtual ~IAppStats() = default;
  virtual int TotalSessionCount() const = 0;
  virtual int TotalClassicGamesLostCount() const = 0;
  virtual int JourneyLevelReached() const = 0;
  // Unlike TotalGamesPlayed, this counts the lost journey games too.
  virtual int GetTotalGamesPlayed() const = 0;
  // Calendar days in UTC; 0 when the date of the installation is unknown or still to come.
  virtual int GetDaysFromGameFirstOpen() const = 0;
  virtual GameModes LastPlayedGameMode() const = 0;

  int GetTotalClassicAndJourneyProgress() const { return TotalClassicGamesLostCount() + JourneyLevelReached(); }
  int TotalGamesPlayed() const { return GetTotalClassicAndJourneyProgress(); }
};

class AppStats : public Object, public IAppStats, public IStartable {
 public:
  explicit AppStats(Container& container);
  void Start() override;

  int TotalSessionCount() const override;
  int TotalClassicGamesLostCount() const override { return storage_->Load().TotalClassicGamesLostCount; }
  int JourneyLevelReached() const override;
  int GetTotalGamesPlayed() const override;
  int GetDaysFromGameFirstOpen() const override;
  GameModes LastPlayedGameMode() const override;

 private:
  void GameFinished(GameModes mode, Corvane::GameEndReason reason);

  std::shared_ptr<ISaveService> saveService_;
  std::shared_ptr<IDateTimeProvider> clock_;
  std::shared_ptr<IAppStatsDataStorage> storage_;
  std::shared_ptr<IJourneyDataProvider> journey_;
};

}  // namespace Kestrel
