// Components that change how a node and everything below it is drawn and hit.
#pragma once

#include "engine/scene/component.h"

namespace Engine {

class Group : public Component {
 public:
  explicit Group(float alpha = 1) : alpha(alpha) {}

  float alpha;                 // Multiplies. What is invisible still catches the pointer.
  bool interactable = true;    // False makes the controls below ignore input; they still catch the pointer.
  bool blocksRaycasts = true;  // False lets the pointer through.
};

// Lifts its subtree out of the tree's order: higher sort orders are drawn later, across all scenes, and equal ones in
// the order of the tree. What is under no canvas has order 0.
class Canvas : public Component {
 public:
  explicit Canvas(int sortOrder = 0) : sortOrder(sortOrder) {}

  int sortOrder;
};

// Cuts the subtree to the node's world rectangle.
class RectClip : public Component {};

// Cuts the descendants to the shape of the node's own graphic, and the pointer to its rectangle.
class Mask : public Component {
 public:
  explicit Mask(bool showGraphic = true) : showGraphic(showGraphic) {}

  bool showGraphic;
};

}  // namespace Engine
