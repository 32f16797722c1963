// Shuffles and draws. Those that are given no generator draw from the app's seedable source.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "engine/core/random.h"
#include "prelude.h"

namespace Palefern {

namespace ArrayUtils {

void ShuffleUsingFisherYates(auto& items, Random& random = Random::Shared()) { random.Shuffle(items); }

auto MakeCopyAndShuffleUsingFisherYates(const auto& items, Random& random = Random::Shared()) {
  std::vector copy(std::begin(items), std::end(items));
  random.Shuffle(copy);
  return copy;
}

void CopyListToSpan(const auto& list, auto&& span) {
  if (std::size(span) < std::size(list)) throw std::out_of_range("The span is shorter than the list");
  std::copy(std::begin(list), std::end(list), std::begin(span));
}

}  // namespace ArrayUtils

namespace ArrayExtensions {
// Throws when there are no items.
auto GetRandomElement(const auto& items) { return Random::Shared().Pick(items); }
}  // namespace ArrayExtensions

namespace RandomExtensions {

// From `minValue` up to, but never, `maxValue`.
inline double NextDouble(Random& random, double minValue, double maxValue) {
  return minValue + (maxValue - minValue) * random.NextDouble();
}

// From `value` less that share of it, up to and including `value`. The deviation must not be negative.
inline int Deviate(Random& random, int value, float deviation) {
  return random.Next(RoundToInt((1 - deviation) * value), TruncateToInt(value + 1.0));
}

}  // namespace RandomExtensions

struct MinMax {
  float Min = 0, Max = 0;

  void Set(float minVal, float maxVal, bool round) {
    Min = round ? std::nearbyint(minVal) : minVal;
    Max = round ? std::nearbyint(maxVal) : maxVal;
  }
  // Both ends included.
  float Random() const { return Engine::Random::Shared().Range(Min, Max); }
};

}  // namespace Palefern
