// Cuts the pieces of puzzles in the background, one puzzle at a time, as their art bundles reach the device: every
// puzzle or grand-prize bundle that is registered is queued, and screens may ask for one first. For each the queue
// loads the art, cuts the pieces with a pause between them, announces the result, lets the art go and pauses before
// the next. A generation that outlives the queue finishes its files and calls back into nothing.
#pragma once

#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

struct PuzzleQueueItem {
  std::string AssetBundleId;
  bool DidDownload = false;  // Cut again even where a manifest matches.

  static PuzzleQueueItem Create(std::string id, bool didDownload) { return {std::move(id), didDownload}; }
};

struct PuzzlePieceImageGeneratorEvents : StaticState<PuzzlePieceImageGeneratorEvents> {
  Event<const std::string&, const std::string&> PuzzlePiecesGenerated;  // The bundle's id, then the puzzle's.
};

class PuzzlePieceImageGeneratorQueueCtrl : public Palefern::SceneComponentInstance<PuzzlePieceImageGeneratorQueueCtrl> {
 public:
  static constexpr std::string_view PuzzleAssetBundleKey = "puzzle", GrandPrizeAssetBundleKey = "grandprize";

  float delayBetweenPuzzles = 1;  // Seconds.

  void QueueNewPuzzleBundle(const std::string& bundleId, bool forceNext);
  bool GeneratingPuzzlePieces() const { return generatingPuzzlePieces_; }
  // Empty when none.
  std::string CurrentPiecesBeingGenerated() const { return currentPuzzle_ ? currentPuzzle_->id : ""; }
  // The bundles that wait, first first.
  std::vector<std::string> QueuedBundles() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { currentRoutine_.Stop(); }

 private:
  void TryCacheAllPuzzles();
  void OnAssetBundleLoaded(const std::string& bundleId, bool didDownload);
  void AttemptToProcessQueue();
  void ProcessPuzzleQueue();
  void OnRuntimeAssetLoaded(std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets);
  void OnDoneGeneratingPieces();
  void DeregisterAndClearCurrent();
  Routine PauseBeforeNext();

  bool puzzlesCached_ = false, generatingPuzzlePieces_ = false;
  PuzzleList allPuzzles_;
  std::optional<std::deque<PuzzleQueueItem>> puzzleAssetBundleQueue_;  // None until something is queued, and after
                                                                       // the queue runs dry.
  PuzzleQueueItem currentPuzzleQueueItem_;
  PuzzlePtr currentPuzzle_;
  Routine currentRoutine_;
};

}  // namespace Kestrel
