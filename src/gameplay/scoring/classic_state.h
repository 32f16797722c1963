// The classic configuration in use, and the counters of the rule that now and then starts a game on a pre-seeded board.
#pragma once

#include "prelude.h"
#include "shared/data/classic_config.h"

namespace Kestrel {

struct ClassicState : StaticState<ClassicState> {
  static constexpr const char* ClassicConfigKey = "classic_config";

  std::string ClassicConfigUrl;
  std::shared_ptr<ClassicDataModel> ClassicData;
  int ClassicGamesSinceLastPreSeed = 0;  // In this run.
  bool IsPreSeededClassicGame = false;
};

}  // namespace Kestrel
