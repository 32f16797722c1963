/*
 * Moves the content by drag, wheel or coasting, held to the range from Limits as the edge mode
 * demands. During a drag OnDrag moves the content and sums its steps, and LateUpdate blends that
 * sum into a velocity. After release LateUpdate hands the velocity to Coast, which slows it or
 * springs the content back from an edge. Without content nothing moves.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/time.h"
#include "engine/ui/layout.h"

namespace Engine {
namespace {

constexpr float kRestingSpeed = 1;
constexpr float kSpringRate = 18;     // Per second, of the critically damped way back to an edge.
constexpr float kSmoothingRate = 20;  // Per second, with which the velocity follows the finger's.
constexpr float kStiffness = 0.55f;

// How far the content follows a pull past its edge: less and less, and never a whole view.
float Stretch(float pull, float view) { return pull * kStiffness * view / (std::abs(pull) * kStiffness + view); }

// The inverse of Stretch: in a view of 1000 a pull of 1000 stretches by 355, and 355 gives about
// 1000 back. The 1 keeps the divisor above zero when the stretch reaches a whole view.
float PullFor(float stretch, float view) {
  return stretch * view / (kStiffness * std::max(view - std::abs(stretch), 1.f));
}

}  // namespace

Rect ScrollView::Limits() const {
  const Rect view = GetNode().LocalRect();
  // Content smaller than the view counts as being as large, so both limits meet in one position.
  const Vec2 size = glm::max(content->RectSize() * glm::abs(content->scale), view.Size());
  const Vec2 anchor = content->LocalPosition() - content->position;
  // Here the content's left or bottom edge lies on the view's. A view from -500 to 500 with
  // content 3000 wide, its pivot and anchor at the left, gives 0, and -2000 as the lowest.
  const Vec2 highest = view.min + size * content->pivot - anchor;
  return {highest - (size - view.Size()), highest};
}

Vec2 ScrollView::NormalizedPosition() const {
  Vec2 normalized{};
  if (!content) return normalized;
  const Rect limits = Limits();
  for (int axis : {0, 1})
    if (const float range = limits.Size()[axis]; range > 0)
      normalized[axis] = (limits.max - content->position)[axis] / range;
  return normalized;
}

void ScrollView::SetNormalizedPosition(int axis, float normalized) {
  if (!content) return;
  Layout::UpdateAll();
  const Rect limits = Limits();
  content->position[axis] = LerpUnclamped(limits.max[axis], limits.min[axis], normalized);
  velocity[axis] = 0;
}

void ScrollView::SetDragging(bool dragging) {
  // The flag changes before the event is raised, and ending a drag twice raises it once.
  if (std::exchange(dragging_, dragging) != dragging) OnDraggingChanged.Raise(dragging);
}

void ScrollView::OnBeginDrag(const Pointer&) {
  velocity = dragged_ = {};
  SetDragging(true);
}

// By steps rather than from where the drag began, so that a list may shift its content under the finger.
void ScrollView::OnDrag(const Pointer& pointer) {
  if (!content || !dragging_) return;
  const Vec2 step = GetNode().ToWorld().Inverse().Direction(pointer.delta);
  const Vec2 view = glm::max(GetNode().RectSize(), Vec2(1));
  const Rect limits = Limits();
  for (int axis : {0, 1}) {
    if (!Scrolls(axis)) continue;
    const auto within = [&](float value) { return std::clamp(value, limits.min[axis], limits.max[axis]); };
    float& position = content->position[axis];
    const float before = position;
    if (edges == Edges::Elastic) {
      // Undoes the stretch, adds the step and stretches anew, so the way back retraces the way
      // out. In a view of 1000, 355 past the edge, a step of 100 makes the pull 1100 and moves the
      // content only to 377.
      const float finger = within(before) + PullFor(before - within(before), view[axis]) + step[axis];
      position = within(finger) + Stretch(finger - within(finger), view[axis]);
    } else {
      position = edges == Edges::Clamped ? within(before + step[axis]) : before + step[axis];
    }
    dragged_[axis] += position - before;
  }
}

void ScrollView::OnEndDrag(const Pointer& pointer) {
  if (!inertia || pointer.cancelled) velocity = {};
  SetDragging(false);
}

void ScrollView::OnWheel(Vec2 notches) {
  if (!content || dragging_) return;
  // A view that only goes sideways takes the ordinary wheel too.
  if (!vertical) notches.x -= notches.y;
  const Rect limits = Limits();
  for (int axis : {0, 1}) {
    if (!Scrolls(axis)) continue;
    float& position = content->position[axis];
    position -= notches[axis] * wheelStep;
    // Elastic edges clamp here too, so the wheel never pulls the content past them.
    if (edges != Edges::None) position = std::clamp(position, limits.min[axis], limits.max[axis]);
  }
  velocity = {};
}

void ScrollView::Coast(int axis, float seconds) {
  const Rect limits = Limits();
  float &position = content->position[axis], &speed = velocity[axis];
  const auto edge = [&] { return std::clamp(position, limits.min[axis], limits.max[axis]); };

  if (const float rest = edge(), beyond = position - rest; edges == Edges::Elastic && beyond != 0) {
    // The spring's exact solution, so the frame rate does not change the path. At speed 0 and 100
    // beyond, after 1/18 s push is 100 and decay 0.37, which leaves 74.
    const float decay = std::exp(-kSpringRate * seconds), push = (speed + kSpringRate * beyond) * seconds;
    position = rest + (beyond + push) * decay;
    speed = (speed - kSpringRate * push) * decay;
    if (std::abs(position - rest) < 0.1f) position = rest, speed = 0;
    return;
  }
  speed *= inertia ? std::pow(decelerationRate, seconds) : 0;
  if (std::abs(speed) < kRestingSpeed) speed = 0;
  position += speed * seconds;
  if (edges == Edges::Clamped && position != edge()) position = edge(), speed = 0;
}

void ScrollView::LateUpdate() {
  const float seconds = Time::Get().unscaledDelta;
  if (!content || seconds <= 0) return;
  if (dragging_) {
    // At 60 frames a second this goes a third of the way. A finger held still adds no steps, so
    // the velocity fades and a late release does not fling the content.
    velocity = Lerp(velocity, std::exchange(dragged_, {}) / seconds, kSmoothingRate * seconds);
  } else {
    for (int axis : {0, 1})
      if (Scrolls(axis)) Coast(axis, seconds);
  }
  // Empty at first, reported_ differs from any position, so the first pass raises the event too.
  if (const Vec2 now = NormalizedPosition(); std::exchange(reported_, now) != now) OnValueChanged.Raise(now);
}

void ScrollView::OnDisable() {
  velocity = {};
  SetDragging(false);
}

}  // namespace Engine
