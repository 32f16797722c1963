// The running streak as a beating heart, which races when one more miss would end it. The game settings say which of
// the variants shows in which game; the one that does also plays the streak's climbing sound.
#pragma once

#include "gameplay/presentation/material_effects.h"
#include "prelude.h"

namespace Kestrel {

class BaseStreakHudCtrl : public Component {
 public:
  Handle<Node> root;
  Handle<Text> debugText;
  Event<int> streakStarted, streakUpdated, streakEnded;  // With the count.

  virtual bool IsAvailable() const = 0;
  // For a game that arrives with a streak running.
  void Initialize(int count, int placementsLeft);
  // Without a sound.
  void SetStreakCount(int count);
  virtual void OnStreakMissed(int /*placementsLeft*/) {}

 protected:
  virtual void StartStreak() = 0;
  virtual void UpdateStreak() = 0;
  virtual void EndStreak() = 0;
  virtual void ResumeStreak(int placementsLeft) = 0;

  // After the game scene has restored its streak.
  int ExecutionOrder() const override { return 100; }
  void OnStart() override;

 private:
  void ShowDebugText(int count);
  void OnStreakCountChanged();
};

class HeartStreakHudCtrl : public BaseStreakHudCtrl {
 public:
  Handle<Image> heart;
  Handle<GradientCenterCtrl> gradient;  // Circles and shows while the streak lives.
  // Of one step: the heart shrinks and fades in one, and swells again in the next.
  float standardBeatDuration = 0.5f, imminentExpiryBeatDuration = 0.25f;
  float scaleTo = 0.75f, fadeTo = 0.75f;
  Event<> onBeat;

  bool IsAvailable() const override;
  void OnStreakMissed(int placementsLeft) override;

 protected:
  void StartStreak() override;
  void UpdateStreak() override { beatDuration_ = standardBeatDuration; }
  void EndStreak() override;
  void ResumeStreak(int placementsLeft) override { OnStreakMissed(placementsLeft); }
  void OnDisable() override;

 private:
  Routine Beat();

  Routine beating_;
  float beatDuration_ = 0.5f;
  bool ended_ = true;
};

class HeartScoreStreakHudCtrl : public HeartStreakHudCtrl {
 public:
  bool IsAvailable() const override;
};

class LegacyStreakHudCtrl : public HeartStreakHudCtrl {
 public:
  bool IsAvailable() const override;
};

}  // namespace Kestrel
