/*
 * Init clears the switch, then looks for this device's unique id in the shipped list. A match goes
 * through SetDebugEnabled, which ignores a repeated value and otherwise updates the game settings
 * and raises the event.
 */
#include "shared/debug/offline_debug_state.h"

#include "engine/io/resources.h"
#include "kit/core/json_helper.h"
#include "platform/device.h"
#include "shared/content/game_server_state.h"
#include "shared/debug/debug_options.h"

namespace Kestrel {

void IDFVsContainer::Members(JsonMembers& m) { JSON_FIELDS(m, name, values); }

void OfflineIdfvsContainerAsset::Members(JsonMembers& m) { JSON_FIELDS(m, containers); }

bool OfflineIdfvsContainerAsset::Contains(std::string_view value) const {
  if (!containers) return false;
  return std::ranges::any_of(*containers, [&](const IDFVsContainer& container) {
    return container.values && std::ranges::find(*container.values, value) != container.values->end();
  });
}

void OfflineDebugState::Init() {
  // Set directly, so this reset raises no event.
  _debugEnabled = false;
  LoadOfflineDebugIDFVs();
}

void OfflineDebugState::LoadOfflineDebugIDFVs() {
  const std::string resource = (std::filesystem::path("Debug") / "OfflineDebugIDFVsContainer").string();
  OfflineDebugState& state = Get();
  if (!Resources::Text(resource)) return;
  state._offlineDebugIDFVsContainer = Corvane::JSON::DeserializeFromResources(resource, OfflineIdfvsContainerAsset());
  if (!state._offlineDebugIDFVsContainer->Contains(Platform::Device::Get().uniqueId)) return;
  SetDebugEnabled(true);
  // If the option store does not exist yet, the SDK logs option is silently left as it was.
  if (const auto& config = DebugState::Get().DebugConfig) config->SetValue(MainDebugCategory::ShowSdkLogs, true);
}

void OfflineDebugState::SetDebugEnabled(bool enabled) {
  OfflineDebugState& state = Get();
  if (state._debugEnabled == enabled) return;
  state._debugEnabled = enabled;
  // Done before the event, so listeners find both the switch and the settings already changed.
  GameServerState::Get().GameServerConfig.SetDebugModeEnabled(enabled);
  state.OnDebugEnabledChanged.Raise();
}

}  // namespace Kestrel
