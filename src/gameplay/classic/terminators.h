// Where the game's difficulty comes from. A terminator is dealt although it does not fit, so the player must make room
// for it; a sequential terminator is a pair that each fit, of which one leaves no room for the other. A complementary
// fit is a shape whose clears do make room, so that a good player can still save the game.
#pragma once

#include "gameplay/classic/shape_scores.h"

namespace Kestrel {

// Only into an empty selection. With no unplaceable shapes it may look for a sequential pair among `candidates`.
struct HandleUnplaceableShapesCmd {
  static void Execute(const ShapeList& unplaceableShapes, const ShapeList& candidates, BankDraft& draft);
};

// One shape that makes room for a terminator, or else two that do so together, or else the one that clears the most.
struct HandlePlaceableShapesWithComplementaryFitCmd {
  static void Execute(const ShapeList& candidates, BankDraft& draft);
};

}  // namespace Kestrel
