/*
 * Runs the chest pop-up from the moment its app state becomes "show" until it returns to "none".
 * The model picks one waiting chest and wraps it in a behaviour, which supplies the rarity, the
 * reward cards and the grant, while the controller handles the button, animations and timing. A
 * tap on the button grants the rewards first, then plays unlock, open and fly-out, holds the
 * results, and hides the container. Every normal way out goes through Close, which lets go of the
 * chest before resetting the state. Nearly all scene parts are optional, and the sequence skips
 * those that are absent.
 */
#include "meta/puzzles/chests/chest_open_popup.h"

#include "kit/core/inventory.h"
#include "meta/journey/chests/chest_rarity.h"
#include "meta/journey/inventory/item_containers.h"
#include "meta/puzzles/chests/puzzle_chest_opening.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_chests.h"
#include "shared/services/ad_requests.h"
#include "shared/services/analytics_services.h"
#include "shared/shell/app_state.h"
#include "shared/shell/event_hubs.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel {
namespace {

constexpr std::string_view kShow = "show", kHide = "hide", kNone = "none";

// The stored containers that would be granted whole now, oldest first.
std::vector<std::shared_ptr<ItemsContainer>> OpenableContainers(IItemContainersStorage& storage) {
  // Filters a local list, so the storage keeps the containers that cannot be opened yet.
  auto containers = storage.GetContainers();
  std::erase_if(containers, [&](const auto& container) { return !storage.CanOpenContainer(*container); });
  return containers;
}

}  // namespace

// Only records the new state: the controller's handler reacts to "show" alone, and the hiding
// itself is done by the open sequence.
void BaseChestOpeningBehaviour::HideResults() {
  ChangeAppStateCmd::Execute(std::string(ChestOpenPopupController::Context), std::string(kHide));
}

// Keeps its own copy of the container, so the cards and the id stay readable after the storage has
// handed out the contents.
SagaChestOpeningBehaviour::SagaChestOpeningBehaviour(std::shared_ptr<IItemContainersStorage> storage,
                                                     ItemsContainer container, ChestRewardParts parts)
    : storage_(std::move(storage)),
      container_(std::make_shared<ItemsContainer>(std::move(container))),
      parts_(std::move(parts)) {}

// Reports the rarity before making the cards, so the chest is dressed first. The tier is validated
// before it is mapped, and empty items get no card. The rewarded video is not offered for these
// chests.
void SagaChestOpeningBehaviour::ConfigureDisplay(const RarityCallback& callback) {
  callback(ChestRarityMapper::GetRarity(ChestRarityMapper::ValidateChestTier(container_->Tier)));
  if (parts_.rewardResultsContainer && parts_.rewardItemTemplate)
    for (const auto& item : container_->Content) {
      if (!item) continue;
      auto& card = Instantiate<ItemRewardDisplayCtrl>(*parts_.rewardResultsContainer, parts_.rewardItemTemplate);
      card.Configure(*item);
      cards_.emplace_back(card);
      if (parts_.rewardAnimation) parts_.rewardAnimation->AddItem(card.GetNode());
    }
  if (parts_.puzzleRewardedVideoButton) parts_.puzzleRewardedVideoButton->Disable();
}

bool SagaChestOpeningBehaviour::GiveRewards() { return storage_->TryOpenContainer(*container_); }

int SagaChestOpeningBehaviour::GetRewardId() { return container_->Id; }

// Checks each handle, as a card may already have gone with its parent. Clearing the list makes a
// second call do nothing.
void SagaChestOpeningBehaviour::Dispose() {
  for (const Handle<ItemRewardDisplayCtrl>& card : cards_)
    if (card) card->GetNode().Destroy();
  cards_.clear();
}

ChestOpenPopupModel::ChestOpenPopupModel(Container& container)
    : ChestOpenPopupModel(container.Resolve<IItemContainersStorage>()) {}

bool ChestOpenPopupModel::IsInShowState() { return AppState::GetState(ChestOpenPopupController::Context) == kShow; }

// Stored containers go before a pending puzzle chest, and one call yields one chest. Null means
// that nothing can be opened, and the controller then closes at once.
std::shared_ptr<IChestOpeningBehaviour> ChestOpenPopupModel::GetChestOpeningBehaviour(const ChestRewardParts& parts) {
  if (const auto openable = OpenableContainers(*storage_); !openable.empty())
    return std::make_shared<SagaChestOpeningBehaviour>(storage_, *openable.front(), parts);
  if (const auto chest = IQPuzzleProgressionState::PendingGachaResults())
    return std::make_shared<PuzzleChestOpeningBehaviour>(chest, parts);
  return nullptr;
}

PendingChestsCounter::PendingChestsCounter(Container& container)
    : PendingChestsCounter(container.Resolve<IItemContainersStorage>()) {}

int PendingChestsCounter::GetPendingChestsNumber() {
  // Two openable containers and a pending puzzle result give 3; the puzzle side adds at most 1.
  return static_cast<int>(OpenableContainers(*storage_).size()) + (HasPendingGachaResultQry::Execute() ? 1 : 0);
}

void ChestOpenPopupController::Inject(Container& container) {
  popupsStateMachine_ = container.Resolve<IAppStateMachine>();
  model_ = container.Resolve<IChestOpenPopupModel>();
  analytics_ = container.Resolve<IQuendrixAnalytics>();
}

void ChestOpenPopupController::OnCreate() {
  // Reset before subscribing, so this change does not reach the controller's own handler.
  AppState::SetState(Context, kNone);
  AppState::Subscribe(Context, *this, [this] { OnGachaStateChanged(); });
}

// The button stays hidden until OnShowFinished, so the chest cannot be opened while it is still
// appearing.
void ChestOpenPopupController::OnEnable() {
  if (rewardResultsContainer) rewardResultsContainer->SetActive(false);
  if (openChestButton) {
    openChestButton->GetNode().SetActive(false);
    Listen(this, openChestButton->OnClicked, [this] { OnOpenClicked(); });
  }
  if (chestContainer) Listen(this, chestContainer->HideCompleted, [this] { OnHideCompleted(); });
  if (gachaRewardAnimationCtrl) Listen(this, gachaRewardAnimationCtrl->AnimationEnded, [this] { flownOut_ = true; });
  Listen(this, NetworkEvents::Get().OnNetworkStateChanged, [this] {
    if (behaviour_) behaviour_->RefreshRewardedVideoButtonEnabled();
  });
}

// Stops the sequence before disposing of the behaviour that it uses. `behaviour_` is emptied
// before Dispose runs, so anything called from there already finds no chest.
void ChestOpenPopupController::OnDisable() {
  std::exchange(opening_, {}).Stop();
  showingResults_ = false;
  if (behaviour_) std::exchange(behaviour_, nullptr)->Dispose();
  if (chestDisplay) chestDisplay->SetLockedStatus(true);
}

void ChestOpenPopupController::OnDestroy() {
  AppState::Unsubscribe(Context, *this);
  DisposePopup();
}

// Changes only the state; the subscription made in OnCreate does the rest, so the component must
// have been created and be enabled.
void ChestOpenPopupController::Show() { ChangeAppStateCmd::Execute(std::string(Context), std::string(kShow)); }

void ChestOpenPopupController::OnGachaStateChanged() {
  // Also lets the "hide" and "none" changes made by the pop-up itself pass without effect.
  if (AppState::GetState(Context) != kShow || !IsActiveAndEnabled()) return;
  behaviour_ = model_->GetChestOpeningBehaviour({rewardResultsContainer, rewardItemTemplate, gachaRewardAnimationCtrl,
                                                 puzzleRewardedVideoButton, gachaPuzzlePieceRewardTemplate});
  if (!behaviour_) return Close();
  if (chestContainer) chestContainer->Show().OnComplete(*this, [this] { OnShowFinished(); });
  analytics_->LogScreenShown(std::string(ScreenName), "chest_type", std::to_string(behaviour_->GetRewardId()));
  HideBannerAdCmd::Execute();
  // The display gets the rarity as it came and normalises it where needed, while the two animators
  // receive the normalised name, from which they take their tier.
  behaviour_->ConfigureDisplay([this](const std::string& rarity) {
    if (chestDisplay) chestDisplay->ConfigureDisplay(rarity, true);
    const std::string normalised = ChestRarityNormalizer::NormalizeRarity(rarity);
    if (gachaChestOpenAnimatorCtrl) gachaChestOpenAnimatorCtrl->ConfigureRarity(normalised);
    if (gachaChestUnlockAnimatorCtrl) gachaChestUnlockAnimatorCtrl->ConfigureRarity(normalised);
  });
  // With no container there is no tween to wait for, so the button appears straight away, but only
  // after the chest has been configured.
  if (!chestContainer) OnShowFinished();
}

void ChestOpenPopupController::OnShowFinished() {
  // The show tween can end after the chest has been closed or its opening has begun; the button
  // must not come back then.
  if (!behaviour_ || opening_.IsRunning()) return;
  if (openChestButton) openChestButton->GetNode().SetActive(true);
  if (chestIdleAnimation) chestIdleAnimation->RestartIdle();
}

void ChestOpenPopupController::OnRewardedVideoWatched(bool isSuccess) {
  if (behaviour_) behaviour_->OnRewardedVideoWatched(isSuccess);
}

void ChestOpenPopupController::OnPointerClick(const Pointer&) {
  // Taps count only while the results are held, so tapping during the animations does not cut them
  // short.
  if (showingResults_) skipped_ = true;
}

void ChestOpenPopupController::OnOpenClicked() {
  // A second click during the sequence is ignored, so the rewards are not requested twice for one
  // chest.
  if (!behaviour_ || opening_.IsRunning()) return;
  analytics_->LogScreenInteraction(std::string(ScreenName), "claim");
  if (openChestButton) openChestButton->GetNode().SetActive(false);
  // The grant comes before any animation, so that leaving now loses nothing. A chest that could not be granted is not
  // shown opening: it stays for a later turn.
  if (!behaviour_->GiveRewards()) return Close();
  behaviour_->ShowResults();
  if (rewardResultsContainer) rewardResultsContainer->SetActive(true);
  opening_ = PlayOpenSequence();
}

// Each wait has a time limit, so an animation that never reports its end delays the pop-up but
// cannot keep it open.
Routine ChestOpenPopupController::PlayOpenSequence() {
  if (chestIdleAnimation) chestIdleAnimation->StopIdle();
  if (gachaChestUnlockAnimatorCtrl)
    co_await FinishesWithin(gachaChestUnlockAnimatorCtrl->TriggerAnimation().AsTask(), stepTimeout);
  if (gachaChestOpenAnimatorCtrl)
    co_await FinishesWithin(gachaChestOpenAnimatorCtrl->TriggerAnimation().AsTask(), stepTimeout);
  if (gachaRewardAnimationCtrl) {
    // Cleared before the animation starts, so that an end reported immediately is not wiped out.
    flownOut_ = false;
    gachaRewardAnimationCtrl->PlayAnimation();
    // The limit grows with the cards: 5 cards at a delay of 0.2 seconds add 1 second to
    // `stepTimeout`.
    const float flight = stepTimeout + gachaRewardAnimationCtrl->delayInSeconds * gachaRewardAnimationCtrl->CardCount();
    // The wait runs on as a task of its own, so it looks at the controller through a handle.
    co_await FinishesWithin(AsTask(Until([self = Handle(*this)] { return !self || self->flownOut_; })), flight);
    // The fly-out ends as its last card leaves the chest; the results are there once that card has landed.
    co_await FinishesWithin(AsTask(Until([self = Handle(*this)] {
                              return !self || !self->gachaRewardAnimationCtrl ||
                                     self->gachaRewardAnimationCtrl->AllLanded();
                            })),
                            stepTimeout);
  }
  showingResults_ = true;
  // A tap that skipped the previous chest's results leaves this set, and would otherwise skip
  // these as well.
  skipped_ = false;
  co_await FinishesWithin(AsTask(Until([self = Handle(*this)] { return !self || self->skipped_; })),
                          delayBetweenResultsBeingShownAndClosing);
  showingResults_ = false;
  if (behaviour_) behaviour_->HideResults();
  if (!chestContainer) {
    OnHideCompleted();
    co_return;
  }
  const bool hidden = co_await FinishesWithin(chestContainer->Hide().AsTask(), stepTimeout);
  // Normally HideCompleted has closed the pop-up by now. This covers a hide that ran out of time
  // and never raised it.
  if (!hidden) OnHideCompleted();
}

void ChestOpenPopupController::OnHideCompleted() {
  // The hide can be reported both by its event and by the sequence's fallback; whichever comes
  // second finds "none" and stops.
  if (AppState::GetState(Context) == kNone) return;
  Close();
}

// Called by Close and again by OnDestroy, so it must bear repetition and absent parts. Locking the
// display puts the closed lid back and the god ray away for the next chest.
void ChestOpenPopupController::DisposePopup() {
  if (chestDisplay) {
    chestDisplay->Dispose();
    chestDisplay->SetLockedStatus(true);
  }
  if (behaviour_) std::exchange(behaviour_, nullptr)->Dispose();
  if (puzzleRewardedVideoButton) {
    puzzleRewardedVideoButton->Dispose();
    puzzleRewardedVideoButton->Disable();
  }
  if (gachaChestUnlockAnimatorCtrl) gachaChestUnlockAnimatorCtrl->Dispose();
  if (gachaRewardAnimationCtrl) gachaRewardAnimationCtrl->Dispose();
}

// The chest is released before the state changes, so listeners to "none" do not meet one half
// open. Moving the pop-up state machine to its empty state comes last.
void ChestOpenPopupController::Close() {
  DisposePopup();
  ChangeAppStateCmd::Execute(std::string(Context), std::string(kNone));
  if (popupsStateMachine_) popupsStateMachine_->ChangeState(PopupSequenceCtrl::EmptyStateName);
}

// Registered under their interfaces, which is how the controller asks for its model. Both need an
// IItemContainersStorage that the container can resolve.
void ChestInstaller::Install(Container& builder) {
  builder.Register<ChestOpenPopupModel>().As<IChestOpenPopupModel>();
  builder.Register<PendingChestsCounter>().As<IPendingChestsCounter>();
}

}  // namespace Kestrel
