// The chest pop-up's offer of extra pieces for a video, and its counter of the pieces that the chest gives. After each
// video a "+N" rises from the counter and the count grows. Chests opened in the lobby never offer videos, and the offer
// ends for good with the open tap: a piece whose video ended after the chest was given would never be given.
#pragma once

#include "prelude.h"
#include "shared/shell/named_sequences.h"

namespace Kestrel {

class RewardedVideoButton : public Component {
 public:
  Handle<Node> rewardedVideoInfoContainer, rewardedVideoButtonContainer;
  Handle<Button> rewardedVideoButton;

  bool CanWatchMoreRewardedVideos() const { return canWatchMoreRewardedVideos_; }
  // Shown while pieces wait for a video, a video is ready and videos are still allowed.
  void RefreshRewardedVideoButtonEnabled(bool hasAnyRewardsToGive);
  void DisableRewardedVideosWatching();
  void Disable();
  virtual void Dispose() { canWatchMoreRewardedVideos_ = true; }

 protected:
  void SetButtonShown(bool shown);

 private:
  bool canWatchMoreRewardedVideos_ = true;
};

// The "+N" that rises from the counter and fades.
class GachaPieceInformationTextAnimationCtrl : public Component {
 public:
  Handle<Node> animationRoot;
  Handle<Text> amountIndicatorText;
  float scaleAmount = 1.3f, scaleDuration = 0.25f;
  Ease scaleEase = Ease::OutBack;
  float spawnOffset = 16, moveAmount = -140, moveDuration = 0.9f;
  Ease moveEase = Ease::OutCubic;
  float fadeDelay = 0.5f, fadeDuration = 0.4f;

  void PlayAnimation(const Node& sourceRect, Node& parentContainer, int piecesAddedCount);
};

class GachaPieceInformationAnimationCtrl : public Component {
 public:
  float initialDelay = 0, textSpawnDelay = 0.5f;
  Template piecesAddedTextTemplate;  // Gives a node with a GachaPieceInformationTextAnimationCtrl.
  Handle<Node> piecesAddedTextContainer, piecesAddedTextSpawnPosition;
  Handle<VozazozodeSequencesWrapper> infoContainerAnimationSequence;  // Optional; its "Open" plays.

  // Calls back once the text has risen.
  void PlayAnimation(int piecesAddedCount, std::function<void()> callback);
  void Dispose();

 private:
  void OnDestroy() override { Dispose(); }
  Routine Play(int piecesAddedCount, std::function<void()> callback);

  Handle<Node> pieceText_;
  Routine playing_;
};

class PuzzleRewardedVideoButton : public RewardedVideoButton {
 public:
  Handle<Text> rewardedPieceAmountText, rewardedVideoButtonText;
  Handle<GachaPieceInformationAnimationCtrl> gachaPieceInformationAnimationCtrl;

  void ConfigureRewardedVideoDisplays(const std::string& rarity, bool hasAnyRewardsToGive);
  void SetPieceAmountDisplay(int numberOfPieces);
  void OnRewardedVideoWatched(int amountRewarded, int newNumberOfPieces, bool hasAnyRewardsToGive);
  void Dispose() override;
};

}  // namespace Kestrel
