// The saga chest schedule that the embedded server serves.
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "meta/journey/chests/saga_chest_config.h"
#include "meta/journey/inventory/inventory_items.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

struct AllPowerups : IPowerupsConfigState {
  bool AnyEnabled() override { return true; }
  std::vector<std::shared_ptr<BasePowerupConfig>> GetAll() override { return {}; }
};

using SagaRewardsContentTest = Testing::AppTest;

// Chests of tiers 1 to 5 that hold power-ups only, two or more, the rarer more; one within the first ten levels and
// on every level of a cycle step after the last milestone.
TEST_F(SagaRewardsContentTest, EveryChestIsValidAndANewPlayerMeetsOneWithinTenLevels) {
  SagaChestConfigDataProvider provider(nullptr, std::make_shared<AllPowerups>());
  provider.config = std::make_shared<SagaRewardsConfig>(ParseJson<SagaRewardsConfig>(
      Files::ReadText(Resources::Path("server/public/configs/saga_rewards_config.json")).value()));
  ASSERT_TRUE(provider.config->chests && provider.config->chest_for_all_next_levels);
  std::map<int, int> leastByTier;
  std::vector<int> chestLevels;
  for (int level = 1; level <= 200; ++level) {
    const auto chest = provider.TryGetAndValidateChestDataForLevel(level);
    if (!chest) continue;
    chestLevels.push_back(level);
    SCOPED_TRACE(level);
    EXPECT_GE(chest->tier, 1);
    EXPECT_LE(chest->tier, 5);
    int count = 0;
    for (const std::optional<Corvane::Reward>& item : chest->reward->Rewards) {
      ASSERT_TRUE(item);
      EXPECT_TRUE(RewardTypesGrouper::IsPowerUp(item->RewardType)) << item->RewardType;
      count += static_cast<int>(item->Quantity);
    }
    EXPECT_GE(count, 2);
    leastByTier.try_emplace(chest->tier, count);
    leastByTier[chest->tier] = std::min(leastByTier[chest->tier], count);
  }
  ASSERT_FALSE(chestLevels.empty());
  EXPECT_LE(chestLevels.front(), 10);
  EXPECT_EQ(leastByTier.size(), 5u) << "every rarity is met";
  for (auto tier = leastByTier.begin(); std::next(tier) != leastByTier.end(); ++tier)
    EXPECT_LE(tier->second, std::next(tier)->second) << "tier " << tier->first;
  EXPECT_GT(std::ranges::count_if(chestLevels, [](int level) { return level > 120; }), 0)
      << "the cycle goes on past the journeys";
}

}  // namespace
}  // namespace Kestrel
