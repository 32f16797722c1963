/*
 * Turns game and frame events into the hints' triggers. The small builders wrap one or two game
 * events in an EventTrigger, while PlayerIdleTrigger joins a countdown with the shapes the player
 * places. Frame updates reach the Timer through the ticker; its completion marks the player idle
 * in the shared context and then raises the trigger. A placed shape clears that mark and starts
 * the countdown again.
 */
#include "gameplay/powerups/hints/hint_triggers.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/powerups_events.h"
#include "gameplay/powerups/hints/hint_conditions.h"
#include "shared/palefern/singletons.h"

namespace Kestrel::PowerupsHints {

EventManagerTicker::EventManagerTicker() {
  Palefern::FrameEventManager::Instance();
  Palefern::FrameEventManager::OnUpdate().Subscribe(*this, [this] { OnTick.Raise(Time::Get().delta); });
}

EventManagerTicker::~EventManagerTicker() { Palefern::FrameEventManager::OnUpdate().Unsubscribe(*this); }

void Timer::Start(float time) {
  // Dropping the old subscription first keeps a restarted timer from being counted down twice per
  // tick. A time of 1 with ticks of 0.4 completes on the third.
  Stop();
  timeLeft_ = time;
  ticker_->OnTick.Subscribe(*this, [this](float delta) {
    timeLeft_ -= delta;
    if (timeLeft_ > 0) return;
    // Stopped before the notification, so a handler that calls Start again keeps its new
    // subscription.
    Stop();
    timeLeft_ = 0;
    OnCompleted.Raise();
  });
}

void ShapePlacedClickListener::StartListen() {
  StopListen();
  GameEvents::Get().OnShapePlaced.Subscribe(*this, [this] { OnClick.Raise(); });
}

void ShapePlacedClickListener::StopListen() { GameEvents::Get().OnShapePlaced.Unsubscribe(*this); }

std::unique_ptr<ITrigger> GameFinishedTrigger() {
  return std::make_unique<EventTrigger>(GameEvents::Get().GameFinished);
}
std::unique_ptr<ITrigger> ReviveScreenShowTrigger() {
  return std::make_unique<EventTrigger>(GameEvents::Get().ReviveConfirmationPending);
}
std::unique_ptr<ITrigger> ReviveScreenHideTrigger() {
  return std::make_unique<EventTrigger>(GameEvents::Get().Revived, GameEvents::Get().DidNotRevive);
}
std::unique_ptr<ITrigger> ShapePlacedTrigger() {
  return std::make_unique<EventTrigger>(GameEvents::Get().OnShapePlaced);
}
std::unique_ptr<ITrigger> ShapeBankChangedTrigger() {
  return std::make_unique<EventTrigger>(GameEvents::Get().OnShapeBankChanged);
}
std::unique_ptr<ITrigger> ShapeStatesChangedTrigger() {
  return std::make_unique<EventTrigger>(GameEvents::Get().OnShapesStateChanged);
}
std::unique_ptr<ITrigger> ProgressionChangedTrigger() {
  return std::make_unique<EventTrigger>(GameEvents::Get().OnGoalProgressUpdated);
}
std::unique_ptr<ITrigger> PowerupCompletedTrigger() {
  return std::make_unique<EventTrigger>(PowerupsEvents::Get().PowerupCompleted);
}

PlayerIdleTrigger::PlayerIdleTrigger(float cooldownTime, std::unique_ptr<Timer> timer,
                                     std::unique_ptr<IClickListener> listener, IPowerupContextHandler& context)
    : cooldownTime_(cooldownTime), timer_(std::move(timer)), listener_(std::move(listener)), context_(context) {
  timer_->OnCompleted.Subscribe(*this, [this] {
    // Set before raising, so the trigger's handlers already find the player idle.
    context_.IsPlayerIdle = true;
    OnTrigger.Raise();
  });
  listener_->OnClick.Subscribe(*this, [this] {
    // Ends the idle state without raising the trigger; only the countdown's end raises it.
    context_.IsPlayerIdle = false;
    timer_->Start(cooldownTime_);
  });
  timer_->Start(cooldownTime_);
  listener_->StartListen();
  context_.IsPlayerIdle = false;
}

PlayerIdleTrigger::~PlayerIdleTrigger() {
  // Timer and listener go first, so neither can touch the flag after it is cleared below. The
  // context is held by reference and must outlive this trigger.
  timer_.reset();
  listener_.reset();
  context_.IsPlayerIdle = false;
}

TriggersGroup::TriggersGroup(std::vector<std::unique_ptr<ITrigger>> triggers) : triggers_(std::move(triggers)) {
  for (auto& trigger : triggers_) trigger->OnTrigger.Subscribe(*this, [this] { OnTrigger.Raise(); });
}

}  // namespace Kestrel::PowerupsHints
