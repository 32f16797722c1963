// Apples on new bank shapes: while a journey level still needs apples, a freshly dealt bank may carry some, one list
// entry an apple, of the kinds whose goals the apples on the board and in crates do not yet cover.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct AppleDataModel;

struct GetAppleSpawnCountFromProbabilitiesQry {
  // Apples of each kind for the new bank; -1 for none. Needs the apple spawning configuration.
  static int Execute();
  static float GetNormalizedCount(int max);
};

struct GetShuffledAppleModelsForBankSpawnQry {
  // Up to `desired` apples of every kind still needed, in random order; nothing without the board or targets.
  static std::optional<std::vector<std::shared_ptr<AppleDataModel>>> Execute(int desired);
};

}  // namespace Kestrel
