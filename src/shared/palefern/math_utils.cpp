/*
 * Computes points, bounds and relative positions in 2D, with a set answer for input that has no
 * meaningful result.
 */
#include "shared/palefern/math_utils.h"

namespace Palefern {

Vec2 VectorUtils::GetPerpendicular(Vec2 start, Vec2 end) {
  const Vec2 direction = end - start;
  const float length = glm::length(direction);
  // From (0, 0) to (2, 0) this gives (0, 1); the threshold avoids dividing by a length near zero.
  return length > 0.00001f ? Vec2(-direction.y, direction.x) / length : Vec2(0);
}

Vec2 VectorUtils::GetPointAlongQuadratic(Vec2 start, Vec2 end, Vec2 control, float time) {
  // From (0, 0) to (2, 0) with control (1, 2), time 0.5 blends (0.5, 1) and (1.5, 1) into (1, 1).
  return Lerp(LerpUnclamped(start, control, time), LerpUnclamped(control, end, time), time);
}

Rect VectorUtils::GetBounds(std::span<const Vec2> points) {
  if (points.empty()) throw std::invalid_argument("UV points array is null or empty");
  // Starts at a real point, so the origin is not drawn into the bounds.
  Rect bounds{points[0], points[0]};
  for (Vec2 point : points) bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
  return bounds;
}

Vec2 VectorUtils::GetRelativePosition(const Node* sourceRect, const Node* target) {
  if (!sourceRect || !target) return Vec2(0);
  return target->WorldToLocal(sourceRect->ToWorld() * sourceRect->LocalRect().Center());
}

bool RectExtensions::Contains(const Rect& sourceRect, const Rect& targetRect) {
  return sourceRect.min.x <= targetRect.min.x && sourceRect.max.x >= targetRect.max.x &&
         sourceRect.min.y <= targetRect.min.y && sourceRect.max.y >= targetRect.max.y;
}

}  // namespace Palefern
