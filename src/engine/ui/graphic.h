// A component that is seen. Graphics are drawn in the order of the tree, parents first, and hold no cached geometry:
// set a field and the next frame shows it.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace Engine {

class DrawList;
struct Material;

class Graphic : public Component {
 public:
  Color color;
  // Makes the node's rectangle catch the pointer, even when nothing shows. A node with a handler needs none.
  bool raycastTarget = false;
  bool additive = false;
  std::shared_ptr<Material> material;

  // Adds geometry in the node's own space, where `rect` is its rectangle. The list's transform, alpha, blend and
  // material are already set. It must not change the tree.
  virtual void Draw(DrawList& list, const Rect& rect) = 0;
  // Whether what it draws hides the whole of its rectangle when nothing fades it, so that whatever lies behind it need
  // not be drawn at all.
  virtual bool Covers() const { return false; }
};

}  // namespace Engine
