// Components that fit a screen's layout to the device and to the game's state.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Engine {
class LayoutElement;
}

namespace Kestrel {

// Shortens a stretched rectangle by the height of the ad banner, at the banner's edge, whether or not one shows.
class AdjustSafeAreaForAdBannerPlacement : public Palefern::BaseUiRectCtrl {
 public:
  static constexpr float DpReferenceDPI = 160, bannerHeightNormal = 50, bannerHeightBig = 90;

  float GetDynamicBannerHeight() const { return bannerHeight_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float bannerHeight_ = 0, originalYPos_ = 0;
};

class AdjustGameLayoutBottomButtonsCtrl : public Component {
 public:
  Handle<LayoutElement> layout;
  float minHeight = 128;

  // While some power-up is enabled, there is room to keep for its buttons.
  static bool ButtonsActive();

 protected:
  void OnStart() override;
};

struct BackButtonUiShiftCtrl : Component {
  void SetPosition(Vec2 targetPos) { targetRectTransform->position = targetPos; }

  Handle<Node> targetRectTransform;
  Vec2 backButtonEnabledPosition{}, backButtonDisabledPosition{};
};

// For code that measures a layout before the frame has ended.
class RefreshLayoutCtrl : public Component {
 public:
  Handle<Node> targetToRefresh;
  bool refreshInAwake = false, refreshInStart = false, refreshAfterStart = false;

  void RefreshLayout();

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace Kestrel
