// Lifetime figures about the player, for the rules that unlock things. Only the two counts of lost games are kept here,
// in a file that is read for each question; the rest is asked of its owner.
#pragma once

#include "gameplay/core/app_stats.h"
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

// The file is read once: the record then stays in memory, since the leagues' unlock rule asks for it on every cleared
// block.
class AppStatsDataStorage : public IAppStatsDataStorage {
 public:
  void Save(const AppStatsDataState& state) override;
  AppStatsDataState Load() override;

 private:
  Palefern::PersistentJsonService file_{"SimpleStorage", "app_stats.json"};
  std::optional<AppStatsDataState> held_;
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
