/*
 * Carries a hint's show and hide to the animation on its power-up's button, and the completion
 * back. The view models relay the model's events, and the group controller pairs them by power-up
 * id with the views that buttons register, whichever side arrives first. A show request travels
 * from hint to view model to view to animation, taking along a callback that completes the hint as
 * unused once the time is up. A tap takes the opposite way and completes it as used.
 */
#include "gameplay/powerups/hints/hint_views.h"

#include "gameplay/powerups/core/powerups_buttons.h"
#include "shared/shell/named_sequences.h"

namespace Kestrel::PowerupsHints {

PowerupHintViewModel::PowerupHintViewModel(std::shared_ptr<PowerupHint> model) : model_(std::move(model)) {
  model_->OnShow.Subscribe(*this, [this] {
    // The callback holds a handle instead of the bare pointer, because the animation may keep it
    // longer than the view model lives; it then does nothing.
    OnShow.Raise({model_->Config.hintDurationSeconds, [self = Handle(this)] {
                    if (self) self->model_->Complete(false);
                  }});
  });
  model_->OnHide.Subscribe(*this, [this] { OnHide.Raise(); });
}

// Runs twice for a view model of a group: once from the group's Dispose and again from the
// destructor.
void PowerupHintViewModel::Dispose() {
  model_->OnShow.Unsubscribe(*this);
  model_->OnHide.Unsubscribe(*this);
}

PowerupHintGroupViewModel::PowerupHintGroupViewModel(const PowerupHintsHandler& hints) {
  for (const auto& [id, hint] : hints.GetAll())
    hints_.insert_or_assign(id, std::make_shared<PowerupHintViewModel>(hint));
}

void PowerupHintGroupViewModel::Dispose() {
  // Disposed one by one before the map lets go, so a view model still shared elsewhere stops
  // hearing its hint too.
  for (auto& [id, hint] : hints_) hint->Dispose();
  hints_.clear();
}

PowerupHintViewModel* PowerupHintGroupViewModel::Get(std::string_view id) const {
  const auto* found = hints_.Find(id);
  return found ? found->get() : nullptr;
}

void PowerupHintAnimation::OnStart() {
  if (vozazozode) vozazozode->Initialize();
  ticker_ = std::make_unique<EventManagerTicker>();
  ticker_->OnTick.Subscribe(*this, [this](float delta) {
    if (sequence_ && vozazozode) vozazozode->Tick(delta);
  });
}

// Needs OnStart to have run, since the ticker is made there. While a sequence is held no second
// cycle starts, and the replaced callback is dropped uncalled. The whole running cycle counts
// against the new duration: with a cycle begun at 10 s, a request for 5 s at 11 s and an end at 12
// s, 3 s remain.
void PowerupHintAnimation::RequestShow(ShowRequestMeta request) {
  if (!ticker_) {
    HintsDebugUtil::LogError(
        "[PowerupHintAnimation]] Ticker not initialized; This behaviour is NOT normal; Looks like show request invoked "
        "before Start();");
    return;
  }
  onCompleteCallback_ = std::move(request.onCompleteCallback);
  duration_ = request.duration;
  if (!sequence_) cycle_ = Cycle();
}

bool PowerupHintAnimation::IsCycling() const { return static_cast<bool>(sequence_); }

Routine PowerupHintAnimation::Cycle() {
  for (;;) {
    if (sequence_) {
      HintsDebugUtil::LogError(
          "[PowerupHintAnimation]] Animation has already been started; Force stop current animation; This behaviour "
          "is NOT normal, please check!");
      sequence_ = nullptr;
    }
    sequenceStartTime_ = Time::Get().now;
    sequence_ = vozazozode ? vozazozode->PlayInstantly(HINT_ANIM_KEY) : nullptr;
    // A missing sequence lasts a frame, so that its cycles still take time.
    do co_await NextFrame();
    while (sequence_ && sequence_->IsPlaying);
    sequence_ = nullptr;
    // Time is checked only between cycles, so the hint may run over: 5 s owed with a 2 s sequence
    // leaves 3, then 1, then 0, which is three cycles in 6 s. A hide request has set the value to
    // 0, so the loop ends after the current cycle.
    duration_ = std::max(0.f, duration_ - static_cast<float>(Time::Get().now - sequenceStartTime_));
    if (duration_ <= 0) break;
  }
  if (vozazozode) vozazozode->PlayInstantly(IDLE_ANIM_KEY);
  // Emptied before the call, so one request is reported at most once. It is also called after a
  // hide request.
  if (const auto callback = std::exchange(onCompleteCallback_, nullptr)) callback();
}

// A cycle stops with its node; the next request starts afresh.
void PowerupHintAnimation::OnDisable() { sequence_ = nullptr; }

void PowerupHintAnimation::OnDestroy() {
  sequence_ = nullptr;
  // Dropped without a call: destroying the animation does not complete the hint.
  onCompleteCallback_ = nullptr;
  ticker_.reset();
}

void PowerupHintView::Bind(PowerupHintViewModel* model) {
  // Leaves the earlier model first, so a view never listens to two. A null model just leaves the
  // view unbound.
  Unbind();
  viewModel_ = model;
  if (!model) return;
  model->OnShow.Subscribe(*this, [this](ShowRequestMeta request) {
    if (animation) animation->RequestShow(std::move(request));
  });
  model->OnHide.Subscribe(*this, [this] {
    if (animation) animation->RequestHide();
  });
}

void PowerupHintView::Unbind() {
  if (const auto model = std::exchange(viewModel_, nullptr)) {
    model->OnShow.Unsubscribe(*this);
    model->OnHide.Unsubscribe(*this);
  }
}

void PowerupHintView::OnPowerupTapped() {
  // The use is reported at once, whereas the animation's own callback, which reports an unused
  // completion, comes only when the cycle ends.
  if (viewModel_) viewModel_->OnPowerupTapped();
  if (animation) animation->RequestHide();
}

std::string PowerupHintViewIdAdapter::Id() const {
  return powerupFunctionalityCtrl ? powerupFunctionalityCtrl->PowerupId() : "";
}

void PowerupHintViewIdAdapter::OnStart() {
  if (powerupFunctionalityCtrl)
    powerupFunctionalityCtrl->OnPowerupTapped.Subscribe(*this, [this] {
      if (view) view->OnPowerupTapped();
    });
}

void PowerupHintViewIdAdapter::OnDestroy() {
  if (powerupFunctionalityCtrl) powerupFunctionalityCtrl->OnPowerupTapped.Unsubscribe(*this);
}

// Binds the views registered so far; those added later are bound by AddView.
void PowerupHintGroupViewController::Bind(std::shared_ptr<PowerupHintGroupViewModel> model) {
  Unbind();
  viewModel_ = std::move(model);
  if (!viewModel_) return;
  for (const auto& [id, hint] : viewModel_->GetAll())
    if (const auto* view = hintViews_.Find(id); view && *view) (*view)->Bind(hint.get());
}

void PowerupHintGroupViewController::Unbind() {
  // The views let go while the group is still held, as releasing it may destroy their view models.
  for (auto& [id, view] : hintViews_)
    if (view) view->Unbind();
  viewModel_.reset();
}

void PowerupHintGroupViewController::AddView(const std::string& id, PowerupHintView& view) {
  if (hintViews_.Find(id)) return;
  hintViews_.insert_or_assign(id, Handle(view));
  // An id without a hint yields null here, which leaves the view registered but unbound.
  if (viewModel_) view.Bind(viewModel_->Get(id));
}

void PowerupHintGroupViewController::RemoveView(const std::string& id) {
  const auto* view = hintViews_.Find(id);
  if (!view) return;
  if (*view) (*view)->Unbind();
  hintViews_.erase(id);
}

void PowerupHintAdaptersContainer::OnStart() {
  if (!powerupButtonsContainer) {
    Log::Error("[PowerupHintAdaptersContainer] powerupButtonsContainer is null!");
    return;
  }
  // Walks a copy, so changes to the container's list during registration cannot upset the loop.
  // Buttons created later arrive through the event below.
  for (const auto& button : std::vector(powerupButtonsContainer->CurrentButtons()))
    if (button) OnButtonAdded(*button);
  powerupButtonsContainer->OnButtonCreated.Subscribe(*this, &PowerupHintAdaptersContainer::OnButtonAdded);
}

void PowerupHintAdaptersContainer::OnButtonAdded(PowerupsButtonCtrl& button) {
  PowerupHintViewIdAdapter* adapter = button.GetNode().Get<PowerupHintViewIdAdapter>();
  if (!adapter || !adapter->view) {
    Log::Error("[PowerupHintAdaptersContainer] Can't get PowerupHintViewIdAdapter from {}!", button.GetNode().name);
    return;
  }
  // Remembered even without a controller; OnDestroy uses this list to take the views out again.
  adapters_.emplace_back(adapter);
  if (hintsController) hintsController->AddView(adapter->Id(), *adapter->view);
}

void PowerupHintAdaptersContainer::OnDestroy() {
  if (powerupButtonsContainer) powerupButtonsContainer->OnButtonCreated.Unsubscribe(*this);
  if (!hintsController) return;
  for (const auto& adapter : adapters_)
    if (adapter) hintsController->RemoveView(adapter->Id());
}

// With no manager in the scope nothing is bound and the buttons show no hints. The view models
// share ownership of the hints, not of the manager.
void PowerupHintsBootstrapInjectable::Inject(Container& container) {
  const auto manager = container.TryResolve<IPowerupHintsManager>();
  if (!manager) return;
  hintsViewModel_ = std::make_shared<PowerupHintGroupViewModel>(manager->Hints());
  if (viewsGroupController) viewsGroupController->Bind(hintsViewModel_);
}

void PowerupHintsBootstrapInjectable::OnDestroy() {
  // Views are unbound before the view models they listen to are disposed.
  if (viewsGroupController) viewsGroupController->Unbind();
  if (hintsViewModel_) hintsViewModel_->Dispose();
}

}  // namespace Kestrel::PowerupsHints
