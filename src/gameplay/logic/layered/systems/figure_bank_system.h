// The figures of the bank, kept in the game state; the view hears of every figure set or removed.
#pragma once

#include "gameplay/logic/layered/systems/gameplay_system.h"

namespace Kestrel::Layered {

class FigureBankSystem : public BaseGameplaySystem {
 public:
  using BaseGameplaySystem::BaseGameplaySystem;

  // A figure of that id keeps its place in the bank. The cells are row by row, 0 for a hole.
  void SetFigure(FigureId figureId, int width, int height, ShapeColor color, std::span<const int> cellValues);
  // Reported also when no figure had the id.
  void RemoveFigure(FigureId figureId);
  void ClearFigures();
  // A colour outside 1 to 8 becomes a random one from 1 to 7.
  static ShapeColor ValidateShapeColor(ShapeColor color);
};

}  // namespace Kestrel::Layered
