/*
 * Shows one won puzzle piece on its card and finds the landing sound for its flight. SetPiece
 * looks up the puzzle, colours the card, turns on the spinner and requests the bundle's assets;
 * their arrival shows the preview and calls TryShowPiece. If the piece's picture hasn't been
 * created yet, TryShowPiece queues its creation and the PuzzlePiecesGenerated event brings it back
 * for another try. Dispose ends the subscription and the asset usage.
 */
#include "meta/puzzles/ui/gacha_reward_card.h"

#include "gameplay/core/game_states.h"
#include "gameplay/presentation/visual_databases.h"
#include "meta/puzzles/config/puzzle_bundle_download.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_visuals.h"
#include "shared/content/game_server_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/data/puzzle_visuals.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"
#include "shared/shell/debug_config.h"

namespace Kestrel {
namespace {

void SetActive(const std::vector<Handle<Image>>& images, bool active) {
  for (const auto& image : images)
    if (image) image->GetNode().SetActive(active);
}

void SetColour(const std::vector<Handle<Image>>& images, Color colour) {
  for (const auto& image : images)
    if (image) image->color = colour;
}

// Needs both the server's debug mode and the debug option itself.
bool ShowsDebugNames() {
  const auto& config = DebugState::Get().DebugConfig;
  return GameServerState::Get().GameServerConfig.IsDebugModeEnabled() && config &&
         config->GetValue(InvisibleHandDebugCategory::ShowDebugNames);
}

}  // namespace

void GachaPuzzlePieceRewardDisplayCtrl::SetPiece(PuzzlePiecePtr piece) {
  piece_ = std::move(piece);
  // With no piece, or a piece that belongs to no puzzle, puzzle_ is null and the colours and
  // images below are left untouched.
  puzzle_ = piece_ ? GetPuzzleFromPieceQry::Execute(piece_->id) : nullptr;
  if (debug_pieceIdDisplay) {
    const bool show = ShowsDebugNames();
    debug_pieceIdDisplay->GetNode().SetActive(show);
    if (show) debug_pieceIdDisplay->text = piece_ ? piece_->id : "";
  }
  ApplyRarityColours();
  ShowPuzzle();
}

void GachaPuzzlePieceRewardDisplayCtrl::ApplyRarityColours() {
  if (!puzzle_) return;
  const auto visual =
      GetVisualDataQry::Execute<IQPuzzleRarityVisualDataModel>(IQPuzzleVisualDatabases::PuzzleRarity, puzzle_->rarity);
  if (!visual) return;
  SetColour(rarityShadowColorImages, visual->shadowColor);
  SetColour(rarityBaseColorImages, visual->baseColor);
  SetColour(rarityHighlightColorImages, visual->highlightColor);
}

void GachaPuzzlePieceRewardDisplayCtrl::ShowPuzzle() {
  if (!puzzle_) return;
  // The piece stays hidden behind the spinner until TryShowPiece has its picture, while the
  // preview returns as soon as the assets arrive.
  SetActive(pieceImages, false);
  if (loadingSpinner) loadingSpinner->SetActive(true);
  SetActive(puzzlePreviewImages, false);
  VisualDataAssetBundleState::GetRuntimeAssets<PuzzleVisualDataRuntimeAssets>(
      *this, puzzle_->assetBundleId, [this](auto assets) { OnRuntimeAssets(assets); });
}

void GachaPuzzlePieceRewardDisplayCtrl::OnRuntimeAssets(const std::shared_ptr<PuzzleVisualDataRuntimeAssets>& assets) {
  if (!assets) {
    ZentrioLogger::LogError("Attempting to access a puzzle visual data that doesn't exist for " +
                            (puzzle_ ? puzzle_->id : std::string()));
    return;
  }
  runtimeAssets_ = assets;
  for (const auto& image : puzzlePreviewImages)
    if (image) {
      image->sprite = assets->MaskImage;
      image->GetNode().SetActive(true);
    }
  TryShowPiece();
}

// Runs again after each thing it may have waited for: the assets, the card being enabled, or the
// pieces being generated. The picture shows only when the piece has been created and the assets
// are here.
void GachaPuzzlePieceRewardDisplayCtrl::TryShowPiece() {
  if (!piece_ || !puzzle_) return;
  if (!HasCreatedPieceQry::Execute(puzzle_->id, piece_->id)) {
    ZentrioLogger::LogError("Pieces don't exist for " + puzzle_->id + ", queueing creation.");
    // Creation is queued once per card, however often this runs.
    if (!std::exchange(queued_, true)) {
      waitingForPiece_ = true;
      QueuePuzzlePiecesCreationCmd::Execute(puzzle_->assetBundleId, true);
    }
    // A card that was never enabled doesn't listen yet. waitingForPiece_ makes OnEnable try again,
    // and that try subscribes if the piece is still missing.
    if (hasBeenEnabled_) Subscribe();
    return;
  }
  if (!runtimeAssets_) return;
  waitingForPiece_ = false;
  const Sprite picture = runtimeAssets_->GetSpriteForPieceId(puzzle_->id, piece_->id);
  if (!picture) {
    ZentrioLogger::LogError(
        "[JQ][GachaPuzzlePieceRewardDisplayCtrl][GetAndDisplayDynamicPuzzlePiece] -> cant find sprite for " +
        piece_->id);
    return;
  }
  for (const auto& image : pieceImages)
    if (image) image->sprite = picture;
  SetActive(pieceImages, true);
  if (loadingSpinner) loadingSpinner->SetActive(false);
}

void GachaPuzzlePieceRewardDisplayCtrl::OnEnable() {
  hasBeenEnabled_ = true;
  if (waitingForPiece_) TryShowPiece();
}

// Events raised while the card is disabled are missed; a card still waiting makes up for it in
// OnEnable by checking for the piece directly.
void GachaPuzzlePieceRewardDisplayCtrl::OnDisable() { Unsubscribe(); }

void GachaPuzzlePieceRewardDisplayCtrl::Subscribe() {
  // The flag keeps it to one subscription, since TryShowPiece may ask for it repeatedly.
  if (std::exchange(subscribed_, true)) return;
  PuzzlePieceImageGeneratorEvents::Get().PuzzlePiecesGenerated.Subscribe(
      *this, [this](const std::string& bundleId, const std::string& puzzleId) {
        OnPuzzlePiecesGenerated(bundleId, puzzleId);
      });
}

void GachaPuzzlePieceRewardDisplayCtrl::Unsubscribe() {
  if (!std::exchange(subscribed_, false)) return;
  PuzzlePieceImageGeneratorEvents::Get().PuzzlePiecesGenerated.Unsubscribe(*this);
}

// The event is raised for other puzzles too; those are ignored and the card goes on listening. A
// card that has lost its piece, puzzle or assets stops listening.
void GachaPuzzlePieceRewardDisplayCtrl::OnPuzzlePiecesGenerated(const std::string&, const std::string& puzzleId) {
  if (!runtimeAssets_ || !puzzle_ || !piece_) return Unsubscribe();
  if (puzzleId != puzzle_->id) return;
  waitingForPiece_ = false;
  // Has to come before TryShowPiece, which subscribes again if the piece is still missing; the
  // other way round, that renewed wait would be cancelled at once.
  Unsubscribe();
  TryShowPiece();
}

// Records the reward in the container the card points to, then marks the save dirty so that the
// change is stored. A card without a container does nothing.
void GachaPuzzlePieceRewardDisplayCtrl::OnRewardedVideoWatched() {
  if (!rvContainer_) return;
  rvContainer_->rewarded = true;
  IQPuzzleProgressionState::MarkSaveDirty();
}

void GachaPuzzlePieceRewardDisplayCtrl::Dispose() {
  runtimeAssets_.reset();
  Unsubscribe();
  // Needs the puzzle's bundle id, so it comes before puzzle_ is cleared.
  if (puzzle_) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, puzzle_->assetBundleId);
  puzzle_ = nullptr;
  piece_ = nullptr;
  rvContainer_ = nullptr;
}

// Writes the clip only when it returns true. An unknown piece, a rarity without a sound entry or
// an entry with no clip set gives false and leaves the caller's clip alone.
bool GachaPuzzlePieceRewardAnimationCtrl::TryGetLandingAudioClip(AudioClip& clip) {
  const auto puzzle = GetPuzzleFromPieceQry::Execute(pieceId);
  if (!puzzle) return false;
  const auto sound = GetSoundForRarityQry::Execute(puzzle->rarity);
  if (!sound || !*sound) return false;
  clip = *sound;
  return true;
}

}  // namespace Kestrel
