#include "meta/puzzles/chests/puzzle_chest_opening.h"

#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"

namespace Kestrel {

void GachaPuzzlePieceRewardDisplayCtrl::SetPiece(PuzzlePiecePtr piece) {
  piece_ = std::move(piece);
  if (!pieceImage) return;
  const auto puzzle = piece_ ? GetPuzzleFromPieceQry::Execute(piece_->id) : nullptr;
  // TODO(puzzles): the card's rarity colours, silhouette and waiting for the cut piece come with its own look.
  const Sprite picture =
      puzzle ? GetSpriteForPuzzlePieceQry::Execute(puzzle->id, GetFileNameForPuzzlePieceQry::GetMasked(piece_->id))
             : Sprite();
  pieceImage->sprite = picture;
  pieceImage->GetNode().SetActive(static_cast<bool>(picture));
}

void GachaPuzzlePieceRewardDisplayCtrl::OnRewardedVideoWatched() {
  if (!rvContainer_) return;
  rvContainer_->rewarded = true;
  IQPuzzleProgressionState::MarkSaveDirty();
}

void GachaPuzzlePieceRewardDisplayCtrl::Dispose() {
  piece_ = nullptr;
  rvContainer_ = nullptr;
}

Handle<GachaPuzzlePieceRewardDisplayCtrl> RewardDisplayFactory::Create(const PuzzlePiecePtr& piece) {
  if (!template_ || !resultsContainer_) return {};
  auto* card =
      Instantiate(*resultsContainer_, template_).Find<GachaPuzzlePieceRewardDisplayCtrl>(Search::IncludeInactive);
  if (!card) return {};
  card->SetPiece(piece);
  return *card;
}

void BaseRewardsContainer::Dispose() {
  for (const auto& card : cards_)
    if (card) {
      card->Dispose();
      card->GetNode().Destroy();
    }
  cards_.clear();
}

void RewardsFinalContainer::Add(Handle<GachaPuzzlePieceRewardDisplayCtrl> card) {
  if (!card) return;
  BaseRewardsContainer::Add(card);
  if (resultsContainer_) card->GetNode().SetParent(*resultsContainer_);
  card->GetNode().SetActive(true);
  if (auto* flight = card->GetNode().Find<BaseRewardAnimationCtrl>(Search::IncludeInactive); flight && rewardAnimation_)
    rewardAnimation_->AddItem(*flight);
}

void LevelRewardsContainer::CreateChestRewards(const std::vector<PuzzlePiecePtr>& pieces) {
  for (const auto& piece : pieces)
    if (piece)
      if (auto card = factory_->Create(piece)) final_->Add(card);
}

void RvPendingRewardsContainer::CreateRvRewards(std::vector<RewardedVideoPieceContainer>& entries) {
  for (auto& entry : entries) {
    const auto piece = GetPieceFromIdQry::Execute(entry.piece);
    if (!piece) continue;
    const auto card = factory_->Create(piece);
    if (!card) continue;
    if (entry.rewarded) {
      final_->Add(card);
      continue;
    }
    card->SetRvContainer(&entry);
    Add(card);
    card->GetNode().SetActive(false);
  }
}

int RvPendingRewardsContainer::OnRewardedVideoWatched(int maxRewardsCount) {
  std::vector<Handle<GachaPuzzlePieceRewardDisplayCtrl>> granted;
  const auto looked = std::min(cards_.size(), static_cast<std::size_t>(std::max(maxRewardsCount, 0)));
  for (const auto& card : std::span(cards_).first(looked))
    if (card && card->RVContainer() && !card->RvRewarded() && card->Piece()) granted.push_back(card);
  for (const auto& card : granted) {
    Remove(card);
    final_->Add(card);
    card->OnRewardedVideoWatched();
  }
  return static_cast<int>(granted.size());
}

PuzzleChestOpeningBehaviour::PuzzleChestOpeningBehaviour(std::shared_ptr<IQPuzzleGachaResultsDataModel> results,
                                                         const ChestRewardParts& parts)
    : results_(std::move(results)),
      rewardedVideoButton_(parts.puzzleRewardedVideoButton),
      factory_(std::make_shared<RewardDisplayFactory>(parts.pieceRewardTemplate, parts.rewardResultsContainer)),
      final_(std::make_shared<RewardsFinalContainer>(parts.rewardResultsContainer, parts.rewardAnimation)),
      level_(factory_, final_),
      pending_(factory_, final_) {}

void PuzzleChestOpeningBehaviour::ConfigureDisplay(const RarityCallback& callback) {
  callback(results_->gachaRarity);
  level_.CreateChestRewards(GetPieceFromIdQry::Execute(results_->piecesAwarded));
  // TODO(puzzles): the video button's rarity, its video asked for in advance, and its count of received cards.
  pending_.CreateRvRewards(results_->rewardedVideoPieces);
  RefreshRewardedVideoButtonEnabled();
}

void PuzzleChestOpeningBehaviour::RefreshRewardedVideoButtonEnabled() {
  // TODO(puzzles): shown while a video is ready and pieces wait for one; until the button exists, never.
  if (rewardedVideoButton_) rewardedVideoButton_->SetActive(false);
}

void PuzzleChestOpeningBehaviour::OnRewardedVideoWatched(bool isSuccess) {
  if (!isSuccess || given_) return RefreshRewardedVideoButtonEnabled();
  const auto config = GetIQPuzzleGachaConfigQry::Execute();
  const int perVideo = config ? results_->GetMaxVideoRewardsCount(*config) : 0;
  if (perVideo <= 0) return;
  pending_.OnRewardedVideoWatched(perVideo);
  RefreshRewardedVideoButtonEnabled();
}

void PuzzleChestOpeningBehaviour::GiveRewards() {
  given_ = true;
  RewardPendingGachaResultsCmd::Execute();
  IQPuzzleProgressionState::SaveIfNeeded();
}

void PuzzleChestOpeningBehaviour::HideResults() {
  BaseChestOpeningBehaviour::HideResults();
  SetPendingGachaResultsCmd::Execute(nullptr);
  IQPuzzleEvents::Get().GachaResultsClosed.Raise();
}

void PuzzleChestOpeningBehaviour::Dispose() {
  final_->Dispose();
  level_.Dispose();
  pending_.Dispose();
}

}  // namespace Kestrel
