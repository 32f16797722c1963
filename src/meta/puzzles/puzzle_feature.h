// Whether the picture puzzles have been shown to the player, which changes the lobby's bottom buttons.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct IQPuzzleEvents : StaticState<IQPuzzleEvents> {
  Event<> PuzzleFeatureRevealed;
};

struct GetPuzzleFeatureRevealedQry {
  // TODO(puzzles): there are no picture puzzles yet, so the feature is never revealed.
  static bool Execute() { return false; }
};

}  // namespace Kestrel
