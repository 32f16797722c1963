#include "gameplay/core/game_ads.h"

#include "engine/di/lifetime_scope.h"

namespace Kestrel {
namespace {

struct NoGameAds : IGameAds {
  void ShowInterstitial(const std::string&, std::function<void()> completed) override {
    // The argument defaults to an empty function, and calling one would throw.
    if (completed) completed();
  }
  void ShowRewarded(const std::string&, std::function<void(bool)> completed) override { completed(false); }
  void RequestRewardedVideo() override {}
  bool RewardedVideoAvailable() override { return false; }
  void HideBanner() override {}
  bool WillShowReview() override { return false; }
};

}  // namespace

std::shared_ptr<IGameAds> IGameAds::Current() {
  const Scene* scene = Scenes::Get().Active();
  if (Container* container = scene ? LifetimeScope::Serving(*scene) : nullptr)
    if (auto ads = container->TryResolve<IGameAds>()) return ads;
  return std::make_shared<NoGameAds>();
}

}  // namespace Kestrel
