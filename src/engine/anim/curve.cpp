/*
 * Reads curves and gradients by finding the first key later than the given time and blending it
 * with the key before. A curve first folds times outside its keys back into their range, if its
 * wrap mode asks for that. The search relies on ascending key times, which SortKeys restores.
 */
#include "engine/anim/curve.h"

namespace Engine {
namespace {

float Wrap(float time, float first, float last, WrapMode mode) {
  const float span = last - first;
  // Clamp returns the time as it is, and Evaluate then holds the end key. A span of 0 would be a
  // division by zero below.
  if ((mode != WrapMode::Loop && mode != WrapMode::PingPong) || span <= 0) return time;
  const float period = mode == WrapMode::Loop ? span : 2 * span;
  // Floor, unlike truncation, also folds times before the first key. With keys from 0 to 2, Loop
  // takes -0.5 to 1.5; PingPong takes 3 to phase 3 of a period of 4, and so back to 1.
  const float phase = time - first - std::floor((time - first) / period) * period;
  return first + (phase > span ? period - phase : phase);
}

float Bezier(float a, float b, float c, float d, float t) {
  const float u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Expects from.time <= time < to.time, as Evaluate's search ensures, so the span is above 0 even
// where other keys share a time.
float Segment(const Keyframe& from, const Keyframe& to, float time) {
  if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
  const float span = to.time - from.time, t = (time - from.time) / span;
  // Slopes per unit of time become slopes per whole segment, to match t.
  const float leaving = from.outTangent * span, arriving = to.inTangent * span;
  const bool weightedOut = from.weightedMode == WeightedMode::Out || from.weightedMode == WeightedMode::Both;
  const bool weightedIn = to.weightedMode == WeightedMode::In || to.weightedMode == WeightedMode::Both;
  if (!weightedOut && !weightedIn) {
    // In this form a flat segment is exactly flat, which matters to a probability of 1.
    const float rise = to.value - from.value;
    const float square = 3 * rise - 2 * leaving - arriving, cube = leaving + arriving - 2 * rise;
    return from.value + t * (leaving + t * (square + t * cube));
  }

  // Weights bend time as well, so the segment's parameter must be searched for.
  const float out = weightedOut ? Clamp01(from.outWeight) : 1.f / 3, in = weightedIn ? Clamp01(to.inWeight) : 1.f / 3;
  // Clamped weights keep the time curve from running backwards, so halving the interval finds the
  // parameter, once for each binary digit of a float.
  float low = 0, high = 1;
  for (int step = 0; step < std::numeric_limits<float>::digits; ++step) {
    const float middle = (low + high) / 2;
    (Bezier(0, out, 1 - in, 1, middle) <= t ? low : high) = middle;
  }
  return Bezier(from.value, from.value + leaving * out, to.value - arriving * in, to.value, low);
}

auto FirstKeyAfter(const auto& keys, float time) {
  return std::find_if(keys.begin(), keys.end(), [time](const auto& key) { return key.time > time; });
}

}  // namespace

Curve Curve::Through(std::initializer_list<Vec2> points) {
  Curve curve;
  for (const Vec2 point : points) {
    Keyframe key{point.x, point.y};
    if (!curve.keys.empty()) {
      Keyframe& previous = curve.keys.back();
      previous.outTangent = key.inTangent = (key.value - previous.value) / (key.time - previous.time);
    }
    curve.keys.push_back(key);
  }
  return curve;
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const float first = keys.front().time, last = keys.back().time;
  // The last key's own time is not wrapped, so a looping curve gives its last value there and
  // starts over just after.
  if (time < first || time > last) time = Wrap(time, first, last, time < first ? preWrap : postWrap);
  const auto next = FirstKeyAfter(keys, time);
  if (next == keys.begin()) return next->value;
  return next == keys.end() ? keys.back().value : Segment(next[-1], *next, time);
}

void Curve::SortKeys() {
  // NaN compares false with everything, which would break the ordering that the sort requires.
  std::erase_if(keys, [](const Keyframe& key) { return std::isnan(key.time); });
  // Stable, because the order of keys at one time decides which value a jump ends on.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  if (keys.empty()) return kWhite;
  const auto next = FirstKeyAfter(keys, time);
  if (next == keys.begin()) return next->color;
  if (next == keys.end()) return keys.back().color;
  return Lerp(next[-1].color, next->color, InverseLerp(next[-1].time, next->time, time));
}

}  // namespace Engine
