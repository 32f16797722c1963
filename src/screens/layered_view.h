// The layered engine's side of the game scene. Its runtime plays into a visual layer that lies on the classic board,
// over the sockets of its empty grid, and shares the board's frame, bank and effects; the checker plays on the classic
// engine with a check-only runtime of its own as its shadow.
#pragma once

#include "screens/board_view.h"

namespace Kestrel {

namespace Visuals {
class VisualLayer;
}  // namespace Visuals

struct LayeredEngines {
  Node& runtime;  // The layered engine's node: the runtime with its view below it.
  Node& checker;  // The checker's node: the checker with its shadow below it.
  Visuals::VisualLayer& view;
};

// Both nodes start inactive.
LayeredEngines BuildLayeredEngines(const BoardView& board);

// Once the rest of the scene stands: the effects, combo texts, scores, flights to the goals and to the league's
// counter, line outlines and power-up intros that the view's clips play.
void JoinLayeredView(Node& root, Visuals::VisualLayer& view);

}  // namespace Kestrel
