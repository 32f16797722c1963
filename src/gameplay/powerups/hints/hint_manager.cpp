/*
 * Runs the hints of one game: a trigger prompts a check, and if its condition is met the current
 * hint is shown, hidden or completed. The handler keeps one hint per power-up, asks the selector
 * which to show, and holds at most one as current. A completion goes from the hint to the handler,
 * which raises its own event for the cooldown and the suppression. The manager's constructor
 * builds and connects these parts, and Start makes the subscriptions that Stop takes back.
 */
#include "gameplay/powerups/hints/hint_manager.h"

#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "shared/data/enums.h"

namespace Kestrel::PowerupsHints {

void PowerupHint::Show() {
  if (IsVisible()) return;
  // The state changes after the event, so listeners still see the hint as hidden while they run.
  // Hide and Complete keep the same order.
  OnShow.Raise();
  state_ = State::Visible;
}

void PowerupHint::Hide() {
  if (!IsVisible()) return;
  OnHide.Raise();
  state_ = State::Hidden;
}

// Unlike Hide, this raises OnComplete first, which is how the handler learns that the hint is over
// and whether it was used.
void PowerupHint::Complete(bool wasUsed) {
  if (!IsVisible()) return;
  OnComplete.Raise(Id, wasUsed);
  OnHide.Raise();
  state_ = State::Hidden;
}

const PowerupsProgressionDataModel& StaticPowerupsStateProvider::Get() {
  return PowerupsProgressionState::ProgressionDataModel();
}

// Picks the offered, unlocked power-up with the largest stock, and one of them at random on a tie.
// With stocks of 3, 5 and 5, the first is cached, the second clears the cache and replaces it, the
// third joins it, and the draw is between the last two. One with a stock of 0 can still be picked
// when no other has more.
std::optional<std::string> PowerupHintSelector::GetSelectedId(const std::function<bool(const std::string&)>& offered) {
  const PowerupsProgressionDataModel& record = powerupsStateProvider_->Get();
  selectionCache_.clear();
  int best = std::numeric_limits<int>::min();
  for (const auto& [id, saved] : record.powerupsSaveData) {
    if (!saved || !saved->unlocked || !offered(saved->powerupID)) continue;
    if (saved->amountOwned > best) {
      selectionCache_.clear();
      best = saved->amountOwned;
    }
    if (saved->amountOwned == best) selectionCache_.push_back(saved->powerupID);
  }
  if (selectionCache_.empty()) return std::nullopt;
  if (selectionCache_.size() == 1) return selectionCache_.front();
  return selectionCache_[selectionRandom_->Next(0, static_cast<int>(selectionCache_.size()))];
}

PowerupHintsHandler::PowerupHintsHandler(PowerupHintConfig config, IPowerupsConfigState& powerups,
                                         std::unique_ptr<PowerupHintSelector> selector)
    : hintSelector_(std::move(selector)) {
  for (const auto& powerup : powerups.GetAll()) {
    if (!powerup) {
      HintsDebugUtil::LogError("PowerupConfigDataModel is null!");
      continue;
    }
    // try_emplace leaves an existing entry alone and reports false, so a repeated id throws here
    // instead of silently sharing a hint.
    if (!hints_.try_emplace(powerup->powerupID, std::make_shared<PowerupHint>(powerup->powerupID, config)).second)
      throw std::logic_error(fmt::format("Two power-ups have the id '{}'", powerup->powerupID));
  }
}

void PowerupHintsHandler::StartCompletionObserving() {
  StopCompletionObserving();
  for (auto& [id, hint] : hints_)
    hint->OnComplete.Subscribe(*this, [this](std::string powerupId, bool wasUsed) {
      // The event goes out before the reset, so its listeners still find the finished hint set as
      // the current one. The reset then makes room for the next ShowHint.
      OnHintComplete.Raise(powerupId, wasUsed);
      currentHint_.reset();
    });
}

void PowerupHintsHandler::StopCompletionObserving() {
  for (auto& [id, hint] : hints_) hint->OnComplete.Unsubscribe(*this);
}

void PowerupHintsHandler::ShowHint() {
  // A hint that is already current stays; a new one has to wait until it is completed or hidden.
  if (currentHint_) return;
  // The saved progress may list a power-up that has no hint here, so the selector is told to pass
  // over such ids.
  if (const auto id =
          hintSelector_->GetSelectedId([this](const std::string& id) { return hints_.Find(id) != nullptr; }))
    if (const auto* hint = hints_.Find(*id)) currentHint_ = *hint;
  if (!currentHint_) {
    HintsDebugUtil::Log("[PowerupHintsHandler] Show Hint : No hints found.");
    return;
  }
  // A listener of the show event may hide or complete the hint and so clear currentHint_; the
  // local copy still gives the id to report.
  const auto hint = currentHint_;
  HintsDebugUtil::Log(fmt::format("[PowerupHintsHandler] Show Hint : {}", hint->Text()));
  hint->Show();
  OnHintShow.Raise(hint->Id);
}

void PowerupHintsHandler::HideHint() {
  if (!currentHint_) return;
  // The current hint is cleared before it is hidden, and no completion is raised. A hint hidden
  // this way therefore neither restarts the cooldown nor counts as a failed attempt.
  const auto hint = std::exchange(currentHint_, nullptr);
  HintsDebugUtil::Log(fmt::format("[PowerupHintsHandler] Hide Hint (silently) : {}", hint->Text()));
  hint->Hide();
}

void PowerupHintsHandler::ForceComplete() {
  if (!currentHint_) return;
  // Complete leads back to the completion observer, which resets currentHint_ during the call, so
  // the call is made through a copy.
  const auto hint = currentHint_;
  HintsDebugUtil::Log(fmt::format("[PowerupHintsHandler] Force Complete Hint : {}", hint->Text()));
  // False marks the hint as unused, which SuppressionHandler counts as a failed attempt.
  hint->Complete(false);
}

bool PowerupHintsHandler::IsHintActive(std::string_view hintId) const {
  return currentHint_ && currentHint_->IsVisible() && currentHint_->Id == hintId;
}

void ShapeCooldownHandler::Start() {
  Stop();
  // With a cooldown of 3, a completed hint sets the counter to 3 and three ticks bring it down to
  // 0, where a hint may show again. Used and unused completions both reset it.
  tick_.OnTrigger.Subscribe(*this, [this] { cooldown_.Tick(); });
  hints_.OnHintComplete.Subscribe(*this, [this] { cooldown_.Reset(); });
}

void ShapeCooldownHandler::Stop() {
  tick_.OnTrigger.Unsubscribe(*this);
  hints_.OnHintComplete.Unsubscribe(*this);
}

void SuppressionHandler::Start() {
  Stop();
  hints_.OnHintComplete.Subscribe(*this, [this](const std::string&, bool wasUsed) {
    if (!wasUsed) supression_.OnFailedAttempt();
  });
}

void SuppressionHandler::Stop() { hints_.OnHintComplete.Unsubscribe(*this); }

namespace {

// Takes functions that make the triggers, since a list of move-only unique_ptr cannot be copied
// out of an initializer list. The fold calls them from left to right.
std::unique_ptr<ITrigger> Group(auto... makers) {
  std::vector<std::unique_ptr<ITrigger>> members;
  (members.push_back(makers()), ...);
  return std::make_unique<TriggersGroup>(std::move(members));
}

// The order of the arguments becomes the order in which the conditions are asked.
Conditions Members(auto... makers) {
  Conditions members;
  (members.push_back(makers()), ...);
  return members;
}

}  // namespace

PowerupHintsManager::PowerupHintsManager(IPowerupHintConfigProvider& configProvider, std::shared_ptr<ITicker> ticker,
                                         std::shared_ptr<IPowerupsStateProvider> powerupsStateProvider,
                                         std::shared_ptr<IPowerupsConfigState> powerupsConfigProvider,
                                         std::shared_ptr<ISuppressionStateProvider> suppressionStateProvider)
    : powerupsConfig_(std::move(powerupsConfigProvider)) {
  // The config is local to the constructor. The lambdas below that capture it by reference run
  // before the constructor ends, and the conditions they make copy the values they need.
  const PowerupHintManagerConfig config = configProvider.Get();
  hints_ = std::make_unique<PowerupHintsHandler>(
      config.hint, *powerupsConfig_,
      std::make_unique<PowerupHintSelector>(Random::Shared(), std::move(powerupsStateProvider)));
  // The context, cooldown and suppression must exist before the conditions and handlers below,
  // which keep references to them.
  context_ = std::make_unique<PowerupContextHandler>();
  cooldown_ = std::make_unique<ShapeCooldown>(config.cooldown.shapesCooldown);
  suppression_ = std::make_unique<Suppression>(config.supression, std::move(suppressionStateProvider));

  activationCondition_ = ConjunctionCondition(Members([&] { return IsHintsEnabledCondition(config); },
                                                      [&] { return IsPowerupsEnabledCondition(powerupsConfig_); },
                                                      [] { return GameModeCondition(GameModes::Journey); }));
  // All of these must hold at once. The ones given true ask the opposite: not suppressed, not
  // finished and not in the revive offer.
  showHintCondition_ = ConjunctionCondition(Members(
      [&] { return HasUnplaceableShapeCondition(false); },
      [&] {
        return LevelObjectiveProgressionCondition(std::make_unique<StaticGoalsProgressionProvider>(),
                                                  config.trigger.progressionThresholdPercentage);
      },
      [&] { return ShapePlacedCooldownCondition(*cooldown_); },
      [&] { return IsSuppressedCondition(*suppression_, true); },
      [&] { return IsGameFinishedCondition(*context_, true); },
      // Nothing shows under the revive offer, which hides what was shown.
      [&] { return IsInReviveStateCondition(*context_, true); }, [&] { return PlayerIdleCondition(*context_); }));
  silentHideHintCondition_ = DisjunctionCondition(Members([&] { return IsGameFinishedCondition(*context_, false); },
                                                          [&] { return IsInReviveStateCondition(*context_); }));
  // With the inverse set, this is met once no shape in the bank is stuck, which is when the reason
  // for showing the hint has gone.
  forceCompleteHintCondition_ = HasUnplaceableShapeCondition(true);

  cooldownTickTrigger_ = Group(ShapePlacedTrigger);
  cooldownHandler_ = std::make_unique<ShapeCooldownHandler>(*cooldown_, *cooldownTickTrigger_, *hints_);
  showHintTrigger_ = Group(
      ProgressionChangedTrigger,
      [&]() -> std::unique_ptr<ITrigger> {
        // The idle trigger is given the same context whose IsPlayerIdle flag the show condition
        // reads, so the two must share one object.
        return std::make_unique<PlayerIdleTrigger>(config.trigger.inactivityThresholdSeconds,
                                                   std::make_unique<Timer>(ticker),
                                                   std::make_unique<ShapePlacedClickListener>(), *context_);
      },
      ShapeStatesChangedTrigger, ShapeBankChangedTrigger);
  silentHideHintTrigger_ = Group(GameFinishedTrigger, ReviveScreenShowTrigger);
  forceCompleteHintTrigger_ = Group(ShapePlacedTrigger, ShapeStatesChangedTrigger, PowerupCompletedTrigger);
  suppressionHandler_ = std::make_unique<SuppressionHandler>(*suppression_, *hints_);
}

void PowerupHintsManager::Start() {
  // This is asked only at the start, so a feature switched off later does not stop hints that are
  // already running. A refused start also leaves earlier subscriptions as they were, because Stop
  // comes after it.
  if (!activationCondition_->IsMet()) {
    HintsDebugUtil::Log("[PowerupHintsManager] Start skipped due conditions.");
    return;
  }
  HintsDebugUtil::Log("[PowerupHintsManager] Started.");
  Stop();
  showHintTrigger_->OnTrigger.Subscribe(*this, [this] {
    if (showHintCondition_->IsMet()) hints_->ShowHint();
  });
  silentHideHintTrigger_->OnTrigger.Subscribe(*this, [this] {
    if (silentHideHintCondition_->IsMet()) hints_->HideHint();
  });
  forceCompleteHintTrigger_->OnTrigger.Subscribe(*this, [this] {
    if (forceCompleteHintCondition_->IsMet()) hints_->ForceComplete();
  });
  // The session start is announced only past the activation check, so a game that runs without
  // hints does not reach it.
  suppressionHandler_->OnSessionStarted();
  // Without these observers a completed hint would stay current and block the next one, and the
  // cooldown and suppression would hear of no completion.
  hints_->StartCompletionObserving();
  context_->Start();
  cooldownHandler_->Start();
  suppressionHandler_->Start();
}

// Ends the listening only: a hint on show is neither hidden nor completed here. Start and the
// destructor both call this, so it must also work when nothing is subscribed.
void PowerupHintsManager::Stop() {
  for (auto* trigger : {showHintTrigger_.get(), silentHideHintTrigger_.get(), forceCompleteHintTrigger_.get()})
    trigger->OnTrigger.Unsubscribe(*this);
  hints_->StopCompletionObserving();
  context_->Stop();
  cooldownHandler_->Stop();
  suppressionHandler_->Stop();
}

// The members go in the reverse of their making, so nothing outlives what it reads.
PowerupHintsManager::~PowerupHintsManager() { Stop(); }

}  // namespace Kestrel::PowerupsHints
