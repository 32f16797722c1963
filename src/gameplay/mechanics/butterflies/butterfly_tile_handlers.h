// The layered engine's butterfly tile: its kind's wings and its hop.
#pragma once

#include "gameplay/mechanics/butterflies/butterfly_lut.h"
#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel {
class ButterflyShadowCtrl;
class ButterflyThemer;
}  // namespace Kestrel

namespace Kestrel::Visuals {

class ButterflyTileThemer : public Component, public ITileThemer {
 public:
  Handle<ButterflyThemer> themer;
  void ApplyTheme(Layered::TileVariant variant) override;
};

// A butterfly's hop: it waits a moment, takes off, flaps and glides by turns (counted in loops of its animation) on
// its way to the target, brakes near it and lands.
class ButterflyTileFlyHandler : public Component, public ITileFlyHandler {
 public:
  std::shared_ptr<const ButterflyConfigDataModel> config = std::make_shared<ButterflyConfigDataModel>();
  Handle<ButterflyShadowCtrl> shadowCtrl;
  Handle<Node> scaleTweenRoot;  // Without it a landing never ends.

  void Enter(TileContext& context, const TileFlyData& data) override;
  bool Tick(TileContext& context) override;
  void Exit(TileContext& context) override;

 private:
  enum class StateType { PreLaunch, Moving, Landing };
  bool TickMoving(TileContext& context);
  void StartMoving(TileContext& context);
  void StartLanding(TileContext& context);
  Tween RandomRotation(TileContext& context);
  void MoveShadow(TileContext& context);
  void Switch(StateType next);

  StateType stateType_ = StateType::PreLaunch;
  TileFlyData flyData_;
  float preLaunchDelay_ = 0;
  int cyclesToComplete_ = 0;
  bool isGliding_ = false, brakedForLanding_ = false, justEnteredState_ = false;
  Tween moveTween_, rotateTween_, landingTween_;
};

}  // namespace Kestrel::Visuals
