/*
 * Turns a chest's results into reward cards and keeps them in two lists: received, or hidden and
 * waiting for a video. ConfigureDisplay builds the cards, and a successful video moves the next
 * few from waiting to received. GiveRewards pays out the pending chest and sets given_, after
 * which videos grant nothing more. The waiting cards refer to entries inside the shared results,
 * which therefore have to outlive them.
 */
#include "meta/puzzles/chests/puzzle_chest_opening.h"

#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "shared/services/ad_requests.h"

namespace Kestrel {

Handle<GachaPuzzlePieceRewardDisplayCtrl> RewardDisplayFactory::Create(const PuzzlePiecePtr& piece) {
  if (!template_ || !resultsContainer_) return {};
  // Inactive objects are searched too, so a template that starts switched off still yields its
  // card.
  auto* card =
      Instantiate(*resultsContainer_, template_).Find<GachaPuzzlePieceRewardDisplayCtrl>(Search::IncludeInactive);
  if (!card) return {};
  card->SetPiece(piece);
  return *card;
}

void BaseRewardsContainer::Dispose() {
  // Null handles are skipped, and clearing the list leaves a second call nothing to destroy.
  for (const auto& card : cards_)
    if (card) {
      card->Dispose();
      card->GetNode().Destroy();
    }
  cards_.clear();
}

// Hides the base Add rather than overriding it, as that one is not virtual, so received cards have
// to be added through this type. Ignoring null keeps Count equal to the real cards.
void RewardsFinalContainer::Add(Handle<GachaPuzzlePieceRewardDisplayCtrl> card) {
  if (!card) return;
  BaseRewardsContainer::Add(card);
  if (resultsContainer_) card->GetNode().SetParent(*resultsContainer_);
  card->GetNode().SetActive(true);
  if (rewardAnimation_ && card->Piece()) rewardAnimation_->AddPiece(card->GetNode(), card->Piece()->id);
}

// Cards go straight to the received list, so this container's own list stays empty.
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
    // The card gets the address of an entry inside the chest's vector, so that vector must not be
    // resized while the card uses it.
    card->SetRvContainer(&entry);
    Add(card);
    card->GetNode().SetActive(false);
  }
}

int RvPendingRewardsContainer::OnRewardedVideoWatched(int maxRewardsCount) {
  // Collected first because Remove changes cards_, which would invalidate a loop running over it.
  std::vector<Handle<GachaPuzzlePieceRewardDisplayCtrl>> granted;
  // A negative maximum becomes 0 before the cast to unsigned. With 5 cards waiting and a maximum
  // of 2, only the first two are looked at and the other three stay.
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

// `results` must not be null, as the methods use it unchecked. factory_ and final_ are declared
// ahead of level_ and pending_, which copy them during construction; keep that order.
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
  if (rewardedVideoButton_)
    rewardedVideoButton_->ConfigureRewardedVideoDisplays(results_->gachaRarity, !results_->AllRewarded());
  level_.CreateChestRewards(GetPieceFromIdQry::Execute(results_->piecesAwarded));
  pending_.CreateRvRewards(results_->rewardedVideoPieces);
  if (!results_->rewardedVideoPieces.empty() && rewardedVideoButton_ &&
      rewardedVideoButton_->CanWatchMoreRewardedVideos())
    RequestRewardedVideoCmd::Execute();
  // Comes after both kinds of card are built so that the count is complete: 3 awarded pieces and 2
  // video entries, one already rewarded, make 4.
  if (rewardedVideoButton_) rewardedVideoButton_->SetPieceAmountDisplay(final_->Count());
}

void PuzzleChestOpeningBehaviour::RefreshRewardedVideoButtonEnabled() {
  if (rewardedVideoButton_)
    rewardedVideoButton_->RefreshRewardedVideoButtonEnabled(!given_ && !results_->AllRewarded());
}

void PuzzleChestOpeningBehaviour::OnRewardedVideoWatched(bool isSuccess) {
  if (!isSuccess || given_) return RefreshRewardedVideoButtonEnabled();
  const auto config = GetIQPuzzleGachaConfigQry::Execute();
  // Without a config nothing can be granted, and the waiting cards stay as they are.
  const int perVideo = config ? results_->GetMaxVideoRewardsCount(*config) : 0;
  if (perVideo <= 0) return;
  const int granted = pending_.OnRewardedVideoWatched(perVideo);
  if (rewardedVideoButton_)
    rewardedVideoButton_->OnRewardedVideoWatched(granted, final_->Count(), !results_->AllRewarded());
}

bool PuzzleChestOpeningBehaviour::GiveRewards() {
  given_ = true;
  if (rewardedVideoButton_) rewardedVideoButton_->DisableRewardedVideosWatching();
  // Read before the payment, which clears the pending chest. The save follows the payment so that
  // it covers the unlocked pieces.
  const bool pending = IQPuzzleProgressionState::HasPendingGachaResults();
  RewardPendingGachaResultsCmd::Execute();
  IQPuzzleProgressionState::SaveIfNeeded();
  return pending;
}

void PuzzleChestOpeningBehaviour::HideResults() {
  BaseChestOpeningBehaviour::HideResults();
  // Also clears a chest for which GiveRewards never ran. It comes before the event, so listeners
  // find nothing pending.
  SetPendingGachaResultsCmd::Execute(nullptr);
  IQPuzzleEvents::Get().GachaResultsClosed.Raise();
}

// A granted card leaves the waiting list before it joins the received one, so no card is destroyed
// twice.
void PuzzleChestOpeningBehaviour::Dispose() {
  final_->Dispose();
  level_.Dispose();
  pending_.Dispose();
}

}  // namespace Kestrel
