/*
 * Chooses the scale of the bank's shapes from the current config, by the banner type that the ads
 * SDK reports at the moment of the call.
 */
#include "shared/content/game_server_state.h"

#include "kit/ads/ads.h"
#include "kit/core/sdk.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"

namespace Kestrel {

float GetShapeScaleInBankQry::Execute() {
  const auto scales = CurrentConfig<ShapeScaleConfig>();
  const Corvane::Ads::BannerType banner = Corvane::SDK::Ads().GetBannerType();
  // Any type but BigBanner takes defaultScale.
  const float scale = banner == Corvane::Ads::BannerType::BigBanner ? scales->bigBannerScale : scales->defaultScale;
  ZentrioLogger::Log(
      fmt::format("[JQ][GetShapeScaleInBankQry][QAV-2992] -> shapeScaleInBank: {}, bannerType: {}", scale, banner));
  return scale;
}

}  // namespace Kestrel
