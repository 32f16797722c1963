// The looks of each puzzle rarity and each chest rarity, read from the two tables shipped beside the game's data, and
// what the puzzles ask of them. A table that cannot be read is logged and leaves its database empty.
#pragma once

#include "gameplay/presentation/visual_databases.h"
#include "prelude.h"

namespace Kestrel {

struct IQPuzzleVisualDatabases {
  static constexpr const char *PuzzleRarity = "iq-puzzle-puzzle-rarity", *GachaRarity = "iq-puzzle-gacha-rarity";

  static std::shared_ptr<VisualDatabaseDataModel> LoadPuzzleRarities();
  static std::shared_ptr<VisualDatabaseDataModel> LoadGachaRarities();
};

// None where the rarity has no entry.
struct GetSoundForRarityQry {
  static std::optional<AudioClip> Execute(std::string_view rarity);
};

}  // namespace Kestrel
