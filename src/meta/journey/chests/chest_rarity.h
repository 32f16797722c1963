// The five chest tiers and the rarities that name them. The mapper is exact, since stored analytics and sequence names
// rely on the words as they stand; the normaliser is lenient, for rarity texts that come from configurations.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ChestRarityMapper {
  // Tier 1 is the first entry.
  static constexpr std::array<std::string_view, 5> RarityByTier = {"wooden", "bronze", "silver", "gold", "platinum"};

  // Empty for a tier outside 1..5.
  static std::string GetRarity(int tier);
  // The tier as decimal text; "0" unless the rarity matches one exactly, case included.
  static std::string GetTier(std::string_view rarity);
  static int ValidateChestTier(int tier) { return std::clamp(tier, 1, static_cast<int>(RarityByTier.size())); }
};

struct ChestRarityNormalizer {
  static constexpr const std::array<std::string_view, 5>& ValidRarities = ChestRarityMapper::RarityByTier;

  // The first valid rarity that the text contains, in any case; else the default.
  static std::string NormalizeRarity(std::string_view raw);
  static std::string GetDefaultValidRarity() { return std::string(ValidRarities.front()); }
};

}  // namespace Kestrel
