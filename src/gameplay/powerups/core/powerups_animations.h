// Power-ups arriving on screen. The unlock popup presents each newly unlocked power-up once, after the level's goal
// popup, and flies its icon to its button on a tap; the added animation flies one icon for each power-up that a video
// granted, less the one used at once, and each landing raises the button's count. Popups follow one another; one that
// lacks its parts or its look is counted as shown and skipped, so that the next is not held up.
#pragma once

#include "gameplay/core/powerups_events.h"
#include "gameplay/presentation/goal_indicators.h"
#include "prelude.h"

namespace Kestrel {

struct BasePowerupConfig;

// Flies from the middle of the popup container to the button, and stays there hidden.
class PowerupIndicatorCtrl : public ArcMoveProgressIndicatorCtrl {
 public:
  float goalCounterScale = 0.5f;

  using ArcMoveProgressIndicatorCtrl::Spawn;
  void Spawn(Vec2 target, Sprite sprite, std::function<void()> onComplete);
  void MoveCompleted() override;

 private:
  std::function<void()> onCompleteCallback_;
};

// Waits in the unlock popup until it is sent to the button; it goes once it lands.
class PowerupUnlockedIndicatorCtrl : public ArcMoveProgressIndicatorCtrl {
 public:
  float goalCounterScale = 0.5f;

  using ArcMoveProgressIndicatorCtrl::Spawn;
  void Spawn(Sprite sprite, std::function<void()> onComplete);
  void FlyToHud(Vec2 target);
  void MoveCompleted() override;

 private:
  std::function<void()> onCompleteCallback_;
};

class PowerupsUnlockedUiAnimationCtrl : public Component {
 public:
  Handle<Node> rootContainer;
  Handle<Button> tapToContinueButton;
  float startDelay = 0.5f;
  std::vector<Handle<Text>> titles;
  Handle<Text> instructions;
  Handle<Node> indicatorContainer;
  Template indicatorTemplate;  // Of a PowerupUnlockedIndicatorCtrl.
  Event<> onAnimationStarted, onAnimationCompleted;

  // The centre of the id's button in the indicators' space, or the container's centre.
  Vec2 GetHudTargetForPowerup(const std::string& powerupID) const;
  static bool PowerupNeedsToShowUnlockAnimation(const std::string& powerupID);
  // While a popup of the level's power-ups is still to come or on screen: the level is not yet the player's.
  bool IsPresenting() const;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine ShowUnlockPopups();
  // False for a popup that cannot open; else `closed` completes when its icon has landed.
  bool OpenPopup(const std::string& powerupID, CompletionSource<> closed);
  Routine RunPopup(std::string powerupID, CompletionSource<> closed);
  Routine WaitAndFly(std::string powerupID, Handle<PowerupUnlockedIndicatorCtrl> indicator);

  std::vector<std::shared_ptr<BasePowerupConfig>> activePowerups_;
  bool buttonClicked_ = false;
  bool presenting_ = false;
};

class PowerupsAddedUiAnimationCtrl : public Component {
 public:
  Handle<Node> powerupsUiPopupContainer;
  Template powerupIndicatorTemplate;  // Of a PowerupIndicatorCtrl.
  float delayBetweenIndicators = 0.15f, edgePadding = 256, maxSeparation = 512;
  int testOverrideAmount = -1;  // From 1, the number of icons whatever the grant.

  // A centred row across the container.
  std::vector<Vec2> LayoutIndicatorPositions(int count) const;

 protected:
  void OnEnable() override;

 private:
  void OnRewardPowerupAdded(const std::string& powerupID, int amount, PowerUpSourceType source);
  Routine SpawnIndicators(std::string powerupID, int count, Vec2 target, Sprite sprite, float delay);
  static void IndicatorLandedAtHud(const std::string& powerupID);
};

}  // namespace Kestrel
