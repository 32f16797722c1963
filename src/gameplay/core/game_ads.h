// The ads that a game asks for, and the review prompt before which some of them give way. The game declares what it
// needs here and the app's ads answer it; like the ads themselves, every request is called back exactly once, whether
// or not an ad was shown.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct IGameAds {
  virtual ~IGameAds() = default;
  // The callbacks may come at once, or after the caller's scene has gone: capture handles.
  virtual void ShowInterstitial(const std::string& placementId, std::function<void()> completed = {}) = 0;
  virtual void ShowRewarded(const std::string& placementId, std::function<void(bool rewarded)> completed) = 0;
  virtual void RequestRewardedVideo() = 0;
  virtual bool RewardedVideoAvailable() = 0;
  virtual void HideBanner() = 0;
  // Whether the review prompt is due at this moment; it may remember the moment for later.
  virtual bool WillShowReview() = 0;

  // The live scope's, or, where none is registered, ads that never show and call back at once.
  static std::shared_ptr<IGameAds> Current();
};

}  // namespace Kestrel
