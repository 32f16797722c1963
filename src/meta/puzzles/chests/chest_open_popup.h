// The chest-open pop-up opens one pending chest each time the pop-up sequence gives it a turn. It shows the chest
// closed and wobbling; a tap grants the chest's contents at once, before any animation, and then plays the opening:
// unlock, open, the cards' fly-out, a pause, and the pop-up hides. Each step ends on its animation's end or on a
// time-out, so that a missing animation never holds up the pop-up sequence. What differs between kinds of chest is an
// opening behaviour, chosen as the pop-up shows.
#pragma once

#include "engine/ui/input.h"
#include "meta/journey/chests/reward_cards.h"
#include "meta/puzzles/chests/chest_display.h"
#include "meta/puzzles/ui/gacha_reward_animation.h"
#include "meta/puzzles/ui/gacha_rewarded_video.h"
#include "prelude.h"

namespace Kestrel {

struct IAppStateMachine;
struct IItemContainersStorage;
struct IQuendrixAnalytics;
struct ItemsContainer;

struct IChestOpeningBehaviour : IDisposable {
  using RarityCallback = std::function<void(const std::string& rarity)>;

  virtual void ConfigureDisplay(const RarityCallback& callback) = 0;
  virtual void RefreshRewardedVideoButtonEnabled() = 0;
  virtual void OnRewardedVideoWatched(bool isSuccess) = 0;
  // False when nothing was granted: the chest stays for a later turn.
  virtual bool GiveRewards() = 0;
  virtual void ShowResults() = 0;
  virtual void HideResults() = 0;
  virtual int GetRewardId() = 0;
};

class BaseChestOpeningBehaviour : public IChestOpeningBehaviour {
 public:
  void RefreshRewardedVideoButtonEnabled() override {}
  void OnRewardedVideoWatched(bool) override {}
  void ShowResults() override {}
  // "gacha" to "hide".
  void HideResults() override;
  int GetRewardId() override { return 0; }
};

// What a behaviour builds its cards with: the pop-up's parts.
struct ChestRewardParts {
  Handle<Node> rewardResultsContainer;
  Template rewardItemTemplate;  // Gives a node with an ItemRewardDisplayCtrl and an ItemRewardAnimationCtrl.
  Handle<GachaPuzzleRewardAnimationCtrl> rewardAnimation;
  Handle<PuzzleRewardedVideoButton> puzzleRewardedVideoButton;
  Template pieceRewardTemplate;  // Gives a node with a GachaPuzzlePieceRewardDisplayCtrl and its flight.
};

// Opens an item container, whatever its source. It keeps its own copy of the container, so that what it grants and
// shows does not change under it.
class SagaChestOpeningBehaviour : public BaseChestOpeningBehaviour {
 public:
  SagaChestOpeningBehaviour(std::shared_ptr<IItemContainersStorage> storage, ItemsContainer container,
                            ChestRewardParts parts);

  void ConfigureDisplay(const RarityCallback& callback) override;
  bool GiveRewards() override;
  int GetRewardId() override;
  void Dispose() override;

  const std::vector<Handle<ItemRewardDisplayCtrl>>& Cards() const { return cards_; }

 private:
  std::shared_ptr<IItemContainersStorage> storage_;
  std::shared_ptr<ItemsContainer> container_;
  ChestRewardParts parts_;
  std::vector<Handle<ItemRewardDisplayCtrl>> cards_;
};

struct IChestOpenPopupModel {
  virtual ~IChestOpenPopupModel() = default;
  virtual bool IsInShowState() = 0;
  // The oldest item container that can be opened now first, then the puzzles' pending chest; null when nothing is
  // pending.
  virtual std::shared_ptr<IChestOpeningBehaviour> GetChestOpeningBehaviour(const ChestRewardParts& parts) = 0;
};

class ChestOpenPopupModel : public IChestOpenPopupModel {
 public:
  explicit ChestOpenPopupModel(Container& container);
  explicit ChestOpenPopupModel(std::shared_ptr<IItemContainersStorage> storage) : storage_(std::move(storage)) {}

  bool IsInShowState() override;
  std::shared_ptr<IChestOpeningBehaviour> GetChestOpeningBehaviour(const ChestRewardParts& parts) override;

 private:
  std::shared_ptr<IItemContainersStorage> storage_;
};

struct IPendingChestsCounter {
  virtual ~IPendingChestsCounter() = default;
  virtual bool HasAnyPendingChest() = 0;
  // The stored containers that can be opened now, and one more for a pending puzzle chest. A container that holds a
  // power-up which is not enabled waits, uncounted, for it.
  virtual int GetPendingChestsNumber() = 0;
};

class PendingChestsCounter : public IPendingChestsCounter {
 public:
  explicit PendingChestsCounter(Container& container);
  explicit PendingChestsCounter(std::shared_ptr<IItemContainersStorage> storage) : storage_(std::move(storage)) {}

  bool HasAnyPendingChest() override { return GetPendingChestsNumber() > 0; }
  int GetPendingChestsNumber() override;

 private:
  std::shared_ptr<IItemContainersStorage> storage_;
};

// A tap on the pop-up while its results wait skips the wait.
class ChestOpenPopupController : public Component, public IPointerHandler {
 public:
  static constexpr std::string_view ScreenName = "Chest_Claim", Context = "gacha", PopupName = "chest_open";

  Handle<Node> rewardResultsContainer;
  Template gachaPuzzlePieceRewardTemplate, rewardItemTemplate;
  Handle<ChestDisplayCtrl> chestDisplay;
  Handle<ChestIdleAnimationCtrl> chestIdleAnimation;
  Handle<ChestUnlockAnimationCtrl> gachaChestUnlockAnimatorCtrl;
  Handle<ChestOpenAnimationCtrl> gachaChestOpenAnimatorCtrl;
  Handle<GachaPuzzleRewardAnimationCtrl> gachaRewardAnimationCtrl;
  Handle<PuzzleRewardedVideoButton> puzzleRewardedVideoButton;
  Handle<Button> openChestButton;
  Handle<ChestContainer> chestContainer;
  float delayBetweenResultsBeingShownAndClosing = 2;
  // The longest that one step of the opening may wait for its animation.
  float stepTimeout = 3;

  // Entry points of the pop-up's own screen: when it opens, when the chest has sprung in, and a video's result.
  void Show();
  void OnShowFinished();
  void OnRewardedVideoWatched(bool isSuccess);
  void OnPointerClick(const Pointer&) override;

 private:
  void Inject(Container& container) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnGachaStateChanged();
  void OnOpenClicked();
  Routine PlayOpenSequence();
  void OnHideCompleted();
  void DisposePopup();
  // Straight to the end, as when there is nothing to open.
  void Close();

  std::shared_ptr<IAppStateMachine> popupsStateMachine_;
  std::shared_ptr<IChestOpenPopupModel> model_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  std::shared_ptr<IChestOpeningBehaviour> behaviour_;
  Routine opening_;
  bool flownOut_ = false;
  bool showingResults_ = false, skipped_ = false;
};

struct ChestInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
