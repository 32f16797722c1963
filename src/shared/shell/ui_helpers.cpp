/*
 * Gives screens a colour's display name, a colour tag for text and a readout of the player's ids.
 */
#include "shared/shell/ui_helpers.h"

#include "kit/core/device_data.h"
#include "kit/core/sdk.h"
#include "kit/push/push_notifications.h"
#include "platform/device.h"
#include "shared/content/game_server_state.h"

namespace Kestrel {

std::string ConvertToName(ShapeColor color) {
  if (color == ShapeColor::Violet) return "Purple";
  if (color == ShapeColor::Indigo) return "Pink";
  // Relies on the enum's order: what lies outside Blue to Red gets an empty name.
  return color >= ShapeColor::Blue && color <= ShapeColor::Red ? EnumName(color) : "";
}

std::string AddColorRichText::AddTag(const std::string& text) const {
  if (!colorProfileSet) {
    Log::Error("[AddColorRichText] Cache is not initialized.");
    return text;
  }
  // Channels from 0 to 1 become two hex digits each: 1, 0.2 and 0 give FF3300. Clamping keeps a
  // brighter colour from needing a third digit.
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  // The text is both the name to look up and what the tag wraps; the first mapping of that name
  // wins.
  for (const auto& [name, color] : colorProfileSet->colorMappings)
    if (name == ParseEnum<LeaderboardsModule::Configs::ColorName>(text, true))
      return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", byte(color.r), byte(color.g), byte(color.b), text);
  Log::Warning("[AddColorRichText] Color '{}' not defined in the profile. Returning original text.", text);
  return text;
}

void DebugIdsCtrl::OnStart() {
  const auto show = [](const Handle<DebugMenuLabelCtrl>& label, std::string text) {
    if (label) label->SetText(std::move(text));
  };
  const GameServerState& server = GameServerState::Get();
  show(externalId, server.ExternalId);
  show(installId, server.InstallId);
  show(publicId, server.PublicId);
  show(onesignalPushToken, Corvane::SDK::PushNotifications().PushToken().value_or(""));
  show(idfa, Corvane::IDFAHelper::Get());
  show(idfv, Platform::Device::Get().uniqueId);
}

}  // namespace Kestrel
