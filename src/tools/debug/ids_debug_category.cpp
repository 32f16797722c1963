/*
 * Gathers the identifiers from the device, the kit and the game server's state into read-only
 * rows, each value read once per call.
 */
#include "tools/debug/ids_debug_category.h"

#include "kit/core/device_data.h"
#include "kit/core/sdk.h"
#include "kit/push/push_notifications.h"
#include "platform/device.h"
#include "shared/content/game_server_state.h"

namespace Kestrel {

std::vector<DebugItem> IdsDebugCategory::GetCategoryItems() {
  const GameServerState& server = GameServerState::Get();
  // The push token is optional: without one its row is still listed, with an empty value.
  return {
      DebugItem::Readout("IDFV", Platform::Device::Get().uniqueId),
      DebugItem::Readout("IDFA", Corvane::IDFAHelper::Get()),
      DebugItem::Readout("External ID", server.ExternalId),
      DebugItem::Readout("Install ID", server.InstallId),
      DebugItem::Readout("Public ID", server.PublicId),
      DebugItem::Readout("OneSignal push token", Corvane::SDK::PushNotifications().PushToken().value_or("")),
  };
}

}  // namespace Kestrel
