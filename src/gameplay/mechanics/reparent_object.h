// Moves one object under another when the scene asks, so that a goal picture can leave its panel for the layer it
// flies in.
// No code of the game calls it: it is there for a scene to wire to its goal pictures.
#pragma once

#include "prelude.h"

namespace Kestrel {

class ReparentObjectCtrl : public Component {
 public:
  Handle<Node> objectToReparent, newParentObject;

  // Keeps the object's local place: it lands where its new parent puts it. Nothing without both.
  void Reparent();
};

}  // namespace Kestrel
