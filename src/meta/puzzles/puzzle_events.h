// The events of the picture puzzles, in one hub that every part of the feature may raise and hear. It includes no
// other part of the feature, so that configuration, progression, images and screens can all depend on it.
#pragma once

#include "prelude.h"
#include "shared/data/puzzles.h"

namespace Kestrel {

struct IQPuzzleEvents : StaticState<IQPuzzleEvents> {
  Event<const IQPuzzleGachaResultsDataModel&> PendingGachaResultsSet, GachaRewarded;
  Event<> GachaResultsClosed;
  Event<const std::string&> PieceUnlocked;  // The piece's id.
  Event<> PuzzleCollectionOpened, PuzzleCollectionClosed;
  // Each with the puzzle's id.
  Event<const std::string&> PuzzleOpened, PuzzleClosed, NewlyCompletedPuzzleClosed, PuzzleProgressionUpdated;
  Event<const std::string&> GrandPrizeCollectionCompletionRevealCompleted;
  Event<> PuzzleFeatureRevealed;
  Event<const std::string&> TriggerGrandPrizePieceIndicators;
  Event<> AddPendingPieceIndicator, GrandPrizePieceIndicatorLanded, FinalGrandPrizePieceIndicatorLanded;
  Event<> PuzzleUnlockValueChanged;
};

}  // namespace Kestrel
