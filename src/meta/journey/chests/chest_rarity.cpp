/*
 * Translates between tier numbers and rarity words by their place in one shared table, and finds
 * such a word inside looser text.
 */
#include "meta/journey/chests/chest_rarity.h"

namespace Kestrel {

std::string ChestRarityMapper::GetRarity(int tier) {
  if (tier < 1 || tier > static_cast<int>(RarityByTier.size())) return "";
  return std::string(RarityByTier[tier - 1]);
}

std::string ChestRarityMapper::GetTier(std::string_view rarity) {
  const auto found = std::ranges::find(RarityByTier, rarity);
  return std::to_string(found == RarityByTier.end() ? 0 : found - RarityByTier.begin() + 1);
}

std::string ChestRarityNormalizer::NormalizeRarity(std::string_view raw) {
  const std::string lower = ToLower(raw);
  // Table order decides, not order in the text: "Gold_Bronze" gives "bronze".
  for (std::string_view rarity : ValidRarities)
    if (lower.find(rarity) != std::string::npos) return std::string(rarity);
  return GetDefaultValidRarity();
}

}  // namespace Kestrel
