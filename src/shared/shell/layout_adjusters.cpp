/*
 * Computes the space an ad banner takes and cuts it from a rectangle while the component is
 * enabled, sets a minimum height for the bottom buttons, and forces layout passes at chosen
 * moments of a component's life.
 */
#include "shared/shell/layout_adjusters.h"

#include "engine/ui/layout.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "kit/ads/ads_config.h"
#include "kit/core/device_data.h"
#include "kit/core/remote_config.h"
#include "shared/services/logger.h"

namespace Kestrel {

void AdjustSafeAreaForAdBannerPlacement::OnCreate() {
  const Corvane::Ads::BannerType type = Corvane::SDK::Ads().GetBannerType();
  const bool big = type == Corvane::Ads::BannerType::BigBanner;
  // At 320 dpi a normal banner gives 320 / 160 * 50 = 100 and a big one 180.
  bannerHeight_ = Corvane::CRVScreen::dpi() / DpReferenceDPI * (big ? bannerHeightBig : bannerHeightNormal);
  ZentrioLogger::Log(fmt::format(
      "[JQ][AdjustSafeAreaForAdBannerPlacement][OnCreate] -> Banner type: {}, height: {}, banners enabled: True", type,
      bannerHeight_));
}

void AdjustSafeAreaForAdBannerPlacement::OnEnable() {
  using Corvane::Ads::AdsConfig;
  const auto config = Corvane::SDK::RemoteConfig().Get<AdsConfig>(AdsConfig::kRemoteKey);
  const bool atBottom = config && config->BannerPosition != Corvane::Ads::BannerPosition::Top;
  Node& area = GetUiRect();
  originalYPos_ = area.LocalPosition().y;
  area.size = {0, -bannerHeight_};
  // Moving by half the height keeps the far edge still: with 100 at the bottom, the centre rises
  // by 50. A missing config counts as top.
  area.SetLocalPosition({0, originalYPos_ + bannerHeight_ / (atBottom ? 2 : -2)});
}

// Only y was saved; x and size return to zero, so the rectangle must start that way.
void AdjustSafeAreaForAdBannerPlacement::OnDisable() {
  GetUiRect().size = {};
  GetUiRect().SetLocalPosition({0, originalYPos_});
}

bool AdjustGameLayoutBottomButtonsCtrl::ButtonsActive() {
  return PowerupsConfigStateSingleton::AnyEnabled() && !GetActivePowerupsForCurrentJourneyLevelQry::Execute().empty();
}

void AdjustGameLayoutBottomButtonsCtrl::OnStart() {
  if (layout) layout->minimum.y = minHeight;
}

void RefreshLayoutCtrl::RefreshLayout() {
  // The target is only a condition: the pass is not limited to it.
  if (targetToRefresh) Layout::UpdateAll();
}

void RefreshLayoutCtrl::OnCreate() {
  if (refreshInAwake) RefreshLayout();
}

void RefreshLayoutCtrl::OnStart() {
  if (refreshInStart) RefreshLayout();
  if (refreshAfterStart) After(*this, 0, [this] { RefreshLayout(); });
}

}  // namespace Kestrel
