/*
 * Saves each environment choice as an integer preference, whose key is the contract with the kit
 * settings that read it.
 */
#include "shared/shell/utilities.h"

#include "engine/io/preferences.h"

namespace Kestrel {

void GameServerUtils::SetEnvironmentOverride(int value) {
  Preferences::SetInt("CRV_GameServer_EnvironmentOverride", value);
}

void LiveOpsUtils::SetEnvironmentOverride(int value) { Preferences::SetInt("CRV_LiveOps_EnvironmentOverride", value); }

}  // namespace Kestrel
