// The game's side of advertising. The one rule: whoever asks for an ad is called back exactly once, whether or not one
// was shown, so no flow of the game ever waits on an ad that failed.
#pragma once

#include "gameplay/core/game_ads.h"
#include "prelude.h"
#include "shared/services/ad_requests.h"

namespace Kestrel {

// A member's name is the placement id that the ad manager and its configuration know.
enum class AdPlacementIds {
  game_end_journey_win_after_anim,
  game_end_classic_lose_after_anim,
  game_start_restart_settings,
  session_resume_from_background,
  game_open_abandon,
  extra_puzzle_piece_rewarded,
  revive_rewarded,
  game_start,
  powerups_rewarded,
};
ENUM_NAMES(AdPlacementIds, game_end_journey_win_after_anim, game_end_classic_lose_after_anim,
           game_start_restart_settings, session_resume_from_background, game_open_abandon, extra_puzzle_piece_rewarded,
           revive_rewarded, game_start, powerups_rewarded)

// The callbacks of these two may come at once, or after the caller's scene has gone: capture handles.
struct ShowInterstitialCmd {
  static void Execute(const std::string& placementId, std::function<void()> adCompleted = {});
};
struct ShowRewardAdCmd {
  static void Execute(const std::string& rewardAdId, std::function<void(bool rewarded)> callback);
};

// What a game asks of the ads, answered by the commands above.
class GameAds : public IGameAds {
 public:
  void ShowInterstitial(const std::string& placementId, std::function<void()> completed) override;
  void ShowRewarded(const std::string& placementId, std::function<void(bool)> completed) override;
  void RequestRewardedVideo() override;
  bool RewardedVideoAvailable() override;
  void HideBanner() override;
  bool WillShowReview() override;
};

class ShowAdBaseCtrl : public Component {
 public:
  using AdPlacementIds = Kestrel::AdPlacementIds;

  virtual void ShowAd() {}
  // For a scene to wire to its controls or view events; no scene of this game does.
  virtual void HideAd() {}
};

class RewardAdCtrl : public ShowAdBaseCtrl {
 public:
  void ShowAd() override;

  AdPlacementIds placementId = AdPlacementIds::revive_rewarded;
  // Both tell whether the reward was earned. The second forgets its listeners after each ad.
  Event<bool> onAdCompleted, OnAdCompletedDynamic;
};

// Keeps the banner up for as long as it exists, except in the tutorial.
class ShowBannerAdOnStartCtrl : public ShowAdBaseCtrl {
 public:
  float startDelay = 4;

 protected:
  void OnStart() override { ShowAfterPopups(); }
  void OnDestroy() override;

 private:
  Routine ShowAfterPopups();
};

class RequestInterstitialCtrl : public Component {
 protected:
  void OnStart() override { RequestInterstitialCmd::Execute(); }
};

class RequestRewardedVideoCtrl : public Component {
 protected:
  void OnStart() override { RequestRewardedVideoCmd::Execute(); }
};

}  // namespace Kestrel
