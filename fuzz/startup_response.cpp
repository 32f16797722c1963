// The game server's answer to the start-up call, read as the client reads it, and handed to what takes its settings,
// its list of bundles and its configuration addresses.
#include "fuzz/fuzz_app.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/game_server_models.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"

using namespace Corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  InitCallResponse response;
  try {
    response = ParseJson<InitCallResponse>(Fuzzing::TextOf(data, size));
  } catch (const Engine::JsonError&) {
    return 0;
  }
  SDK::RemoteConfig().NewValuesFetched(response.Settings);
  SDK::RemoteConfig().GetInt("autoloading_assets_delay");
  AssetBundleManager::GetAssetBundleConfig(response);
  for (const char* name : {"classic_config", "invisible_hand_config", "invisible_hand_config_journey",
                           "mechanic_configs", "activation_events"})
    response.ConfigUrl(name);
  return 0;
}
