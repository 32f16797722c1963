// Easing, ranges and small 2D geometry. Nothing here clamps unless it says so.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "engine/anim/ease.h"
#include "prelude.h"

namespace Palefern {

// The library's curves are the engine's, numbers and all.
using EaseType = Engine::Ease;

namespace EaseUtils {

inline float Ease(EaseType type, float t) { return Eased(type, t); }

inline float Linear(float t) { return t; }
#define EASE_FAMILY(Name)                                                   \
  inline float In##Name(float t) { return Eased(EaseType::In##Name, t); }   \
  inline float Out##Name(float t) { return Eased(EaseType::Out##Name, t); } \
  inline float InOut##Name(float t) { return Eased(EaseType::InOut##Name, t); }
EASE_FAMILY(Quad)
EASE_FAMILY(Cubic)
EASE_FAMILY(Quart)
EASE_FAMILY(Quint)
EASE_FAMILY(Sine)
EASE_FAMILY(Expo)
EASE_FAMILY(Circ)
EASE_FAMILY(Elastic)
EASE_FAMILY(Back)
EASE_FAMILY(Bounce)
#undef EASE_FAMILY

}  // namespace EaseUtils

namespace MathUtils {
inline float Normalize(float value, float min, float max) { return (value - min) / (max - min); }
inline float InverseLerpUnclamped(float a, float b, float value) { return a != b ? Normalize(value, a, b) : 0; }
}  // namespace MathUtils

namespace FloatExtensions {
using MathUtils::Normalize;
inline float Map(float value, float fromMin, float fromMax, float toMin, float toMax) {
  return (value - fromMin) * (toMax - toMin) / (fromMax - fromMin) + toMin;
}
}  // namespace FloatExtensions

namespace VectorUtils {
inline Vec2 GetPointAlongLine(Vec2 start, Vec2 end, float time) { return LerpUnclamped(start, end, time); }
inline Vec2 GetLineCenter(Vec2 start, Vec2 end) { return GetPointAlongLine(start, end, 0.5f); }
inline float GetLineLength(Vec2 start, Vec2 end) { return glm::distance(start, end); }
// The unit direction turned anticlockwise; zero for a line without length.
Vec2 GetPerpendicular(Vec2 start, Vec2 end);
Vec2 GetPointAlongQuadratic(Vec2 start, Vec2 end, Vec2 control, float time);
// Throws std::invalid_argument when there are no points.
Rect GetBounds(std::span<const Vec2> points);
// The centre of the source in the target's space; zero when either is missing.
Vec2 GetRelativePosition(const Node* sourceRect, const Node* target);
}  // namespace VectorUtils

namespace Vector2Extensions {
inline bool IsNaN(Vec2 vector) { return std::isnan(vector.x) || std::isnan(vector.y); }
inline Vec2i ToVector2Int(Vec2 vector) { return {TruncateToInt(vector.x), TruncateToInt(vector.y)}; }
}  // namespace Vector2Extensions

namespace Vector3Extensions {
inline Vec3 Inverse(Vec3 vector) { return 1.f / vector; }
}  // namespace Vector3Extensions

namespace RectExtensions {
// Wholly inside, edges included.
bool Contains(const Rect& sourceRect, const Rect& targetRect);
}  // namespace RectExtensions

}  // namespace Palefern
