#include "app/shell/layout_adjusters.h"

#include "app/services/logger.h"
#include "engine/ui/layout.h"
#include "kit/core/device_data.h"

namespace Kestrel {

void AdjustSafeAreaForAdBannerPlacement::OnCreate() {
  // PENDING(ads): whether SDK::Ads()'s banner type is BigBanner, and its name for the log line
  const bool big = false;
  bannerHeight_ = Corvane::CRVScreen::dpi() / DpReferenceDPI * (big ? bannerHeightBig : bannerHeightNormal);
  ZentrioLogger::Log(fmt::format(
      "[JQ][AdjustSafeAreaForAdBannerPlacement][OnCreate] -> Banner type: {}, height: {}, banners enabled: True",
      big ? "BigBanner" : "Banner", bannerHeight_));
}

void AdjustSafeAreaForAdBannerPlacement::OnEnable() {
  // PENDING(ads): whether the remote "ad_remote_config" exists and puts the banner at the Bottom
  const bool atBottom = false;
  Node& area = GetUiRect();
  originalYPos_ = area.LocalPosition().y;
  area.size = {0, -bannerHeight_};
  area.SetLocalPosition({0, originalYPos_ + bannerHeight_ / (atBottom ? 2 : -2)});
}

void AdjustSafeAreaForAdBannerPlacement::OnDisable() {
  GetUiRect().size = {};
  GetUiRect().SetLocalPosition({0, originalYPos_});
}

void AdjustGameLayoutBottomButtonsCtrl::OnStart() {
  if (layout) layout->minimum.y = minHeight;
}

void RefreshLayoutCtrl::RefreshLayout() {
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
