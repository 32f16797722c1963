/*
 * Shows or hides the extra-piece offer and drives the piece counter beside it. The button is
 * configured per chest rarity, then refreshed as rewards and ad readiness change; one flag,
 * cleared when videos are off and set again by Dispose, overrides those refreshes. A watched video
 * starts a timed routine that spawns the "+N" text and then calls back to update the counter.
 */
#include "meta/puzzles/ui/gacha_rewarded_video.h"

#include "gameplay/core/sound_cues.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "shared/services/ad_requests.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

void RewardedVideoButton::SetButtonShown(bool shown) {
  if (rewardedVideoButton) rewardedVideoButton->interactable = shown;
  if (rewardedVideoButtonContainer) rewardedVideoButtonContainer->SetActive(shown);
}

// Ad readiness is asked only while rewards are left, and the flag has the last word: once watching
// is disabled, a ready ad no longer brings the button back.
void RewardedVideoButton::RefreshRewardedVideoButtonEnabled(bool hasAnyRewardsToGive) {
  SetButtonShown(hasAnyRewardsToGive && GetRewardedVideoAdAvailableQry::Execute() && canWatchMoreRewardedVideos_);
}

void RewardedVideoButton::DisableRewardedVideosWatching() {
  canWatchMoreRewardedVideos_ = false;
  if (rewardedVideoButtonContainer) rewardedVideoButtonContainer->SetActive(false);
}

// Hides both containers but leaves the flag alone, so a later refresh may show the button again,
// unlike after DisableRewardedVideosWatching.
void RewardedVideoButton::Disable() {
  if (rewardedVideoButtonContainer) rewardedVideoButtonContainer->SetActive(false);
  if (rewardedVideoInfoContainer) rewardedVideoInfoContainer->SetActive(false);
}

void PuzzleRewardedVideoButton::ConfigureRewardedVideoDisplays(const std::string& rarity, bool hasAnyRewardsToGive) {
  const auto* chest = GetGachaDataModelFromRarityQry::Execute(rarity);
  if (!chest) return;
  if (rewardedVideoButton) rewardedVideoButton->interactable = true;
  const auto& videos = chest->rewardedVideoConfig;
  if (rewardedVideoButtonText)
    rewardedVideoButtonText->text = fmt::format("+{}", videos ? videos->piecesToRewardPerVideoWatched : 0);
  // A substring match, so a scene whose name merely contains the main menu's name counts as the
  // lobby too.
  const bool inLobby = GetActiveSceneNameQry::Execute().find(SceneNames::MainMenu) != std::string::npos;
  if (!inLobby && videos && videos->enabled) {
    if (rewardedVideoButtonContainer) rewardedVideoButtonContainer->SetActive(hasAnyRewardsToGive);
  } else {
    DisableRewardedVideosWatching();
  }
}

void PuzzleRewardedVideoButton::SetPieceAmountDisplay(int numberOfPieces) {
  if (rewardedVideoInfoContainer) rewardedVideoInfoContainer->SetActive(true);
  if (rewardedPieceAmountText) rewardedPieceAmountText->text = fmt::format("x{}", numberOfPieces);
}

// With 2 pieces added to 10, "+2" appears first and the counter turns to "x12" when the animation
// calls back. The handle is tested there because the button may be gone by then. The button itself
// is refreshed at once, without waiting for the animation.
void PuzzleRewardedVideoButton::OnRewardedVideoWatched(int amountRewarded, int newNumberOfPieces,
                                                       bool hasAnyRewardsToGive) {
  if (gachaPieceInformationAnimationCtrl)
    gachaPieceInformationAnimationCtrl->PlayAnimation(amountRewarded, [self = Handle(*this), newNumberOfPieces] {
      if (self) self->SetPieceAmountDisplay(newNumberOfPieces);
    });
  else
    SetPieceAmountDisplay(newNumberOfPieces);
  RefreshRewardedVideoButtonEnabled(hasAnyRewardsToGive);
}

void PuzzleRewardedVideoButton::Dispose() {
  RewardedVideoButton::Dispose();
  if (gachaPieceInformationAnimationCtrl) gachaPieceInformationAnimationCtrl->Dispose();
}

void GachaPieceInformationAnimationCtrl::PlayAnimation(int piecesAddedCount, std::function<void()> callback) {
  playing_ = Play(piecesAddedCount, std::move(callback));
}

// The callback follows the spawning of the text and does not wait for its tweens: with the default
// delays it comes after 0 + 0.5 seconds. It also runs when there is no template, so the counter
// still gets its new number.
Routine GachaPieceInformationAnimationCtrl::Play(int piecesAddedCount, std::function<void()> callback) {
  co_await Seconds(initialDelay);
  if (infoContainerAnimationSequence) infoContainerAnimationSequence->PlayOpenInstantly();
  WithAudio(&AudioManager::PlayRewardVideoChestPieceAdded);
  co_await Seconds(textSpawnDelay);
  if (pieceText_) pieceText_->Destroy();
  pieceText_ = {};
  if (piecesAddedTextTemplate && piecesAddedTextContainer) {
    Node& text = Instantiate(*piecesAddedTextContainer, piecesAddedTextTemplate);
    pieceText_ = text;
    if (auto* rise = text.Find<GachaPieceInformationTextAnimationCtrl>(Search::IncludeInactive))
      rise->PlayAnimation(piecesAddedTextSpawnPosition ? *piecesAddedTextSpawnPosition : *piecesAddedTextContainer,
                          *piecesAddedTextContainer, piecesAddedCount);
  }
  if (callback) callback();
}

// Stopping the routine during its delays also drops its callback, so the counter keeps its old
// number.
void GachaPieceInformationAnimationCtrl::Dispose() {
  std::exchange(playing_, {}).Stop();
  if (pieceText_) pieceText_->Destroy();
  pieceText_ = {};
}

void GachaPieceInformationTextAnimationCtrl::PlayAnimation(const Node& sourceRect, Node& parentContainer,
                                                           int piecesAddedCount) {
  Node& node = GetNode();
  if (!amountIndicatorText) return node.Destroy();
  node.SetParent(parentContainer);
  // The position is in the parent's space, so the source's world position is converted into it
  // before the offset is added.
  node.position = parentContainer.WorldToLocal(sourceRect.WorldPosition()) + Vec2(0, spawnOffset);
  amountIndicatorText->text = fmt::format("+{}", piecesAddedCount);
  Tweens::Scale(node, Vec2(scaleAmount), scaleDuration).SetEase(scaleEase);
  // The amount is subtracted, so the default of -140 takes a root at y 0 to y 140.
  if (animationRoot)
    Tweens::MoveY(*animationRoot, animationRoot->position.y - moveAmount, moveDuration).SetEase(moveEase);
  // The end of the fade destroys the node. By default that is at 0.5 + 0.4 = 0.9 seconds, just as
  // the move ends; a shorter fade would cut the move off.
  Tweens::Fade(*amountIndicatorText, 0, fadeDuration).SetDelay(fadeDelay).OnComplete(node, [&node] { node.Destroy(); });
}

}  // namespace Kestrel
