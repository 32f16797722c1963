// What the player sees of apples: the apple lying on a cell and falling from cell to cell, the apple on a bank block,
// the apple goal's item in the goal display, and the apple that flies from the bottom row to that item. The views only
// follow the rules: the board apple manager tells an apple where to fall and hears when it has landed, and the goal's
// item counts an apple when its flying apple lands. A view that goes away on the way settles as if it had landed.
#pragma once

#include "gameplay/mechanics/apples/apple_fall.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/visuals/tiles/tile_movement_settings.h"
#include "prelude.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class BlockCtrl;
class CanvasImageSequencerCtrl;
class IndicatorSpawnCtrl;

// The kind of an apple value: that of its goal target, else the shipped kind; null for none.
std::shared_ptr<AppleDataModel> AppleKindOfValue(int value);
// Its loaded picture, else the shipped art of that name.
Sprite ApplePicture(const AppleDataModel& apple, bool useIcon);
// The block under an apple on a bank shape, and the apple where a held shape would put it: the kind's own pictures,
// else the shared ones.
Sprite AppleBankBlockPicture(const AppleDataModel& apple);
// The frames of its spin on the way to the goal: the kind's own, else the shipped ones; none without either.
std::vector<Sprite> AppleSpinPictures(const AppleDataModel& apple);
Sprite ApplePreviewPicture(const AppleDataModel& apple);

class AppleViewCtrl : public Component {
 public:
  Handle<Image> image;

  void Init(const GridTileUiCtrl& tile);
  void SetAppleGoalTarget(int value);

 private:
  std::shared_ptr<AppleTargetRTO> _goalTarget;
};

// Moves its apple down to the cell that the manager gave it, faster the longer it falls, and reports its landing.
class AppleGridMovementCtrl : public Component {
 public:
  std::shared_ptr<AppleAnimationConfigDataModel> animationConfig;
  Handle<Node> trail;  // Stretched above the apple by the distance of its last moment of fall.
  Handle<ParticleSystem> bounceEffect;
  Handle<Text> debugText;  // Shown only while its node is active.

  bool IsMoving() const { return isMoving_; }
  AppleMovementState MovementState() const { return movementState_; }
  // Nothing in this game asks it.
  float CurrentSpeed() const { return _currentSpeed; }

  // Stands still on its tile.
  void Init(AppleGridManagerCtrl& manager, GridTileUiCtrl& tile);
  void MoveToNewCell(GridTileUiCtrl& tile, AppleMovementState state, int orderIndex);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  Routine Move();
  void MovementComplete();
  void Bounce();
  void Snap();
  void SetTrail(float height);
  Vec2 TilePosition() const;
  const AppleAnimationConfigDataModel& Config();

  Handle<AppleGridManagerCtrl> manager_;
  Handle<GridTileUiCtrl> tile_;
  int appleValue_ = 0;
  AppleMovementState movementState_ = AppleMovementState::None;
  bool isMoving_ = false;
  float _currentSpeed = 0, _currentDelay = 0, _accelerationTime = 0, _targetYPos = 0, _previousYPos = 0, _trailAcc = 0;
  Routine move_;
  Tween bounce_;
};

class AppleBankViewCtrl : public Component {
 public:
  Handle<Image> image;

  void Init(int value);
};

// Puts the apple of that value over a bank block.
void ShowBankApple(BlockCtrl& block, int value);

class AppleHudItemViewCtrl : public GoalHudItemViewCtrl {
 public:
  Handle<Image> image;

 protected:
  int GetCurrentGoalProgress() override;
  void SubscribeGoalEvents() override;
  void UnsubscribeGoalEvents() override;
  void SetTargetDataModel() override;
  void OnDataSet() override;

 private:
  std::shared_ptr<AppleTargetRTO> _goalTarget;
};

// Turns the pictures of the flying apple, when its kind has any.
class AppleSpinCtrl : public Component {
 public:
  Handle<CanvasImageSequencerCtrl> canvasImageSequencerCtrl;

  void SetSprites(const std::vector<Sprite>& frames);
  void Play();
  void Stop();
};

class AppleProgressIndicatorCtrl : public ArcMoveProgressIndicatorCtrl {
 public:
  Handle<ParticleSystem> shieldBreakEffect;
  Handle<AppleSpinCtrl> appleSpinCtrl;

  // False, and nothing counted, without a target or its kind.
  bool SpawnApple(Vec2 from, std::shared_ptr<AppleTargetRTO> target, const Node& container);

 protected:
  void OnDisable() override;

 private:
  Routine Move(Vec2 from, Vec2 to, Vec2 scale);
  // Once a flight, whether it lands or is taken back on the way.
  void Land();

  std::shared_ptr<AppleTargetRTO> target_;
  bool flying_ = false;
};

class AppleIndicatorSpawnableItem : public GameMechanicIndicatorSpawnableItem {
 public:
  std::shared_ptr<AppleTargetRTO> target;

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

// Sends each collected apple to its row the moment it leaves the board: the fall already spaces them out.
class AppleIndicatorSpawnCtrl : public IndicatorSpawnCtrl {
 protected:
  void OnEnable() override { SubscribeEvents(); }
  void OnDisable() override { UnsubscribeEvents(); }
  void SubscribeEvents() override;
  void UnsubscribeEvents() override;
};

}  // namespace Kestrel
