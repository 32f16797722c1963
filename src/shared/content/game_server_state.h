// What the start-up call has told the game. Until it succeeds, and all through a run without a network, the settings
// are the cached or the built-in ones.
#pragma once

#include "prelude.h"
#include "shared/data/game_settings.h"

namespace Kestrel {

struct GameServerState : StaticState<GameServerState> {
  bool GameServerInitialised = false;  // The start-up call has succeeded in this run.
  std::string PublicId, ExternalId, InstallId;
  GameSettingsDataModel GameServerConfig;
  // Turns true once the downloads that the response names have been started.
  Palefern::GenericObservable<bool> GameServerInitCompleted{false};
};

// The scale of the shapes in the bank, which make room for a big banner.
struct GetShapeScaleInBankQry {
  static float Execute();
};

}  // namespace Kestrel
