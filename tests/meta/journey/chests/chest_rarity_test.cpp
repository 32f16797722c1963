/*
 * Checks two readings of a chest's rarity: an exact mapping between tiers and names, and a
 * tolerant search for a rarity name inside free text.
 */
#include "meta/journey/chests/chest_rarity.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Kestrel;

TEST(ChestRarity, TiersMapExactlyAndClampIntoRange) {
  EXPECT_EQ(ChestRarityMapper::GetRarity(1), "wooden");
  EXPECT_EQ(ChestRarityMapper::GetRarity(5), "platinum");
  EXPECT_EQ(ChestRarityMapper::GetRarity(0), "");
  EXPECT_EQ(ChestRarityMapper::GetRarity(6), "");
  EXPECT_EQ(ChestRarityMapper::GetTier("gold"), "4");
  EXPECT_EQ(ChestRarityMapper::GetTier("Gold"), "0");
  EXPECT_EQ(ChestRarityMapper::GetTier("golden"), "0");
  // Each pair is a tier and its clamped value: 0 and -1 rise to 1, and 7 falls to 5.
  for (const auto& [tier, valid] : {std::pair{0, 1}, {-1, 1}, {7, 5}, {3, 3}, {5, 5}})
    EXPECT_EQ(ChestRarityMapper::ValidateChestTier(tier), valid) << tier;
}

TEST(ChestRarity, TheNormaliserFindsTheFirstRarityInAnyCaseAndElseIsWooden) {
  // "silver-bronze" gives bronze though silver comes first in the text, so position in the text
  // does not decide.
  for (const auto& [raw, rarity] : {std::pair{"SuperGOLDchest", "gold"},
                                    {"silver-bronze", "bronze"},
                                    {"Platinum", "platinum"},
                                    {"common", "wooden"},
                                    {"", "wooden"}})
    EXPECT_EQ(ChestRarityNormalizer::NormalizeRarity(raw), rarity) << raw;
}

}  // namespace
}  // namespace Testing
