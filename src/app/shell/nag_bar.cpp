/*
 * Makes the lobby's row of event buttons, draws them and shows their tooltips. NagManager asks
 * which event types are visible, and NagFactory makes a view from each type's template in the
 * container on its side. A presenter hands the view a model, which UpdateView() turns into texts,
 * a progress bar and named sequences. The model is shared, so a presenter changes it and then
 * calls UpdateView() to make the change visible. A tap goes through Click() back to the model's
 * action.
 */
#include "app/shell/nag_bar.h"

#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/timer_view.h"

namespace Kestrel {

// Indexes 0 to 3 go to the left, 4 and up to the right.
NagPosition GetNagPosition(int index) { return index > 3 ? NagPosition::Right : NagPosition::Left; }

float BaseNagView::UnlockProgress(int current, int target) {
  // A target of 0 or less counts as reached, which also avoids dividing by zero; 3 of 4 gives
  // 0.75.
  return target > 0 ? static_cast<float>(current) / static_cast<float>(target) : 1.f;
}

void BaseNagView::OnStart() {
  // UpdateView() plays sequences of nagStates, so they are initialized before it.
  if (nagStates) nagStates->Initialize();
  UpdateView();
}

void BaseNagView::Update() {
  if (nagStates) nagStates->Tick(Time::Get().delta);
}

void BaseNagView::UpdateView() {
  // Each setup below subscribes again, so the old subscription goes first, or one tap would act
  // several times. Without a model the button stays without a click.
  if (nagButton) nagButton->OnClicked.Unsubscribe(*this);
  if (!nagModel_) return;
  if (nagSpecificView) nagSpecificView->OnRefreshView();
  if (nagModel_->IsUnlocked)
    SetupUnlockedState();
  else
    SetupLockedState();
  SetupExclamationMarkState();
}

void BaseNagView::SetupUnlockedState() {
  if (nagSpecificView) nagSpecificView->OnSetupUnlockedState();
  if (nagButton) nagButton->OnClick(*this, [this] { Click(false); });
  if (timerView) timerView->Init(nagModel_->EndTime, nagModel_->DateTimeProvider, false, {});
  SetupExclamationMarkState();
  PlayState(nagModel_->IsFirstUnlock ? LockedToUnlockedStateKey : UnlockedStateKey);
}

void BaseNagView::SetupLockedState() {
  if (nagButton) nagButton->OnClick(*this, [this] { Click(true); });
  const int current = nagModel_->CurrentProgressUnlockValue, target = nagModel_->TargetProgressUnlockValue;
  // Progress beyond the target is cut off: 12 of 10 fills the bar and reads as 10 of 10.
  if (progressbar) progressbar->fillAmount = Clamp01(UnlockProgress(current, target));
  if (unlockProgressText) {
    unlockProgressText->SetParameter({std::string(CurrentValueKey), std::min(current, target)});
    unlockProgressText->SetParameter({std::string(TargetValueKey), target});
  }
  PlayState(LockedStateKey);
}

void BaseNagView::SetupExclamationMarkState() {
  // Played without PlayState(), so currentNagStateSequence_ goes on naming the sequence of the
  // locked or unlocked state, which the presenter waits for.
  if (nagStates) nagStates->PlayInstantly(nagModel_->IsExclamationMarkEnabled ? CollectStateKey : IdleStateKey);
}

void BaseNagView::PlayState(std::string_view key) {
  Corvane::Ui::Sequence* sequence = nagStates ? nagStates->PlayInstantly(key) : nullptr;
  // Emptied when nothing was started, so nobody waits for the sequence of an earlier state.
  currentNagStateSequence_ = sequence ? Handle(*sequence) : Handle<Corvane::Ui::Sequence>();
}

void BaseNagView::Click(bool locked) {
  if (locked && lockedClickAnimation) lockedClickAnimation->PlayOpenInstantly();
  if (nagModel_ && nagModel_->OnClickAction) nagModel_->OnClickAction();
}

Task<> BaseNagView::AnimateAccumulations(int numberOfTiles) {
  // Without a model the animation for the left side is used.
  const bool left = !nagModel_ || nagModel_->NagPosition == NagPosition::Left;
  if (accumulatedTilesCounter) accumulatedTilesCounter->SetTerm("Leagues/Gained").SetParameter({"0", numberOfTiles});
  Corvane::Ui::Sequence* sequence =
      nagStates ? nagStates->PlayInstantly(left ? LeftPositionAccumulationKey : RightPositionAccumulationKey) : nullptr;
  // A missing sequence becomes an empty handle, for which the wait is over at once.
  co_await WaitUntilFinished(sequence ? Handle(*sequence) : Handle<Corvane::Ui::Sequence>());
}

void BaseTooltip::Show() {
  // Another tap while the tooltip is open does not prolong it.
  if (tooltipEnabled_) return;
  if (tooltipObject) tooltipObject->SetActive(true);
  tooltipEnabled_ = true;
  timeLeft_ = TooltipLifetime();
}

void BaseTooltip::Update() {
  if (!tooltipEnabled_) return;
  timeLeft_ -= Time::Get().delta;
  if (timeLeft_ > 0) return;
  if (tooltipObject) tooltipObject->SetActive(false);
  tooltipEnabled_ = false;
}

void NagTooltip::Refresh(LeaderboardsModule::Data::UnlockConditionEnum unlockType, NagPosition nagPosition,
                         int targetValueToUnlock) {
  if (tooltipObject) {
    Node& rect = *tooltipObject;
    const bool left = nagPosition == NagPosition::Left;
    // A button on the left has its tooltip to the right: the tooltip's left edge (pivot 0) sits on
    // the parent's right edge (anchor 1), both at half height, and the zero position makes them
    // touch. On the right it is mirrored.
    rect.anchorMin = rect.anchorMax = left ? Vec2(1, 0.5f) : Vec2(0, 0.5f);
    rect.pivot = left ? Vec2(0, 0.5f) : Vec2(1, 0.5f);
    rect.position = {};
  }
  const auto term = unlockConditionLocalisationKeyMap.find(unlockType);
  // For a condition without a term the old text stays, though the tooltip has already been moved.
  if (term == unlockConditionLocalisationKeyMap.end() || !text) return;
  text->SetTerm(term->second).SetParameter({"NUM", targetValueToUnlock});
}

BaseNagPresenter::BaseNagPresenter(Container& container)
    : baseNagView(*container.Resolve<BaseNagView>()), appStateMachine(container.Resolve<IAppStateMachine>()) {}

BaseNagView* NagFactory::GetNag(LiveOpsEventType liveOpsEventType, Node& parent) const {
  const auto found = std::ranges::find(nags_->nags, liveOpsEventType, &Nag::liveOpsEventType);
  if (found == nags_->nags.end()) return nullptr;
  BaseNagView& view = found->baseNagTemplate(parent);
  // Switched on explicitly, so a template may be kept inactive.
  view.GetNode().SetActive(true);
  return &view;
}

void NagManager::Inject(Container& container) {
  eventsTypesProvider_ = container.Resolve<IVisibleLiveOpsEventTypesProvider>();
  nagFactory_ = container.Resolve<NagFactory>();
  liveOpsEventStateChangeRegistry_ = container.Resolve<IRegistry<std::shared_ptr<ILiveOpsEventStateChangedListener>>>();
}

std::shared_ptr<ILiveOpsEventStateChangedListener> NagManager::AsListener() {
  // Unlike shared_from_this(), this does not throw when no shared_ptr owns the manager: the result
  // then points at the listener but does not keep it alive.
  return {weak_from_this().lock(), static_cast<ILiveOpsEventStateChangedListener*>(this)};
}

void NagManager::OnEnable() {
  if (liveOpsEventStateChangeRegistry_) liveOpsEventStateChangeRegistry_->Register(AsListener());
}

void NagManager::OnDisable() {
  if (liveOpsEventStateChangeRegistry_) liveOpsEventStateChangeRegistry_->Unregister(AsListener());
}

void NagManager::Clear() {
  for (const NagItem& item : nags_)
    if (item.NagView) item.NagView->GetNode().Destroy();
  nags_.clear();
}

void NagManager::SetupNags() {
  Clear();
  std::vector<LiveOpsEventType> types;
  eventsTypesProvider_->FillWithEvents(types);
  for (int index = 0; index < std::ssize(types); ++index) {
    // The index counts the types that get no button too, so a skipped type does not move the
    // others to another side. Of five types the last, index 4, goes right.
    const NagPosition side = Kestrel::GetNagPosition(index);
    const auto container = std::ranges::find(containers, side, &NagContainer::NagPosition);
    if (container == containers.end() || !container->Container) continue;
    BaseNagView* view = nagFactory_->GetNag(types[index], *container->Container);
    if (!view) {
      ZentrioLogger::LogError(
          fmt::format("[NagManager] Unable to instantiate nag for type {}: its template is missing from the nags",
                      static_cast<int>(types[index])));
      continue;
    }
    nags_.push_back({types[index], *view, index});
  }
}

NagPosition NagManager::GetNagPosition(LiveOpsEventType type) const {
  const auto found = std::ranges::find(nags_, type, &NagItem::LiveOpsEventType);
  // Answers from the index stored at setup; a type without a button counts as Left.
  return found == nags_.end() ? NagPosition::Left : Kestrel::GetNagPosition(found->Index);
}

void NagInstaller::Install(Container& builder, NagManager& manager) {
  builder.Register<NagFactory>(Lifetime::Scoped);
  // The manager already exists, so the container is handed it, while it makes the factory itself.
  builder.RegisterInstance(manager);
}

}  // namespace Kestrel
