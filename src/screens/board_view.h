// The views of the classic engine: the board with its tiles, the bank with its shapes, and the pop-up of an unlocked
// special shape.
#pragma once

#include "gameplay/mechanics/mechanic_views.h"
#include "prelude.h"

namespace Kestrel {

class GridCtrl;
class GridEventsCtrl;
class OldGameplayLogic;
class ShapeBankCtrl;
class ShapeUIDisplayCtrl;

// From the bottom-left corner of the screen.
inline constexpr Vec2 kBoardCenter{540, 955}, kBankCenter{540, 260};
// Where the power-up bar shows below it, the bank stands higher: its tallest resting shape ends just above the
// buttons' badges and just below the board's lip.
inline constexpr Vec2 kBankAboveBarCenter{540, 292};

struct BoardView {
  // As large as the grid, and around it: what is added here is drawn over the tiles, in their coordinates. A held
  // shape is drawn over that.
  Node& board;
  Node& frame;
  GridCtrl& grid;
  GridEventsCtrl& events;
  ShapeBankCtrl& bank;
  OldGameplayLogic& engine;  // On a node of its own.
};

BoardView BuildBoard(Node& screen);

// Makes the node draw the shapes that it is given, in the bank's blocks.
ShapeUIDisplayCtrl& AddShapeDisplay(Node& node);

Node& BuildSpecialShapePopup(Node& screen);

}  // namespace Kestrel
