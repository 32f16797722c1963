// A chest's card for one puzzle piece: the piece's picture over its puzzle's silhouette, in the colours of the puzzle's
// rarity. The picture is cut on the device, so a card whose piece is not cut yet shows a spinner, asks the cutter to
// take its puzzle next and waits for the cutter's word.
#pragma once

#include "meta/journey/chests/reward_cards.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

class PuzzleVisualDataRuntimeAssets;

class GachaPuzzlePieceRewardDisplayCtrl : public Component {
 public:
  Handle<Node> loadingSpinner;
  std::vector<Handle<Image>> pieceImages, puzzlePreviewImages, rarityShadowColorImages, rarityBaseColorImages,
      rarityHighlightColorImages;
  Handle<Text> debug_pieceIdDisplay;

  void SetPiece(PuzzlePiecePtr piece);
  const PuzzlePiecePtr& Piece() const { return piece_; }
  const PuzzlePtr& Puzzle() const { return puzzle_; }
  bool WaitingForPiece() const { return waitingForPiece_; }
  // Set on the cards of extra pieces only: the pending chest's entry for the piece.
  RewardedVideoPieceContainer* RVContainer() const { return rvContainer_; }
  void SetRvContainer(RewardedVideoPieceContainer* container) { rvContainer_ = container; }
  bool RvRewarded() const { return rvContainer_ && rvContainer_->rewarded; }
  // Its entry becomes rewarded, and the progression is saved with it.
  void OnRewardedVideoWatched();
  void Dispose();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Dispose(); }
  void ApplyRarityColours();
  void ShowPuzzle();
  void OnRuntimeAssets(const std::shared_ptr<PuzzleVisualDataRuntimeAssets>& assets);
  void TryShowPiece();
  void Subscribe();
  void Unsubscribe();
  void OnPuzzlePiecesGenerated(const std::string& bundleId, const std::string& puzzleId);

  PuzzlePiecePtr piece_;
  PuzzlePtr puzzle_;
  std::shared_ptr<PuzzleVisualDataRuntimeAssets> runtimeAssets_;
  RewardedVideoPieceContainer* rvContainer_ = nullptr;
  bool hasBeenEnabled_ = false, waitingForPiece_ = false, queued_ = false, subscribed_ = false;
};

// A piece card's flight, which lands with the sound of its puzzle's rarity.
class GachaPuzzlePieceRewardAnimationCtrl : public BaseRewardAnimationCtrl {
 public:
  std::string pieceId;

 protected:
  bool TryGetLandingAudioClip(AudioClip& clip) override;
};

}  // namespace Kestrel
