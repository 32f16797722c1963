/*
 * Keeps a set of pending flags, which the lobby's events set and clear, and one restartable
 * coroutine that turns them into the began and finished events. Events that may end an animation
 * call CheckAnimationEvents, while most starting events only set flags for the next check or poll
 * to read. LobbyState's active flag follows the same course, and Failsafe is the other way out,
 * used when the flags stay set too long.
 */
#include "meta/lobby/animations/lobby_animation_events.h"

#include "meta/journey/core/journey_state.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"

namespace Kestrel {

void LobbyAnimationEventsCtrl::OnCreate() {
  // The flag lives in LobbyState, outside this component, so one left set by an earlier lobby is
  // cleared before this one begins.
  if (LobbyState::LobbyAnimationActive()) LobbyState::SetLobbyAnimationActive(false);
}

void LobbyAnimationEventsCtrl::OnEnable() {
  auto& events = LobbyJourneyEvents::Get();
  Listen(this, events.LobbyRevealAnimationActive, [this](bool active) {
    revealActive = active;
    animationTriggered |= active;
    CheckAnimationEvents();
  });
  // Starts no check: a running one sees the flag at its next poll, otherwise the began event waits
  // for the next call of CheckAnimationEvents.
  Listen(this, events.AwardPending, [this] { pendingAward = animationTriggered = true; });
  Listen(this, events.LobbyAwardLanded, [this](LobbyPageHandle) {
    pendingAward = false;
    CheckAnimationEvents();
  });
  Listen(this, events.NewJourneyPageBeingRevealed, [this] { waitingOnNewPageReveal = animationTriggered = true; });
  Listen(this, events.NewJourneyPageFinishedRevealing, [this] {
    waitingOnNewPageReveal = false;
    CheckAnimationEvents();
  });
  Listen(this, events.NewJourneyBeingRevealed, [this] { newJourneyRevealing = animationTriggered = true; });
}

void LobbyAnimationEventsCtrl::CheckAnimationEvents() {
  // At most one check runs, and each new call starts the quiet spell afresh.
  check_.Stop();
  check_ = CheckAnimationEvents_IE();
}

bool LobbyAnimationEventsCtrl::Overdue() const {
  // No timestamp means that nothing has begun, so nothing can be overdue. Begun at 100 s, the
  // animations are overdue from 120 s on.
  return animationBeganTimestamp && !failsafeActivated &&
         Time::Get().now - *animationBeganTimestamp >= MAX_ANIMATION_TIME_SECONDS;
}

void LobbyAnimationEventsCtrl::Failsafe() {
  failsafeActivated = true;
  // Cleared before the event is raised, so that its listeners already find the lobby inactive.
  LobbyState::SetLobbyAnimationActive(false);
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Raise();
  const std::string text =
      fmt::format("Lobby Animation time has exceeded {} seconds. Failsafe activated, sending finished invocations.",
                  MAX_ANIMATION_TIME_SECONDS);
  ZentrioLogger::LogError(text);
  try {
    CrashlyticsLogExceptionCmd::Execute(std::runtime_error(text));
  } catch (const std::exception&) {
    ZentrioLogger::LogError("[CheckAnimationEvents_IE]", LogContext::LobbyAnimationEventsCtrl);
  }
}

Routine LobbyAnimationEventsCtrl::CheckAnimationEvents_IE() {
  auto& events = LobbyJourneyEvents::Get();
  // Also tested on entry, because events that keep restarting the check could keep it from ever
  // reaching the loop below.
  if (Overdue()) Failsafe();
  if (!animationTriggered) co_return;
  // Raised once for this component; later animations join the same run and keep its first
  // timestamp.
  if (!animationsBeganEventFired) {
    animationBeganTimestamp = Time::Get().now;
    events.LobbyAnimationBegan.Raise();
    animationsBeganEventFired = true;
    LobbyState::SetLobbyAnimationActive(true);
  }
  // Waits even when nothing is pending, so that an animation starting right after another is
  // caught by the loop and does not split the run in two.
  co_await Seconds(delayToCheck);
  // An animation that never reports its end leaves no event to check again on: the lobby, its buttons held, would
  // wait for one for good. It is ended at the limit all the same, once.
  while (CheckAnyPendingValues()) {
    if (failsafeActivated) co_return;
    if (Overdue()) co_return Failsafe();
    co_await Seconds(delayToCheck);
  }
  LobbyState::SetLobbyAnimationActive(false);
  events.LobbyAnimationFinished.Raise();
}

void LobbyAnimationButtonCtrl::SubscribeActions() {
  auto& events = LobbyJourneyEvents::Get();
  events.LobbyAnimationBegan.Subscribe(*this, [this] { LobbyAnimationBegan(); });
  events.LobbyAnimationFinished.Subscribe(*this, [this] { LobbyAnimationFinished(); });
}

void LobbyAnimationButtonCtrl::UnsubscribeActions() {
  LobbyJourneyEvents::Get().LobbyAnimationBegan.Unsubscribe(*this);
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Unsubscribe(*this);
}

void LobbyAnimationButtonCtrl::LobbyAnimationBegan() {
  OnLobbyAnimationBegan.Raise();
  // A completed journey raises both events, the general one first.
  if (JourneyState::JourneyCompleted()) OnLobbyAnimationBeganJourneyCompleted.Raise();
}

void LobbyAnimationButtonCtrl::LobbyAnimationFinished() { OnLobbyAnimationFinished.Raise(); }

}  // namespace Kestrel
