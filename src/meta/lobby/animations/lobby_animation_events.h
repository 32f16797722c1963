// Folds the lobby's animations (the grid reveal, the award's flight, the scroll on to the next page, the next
// journey's reveal) into one began and one finished event that the rest of the lobby waits for. Finished comes once
// nothing has been pending for a quiet spell; a lobby still animating after 20 s of game time is ended anyway. Game
// time stands still in the background, where the animations do too, so a pause never ends one that is still playing.
#pragma once

#include "meta/lobby/list/lobby_states.h"
#include "prelude.h"

namespace Kestrel {

class LobbyAnimationEventsCtrl : public Component {
 public:
  static constexpr float MAX_ANIMATION_TIME_SECONDS = 20.0f;

  float delayToCheck = 0.5f;  // Game seconds.

  void CheckAnimationEvents();
  bool CheckAnyPendingValues() const {
    return revealActive || pendingAward || waitingOnNewPageReveal || newJourneyRevealing;
  }

  bool animationTriggered = false, revealActive = false, waitingOnNewPageReveal = false, pendingAward = false,
       newJourneyRevealing = false, animationsBeganEventFired = false;
  std::optional<double> animationBeganTimestamp;  // Game seconds.

 private:
  void OnCreate() override;
  void OnEnable() override;
  // Past the limit, as long as the failsafe has not ended this lobby's animations already.
  bool Overdue() const;
  void Failsafe();
  Routine CheckAnimationEvents_IE();

  Routine check_;
  bool failsafeActivated = false;
};

// Turns the lobby's animation events into this scene's own.
class LobbyAnimationButtonCtrl : public Component {
 public:
  Event<> OnLobbyAnimationBegan, OnLobbyAnimationFinished, OnLobbyAnimationBeganJourneyCompleted;

  virtual void SubscribeActions();
  virtual void UnsubscribeActions();
  virtual void LobbyAnimationBegan();
  virtual void LobbyAnimationFinished();

 private:
  void OnCreate() override { SubscribeActions(); }
  void OnDisable() override { UnsubscribeActions(); }
};

}  // namespace Kestrel
