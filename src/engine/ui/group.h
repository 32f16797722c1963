// Components that change how a node and everything below it is drawn and hit.
#pragma once

#include "engine/anim/ease.h"
#include "engine/scene/component.h"

namespace Engine {

class Group : public Component {
 public:
  explicit Group(float alpha = 1) : alpha(alpha) {}

  float alpha;                 // Multiplies. What is invisible still catches the pointer.
  bool interactable = true;    // False makes the controls below ignore input; they still catch the pointer.
  bool blocksRaycasts = true;  // False lets the pointer through.
};

// Keeps a node in the picture for a moment after it is switched off, so that it can leave with a motion: over `seconds`
// of real time it and all below it fade to `endAlpha` and scale, about its pivot, to `endScale`. Meanwhile they catch
// no pointer, show no text to a search and run nothing. A node switched off in the frame that showed it leaves at once.
class Linger : public Component {
 public:
  explicit Linger(float seconds, float endScale = 1, float endAlpha = 0, Ease ease = Ease::InBack)
      : seconds(seconds), endScale(endScale), endAlpha(endAlpha), ease(ease) {}

  // From 0 as the node is switched off to 1 as it has gone, or nothing while it is shown or once it has gone.
  std::optional<float> Leaving() const;

  float seconds, endScale, endAlpha;
  Ease ease;  // Of the scale.

 private:
  void OnEnable() override;
  void OnDisable() override;

  std::int64_t shownInFrame_ = 0;
  std::optional<double> leftAt_;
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
