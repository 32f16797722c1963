// The figure being dragged: for each board position it passes over, whether it fits and which rows and columns it
// would complete, so that the view can preview the clear; dropped where it fits, it hands back the placement. A drag
// that stays on one position is reported once.
#pragma once

#include "gameplay/logic/layered/systems/gameplay_system.h"

namespace Kestrel::Layered {

class FigureDraggingSystem : public BaseGameplaySystem {
 public:
  static constexpr std::pair<int, int> kUnsetCoords{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};

  using BaseGameplaySystem::BaseGameplaySystem;

  void SetActiveFigure(FigureId figureId);
  // Only for the active figure.
  void UnsetActiveFigureInternal(FigureId figureId);
  void UnsetActiveFigure(FigureId figureId) { UnsetActiveFigureInternal(figureId); }
  // The next update is reported wherever it is.
  void InvalidateFigurePlacementIntent();
  // The placement, when the figure fits and the player let go of it there.
  std::optional<PlaceFigureInput> UpdateFigurePlacementIntent(FigureId figureId, std::pair<int, int> coords,
                                                              bool canPlaceFigure, bool wantToPlace);

 private:
  std::vector<TileLayerMask> scratchFlags_;
  std::vector<ClearPreviewData> previews_;
};

}  // namespace Kestrel::Layered
