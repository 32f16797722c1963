// The saga chests' configuration, as its download is read back from the cache: it is refused, or it places chests
// that the journey asks for level by level, for the chest a won level stores, the progress bar towards the next one and
// the chests that the journey pages draw.
#include "meta/journey/chests/saga_chests.h"
#include "fuzz/fuzz_app.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "meta/journey/inventory/inventory_items.h"
#include "shared/data/journey.h"

using namespace Kestrel;

namespace {

struct AllPowerups : IPowerupsConfigState {
  bool AnyEnabled() override { return true; }
  std::vector<std::shared_ptr<BasePowerupConfig>> GetAll() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  auto config = std::make_shared<SagaChestConfigDataProvider>(nullptr, std::make_shared<AllPowerups>());
  try {
    config->config = ParseJson<std::shared_ptr<SagaRewardsConfig>>(Fuzzing::TextOf(data, size));
  } catch (const JsonError&) {
    return 0;
  }
  if (!config->config) return 0;
  SagaChestDataProvider chests(config,
                               std::make_shared<ItemContainersFactory>(std::make_shared<InventoryItemsFactory>()));
  SagaChestViewDataProvider views(config);

  // The first levels, and those around the saga's last and the first milestones, as far as a saga counts.
  std::set<int> levels;
  for (int level = 1; level <= 64; ++level) levels.insert(level);
  const auto near = [&](std::int64_t level) {
    for (std::int64_t at = level - 2; at <= level + 2; ++at)
      if (at >= 1 && at <= kMostSagaLevels) levels.insert(static_cast<int>(at));
  };
  near(kMostSagaLevels);
  int milestones = 8;
  for (const SagaChestConfig& entry : config->config->chests.value_or(std::vector<SagaChestConfig>()))
    for (const int milestone : entry.levels_milestones.value_or(std::vector<int>()))
      if (milestones-- > 0) near(milestone);

  for (const int level : levels) {
    const auto chest = config->TryGetAndValidateChestDataForLevel(level);
    Fuzzing::Require(!chest || chest->reward);
    const auto container = chests.TryGetChestForLevel(level);
    Fuzzing::Require(chest.has_value() == (container != nullptr));
    const auto view = views.TryGetChestViewDataForLevel(level);
    Fuzzing::Require(!view || (view->Tier == chest->tier && view->OriginLevelNumber == level));
    // The progress towards the next chest: from the one before, or the start, to the next.
    const auto previous = chests.TryGetPreviousChestLevel(level);
    const auto next = chests.TryGetNextChestLevel(level);
    Fuzzing::Require(!previous || (*previous >= 0 && *previous < level));
    Fuzzing::Require(!next || (*next >= level && (*next != level || chest)));
  }
  return 0;
}
