// One butterfly on the classic board, driven by a small machine of states: it enters from beyond a side of the screen
// and flies to its cell, lands, idles, counts the placed shapes, flutters one shape before it hops, hops to a free
// cell, hides under a curtain, and flies to the goal display once its cell is cleared. A state may hand over to the
// next from its own entry or from a tween's callback: the machine keeps each state alive for as long as one of its
// calls runs, and a state's callbacks act only while it is still the current one.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Engine {
class ClipPlayer;
class ParticleSystem;
}  // namespace Engine

namespace Kestrel {

class ButterfliesCtrl;
class ButterflyCtrl;
class ButterflyLutDataModel;
class ButterflyShadowCtrl;
class ButterflyTargetIndicatorCtrl;
class CurtainCtrl;
class DraggableShapeCtrl;
class GridTileUiCtrl;
struct ButterflyConfigDataModel;
struct ButterflyTargetDataModel;

enum class ButterflyInitialState { MoveToTarget = 0, ResumedGame = 1, Prepopulated = 2 };

// The animation clips that the states play.
namespace ButterflyClips {
inline constexpr std::string_view Idle = "Butterfly_Idle", FlapLoop = "Butterfly_FlapLoop",
                                  FlapLoopWander = "Butterfly_FlapLoop_Wander", Glide = "Butterfly_Glide";
inline constexpr std::array<std::string_view, 4> IdleVariants{"Butterfly_Idle02", "Butterfly_Idle03",
                                                              "Butterfly_Idle04", "Butterfly_Idle05"},
    PreLaunchFlutters{"Butterfly_PreLaunchFlutter", "Butterfly_PreLaunchFlutter02", "Butterfly_PreLaunchFlutter03",
                      "Butterfly_PreLaunchFlutter04"};
}  // namespace ButterflyClips

class IState {
 public:
  virtual ~IState() = default;
  virtual void Enter() = 0;
  virtual void Execute() = 0;
  virtual void Exit() = 0;
  virtual void Disable() = 0;
};

class ButterflyBaseState : public IState, public std::enable_shared_from_this<ButterflyBaseState> {
 public:
  explicit ButterflyBaseState(ButterflyCtrl& butterfly);

  void Enter() override {}
  void Execute() override {}
  void Exit() override {}
  void Disable() override {}
  // False once another state has taken over, or the butterfly is gone.
  bool IsCurrent() const;
  virtual std::string DebugName() const = 0;

 protected:
  Handle<ClipPlayer> animator;
  Handle<ButterflyCtrl> butterfly;
};

class ButterflyStateMachine {
 public:
  void ChangeState(std::shared_ptr<ButterflyBaseState> state);
  void Execute();
  void Disable();
  const ButterflyBaseState* Current() const { return current_.get(); }

 private:
  std::shared_ptr<ButterflyBaseState> current_;
};

class ButterflyCtrl : public Component {
 public:
  Handle<Node> scaleTweenRoot;
  Handle<Image> image;
  Template targetIndicatorTemplate;
  std::vector<Handle<Image>> imagesToTint;
  std::vector<Handle<ParticleSystem>> particlesToTint;
  Handle<ClipPlayer> animator;
  Handle<ParticleSystem> trailParticle, despawnUiParticle;
  Handle<ButterflyShadowCtrl> shadowCtrl;
  std::shared_ptr<const ButterflyLutDataModel> butterflyLutDataModel;
  Handle<Text> debugText;  // Its kind and state, in debug installs with the developer option on.

  bool dynamicGridUpdating = false;
  int ShapesPlacedThisBank = 0;

  void Init(std::shared_ptr<ButterflyTargetDataModel> butterflyTarget, ButterflyInitialState initialState,
            ButterfliesCtrl& butterfliesCtrl, GridTileUiCtrl& targetCell);

  // Launches now towards the cell it follows, or its own, after that delay; `onLandComplete` runs once it has landed.
  void FlyToTargetCell(float launchDelay, std::function<void()> onLandComplete);
  // Takes the cell without erasing the old one.
  void SetTargetCellOnly(GridTileUiCtrl& tile) { targetCell_ = tile; }
  // Snaps onto its cell and rests there, or hides under its curtain.
  void RefreshPositionAndSetIdle();

  GridTileUiCtrl* TargetCell() const { return targetCell_.Get(); }
  // Erases the kind from the old cell and writes it into the new one.
  void SetTargetCell(GridTileUiCtrl* tile);
  void SetMovementTargetCellOnly(GridTileUiCtrl* tile) { movementTargetCell_ = tile; }
  Vec2 TargetCellPosition() const;
  Vec2 MovementTargetCellPosition() const;
  bool TargetCellIsValid() const { return static_cast<bool>(targetCell_); }
  bool TargetCellsAreAvailable() const;
  GridTileUiCtrl* GetNewTarget() const;

  int ButterflyTypeIndex() const { return _typeLutIndex; }
  ButterflyStateMachine* StateMachine() { return _stateMachine ? &*_stateMachine : nullptr; }
  const ButterflyConfigDataModel& Config() const;
  const std::shared_ptr<ButterflyTargetDataModel>& Target() const { return _butterflyTarget; }
  ButterfliesCtrl* Controller() const { return _butterfliesCtrl.Get(); }
  std::optional<float> TakeLaunchDelay() { return std::exchange(launchDelay_, std::nullopt); }

  // The parts the states share.
  void SetDynamicGridUpdating(bool updating);
  void ShowTargetIndicator();
  void HideTargetIndicator();
  void SetVisible(bool visible);
  void Play(std::string_view clip);
  float NormalizedTime() const;
  // Turns to a random tilt, at once or over the settings' time; upright without a range.
  void RandomTilt(bool atOnce);
  void UpdateShadow();
  void Despawn();
  void ChangeState(std::shared_ptr<ButterflyBaseState> state);
  void RefreshDebugText();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnMoveMade(int placed);
  void OnButterflyCollected(const std::shared_ptr<ButterflyTargetDataModel>& target, const Cell& cell, int index);
  Vec2 EntryPoint();
  bool IsLeaving() const;
  Routine DestroyWhenTrailIsGone();

  Handle<ButterfliesCtrl> _butterfliesCtrl;
  std::shared_ptr<ButterflyConfigDataModel> _config;
  Handle<ButterflyTargetIndicatorCtrl> _targetIndicator;
  int _typeLutIndex = 0;
  std::shared_ptr<ButterflyTargetDataModel> _butterflyTarget;
  std::optional<ButterflyStateMachine> _stateMachine;
  Handle<GridTileUiCtrl> targetCell_, movementTargetCell_;
  std::optional<float> launchDelay_;
  Tween tilt_;
};

class ButterflyResumeGameState : public ButterflyBaseState {
 public:
  using ButterflyBaseState::ButterflyBaseState;
  void Enter() override;
  std::string DebugName() const override { return "ResumedGame"; }
};

class ButterflyCoveredByCurtainState : public ButterflyBaseState {
 public:
  using ButterflyBaseState::ButterflyBaseState;
  void Enter() override;
  std::string DebugName() const override { return "CoveredByCurtain"; }
  void Exit() override;
  void Disable() override { Exit(); }

 private:
  void OnCurtainRowCleared(int row);
  Handle<GridTileUiCtrl> cell_;
};

class ButterflyIdleState : public ButterflyBaseState {
 public:
  using ButterflyBaseState::ButterflyBaseState;
  void Enter() override;
  std::string DebugName() const override { return "Idle"; }
  void Execute() override;
  void Exit() override { idling_.Stop(); }

 private:
  bool WillMoveNextTurn() const;
  int movesLeft_ = 0, banksLeft_ = 0;
  Routine idling_;
};

class ButterflyWillMoveNextTurnState : public ButterflyBaseState {
 public:
  using ButterflyBaseState::ButterflyBaseState;
  void Enter() override;
  std::string DebugName() const override { return "MovingNextTurn"; }
  void Execute() override;
  void Exit() override;

 private:
  Routine flutter_, hop_;
};

class ButterflyLaunchingState : public ButterflyBaseState {
 public:
  ButterflyLaunchingState(ButterflyCtrl& butterfly, std::function<void()> onLandComplete)
      : ButterflyBaseState(butterfly), onLandComplete_(std::move(onLandComplete)) {}
  void Enter() override;
  std::string DebugName() const override { return "Launching"; }
  void Exit() override { launch_.Stop(); }

 private:
  std::function<void()> onLandComplete_;
  Routine launch_;
};

class ButterflyMoveToTargetState : public ButterflyBaseState {
 public:
  ButterflyMoveToTargetState(ButterflyCtrl& butterfly, std::function<void()> onLandComplete)
      : ButterflyBaseState(butterfly), onLandComplete_(std::move(onLandComplete)) {}
  void Enter() override;
  std::string DebugName() const override;
  void Exit() override;

 private:
  std::function<void()> onLandComplete_;
  Tween flight_, turn_, growth_;
  Routine flapGlide_;
  bool braking_ = false;
};

class ButterflyLandingState : public ButterflyBaseState {
 public:
  ButterflyLandingState(ButterflyCtrl& butterfly, std::function<void()> onLandComplete)
      : ButterflyBaseState(butterfly), onLandComplete_(std::move(onLandComplete)) {}
  void Enter() override;
  std::string DebugName() const override { return "Landing"; }
  void Exit() override;

 private:
  std::function<void()> onLandComplete_;
  Tween shrink_;
};

class ButterflyFlyToHudState : public ButterflyBaseState {
 public:
  ButterflyFlyToHudState(ButterflyCtrl& butterfly, int collectionOrderIndex)
      : ButterflyBaseState(butterfly), index_(collectionOrderIndex) {}
  void Enter() override;
  std::string DebugName() const override { return "FlyToHud"; }

 private:
  int index_;
};

}  // namespace Kestrel
