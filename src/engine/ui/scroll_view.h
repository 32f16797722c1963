// Moves a content node within its own node's rectangle, by drag, inertia and wheel. Add a RectClip to hide the rest.
// Content smaller than the view rests where its pivot says.
#pragma once

#include "engine/scene/node.h"
#include "engine/ui/input.h"

namespace Engine {

class ScrollView : public Component, public IDragHandler, public IWheelHandler {
 public:
  Handle<Node> content;  // A child.
  bool horizontal = false, vertical = true;
  enum class Edges { Elastic, Clamped, None } edges = Edges::Elastic;
  bool inertia = true;
  float decelerationRate = 0.135f;  // The share of the speed that is left after a second.
  float wheelStep = 140;

  Vec2 velocity{};  // Of the content.
  // With the normalised position, at most once a frame, whatever moved the content.
  Event<Vec2> OnValueChanged;
  Event<bool> OnDraggingChanged;

  bool IsDragging() const { return dragging_; }
  // 0 shows the left or bottom end of the content and 1 the right or top end.
  Vec2 NormalizedPosition() const;
  void SetHorizontalPosition(float normalized) { SetNormalizedPosition(0, normalized); }
  void SetVerticalPosition(float normalized) { SetNormalizedPosition(1, normalized); }

  void OnBeginDrag(const Pointer& pointer) override;
  void OnDrag(const Pointer& pointer) override;
  void OnEndDrag(const Pointer& pointer) override;
  void OnWheel(Vec2 notches) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
  // The content positions at which no gap shows.
  Rect Limits() const;
  void SetNormalizedPosition(int axis, float normalized);
  void SetDragging(bool dragging);
  void Coast(int axis, float seconds);

  bool dragging_ = false;
  Vec2 dragged_{};  // In this frame.
  std::optional<Vec2> reported_;
};

}  // namespace Engine
