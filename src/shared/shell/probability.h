// Weighted random choice among configured entries. The sums are 32-bit floats in list order, and a draw of exactly 0
// picks the first entry whatever its weight.
#pragma once

#include "engine/anim/curve.h"
#include "engine/core/random.h"
#include "prelude.h"

namespace Kestrel {

template <class T>
concept IProbabilityContainer = requires(const T& entry) { float{entry.probability}; };

template <class T>
struct ProbabilityContainer {
  float probability = 0;
  T value{};

  void Members(JsonMembers& m) { JSON_FIELDS(m, probability, value); }
};
using IntProbabilityContainer = ProbabilityContainer<int>;
using IntArrayProbabilityContainer = ProbabilityContainer<std::vector<int>>;

struct ProbabilityContainerExt {
  // Null when the weights sum to nothing.
  template <IProbabilityContainer T>
  static const T* GetRandomContainer(const std::vector<T>& entries, Random& random = Random::Shared()) {
    float sum = 0;
    for (const T& entry : entries) sum += entry.probability;
    if (sum <= 0) return nullptr;
    const auto threshold = static_cast<float>(random.NextDouble() * sum);
    float total = 0;
    for (const T& entry : entries)
      if (threshold <= (total += entry.probability)) return &entry;
    return nullptr;
  }

  template <class T>
  static T GetRandomAmount(const std::vector<ProbabilityContainer<T>>& entries, Random& random = Random::Shared()) {
    const auto* chosen = GetRandomContainer(entries, random);
    return chosen ? chosen->value : T();
  }
  static int GetRandomIntAmount(const std::vector<IntProbabilityContainer>& entries,
                                Random& random = Random::Shared()) {
    return GetRandomAmount(entries, random);
  }
  // No table of this game holds arrays, so nothing draws one.
  static std::vector<int> GetRandomIntArray(const std::vector<IntArrayProbabilityContainer>& entries,
                                            Random& random = Random::Shared()) {
    return GetRandomAmount(entries, random);
  }
};

// An entry whose weight depends on some quantity.
template <class T>
struct ValueProbabilityCurveContainer {
  Curve probability;
  int maxCurveEvaluationValue = 0;
  T value{};

  void Members(JsonMembers& m) { JSON_FIELDS(m, probability, maxCurveEvaluationValue, value); }

  float EvaluateProbability(float x) const {
    return probability.Evaluate(std::min(x, static_cast<float>(maxCurveEvaluationValue)));
  }

  // Weights that sum to 0 give the first entry.
  static T GetRandomAmountFromWeightedProbabilities(const std::vector<ValueProbabilityCurveContainer>& entries,
                                                    float x) {
    if (entries.empty()) return T();
    float sum = 0;
    for (const auto& entry : entries) sum += entry.EvaluateProbability(x);
    const float draw = Random::Shared().Range(0.f, sum);
    float total = 0;
    for (const auto& entry : entries)
      if (draw <= (total += entry.EvaluateProbability(x))) return entry.value;
    return T();
  }
};
using IntProbabilityCurveContainer = ValueProbabilityCurveContainer<int>;

}  // namespace Kestrel
