/*
 * Starts ads for the game and reports the end of each to whoever asked. A Show command passes the
 * task of a Play coroutine to Complete, which awaits it, resets the audio settings and calls back
 * with the result. GameAds and the components go through commands, so here only the Play
 * coroutines touch the ad manager.
 */
#include "app/services/ads.h"

#include "app/services/game_analytics.h"
#include "app/services/review_us.h"
#include "engine/di/lifetime_scope.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/game_states.h"
#include "kit/ads/ads.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel {
namespace {

// The toggle counts only while the game server's configuration enables debug mode; otherwise it is
// not even looked up and interstitials stay on.
bool InterstitialsAreSwitchedOff() {
  return GameServerState::Get().GameServerConfig.IsDebugModeEnabled() &&
         !LifetimeScope::Root().Resolve<IReadOnlyDebugConfig>()->GetValue(MainDebugCategory::EnableInterstitials);
}

// Takes the id by value so that the coroutine's frame owns it: the caller's string may be gone
// while the ad still runs.
Task<bool> PlayInterstitial(std::string placementId) {
  const auto ads = AdManager();
  ZentrioLogger::Log(
      fmt::format("[JQ][AdsModule][ShowInterstitialCmd] -> Execute() -> placementId: {}, HasCachedInterstitial: {}",
                  placementId, ToText(ads && ads->HasCachedInterstitial())));
  LeaveAdBreadcrumb("ShowInterstitialCmd");
  TriggerUserFunnelFirstAdSeenEventCmd::Execute();

  if (InterstitialsAreSwitchedOff()) {
    ZentrioLogger::Log(
        "[JQ][ShowInterstitialCmd][ExecuteAsync] -> Skip Ads because Disable Interstitials Toggle is enabled");
    co_return false;
  }
  if (ads && ads->Config() && ads->Initialized) co_return co_await ads->ShowInterstitial(placementId).Task;
  // Tests in the same order as the condition above, so the log names the first thing missing and
  // Config() is never called on a null manager.
  const char* problem = !ads ? "SDK.Ads is null" : !ads->Config() ? "SDK.Ads.Config is null" : "!SDK.Ads.Initialized";
  ZentrioLogger::LogError(fmt::format("[ExecuteAsync] -> {}", problem), LogContext::ShowInterstitialCmd);
  co_return false;
}

Task<bool> PlayRewardedVideo(std::string placementId) {
  LeaveAdBreadcrumb("ShowRewardAdCmd");
  const auto ads = AdManager();
  if (!ads) co_return false;
  co_return co_await ads->ShowRewardedVideo(placementId).Task;
}

// An exception costs the ad and nothing more.
Task<> Complete(Task<bool> ad, std::function<void(bool)> callback) {
  // Stays false if the ad throws, so a failed ad earns no reward.
  bool result = false;
  try {
    result = co_await ad;
  } catch (const std::exception&) {
    ZentrioLogger::LogException();
  }
  ResetAudioSettingsCmd::Execute();
  callback(result);
}

bool InTutorial() { return GameStates::Get().GameMode() == GameModes::Tutorial; }

}  // namespace

void ShowInterstitialCmd::Execute(const std::string& placementId, std::function<void()> adCompleted) {
  // Drops the result: the caller learns that the interstitial is over, not whether one was shown.
  Complete(PlayInterstitial(placementId), [adCompleted = std::move(adCompleted)](bool) {
    if (adCompleted) adCompleted();
  });
}

// The callback must hold a function, since Complete calls it untested.
void ShowRewardAdCmd::Execute(const std::string& rewardAdId, std::function<void(bool)> callback) {
  Complete(PlayRewardedVideo(rewardAdId), std::move(callback));
}

void GameAds::ShowInterstitial(const std::string& placementId, std::function<void()> completed) {
  ShowInterstitialCmd::Execute(placementId, std::move(completed));
}

void GameAds::ShowRewarded(const std::string& placementId, std::function<void(bool)> completed) {
  ShowRewardAdCmd::Execute(placementId, std::move(completed));
}

void GameAds::RequestRewardedVideo() { RequestRewardedVideoCmd::Execute(); }
bool GameAds::RewardedVideoAvailable() { return GetRewardedVideoAdAvailableQry::Execute(); }
void GameAds::HideBanner() { HideBannerAdCmd::Execute(); }
bool GameAds::WillShowReview() { return ReviewUsState::WillShowReview(); }

void RewardAdCtrl::ShowAd() {
  ShowRewardAdCmd::Execute(EnumName(placementId), [self = Handle(this)](bool rewarded) {
    if (!self) return;
    // Taken first, so that a listener may subscribe for the next ad.
    const Event<bool> once = std::exchange(self->OnAdCompletedDynamic, {});
    // The raise from the local copy touches no member, so it still works if a listener of the
    // first destroys this component.
    self->onAdCompleted.RaiseGuarded(rewarded);
    once.RaiseGuarded(rewarded);
  });
}

Routine ShowBannerAdOnStartCtrl::ShowAfterPopups() {
  if (InTutorial()) co_return;
  co_await Seconds(startDelay);
  // Checked after the delay, so popups that begin during it also hold the banner back.
  co_await While([] { return PopupSequenceCtrl::GetPopupSequenceCtrl().PopupSequenceShowing; });
  ShowBannerAdCmd::Execute();
}

void ShowBannerAdOnStartCtrl::OnDestroy() {
  if (!InTutorial()) HideBannerAdCmd::Execute();
}

}  // namespace Kestrel
