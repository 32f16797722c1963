// What the chest-open pop-up asks of the picture puzzles: the bundle of a chest rarity's art, and whether a chest of
// theirs waits to be opened.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct GetAssetBundleIdForGachaRarityQry {
  // TODO(puzzles): the "assetBundleId" of that rarity's chest in the puzzles' configuration; there is none yet.
  static std::string Execute(std::string_view /*rarity*/) { return ""; }
};

struct HasPendingGachaResultQry {
  // TODO(puzzles): whether the puzzle progression holds a chest result; without puzzles none is ever pending.
  static bool Execute() { return false; }
};

}  // namespace Kestrel
