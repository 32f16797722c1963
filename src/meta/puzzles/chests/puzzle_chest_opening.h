// How the chest-open pop-up opens the puzzles' pending chest: a card for each awarded piece, and hidden cards for the
// extra pieces that videos unlock, a video's worth at a time. A video marks its pieces rewarded in the pending chest;
// the open tap gives every awarded and rewarded piece at once and ends the offer of videos; the chest is cleared only
// as the results hide. A video that ends after the tap gives nothing, since the chest was given already.
#pragma once

#include "meta/puzzles/chests/chest_open_popup.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/ui/gacha_reward_animation.h"
#include "meta/puzzles/ui/gacha_reward_card.h"
#include "meta/puzzles/ui/gacha_rewarded_video.h"
#include "prelude.h"

namespace Kestrel {

class RewardDisplayFactory {
 public:
  RewardDisplayFactory(Template pieceTemplate, Handle<Node> resultsContainer)
      : template_(std::move(pieceTemplate)), resultsContainer_(resultsContainer) {}
  // Null without a template, a container or a card on what the template builds.
  Handle<GachaPuzzlePieceRewardDisplayCtrl> Create(const PuzzlePiecePtr& piece);

 private:
  Template template_;
  Handle<Node> resultsContainer_;
};

class BaseRewardsContainer {
 public:
  int Count() const { return static_cast<int>(cards_.size()); }
  const Handle<GachaPuzzlePieceRewardDisplayCtrl>& operator[](int index) const { return cards_.at(index); }
  void Add(Handle<GachaPuzzlePieceRewardDisplayCtrl> card) { cards_.push_back(card); }
  void Remove(const Handle<GachaPuzzlePieceRewardDisplayCtrl>& card) { std::erase(cards_, card); }
  // Releases and destroys every card.
  void Dispose();

 protected:
  std::vector<Handle<GachaPuzzlePieceRewardDisplayCtrl>> cards_;
};

// The cards that the player receives, shown and handed to the fly-out.
class RewardsFinalContainer : public BaseRewardsContainer {
 public:
  RewardsFinalContainer(Handle<Node> resultsContainer, Handle<GachaPuzzleRewardAnimationCtrl> rewardAnimation)
      : resultsContainer_(resultsContainer), rewardAnimation_(rewardAnimation) {}
  void Add(Handle<GachaPuzzlePieceRewardDisplayCtrl> card);

 private:
  Handle<Node> resultsContainer_;
  Handle<GachaPuzzleRewardAnimationCtrl> rewardAnimation_;
};

class LevelRewardsContainer : public BaseRewardsContainer {
 public:
  LevelRewardsContainer(std::shared_ptr<RewardDisplayFactory> factory, std::shared_ptr<RewardsFinalContainer> final)
      : factory_(std::move(factory)), final_(std::move(final)) {}
  // Unknown pieces get no card.
  void CreateChestRewards(const std::vector<PuzzlePiecePtr>& pieces);

 private:
  std::shared_ptr<RewardDisplayFactory> factory_;
  std::shared_ptr<RewardsFinalContainer> final_;
};

class RvPendingRewardsContainer : public BaseRewardsContainer {
 public:
  RvPendingRewardsContainer(std::shared_ptr<RewardDisplayFactory> factory, std::shared_ptr<RewardsFinalContainer> final)
      : factory_(std::move(factory)), final_(std::move(final)) {}
  // Entries rewarded already go straight to the received cards; the others wait, hidden.
  void CreateRvRewards(std::vector<RewardedVideoPieceContainer>& entries);
  // Grants up to `maxRewardsCount` of the waiting cards, in order; answers how many.
  int OnRewardedVideoWatched(int maxRewardsCount);

 private:
  std::shared_ptr<RewardDisplayFactory> factory_;
  std::shared_ptr<RewardsFinalContainer> final_;
};

class PuzzleChestOpeningBehaviour : public BaseChestOpeningBehaviour {
 public:
  PuzzleChestOpeningBehaviour(std::shared_ptr<IQPuzzleGachaResultsDataModel> results, const ChestRewardParts& parts);

  void ConfigureDisplay(const RarityCallback& callback) override;
  void RefreshRewardedVideoButtonEnabled() override;
  void OnRewardedVideoWatched(bool isSuccess) override;
  bool GiveRewards() override;
  void HideResults() override;
  void Dispose() override;

  const RewardsFinalContainer& Received() const { return *final_; }
  const RvPendingRewardsContainer& Waiting() const { return pending_; }

 private:
  std::shared_ptr<IQPuzzleGachaResultsDataModel> results_;
  Handle<PuzzleRewardedVideoButton> rewardedVideoButton_;
  std::shared_ptr<RewardDisplayFactory> factory_;
  std::shared_ptr<RewardsFinalContainer> final_;
  LevelRewardsContainer level_;
  RvPendingRewardsContainer pending_;
  bool given_ = false;
};

}  // namespace Kestrel
