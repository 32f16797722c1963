// The game server may tune the journey's difficulty level by level. After each journey game its end report is kept in a
// small cache, and the whole cache goes to the server, whose answer gives settings for coming levels. While the remote
// switch is on, shape selection takes the server's value for the level where there is one, and its own otherwise. The
// state lives in memory and in one file, which is written whenever it changes.
#pragma once

#include "kit/analytics/event.h"
#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Corvane {
class GameServer;
class RemoteConfig;
}  // namespace Corvane

namespace Kestrel {

// Under the remote key "ml_journey_difficulty_generation"; without it the feature is off.
struct MachineLearningSettings {
  bool Enabled = false;
  int NumberOfEvents = 0;

  void Members(JsonMembers& m);
};

// What the server may replace of the journey's difficulty settings; each is absent where it does not.
struct MachineLearningJourneyLevelConfig {
  std::optional<std::int32_t> ModifierForHarderTerminator, ModifierForEasierPerfectFit, MaxTerminatorMultiplier,
      MaxPerfectFitMultiplier;
  std::optional<float> ExpectedAttempts;

  void Members(JsonMembers& m);
};

struct MachineLearningJourneyDdaConfig {
  std::optional<std::int32_t> modifierForHarderTerminator, modifierForEasierPerfectFit, maxTerminatorMultiplier,
      maxPerfectFitMultiplier;

  void Members(JsonMembers& m);
};

struct MachineLearningLevelConfig {
  std::optional<MachineLearningJourneyDdaConfig> invHandDdaConfig;
  float expectedAttempts = 0;

  MachineLearningJourneyLevelConfig ToLevelConfig() const;
  void Members(JsonMembers& m);
};

struct MachineLearningResponse {
  struct Attributes {
    std::optional<std::string> mlInferenceId;

    void Members(JsonMembers& m);
  };

  // By level number, counted from 1 over all journeys, as text.
  std::optional<OrderedMap<std::string, std::vector<MachineLearningLevelConfig>>> levels;
  std::optional<Attributes> attributes;

  void Members(JsonMembers& m);
};

struct MachineLearningDataState {
  std::vector<Json> GameEndEvents;  // Newest first.
  OrderedMap<int, std::vector<MachineLearningJourneyLevelConfig>> ConfigsByLevel;
  OrderedMap<int, int> CurrentIndexByLevel;  // A level without an entry is at 0.
  std::optional<std::string> MlInferenceId;

  void Members(JsonMembers& m);
};

struct IMachineLearningDataStorage {
  virtual ~IMachineLearningDataStorage() = default;
  virtual void Save(MachineLearningDataState state) = 0;
  virtual const MachineLearningDataState& Load() = 0;
};

// Reads the file once; a file that cannot be read is set aside, and a new state takes its place.
class MachineLearningDataStorage : public IMachineLearningDataStorage {
 public:
  void Save(MachineLearningDataState state) override;
  const MachineLearningDataState& Load() override;

 private:
  Palefern::PersistentJsonService file_{"ml-data", "ml_data_state.json"};
  std::optional<MachineLearningDataState> state_;
};

struct IMachineLearningDataHandler {
  virtual ~IMachineLearningDataHandler() = default;
  // Caches the event, keeping the newest `maxCachedEvents`, sends them all and applies the answer.
  virtual Task<> OnGameEnd(Json event, int maxCachedEvents) = 0;
  // The last setting of a level's list stays once it is reached.
  virtual void AdvanceToNextJourneyLevelConfig(int journeyLevel) = 0;
  virtual std::optional<MachineLearningJourneyLevelConfig> GetCurrentConfig(int journeyLevel) = 0;
  virtual const MachineLearningDataState& LoadDataState() = 0;
};

class MachineLearningDataHandler : public Object, public IMachineLearningDataHandler {
 public:
  static constexpr std::string_view kPath = "/dusk_meadow/ml/journey/difficulty";

  explicit MachineLearningDataHandler(Container& container);

  Task<> OnGameEnd(Json event, int maxCachedEvents) override;
  void AdvanceToNextJourneyLevelConfig(int journeyLevel) override;
  std::optional<MachineLearningJourneyLevelConfig> GetCurrentConfig(int journeyLevel) override;
  const MachineLearningDataState& LoadDataState() override { return storage_->Load(); }

 private:
  // Nothing when the call fails.
  Task<std::optional<MachineLearningResponse>> Send(std::vector<Json> events);
  void Apply(const MachineLearningResponse& response);

  std::shared_ptr<IMachineLearningDataStorage> storage_;
  std::shared_ptr<Corvane::GameServer> gameServer_;
};

// Each getter is given the journey level (the saga's level index + 1) and the value to use when the server has none.
struct IMachineLearningOutputProvider {
  virtual ~IMachineLearningOutputProvider() = default;
  virtual float GetModifierForHarderTerminator(int journeyLevel, float current) = 0;
  virtual float GetModifierForEasierPerfectFit(int journeyLevel, float current) = 0;
  virtual float GetMaxTerminatorMultiplier(int journeyLevel, float current) = 0;
  virtual float GetMaxPerfectFitMultiplier(int journeyLevel, float current) = 0;
  virtual float GetExpectedAttempts(int journeyLevel, float current) = 0;
  virtual std::optional<std::string> GetMachineLearningInferenceId() = 0;
  virtual std::optional<MachineLearningJourneyLevelConfig> GetCurrentConfigForJourney(int journeyLevel) = 0;
  // After the level is won.
  virtual void UseMlConfigJourneyLevel(int journeyLevel) = 0;
};

class MachineLearningOutputProvider : public IMachineLearningOutputProvider {
 public:
  explicit MachineLearningOutputProvider(Container& container);
  // Null without the app's container.
  static std::shared_ptr<IMachineLearningOutputProvider> GetMachineLearningOutputProvider();
  static bool ShouldUseMachineLearning(Corvane::RemoteConfig& remoteConfig);

  float GetModifierForHarderTerminator(int journeyLevel, float current) override;
  float GetModifierForEasierPerfectFit(int journeyLevel, float current) override;
  float GetMaxTerminatorMultiplier(int journeyLevel, float current) override;
  float GetMaxPerfectFitMultiplier(int journeyLevel, float current) override;
  float GetExpectedAttempts(int journeyLevel, float current) override;
  std::optional<std::string> GetMachineLearningInferenceId() override;
  std::optional<MachineLearningJourneyLevelConfig> GetCurrentConfigForJourney(int journeyLevel) override;
  void UseMlConfigJourneyLevel(int journeyLevel) override;

 private:
  template <class T>
  float ValueOr(std::string_view caller, int journeyLevel, float current,
                std::optional<T> MachineLearningJourneyLevelConfig::* field);

  std::shared_ptr<IMachineLearningDataHandler> handler_;
  std::shared_ptr<Corvane::RemoteConfig> remoteConfig_;
};

struct IMachineLearningGameEndCacheHelper {
  virtual ~IMachineLearningGameEndCacheHelper() = default;
  virtual Task<> CacheGameEndAsync(Corvane::Tracking::Event event) = 0;
};

class MachineLearningGameEndCacheHelper : public Object, public IMachineLearningGameEndCacheHelper {
 public:
  explicit MachineLearningGameEndCacheHelper(Container& container);
  // Null outside a game.
  static std::shared_ptr<IMachineLearningGameEndCacheHelper> GetMachineLearningGameEndCacheHelper();

  Task<> CacheGameEndAsync(Corvane::Tracking::Event event) override;

 private:
  std::shared_ptr<IMachineLearningDataHandler> handler_;
  std::shared_ptr<Corvane::RemoteConfig> remoteConfig_;
};

struct MachineLearningInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
