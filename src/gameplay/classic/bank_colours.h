// A journey level may paint every shape of a bank in one colour of its own choosing. Its colours are cut into
// overlapping windows, one window for each attempt at the level, and each bank draws one colour of the window from
// curves over the bank count. Colours whose curtains are all collected drop out of the window.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct BankColourJourneyConfigDataModel;

struct IsColorConfigEnabledForCurrentLevelQry {
  static bool Execute();
};

// One colour value for each slot of the bank, or nothing where the level forces none.
struct GetColourOverrideForBankQry {
  static std::optional<std::vector<int>> Execute();
};

// The same drawn position for all three slots; nothing without curves.
struct GetRandomColourIndexesFromCurvesQry {
  static std::optional<std::vector<int>> Execute(const BankColourJourneyConfigDataModel* colourConfig);
  // The first position whose running sum of weights reaches a uniform draw, which the sum does not scale.
  static int GetWeightedCurveIdx(std::span<const float> weights);
};

// As many windows as colours. Each starts at the last colour of the one before, so that neighbours share a colour.
struct GetColourCombinationsQry {
  static std::vector<std::vector<std::string>> Execute(std::span<const std::string> colours, int numberOfColours);
};

// Never Gold, which no random block colour of the game is.
struct GetRandomNormalShapeColourQry {
  static int Execute(Random& random = Random::Shared());
};

}  // namespace Kestrel
