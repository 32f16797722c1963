// The kinds of reward, and the texts that name them in configurations.
#pragma once

#include "engine/core/enum_names.h"
#include "prelude.h"

namespace Kestrel {

// Adding a kind means adding it to ENUM_NAMES too, and to kTexts if configurations are to name it.
enum class RewardType { Unknown, TornadoPowerUp, ShufflePowerUp, AnvilPowerUp, Chest, Puzzle };
ENUM_NAMES(RewardType, Unknown, TornadoPowerUp, ShufflePowerUp, AnvilPowerUp, Chest, Puzzle)

struct RewardTypesMapper {
  static RewardType GetEnum(std::string_view text) {
    // The text must match exactly, capitals included: "chest" gives Chest, while "Chest" and
    // "puzzle" give Unknown.
    for (const auto& [type, name] : kTexts)
      if (name == text) return type;
    return RewardType::Unknown;
  }
  // Empty for Unknown and Puzzle.
  static std::string GetString(RewardType kind) {
    for (const auto& [type, name] : kTexts)
      if (type == kind) return std::string(name);
    return "";
  }

 private:
  // One table serves both directions, so the two lookups cannot drift apart. Rows are sought by
  // content, so their order is free, but each kind and each text should appear once, since the
  // first match wins.
  static constexpr std::pair<RewardType, std::string_view> kTexts[] = {{RewardType::TornadoPowerUp, "tornado_powerup"},
                                                                       {RewardType::ShufflePowerUp, "shuffle_powerup"},
                                                                       {RewardType::AnvilPowerUp, "anvil_powerup"},
                                                                       {RewardType::Chest, "chest"}};
};

}  // namespace Kestrel
