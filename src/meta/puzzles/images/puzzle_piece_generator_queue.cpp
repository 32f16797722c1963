/*
 * Works through waiting art bundles one at a time and has the puzzle of each cut into piece
 * pictures. The loaded-bundle event and QueueNewPuzzleBundle fill the queue; ProcessPuzzleQueue
 * takes the front item and requests its assets, OnRuntimeAssetLoaded starts the cut, and
 * OnDoneGeneratingPieces cleans up and starts the pause that leads back to the queue. Nothing
 * starts before the puzzle list is cached, since a bundle id is matched to its puzzle there.
 * generatingPuzzlePieces_ stays true from the asset request until the clean-up, which keeps a
 * second puzzle from starting meanwhile.
 */
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"

#include <malloc.h>

#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_piece_generation.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/logger.h"

namespace Kestrel {

// The bundle being cut is not among them, as it is popped before its assets are requested.
std::vector<std::string> PuzzlePieceImageGeneratorQueueCtrl::QueuedBundles() const {
  std::vector<std::string> ids;
  if (puzzleAssetBundleQueue_)
    for (const PuzzleQueueItem& item : *puzzleAssetBundleQueue_) ids.push_back(item.AssetBundleId);
  return ids;
}

void PuzzlePieceImageGeneratorQueueCtrl::OnEnable() {
  TryCacheAllPuzzles();
  IQPuzzleConfigState::Get().ConfigChanged.Subscribe(*this, &PuzzlePieceImageGeneratorQueueCtrl::TryCacheAllPuzzles);
  VisualDataModuleEvents::Get().OnAssetBundleLoaded.Subscribe(*this,
                                                              &PuzzlePieceImageGeneratorQueueCtrl::OnAssetBundleLoaded);
  // A pause that a deactivation stopped takes up again here.
  if (!currentRoutine_.IsRunning()) AttemptToProcessQueue();
}

// Only the subscriptions end here; the queue, the puzzle list and a running cut stay, so that
// OnEnable can go on with them.
void PuzzlePieceImageGeneratorQueueCtrl::OnDisable() {
  IQPuzzleConfigState::Get().ConfigChanged.Unsubscribe(*this);
  VisualDataModuleEvents::Get().OnAssetBundleLoaded.Unsubscribe(*this);
}

void PuzzlePieceImageGeneratorQueueCtrl::TryCacheAllPuzzles() {
  // The list is built once: after that, a config change returns here and does not refresh it.
  if (puzzlesCached_ || !IQPuzzleConfigState::IsEnabled()) return;
  IQPuzzleConfigState::Get().ConfigChanged.Unsubscribe(*this);
  if (!GetIQPuzzleConfigQry::Execute()) return;
  allPuzzles_ = GetAllPuzzlesQry::Execute(false);
  std::ranges::copy(GetAllGrandPrizePuzzlesQry::Execute(false), std::back_inserter(allPuzzles_));
  puzzlesCached_ = true;
  // Bundles that arrived before the list existed have been waiting for this call.
  if (puzzleAssetBundleQueue_ && !generatingPuzzlePieces_) ProcessPuzzleQueue();
}

void PuzzlePieceImageGeneratorQueueCtrl::OnAssetBundleLoaded(const std::string& bundleId, bool didDownload) {
  // A case-sensitive substring test: "puzzle_07" passes, "Puzzle_07" does not.
  if (bundleId.find(PuzzleAssetBundleKey) == std::string::npos &&
      bundleId.find(GrandPrizeAssetBundleKey) == std::string::npos)
    return ZentrioLogger::Log("[JQ][PuzzlePieceImageGeneratorQueueCtrl][OnAssetBundleLoaded] -> not handling " +
                              bundleId);
  // While the last bundle is cut the queue exists but is empty, so a new arrival is only appended,
  // and the pause after the cut leads to it. A bundle that already waits keeps its place and its
  // DidDownload.
  if (puzzleAssetBundleQueue_) {
    const auto& queue = *puzzleAssetBundleQueue_;
    if (std::ranges::none_of(queue, [&](const auto& item) { return item.AssetBundleId == bundleId; }))
      puzzleAssetBundleQueue_->push_back(PuzzleQueueItem::Create(bundleId, didDownload));
    return;
  }
  puzzleAssetBundleQueue_.emplace({PuzzleQueueItem::Create(bundleId, didDownload)});
  if (puzzlesCached_) ProcessPuzzleQueue();
}

void PuzzlePieceImageGeneratorQueueCtrl::QueueNewPuzzleBundle(const std::string& bundleId, bool forceNext) {
  if (generatingPuzzlePieces_ && currentPuzzleQueueItem_.AssetBundleId == bundleId) return;
  auto& queue = puzzleAssetBundleQueue_;
  const auto waiting = queue ? std::ranges::find(*queue, bundleId, &PuzzleQueueItem::AssetBundleId)
                             : std::deque<PuzzleQueueItem>::iterator();
  if (queue && waiting != queue->end()) {
    if (forceNext && waiting != queue->begin()) {
      // Copied before the erase, which destroys the element. With A, B and C waiting, forcing C
      // gives C, A, B.
      const PuzzleQueueItem item = *waiting;
      queue->erase(waiting);
      queue->push_front(item);
    }
    return;
  }
  // A bundle asked for here counts as downloaded, so stored pictures that have a manifest are
  // discarded and cut again.
  if (!queue) queue.emplace();
  if (forceNext)
    queue->push_front(PuzzleQueueItem::Create(bundleId, true));
  else
    queue->push_back(PuzzleQueueItem::Create(bundleId, true));
  // During the pause between puzzles this starts the next cut at once; a pause that ends while
  // that cut runs finds generatingPuzzlePieces_ set and does nothing.
  AttemptToProcessQueue();
}

void PuzzlePieceImageGeneratorQueueCtrl::AttemptToProcessQueue() {
  if (puzzlesCached_ && puzzleAssetBundleQueue_ && !generatingPuzzlePieces_) ProcessPuzzleQueue();
}

// Call this only while nothing is being cut: it clears the flag unchecked and overwrites the
// current item, whose id is needed to deregister its assets.
void PuzzlePieceImageGeneratorQueueCtrl::ProcessPuzzleQueue() {
  generatingPuzzlePieces_ = false;
  if (!puzzlesCached_) return;
  while (puzzleAssetBundleQueue_) {
    // Back to no queue at all, because OnAssetBundleLoaded starts the processing only when it has
    // to create the queue.
    if (puzzleAssetBundleQueue_->empty()) return puzzleAssetBundleQueue_.reset();
    currentPuzzleQueueItem_ = puzzleAssetBundleQueue_->front();
    puzzleAssetBundleQueue_->pop_front();
    const auto found = std::ranges::find(allPuzzles_, currentPuzzleQueueItem_.AssetBundleId,
                                         [](const PuzzlePtr& puzzle) { return puzzle->assetBundleId; });
    currentPuzzle_ = found == allPuzzles_.end() ? nullptr : *found;
    if (!currentPuzzle_) continue;  // A bundle that no puzzle uses is dropped.
    // Set before the request, so that the flag already holds whenever the callback runs.
    generatingPuzzlePieces_ = true;
    return VisualDataAssetBundleState::GetRuntimeAssets<PuzzleVisualDataRuntimeAssets>(
        *this, currentPuzzleQueueItem_.AssetBundleId, [this](auto assets) { OnRuntimeAssetLoaded(std::move(assets)); });
  }
}

void PuzzlePieceImageGeneratorQueueCtrl::OnRuntimeAssetLoaded(std::shared_ptr<PuzzleVisualDataRuntimeAssets> assets) {
  // Without assets the bundle is skipped: no event is raised, and the next one follows without a
  // pause.
  if (!assets || !currentPuzzle_) {
    DeregisterAndClearCurrent();
    return AttemptToProcessQueue();
  }
  // The callback also comes when all pieces existed already or the cut failed, so the queue moves
  // on in those cases too.
  CreatePuzzlePiecesCmd::Execute(
      currentPuzzle_, std::move(assets), currentPuzzleQueueItem_.DidDownload,
      [self = Handle<PuzzlePieceImageGeneratorQueueCtrl>(this)] {
        if (self) self->OnDoneGeneratingPieces();
      },
      true);
}

void PuzzlePieceImageGeneratorQueueCtrl::OnDoneGeneratingPieces() {
  // Raised before the clean-up, which empties both arguments' sources. The flag is still set, so a
  // listener that queues a bundle does not start it from inside this call.
  PuzzlePieceImageGeneratorEvents::Get().PuzzlePiecesGenerated.Raise(currentPuzzleQueueItem_.AssetBundleId,
                                                                     CurrentPiecesBeingGenerated());
  DeregisterAndClearCurrent();
  // The block pictures go with each puzzle's cut, so that they are not held through the pause, nor while the next
  // puzzles turn out to be cut already; the next puzzle with pieces to cut reads them again.
  PuzzleGameUiCacheState::ForgetShapeImagePixels();
  // A puzzle's cut leaves its outline's opacity, the bands it was read in and the pieces' encodings freed among blocks
  // that stay, in the file worker's heap as in this one's: their pages go back before the next puzzle's.
  malloc_trim(0);
  // An earlier pause may still be running if QueueNewPuzzleBundle started this cut before it
  // ended.
  currentRoutine_.Stop();
  try {
    currentRoutine_ = PauseBeforeNext();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][PuzzlePieceImageGeneratorQueueCtrl][OnDoneGeneratingPieces] -> {}", error.what()));
  }
}

Routine PuzzlePieceImageGeneratorQueueCtrl::PauseBeforeNext() {
  co_await Seconds(delayBetweenPuzzles);
  try {
    AttemptToProcessQueue();
  } catch (const std::exception& error) {
    ZentrioLogger::Log(
        fmt::format("[JQ][PuzzlePieceImageGeneratorQueueCtrl][OnDoneGeneratingPieces] -> {}", error.what()));
  }
}

// Deregistering needs the bundle id, so it comes before the item is reset; an empty id means that
// there is nothing to deregister.
void PuzzlePieceImageGeneratorQueueCtrl::DeregisterAndClearCurrent() {
  if (!currentPuzzleQueueItem_.AssetBundleId.empty())
    VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, currentPuzzleQueueItem_.AssetBundleId);
  currentPuzzleQueueItem_ = {};
  currentPuzzle_ = nullptr;
  generatingPuzzlePieces_ = false;
}

}  // namespace Kestrel
