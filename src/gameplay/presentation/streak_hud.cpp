/*
 * Turns changes of the streak count into start, update and end calls on a HUD variant, and beats a
 * heart while the streak lives. On start a variant hides its root and stops there if it is not
 * available in the current game; otherwise it replays a running streak and, outside the new
 * gameplay, listens for changes. The later calls steer the beat through beatDuration_ and ended_,
 * which the Beat routine reads as it runs.
 */
#include "gameplay/presentation/streak_hud.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/scoring/streak_state.h"
#include "shared/data/game_settings.h"

namespace Kestrel {
namespace {

bool IsScoreLevel() {
  return GameStates::Get().GameMode() == GameModes::Journey && JourneyLevel::Get().ScoreGoal() > 0;
}

bool IsHeartSwitchedOn() {
  const auto& switches = StreakState::ScoreStreakMechanicDataModel();
  return GameHelpers::IsAvailableInCurrentGameMode(switches.HeartHudEnabledInGameModes(),
                                                   switches.HeartHudEnabledInGoalTypes());
}

}  // namespace

void BaseStreakHudCtrl::OnStart() {
  const bool isAvailable = IsAvailable();
  if (root) root->SetActive(isAvailable);
  if (!isAvailable) return;
  Initialize(StreakState::ActiveStreakCount(), StreakState::NonClearPlacementsUntilStreakReset());
  // With listeners as well, a HUD that is driven by UpdateStreak clips would handle a change
  // twice.
  if (IGameplayCompatibility::NewGameplay()) return;
  Listen(this, StreakState::Get().StreakCount.ValueChanged, &BaseStreakHudCtrl::OnStreakCountChanged);
  Listen(this, StreakEvents::Get().StreakMissed,
         [this] { OnStreakMissed(StreakState::NonClearPlacementsUntilStreakReset()); });
}

void BaseStreakHudCtrl::Initialize(int count, int placementsLeft) {
  if (count < 1) return;
  ShowDebugText(count);
  streakStarted.Raise(count);
  // Start comes before resume: StartStreak sets the standard pace and would overwrite the faster
  // one that ResumeStreak picks when one placement is left.
  StartStreak();
  ResumeStreak(placementsLeft);
}

void BaseStreakHudCtrl::OnStreakCountChanged() {
  const int count = StreakState::Get().StreakCount.GetValue();
  SetStreakCount(count);
  WithAudio(&AudioManager::TriggerStreakAudio, count, false);
}

void BaseStreakHudCtrl::SetStreakCount(int count) {
  ShowDebugText(count);
  if (count < 1) {
    streakEnded.Raise(count);
    EndStreak();
  } else if (count == 1) {
    streakStarted.Raise(count);
    StartStreak();
  } else {
    streakUpdated.Raise(count);
    UpdateStreak();
  }
}

void BaseStreakHudCtrl::ShowDebugText(int count) {
  if (debugText) debugText->text = fmt::format("TEMP\nStreak: {}", count);
}

bool HeartStreakHudCtrl::IsAvailable() const { return !IsScoreLevel() && IsHeartSwitchedOn(); }

bool HeartScoreStreakHudCtrl::IsAvailable() const { return IsScoreLevel() && IsHeartSwitchedOn(); }

bool LegacyStreakHudCtrl::IsAvailable() const {
  const auto& switches = StreakState::ScoreStreakMechanicDataModel();
  return GameHelpers::IsAvailableInCurrentGameMode(switches.LegacyHudEnabledInGameModes(),
                                                   switches.LegacyHudEnabledInGoalTypes());
}

void HeartStreakHudCtrl::StartStreak() {
  ended_ = false;
  beatDuration_ = standardBeatDuration;
  if (gradient) {
    gradient->StartAnimation();
    gradient->ShowGradient();
  }
  if (!heart) return Log::Warning("{} is missing a heart image reference", GetNode().name);
  // After a quick end and restart the old routine may still be in its last step, and with ended_
  // cleared again it would go on beating.
  beating_.Stop();
  beating_ = Beat();
}

void HeartStreakHudCtrl::OnStreakMissed(int placementsLeft) {
  if (placementsLeft == 1) beatDuration_ = imminentExpiryBeatDuration;
}

void HeartStreakHudCtrl::EndStreak() {
  // ended_ is true until the first start, and OnDisable comes here too, so the guard keeps the
  // gradient from being stopped twice.
  if (gradient && !ended_) {
    gradient->StopAnimation();
    gradient->HideGradient();
  }
  ended_ = true;
}

void HeartStreakHudCtrl::OnDisable() {
  EndStreak();
  beating_.Stop();
}

// Stepped by hand, so that the pace can change in the middle of a beat without a jump.
Routine HeartStreakHudCtrl::Beat() {
  for (bool shrinking = true; !ended_; shrinking = !shrinking) {
    for (float step = 0; step < 1;) {
      co_await NextFrame();
      // Progress adds up in shares of the current duration. Halfway through a 0.5 s step, a change
      // to 0.25 s leaves step at 0.5 and covers the rest in 0.125 s.
      step = std::min(step + Time::Get().delta / beatDuration_, 1.f);
      const float depth = Eased(Ease::InOutCubic, shrinking ? step : 1 - step);
      heart->GetNode().scale = Vec2(Lerp(1.f, scaleTo, depth));
      heart->color.a = Lerp(1.f, fadeTo, depth);
    }
    if (shrinking) onBeat.Raise();
  }
}

}  // namespace Kestrel
