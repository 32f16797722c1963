// Saga chests sit on saga levels, the one numbering of all journey levels from 1. A downloaded file places them: at
// milestone levels, and past the highest milestone in a cycle that repeats for ever. Every question about saga chests
// comes down to the one query here, the valid chest of a level; without a downloaded file no level has one.
#pragma once

#include "kit/core/game_server_models.h"
#include "prelude.h"
#include "shared/content/config_load_job.h"
#include "shared/content/game_server_state.h"

namespace Kestrel {

struct IPowerupsConfigState;

struct SagaChestConfig {
  std::optional<Corvane::Reward> reward;
  std::optional<std::vector<int>> levels_milestones;

  void Members(JsonMembers& m);
};

struct SagaChestForAllNextLevelsConfig {
  std::optional<Corvane::Reward> reward;
  int levels_iterations = 0;  // A negative count reads as 0.

  void Members(JsonMembers& m);
};

// Null entries, and milestone entries without their levels, are skipped where they are read.
struct SagaRewardsConfig {
  std::optional<std::vector<SagaChestConfig>> chests;
  std::optional<std::vector<SagaChestForAllNextLevelsConfig>> chest_for_all_next_levels;

  void Members(JsonMembers& m);
};

// A chest reward that holds a power-up while power-ups are enabled, with its tier. It shares the configuration that it
// came from, which a new download replaces whole.
struct SagaChest {
  std::shared_ptr<const Corvane::Reward> reward;
  int tier = -1;
};

struct ISagaChestConfigDataProvider {
  virtual ~ISagaChestConfigDataProvider() = default;
  // None for a level number below 1, and for a level without a valid chest.
  virtual std::optional<SagaChest> TryGetAndValidateChestDataForLevel(int levelNumber) = 0;
  // Whether a file that places the chests has been read: until then no level's chest is known.
  virtual bool ChestsPlaced() = 0;
};

// The cached configuration is read as the provider is built, with its scope.
class SagaChestConfigDataProvider : public Object,
                                    public ISagaChestConfigDataProvider,
                                    public IGameServerInitCallHandler {
 public:
  static constexpr std::string_view SagaRewardsConfigKey = "saga_rewards_config";

  explicit SagaChestConfigDataProvider(Container& container);
  SagaChestConfigDataProvider(std::shared_ptr<IConfigLoadJob<SagaRewardsConfig>> loadJob,
                              std::shared_ptr<IPowerupsConfigState> powerups);

  std::optional<SagaChest> TryGetAndValidateChestDataForLevel(int levelNumber) override;
  bool ChestsPlaced() override { return config != nullptr; }
  // Whether a chest reward is valid, and its tier.
  std::optional<int> ValidateChest(const Corvane::Reward& chest);
  void InitCallCompleted(const Corvane::InitCallResponse& response) override;

  std::shared_ptr<SagaRewardsConfig> config;

 private:
  Task<> Fetch(std::string url);
  // Puts a configuration read from the store in force.
  void Place(std::shared_ptr<SagaRewardsConfig> read);
  std::optional<SagaChest> Valid(const std::optional<Corvane::Reward>& chest);

  std::shared_ptr<IConfigLoadJob<SagaRewardsConfig>> loadJob_;
  std::shared_ptr<IPowerupsConfigState> powerups_;
};

}  // namespace Kestrel
