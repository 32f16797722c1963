// Values that are given at a few keys and read anywhere between them: a number along a Hermite curve, and a colour
// along a gradient. Both keep their keys in ascending order of time.
#pragma once

#include "engine/core/math.h"

namespace Engine {

// Which of a key's weights count. The numbers of this and of WrapMode are stored in data.
enum class WeightedMode { None, In, Out, Both };
enum class WrapMode { PingPong, Loop, Clamp };

struct Keyframe {
  float time = 0, value = 0;
  // Slopes, in value per unit of time. An infinite one makes the segment a step.
  float inTangent = 0, outTangent = 0;
  // How far into the segment the tangent reaches, as a fraction of it; a third where the weight does not count.
  float inWeight = 0, outWeight = 0;
  WeightedMode weightedMode = WeightedMode::None;

  bool operator==(const Keyframe&) const = default;
};

struct Curve {
  std::vector<Keyframe> keys;
  WrapMode preWrap = WrapMode::Clamp, postWrap = WrapMode::Clamp;

  // These span the times 0 to 1.
  static Curve Constant(float value) { return Smooth(value, value); }
  static Curve Linear(float from, float to) { return Through({{0, from}, {1, to}}); }
  // Flat at both ends.
  static Curve Smooth(float from, float to) { return {{{0, from}, {1, to}}}; }
  // Straight lines through these (time, value) points.
  static Curve Through(std::initializer_list<Vec2> points);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // For keys that come from outside.
  void SortKeys();

  bool operator==(const Curve&) const = default;
};

struct Gradient {
  struct Key {
    float time = 0;
    Color color;
    bool operator==(const Key&) const = default;
  };
  std::vector<Key> keys;

  static Gradient Between(Color from, Color to) { return {{{0, from}, {1, to}}}; }

  // Blends linearly and holds the end colours; white without keys.
  Color Evaluate(float time) const;

  bool operator==(const Gradient&) const = default;
};

}  // namespace Engine
