#include "app/services/ads.h"

#include "app/services/logger.h"
#include "app/shell/popup_sequence.h"
#include "gameplay/session/game_states.h"

namespace Kestrel {
namespace {

bool InTutorial() { return GameStates::Get().GameMode() == GameModes::Tutorial; }

void ShowInterstitialOf(auto& ctrl) {
  ShowInterstitialCmd::Execute(EnumName(ctrl.placementId), [self = Handle(ctrl)] {
    if (self) self->onAdCompleted.Raise();
  });
}

}  // namespace

// PENDING(ad manager): these seven answer as they do without a manager.
void ShowInterstitialCmd::Execute(const std::string&, std::function<void()> adCompleted) {
  if (adCompleted) adCompleted();
}
void ShowRewardAdCmd::Execute(const std::string&, std::function<void(bool)> callback) { callback(false); }
void RequestInterstitialCmd::Execute() {}
void RequestRewardedVideoCmd::Execute() {}
bool GetRewardedVideoAdAvailableQry::Execute() { return false; }
void ShowBannerAdCmd::Execute() {}
void HideBannerAdCmd::Execute() {}

Routine ShowInterstitialAdFromEventCtrl::ShowAfterDelay() {
  co_await NextFrame();
  co_await Seconds(showAdDelay);
  // PENDING(review): if (skipForReview && ReviewUsState::WillShowReview()) raise onAdCompleted and end here
  ShowInterstitialOf(*this);
}

void ShowInterstitialAdOnStartCtrl::OnStart() { ShowInterstitialOf(*this); }

void RewardAdCtrl::ShowAd() {
  ShowRewardAdCmd::Execute(EnumName(placementId), [self = Handle(this)](bool rewarded) {
    if (!self) return;
    // Taken first, so that a listener may subscribe for the next ad.
    const Event<bool> once = std::exchange(self->OnAdCompletedDynamic, {});
    self->onAdCompleted.RaiseGuarded(rewarded);
    once.RaiseGuarded(rewarded);
  });
}

void GameSuccessAdCtrl::ShowAd() {
  if (chosen_) return chosen_->ShowAd();
  ZentrioLogger::LogError("Attempting to play a game ad control sequence without assigning what one.");
}

Routine ShowBannerAdOnStartCtrl::ShowAfterPopups() {
  if (InTutorial()) co_return;
  co_await Seconds(startDelay);
  co_await While([] { return PopupSequenceCtrl::GetPopupSequenceCtrl().PopupSequenceShowing; });
  ShowBannerAdCmd::Execute();
}

void ShowBannerAdOnStartCtrl::OnDestroy() {
  if (!InTutorial()) HideBannerAdCmd::Execute();
}

}  // namespace Kestrel
