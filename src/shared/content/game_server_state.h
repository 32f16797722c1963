// What the start-up call has told the game. Until it succeeds, and all through a run without a network, the settings
// are the cached or the built-in ones.
#pragma once

#include "prelude.h"
#include "shared/data/game_settings.h"

namespace Corvane {
struct InitCallResponse;
}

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

// A service that is registered as this hears of every successful start-up response, the repeated ones too.
struct IGameServerInitCallHandler {
  virtual ~IGameServerInitCallHandler() = default;
  virtual void InitCallCompleted(const Corvane::InitCallResponse& response) = 0;
};

}  // namespace Kestrel
