/*
 * Builds the hints' yes-or-no questions as lambdas behind one interface, and keeps two of the
 * states they read, the game's context and the suppression. A factory only captures its inputs;
 * the answer is worked out at each IsMet call, so a condition made once follows the state as it
 * changes. Factories that take the context, cooldown or suppression by reference do not own it, so
 * that object must outlive the condition.
 */
#include "gameplay/powerups/hints/hint_conditions.h"

#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/powerups/core/powerups_config.h"

namespace Kestrel::PowerupsHints {
namespace {

class Condition : public ICondition {
 public:
  explicit Condition(std::function<bool()> isMet) : isMet_(std::move(isMet)) {}
  bool IsMet() override { return isMet_(); }

 private:
  std::function<bool()> isMet_;
};

std::unique_ptr<ICondition> Make(std::function<bool()> isMet) { return std::make_unique<Condition>(std::move(isMet)); }

}  // namespace

PowerupContextHandler::PowerupContextHandler()
    : gameFinished_(GameFinishedTrigger()),
      reviveShown_(ReviveScreenShowTrigger()),
      reviveHidden_(ReviveScreenHideTrigger()) {}

void PowerupContextHandler::Start() {
  // Dropping earlier subscriptions first lets Start run twice without each trigger being handled
  // twice.
  Stop();
  gameFinished_->OnTrigger.Subscribe(*this, [this] { State = GameState::GameOver; });
  reviveShown_->OnTrigger.Subscribe(*this, [this] { State = GameState::OnRevive; });
  reviveHidden_->OnTrigger.Subscribe(*this, [this] {
    // The offer can be hidden after the game has ended, and without this test that would set a
    // finished game back to Running.
    if (State != GameState::GameOver) State = GameState::Running;
  });
}

void PowerupContextHandler::Stop() {
  for (auto* trigger : {gameFinished_.get(), reviveShown_.get(), reviveHidden_.get()})
    trigger->OnTrigger.Unsubscribe(*this);
}

// The stored count alone is not enough: starting the last suppressed game takes it from 1 to 0,
// and the flag keeps that game suppressed to its end.
bool Suppression::IsSuppressed() { return stateProvider_->GetSuppressedGames() >= 1 || isSuppressedOnSessionStart_; }

// With 2 games left, the first start sets the flag and stores 1, the second sets it and stores 0,
// and the third clears it. The log shows the count from before the subtraction.
void Suppression::OnSessionStarted() {
  const int left = stateProvider_->GetSuppressedGames();
  isSuppressedOnSessionStart_ = left >= 1;
  if (isSuppressedOnSessionStart_) stateProvider_->SetSuppressedGames(left - 1);
  HintsDebugUtil::Log(fmt::format("[Suppression] Session Started - Is Suppressed: {} Suppressed games left: {}",
                                  isSuppressedOnSessionStart_ ? "True" : "False", left));
}

// With a threshold of 3, two unused hints store 1 and 2, and the third stores the number of games
// to suppress and sets the attempts back to 0. From then on a positive stored number also
// suppresses the rest of the current game, which is not counted off. The attempts are kept in the
// provider, so they add up across games.
void Suppression::OnFailedAttempt() {
  if (IsSuppressed()) {
    HintsDebugUtil::Log("[Suppression] Failed Attempt - Ignore - Already Suppressed");
    return;
  }
  int failed = stateProvider_->GetFailedAttempts() + 1;
  HintsDebugUtil::Log(fmt::format("[Suppression] Failed Attempts - Count: {}", failed));
  if (failed >= supressionConfig_.supressionThreshold) {
    HintsDebugUtil::Log("[Suppression] Activate Suppression");
    stateProvider_->SetSuppressedGames(supressionConfig_.supressedGamesAmount);
    failed = 0;
  }
  stateProvider_->SetFailedAttempts(failed);
}

float StaticGoalsProgressionProvider::Get() {
  return std::max(GetCompletionPercentageAcrossEnabledGoalsQry::Execute(), 0.f);
}

std::unique_ptr<ICondition> ConjunctionCondition(Conditions members) {
  // std::function needs a callable that can be copied, and a vector of unique_ptr cannot be, so
  // the members sit behind a shared_ptr.
  return Make([members = std::make_shared<Conditions>(std::move(members))] {
    return std::ranges::all_of(*members, [](auto& member) { return member->IsMet(); });
  });
}

std::unique_ptr<ICondition> DisjunctionCondition(Conditions members) {
  return Make([members = std::make_shared<Conditions>(std::move(members))] {
    return std::ranges::any_of(*members, [](auto& member) { return member->IsMet(); });
  });
}

std::unique_ptr<ICondition> IsHintsEnabledCondition(const PowerupHintManagerConfig& config) {
  // The flag is copied, so the condition does not depend on the config object staying alive.
  return Make([enabled = config.isEnabled] { return enabled; });
}

std::unique_ptr<ICondition> IsPowerupsEnabledCondition(std::shared_ptr<IPowerupsConfigState> powerups) {
  return Make([powerups = std::move(powerups)] { return powerups && powerups->AnyEnabled(); });
}

std::unique_ptr<ICondition> GameModeCondition(GameModes expected) {
  return Make([expected] { return GameStates::Get().GameMode() == expected; });
}

std::unique_ptr<ICondition> HasUnplaceableShapeCondition(bool inverse) {
  return Make([inverse] {
    const ShapeBankCtrl* bank = ShapeBankCtrl::Instance();
    bool unplaceable = false;
    if (!bank)
      HintsDebugUtil::LogError("shapeBankCtrl is null!");
    else
      unplaceable = std::ranges::any_of(bank->GetCurrentShapeData(),
                                        [](auto& data) { return data && data->PossiblePlacementLocations == 0; });
    // The inequality flips the answer when inverse is set. With no bank, unplaceable stays false,
    // so the plain question is not met and the inverse one is.
    return unplaceable != inverse;
  });
}

std::unique_ptr<ICondition> LevelObjectiveProgressionCondition(std::unique_ptr<IGoalsProgressionProvider> provider,
                                                               int requiredThresholdPercentage) {
  // The provider is turned into a shared_ptr for the same reason as the members above: the lambda
  // has to be copyable.
  return Make([provider = std::shared_ptr(std::move(provider)), requiredThresholdPercentage] {
    // The provider gives a fraction: 0.5 becomes 50, which meets a threshold of 50 but not one of
    // 60. A threshold of 0 is met from the start.
    const float percent = std::max(0.f, provider->Get()) * 100;
    HintsDebugUtil::Log(fmt::format("[LevelObjectiveProgressionCondition] Current: {} ; Expected: {}", percent,
                                    requiredThresholdPercentage));
    return percent >= static_cast<float>(requiredThresholdPercentage);
  });
}

std::unique_ptr<ICondition> ShapePlacedCooldownCondition(const ShapeCooldown& cooldown) {
  return Make([&cooldown] { return cooldown.CurrentCooldown() < 1; });
}

std::unique_ptr<ICondition> IsSuppressedCondition(ISuppression& suppression, bool inverse) {
  // Reads as "suppressed" with inverse false and as "not suppressed" with inverse true; the two
  // conditions below use the flag in the same way.
  return Make([&suppression, inverse] { return suppression.IsSuppressed() != inverse; });
}

std::unique_ptr<ICondition> IsGameFinishedCondition(const IPowerupContextHandler& context, bool inverse) {
  return Make([&context, inverse] { return context.IsGameFinished() != inverse; });
}

std::unique_ptr<ICondition> IsInReviveStateCondition(const IPowerupContextHandler& context, bool inverse) {
  return Make([&context, inverse] { return (context.State == GameState::OnRevive) != inverse; });
}

std::unique_ptr<ICondition> PlayerIdleCondition(const IPowerupContextHandler& context) {
  return Make([&context] { return context.IsPlayerIdle; });
}

}  // namespace Kestrel::PowerupsHints
