// A puzzle's card in the collection: locked with the unlock value it waits for, or the picture as assembled so far
// with its count of pieces, or the finished picture; a tap on an unlocked card opens the puzzle. A card is configured
// once, when the collection is built, and de-configured with it; it listens only while its node is enabled, so a
// card that is hidden and shown again catches up when it shows. A card keeps the state of completion it was
// configured with, so that a newly finished puzzle's card changes only by its completion sequence.
#pragma once

#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

class PuzzleVisualDataRuntimeAssets;
class ProgressBarCtrl;
class SequencerCtrl;

class PuzzleCollectionInstanceCtrl : public Component {
 public:
  static constexpr float DefaultGridBackingImagePpu = 0.8f;

  Handle<Button> enterPuzzleButton;
  Handle<Node> puzzleVisualContainer, puzzleProgressContainer, puzzleCompleteContainer;
  Handle<Image> puzzleProgressPreview;
  std::vector<Handle<Image>> puzzleProgressPreviews;
  Handle<Image> puzzleCompletePreview;
  std::vector<Handle<Image>> puzzleMaskImages;
  Handle<Image> gridBackingImage;  // Tiled, a tile a cell.
  Handle<Node> loadingContainer, notification;
  Handle<Text> progressText;
  Handle<Node> lockedContainer, unlockedContainer;
  Handle<Text> unlockProgressText;
  Handle<SequencerCtrl> puzzleCompleteSequence, puzzleUnlockedSequence;
  Handle<Image> rarityIcon;
  std::vector<Handle<Image>> rarityShadowColorImages, rarityBaseColorImages, rarityHighlightColorImages;
  Handle<Node> debugParent;
  Handle<Text> debugText;
  // The pictures are shown from copies of at most this many pixels a side, when it is set: a card shows them far
  // smaller than they are made.
  int pictureSide = 0;

  const PuzzlePtr& Puzzle() const { return puzzle_; }
  // Looked up each time: the saved list may have grown and moved its entries since.
  PuzzleProgressionDataModel* PuzzleProgression() const;
  bool IsConfigured() const { return configured_; }
  bool IsLocked() const { return isLocked_; }

  virtual void Configure(PuzzlePtr puzzle);
  virtual void DeConfigure();
  virtual void SetVisuals();
  virtual void RefreshNotification();
  virtual bool NotificationActive() const;
  virtual void SetRarity();
  virtual void SetLockedStatus(bool locked);
  virtual void SetUnlockText();
  virtual void SetProgressText();
  virtual void OnButtonClicked();
  virtual void PlayPuzzleCompleteSequence();
  virtual void PuzzleCompletionRevealSequenceComplete() {}
  virtual void PlayPuzzleUnlockedSequence();
  virtual void PuzzleUnlockedSequenceComplete();

  void OnPuzzleProgressionUpdated(const std::string& puzzleId);
  // Takes up a completion saved since the card was configured: the finished picture in place of the pieces, and the
  // full count. Its completion sequence calls it as it starts; a card shown again after one that did not play, too.
  void ShowCompletedPuzzle();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { DeConfigure(); }

  void RefreshProgression();
  void SetDebugText();
  void LoadProgressVisuals();
  void OnRuntimeAssetsLoaded(const std::shared_ptr<PuzzleVisualDataRuntimeAssets>& assets);
  // The card's art once the pictures that it shows are made ahead, off the frame, from when the card first shows with
  // its art in: until then the spinner stays, as while the art loads. The finished picture of a puzzle not yet
  // finished is made when its completion first shows it.
  static Task<> ShowVisuals(Handle<PuzzleCollectionInstanceCtrl> card,
                            std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets);
  Task<Sprite> ProgressPicture(PuzzleVisualDataRuntimeAssets& assets) const;
  void SetProgressImage(const Sprite& progress);
  // A newer picture so far, shown in place of the last once it is made.
  void RefreshProgressImage();
  static Task<> ShowProgressImage(Handle<PuzzleCollectionInstanceCtrl> card, Task<Sprite> picture);
  static std::string Fraction(int have, int total);

  PuzzlePtr puzzle_;
  bool configured_ = false, isLocked_ = false, isComplete_ = false;
  bool visualsWaiting_ = false;  // The art is in, its pictures to be made when the card shows.
  std::string puzzleBundleId_;
  std::shared_ptr<PuzzleVisualDataRuntimeAssets> puzzleVisualData_;
  float baseGridBackingImagePpu_ = DefaultGridBackingImagePpu;
};

// A grand prize's card, in the row over the grid: its bar counts the pieces that have landed on it.
class GrandPrizePuzzleCollectionInstanceCtrl : public PuzzleCollectionInstanceCtrl {
 public:
  Handle<ProgressBarCtrl> progressBar;

  int CurrentDisplayedProgress() const { return currentDisplayedProgress_; }

  void SetVisuals() override;
  void SetProgressText() override;
  void PlayPuzzleCompleteSequence() override;
  void PuzzleCompletionRevealSequenceComplete() override;
  virtual void SetProgress(int amount);
  virtual void SetProgressBarProgress();
  virtual void OnProgressAdded(int amount);

 private:
  int currentDisplayedProgress_ = 0;
};

}  // namespace Kestrel
