/*
 * Registers the app-wide power-up services in one container and a game's analytics handler in
 * another. The three configuration providers go in under one shared interface, so
 * PowerupsConfigState can hold them as a single list that follows the sequence of these calls.
 */
#include "gameplay/powerups/core/powerups_installers.h"

#include "gameplay/powerups/core/powerups_analytics.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_flow.h"

namespace Kestrel {

void ProjectScopePowerUpsInstaller::Install(Container& builder) {
  builder.Register<ProjectPowerUpsAnalyticsHandler>();
  builder.Register<GSShufflePowerupConfigProvider>().As<IPowerupConfigProvider>();
  builder.Register<GSMagnetPowerupConfigProvider>().As<IPowerupConfigProvider>();
  builder.Register<GSTornadoPowerupConfigProvider>().As<IPowerupConfigProvider>();
  builder.Register<PowerupsConfigState>().As<IPowerupsConfigState>();
  builder.Register<PendingPowerupUseSettlement>();
}

void GameScopePowerUpsInstaller::Install(Container& builder) { builder.Register<GamePowerUpsAnalyticsHandler>(); }

}  // namespace Kestrel
