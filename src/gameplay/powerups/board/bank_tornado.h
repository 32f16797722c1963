// The bank tornado in play: a spinning top slides in beside the bank and shakes there while every block of the bank
// leaves its shape, circles the bank and flies into its place in a new shape; then the top slides out, the blocks join
// their new shapes and the bank takes the new records. The same block views are used throughout. The game is saved by
// the completion that follows, never here: only the trigger and the completion save while a power-up runs.
#pragma once

#include "gameplay/powerups/board/bank_tornado_result.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "prelude.h"

namespace Kestrel {

class BlockCtrl;
class DraggableShapeCtrl;

class BankTornadoPowerupFunctionalityCtrl : public PowerupFunctionalityCtrl {
 protected:
  Routine DoPowerupFunctionality() override;
};

struct BlockCtrlGridPositionDataModel {
  int shapeIndex = 0, row = 0, column = 0, partsDataIndex = 0;
};

// One block of the bank on its way from its shape to its place in the new bank.
struct MovableBlockCtrlDataModel {
  Handle<BlockCtrl> blockCtrl;
  BlockCtrlGridPositionDataModel initialGridPosition, targetGridPosition;
  Vec2 targetShapeBlockAnchoredPosition{}, targetShapeBlockWorldPosition{};
  Handle<DraggableShapeCtrl> initialShape, targetShape;

  void SetInitialPosition(int slot, int row, int column) { initialGridPosition = {slot, row, column}; }
  void SetTargetPosition(int slot, int row, int column, int partsDataIndex) {
    targetGridPosition = {slot, row, column, partsDataIndex};
  }
  void SetTargetShape(Handle<DraggableShapeCtrl> shape);
  // Where the block will sit in the target shape's display, there and in the world.
  void CalculateTargetShapePositions();
  void ApplyTargetPositionToBlockCtrl() const;
};

// The circling path of one block and the lean of the top: rules of the animation that need no scene.
struct BankTornadoPath {
  Vec2 radius{2, 1};
  int loopCount = 3, pointsPerLoop = 36;
  float positionOffsetAmplitude = 0, positionNoiseAmplitude = 0;

  // loopCount turns on an ellipse about the centre at falling angles, ending at angle 0, to the right of it. The whole
  // path is shifted by one random offset, and each point's radii by their own noise; `scale` scales all distances.
  std::vector<Vec3> CreateCircularPathAround(Vec2 centre, float scale, Random& random) const;
};

struct SpinningTopLean {
  float tiltSpeedNormalizationFactor = 2500, tiltSpeed = 500, maxTiltAngle = 45;

  // The lean after a frame in which the top moved from `previousX` to `x`. A frame that took no time has no speed,
  // and leaves the lean as it was.
  float Next(float angle, float previousX, float x, float frameSeconds) const;
};

class BankTornadoPowerupSpinningTopCtrl : public Component {
 public:
  float animateInSpeed = 4000;
  Ease animateInEase = Ease::OutCubic;
  float bankMoveDistance = 60, bankMoveDuration = 0.03f;
  Ease bankMoveOutEase = Ease::InOutSine;
  float animateOutSpeed = 6000;
  Ease animateOutEase = Ease::InCubic;
  Handle<Node> tiltParent;
  SpinningTopLean lean;

  Routine PlayIn(Handle<Node> bankContainer, Handle<Node> container);
  Routine PlayOut();
  void PlayBankLoop();
  void UpdateSpeedAndTilt();
  float GetOffScreenXPosition() const;
  float GetYPosInShapeBank() const;
  void OnPlayOutComplete();

 private:
  Handle<Node> container_, bankContainer_;
  Tween bankLoopTween_;
  float previousXPosition_ = 0;
};

class BankTornadoPowerupVisualsCtrl : public PowerupVisualsCtrl {
 public:
  Handle<Node> shapeBankContainer, spinningTopContainer, blockMovementContainer;
  Template spinningTopTemplate;  // Carries a BankTornadoPowerupSpinningTopCtrl.
  Event<> onAnimateIn, onAnimateBank, onAnimateOut;
  float pathScale = 1;  // The screen's size against the layout's: world units are the layout's own.
  BankTornadoPath path;
  float durationBetweenBlocks = 0.02f, middleDuration = 1, outDuration = 0.5f;
  float middleDurationTimingOffsetAmplitude = 0.05f;
  Ease movementEase = Ease::InOutCubic;
  float additionalWaitTimeBeforeCellMovement = 0, additionalWaitTimeAfterCellMovement = 0.2f;

  Routine DoPowerupVisuals(std::shared_ptr<BasePowerupsResultsDataModel> result) override;
  Handle<BankTornadoPowerupSpinningTopCtrl> SpawnSpinningTop();
  Routine MoveCells(std::shared_ptr<BankTornadoPowerupResultsDataModel> result);
  Routine AnimateSpinningTopIn();
  Routine AnimateSpinningTopOut();
  // Keeps the block where it is in the world, as the parent's last child.
  static void ReparentBlock(const MovableBlockCtrlDataModel& model, Node* parent);
  static void ReorderBlockCtrlsChildIndex(const std::vector<MovableBlockCtrlDataModel>& models);

 private:
  Handle<BankTornadoPowerupSpinningTopCtrl> spinningTop_;
};

}  // namespace Kestrel
