// The chest that the chest-open pop-up shows, and the controls that move it. Its pictures come from the bundle of its
// rarity when the puzzles' configuration names one; until it has come, and when it fails, the art shipped with the game
// stands in, so that a chest never waits for art. Each animation is a tween that the pop-up's open
// sequence awaits, and a missing one only makes it wait for its time-out.
#pragma once

#include "prelude.h"

namespace Kestrel {

class GachaVisualDataRuntimeAssets;

// The sprite of the shipped art: "base", "back", "lid_closed" or "lid_open" of a valid rarity.
std::string ShippedChestSprite(std::string_view rarity, std::string_view part);

class ChestDisplayCtrl : public Component {
 public:
  static constexpr std::string_view LogContext = "GachaChestDisplayCtrl";

  Handle<Image> chestBase, chestBaseBack, chestClosedLid, chestOpenLid;
  Handle<Node> chestGodRay;
  Handle<Text> title;  // Names the rarity.
  // Releases the previous rarity's bundle first.
  void ConfigureDisplay(std::string rarity, bool isLocked);
  // Null, or assets that are not a chest's, log an error and leave the shipped art.
  void OnRuntimeAssetsLoaded(const std::shared_ptr<GachaVisualDataRuntimeAssets>& assets);
  // Locked also puts the god ray away.
  void SetLockedStatus(bool locked);
  // Lets go of the bundle.
  void Dispose();

  const std::string& Rarity() const { return rarity_; }
  bool IsLocked() const { return isLocked_; }

 private:
  void OnDestroy() override { Dispose(); }
  void ShowShippedArt();
  static void SetSprite(const Handle<Image>& image, const Sprite& sprite);

  std::string rarity_, bundleId_;
  bool isConfigured_ = false, isLocked_ = true;
};

// Wobbles the chest now and then while it waits for the tap.
class ChestIdleAnimationCtrl : public Component {
 public:
  Handle<Node> animator;
  float minIdleTime = 8, maxIdleTime = 16;

  void StartIdle();
  void StopIdle() { std::exchange(idle_, {}).Stop(); }
  void RestartIdle() {
    StopIdle();
    StartIdle();
  }
  // One wobble, with its sound.
  Tween Wobble();

 private:
  void OnDisable() override { StopIdle(); }
  Routine Idle();

  Routine idle_;
  Random random_{0xC0FFE};  // Its own stream, so that a wobble never moves a seeded game.
};

// The lid bursting open: the closed lid gives way to the open one and the god ray rises. Rarer chests open harder.
class ChestOpenAnimationCtrl : public Component {
 public:
  Handle<Node> animator;
  Handle<ChestDisplayCtrl> display;
  std::string rarity;

  void ConfigureRarity(std::string value) { rarity = std::move(value); }
  // The rarity's animation; any other rarity opens as a wooden chest.
  Tween TriggerAnimation();
};

// The lock giving way: a shake that grows with the rarity, and a flash. Spawned under `chestParent` for each play.
class ChestUnlockAnimationCtrl : public Component {
 public:
  static constexpr std::array<std::string_view, 5> UnlockStates = {
      "UnlockWoodenChest_Animation", "UnlockBronzeChest_Animation", "UnlockSilverChest_Animation",
      "UnlockGoldChest_Animation", "UnlockPlatinumChest_Animation"};

  Handle<Node> chestParent;
  std::string rarity;
  // The moments that the animation's sounds go with: its key turns as it starts, and the lock springs as it ends.
  Event<> KeyTurned, LockSprung;

  void ConfigureRarity(std::string value) { rarity = std::move(value); }
  // Destroys the earlier animation first.
  Tween TriggerAnimation();
  void Dispose();

 private:
  Handle<Node> animator_;
  std::string playedState_;
};

// Shows and hides the pop-up's chest and cards; its hide's end closes the pop-up.
class ChestContainer : public Component {
 public:
  Event<> HideCompleted;

  Tween Show();
  Tween Hide();

 private:
  Tween tween_;
};

}  // namespace Kestrel
