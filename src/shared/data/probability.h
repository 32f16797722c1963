// The entries of a weighted choice.
#pragma once

#include "engine/anim/curve.h"
#include "prelude.h"

namespace Kestrel {

template <class T>
struct ProbabilityContainer {
  float probability = 0;
  T value{};

  void Members(JsonMembers& m) { JSON_FIELDS(m, probability, value); }
};

// Its weight depends on how far the game has come.
template <class T>
struct ValueProbabilityCurveContainer {
  Curve probability;
  int maxCurveEvaluationValue = 0;
  T value{};

  float EvaluateProbability(float x) const { return probability.Evaluate(std::min<float>(x, maxCurveEvaluationValue)); }
  void Members(JsonMembers& m) { JSON_FIELDS(m, probability, maxCurveEvaluationValue, value); }
};

using IntProbabilityContainer = ProbabilityContainer<int>;
using IntArrayProbabilityContainer = ProbabilityContainer<std::vector<int>>;
using IntProbabilityCurveContainer = ValueProbabilityCurveContainer<int>;

}  // namespace Kestrel
