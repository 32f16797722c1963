/*
 * Reads the chest rewards configuration and works out which chest, if any, a level number earns.
 * Milestone levels are looked up first, and levels past the highest milestone follow a repeating
 * cycle. The constructor loads what is at hand. InitCallCompleted later replaces it, directly or
 * after a fetch, and Place announces the new one.
 */
#include "meta/journey/chests/saga_chest_config.h"

#include "gameplay/powerups/core/powerups_config.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/inventory/item_containers.h"

namespace Kestrel {
namespace {

// Summed in 64 bits, so that the reader can compare the total with the int limit without overflow.
std::int64_t CycleLength(const std::vector<SagaChestForAllNextLevelsConfig>& cycle) {
  std::int64_t length = 0;
  for (const auto& step : cycle) length += step.levels_iterations;
  return length;
}

}  // namespace

void SagaChestConfig::Members(JsonMembers& m) { JSON_FIELDS(m, reward, levels_milestones); }

void SagaChestForAllNextLevelsConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, reward, levels_iterations);
  // With no negative steps the running sum in the level lookup never falls, so it can stop once it
  // passes its position. A step of 0 is never chosen.
  if (m.Reading()) levels_iterations = std::max(levels_iterations, 0);
}

void SagaRewardsConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, chests, chest_for_all_next_levels);
  // A cycle longer than a level number can count has no place for its chests.
  if (m.Reading() && chest_for_all_next_levels &&
      CycleLength(*chest_for_all_next_levels) > std::numeric_limits<int>::max())
    m.Fail("the levels_iterations of chest_for_all_next_levels add up past a level number");
}

SagaChestConfigDataProvider::SagaChestConfigDataProvider(Container& container)
    : SagaChestConfigDataProvider(container.Resolve<IConfigLoadJob<SagaRewardsConfig>>(),
                                  container.Resolve<IPowerupsConfigState>()) {}

SagaChestConfigDataProvider::SagaChestConfigDataProvider(std::shared_ptr<IConfigLoadJob<SagaRewardsConfig>> loadJob,
                                                         std::shared_ptr<IPowerupsConfigState> powerups)
    : loadJob_(std::move(loadJob)), powerups_(std::move(powerups)) {
  // In place before the scope starts its services, whatever their order.
  if (loadJob_) config = loadJob_->LoadData();
}

// Gives the tier only for a chest that has a readable one and holds at least one power-up in a
// positive quantity, while some power-up is enabled.
std::optional<int> SagaChestConfigDataProvider::ValidateChest(const Corvane::Reward& chest) {
  if (chest.RewardType != RewardTypesMapper::GetString(RewardType::Chest)) return std::nullopt;
  const std::optional<int> tier = ParseChestTier(chest.Attributes);
  if (!tier) return std::nullopt;
  const bool holdsPowerUp = std::ranges::any_of(chest.Rewards, [](const std::optional<Corvane::Reward>& item) {
    return item && RewardTypesGrouper::IsPowerUp(item->RewardType) && item->Quantity > 0;
  });
  if (!holdsPowerUp || !powerups_->AnyEnabled()) return std::nullopt;
  return tier;
}

std::optional<SagaChest> SagaChestConfigDataProvider::Valid(const std::optional<Corvane::Reward>& chest) {
  if (!chest) return std::nullopt;
  const std::optional<int> tier = ValidateChest(*chest);
  if (!tier) return std::nullopt;
  // The pointer shares ownership of the whole config, so a chest handed out outlives a later
  // Place. The reward passed in must therefore be part of the current config.
  return SagaChest{{config, &*chest}, *tier};
}

std::optional<SagaChest> SagaChestConfigDataProvider::TryGetAndValidateChestDataForLevel(int levelNumber) {
  if (levelNumber <= 0 || !config || !config->chests) return std::nullopt;
  int highest = 0;
  for (const SagaChestConfig& entry : *config->chests) {
    if (!entry.levels_milestones) continue;
    // A milestone whose chest is not valid does not end the search, as another entry may list the
    // same level. It still counts towards highest, so the cycle cannot fill in for it.
    if (std::ranges::count(*entry.levels_milestones, levelNumber) > 0)
      if (auto chest = Valid(entry.reward)) return chest;
    for (const int milestone : *entry.levels_milestones) highest = std::max(highest, milestone);
  }

  const auto& cycle = config->chest_for_all_next_levels;
  const int k = levelNumber - highest;
  if (!cycle || cycle->empty() || k <= 0) return std::nullopt;
  const std::int64_t length = CycleLength(*cycle);
  // With highest 20 and steps of 3 and 5, the length is 8. Level 31 is 11 past, position 3, and
  // gets the first chest; level 36 is 16 past, remainder 0, so position 8 and the second. Level 32
  // has position 4, which the sums 3 and 8 skip, so it gets none. A zero length would divide by
  // zero; k then stands in and no sum reaches it.
  const std::int64_t r = length == 0 ? k : k % length;
  const std::int64_t position = r != 0 ? r : length;
  std::int64_t sum = 0;
  for (const auto& step : *cycle) {
    sum += step.levels_iterations;
    if (sum == position) return Valid(step.reward);
    if (sum > position) break;
  }
  return std::nullopt;
}

void SagaChestConfigDataProvider::InitCallCompleted(const Corvane::InitCallResponse& response) {
  const auto entry = response.Configs.find(SagaRewardsConfigKey);
  // Without an entry the configuration already loaded stays in use.
  if (entry == response.Configs.end()) return;
  const std::string url = entry->second ? entry->second->Url : "";
  if (url.empty())
    Place(loadJob_->LoadData());
  else
    Fetch(url);
}

Task<> SagaChestConfigDataProvider::Fetch(std::string url) {
  // Keeps the provider alive until the fetch is done, since the caller does not hold the task.
  const auto self = shared_from_this();
  co_await loadJob_->FetchData(std::move(url));
  Place(loadJob_->LoadData());
}

void SagaChestConfigDataProvider::Place(std::shared_ptr<SagaRewardsConfig> read) {
  // Replaced before the event, so that listeners look up the new chests. A null config raises
  // nothing, and lookups then find no chest.
  config = std::move(read);
  if (config) JourneyEvents::Get().SagaChestsPlaced.Raise();
}

}  // namespace Kestrel
