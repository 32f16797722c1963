// The shuffle's run and its looks: a small cube of blocks slides in over the board, twists three times and slides
// out, while the tiles fly to their new cells; then the new board is written and the filled lines clear.
#pragma once

#include "engine/ui/space3d.h"
#include "gameplay/powerups/board/board_powerup_run.h"
#include "gameplay/powerups/board/shuffle_result.h"
#include "prelude.h"

namespace Kestrel {

class GridCellMovementCtrl;

class ShufflePowerupFunctionalityCtrl : public BoardPowerupFunctionalityCtrl {
 protected:
  std::string_view LogName() const override { return "ShufflePowerupFunctionalityCtrl"; }
  std::string_view PowerupName() const override { return "shuffle"; }
  std::shared_ptr<ModifiedBoardResultsDataModel> ComputeResult() override;
  std::vector<MechanicBlockTypes> MechanicsToReposition() const override;
  Routine HandleResultOnEngine(std::shared_ptr<ModifiedBoardResultsDataModel> result) override;
  void UseResultForChecking(std::shared_ptr<ModifiedBoardResultsDataModel> result) override;
};

// One small block of the cube, in the cube's 3-D space.
class ShufflePowerupCubeBlockCtrl : public Component {
 public:
  Vec3 LocalPosition() const;
  // Keeps its place in the space.
  void SetParent(Node& parent);
  // Puts the block back on the half-unit lattice of the space, where rounding has let it drift, at its own size.
  void SnapTransform();

 private:
  Transform3D& Transform() const;
};

class ShufflePowerupCubeCtrl : public Component {
 public:
  Ease easeType = Ease::OutBack;
  float easeDuration = 0.3f;
  float rotationAngle = 90;
  // Each twists the layer of blocks level with it: the top and the bottom rows, and the right-hand column.
  Handle<Transform3D> pivotTop, pivotRight, pivotBottom;
  std::vector<Handle<ShufflePowerupCubeBlockCtrl>> blocks;

  void Init() { SetActive(false); }
  void SetActive(bool active) { GetNode().SetActive(active); }
  // Twists the top, then the right side, then the bottom.
  void Shuffle(std::function<void()> onComplete);
  void RotateTop(std::function<void()> onComplete);
  void RotateRight(std::function<void()> onComplete);
  void RotateBottom(std::function<void()> onComplete);
  void OnShuffleComplete(const std::function<void()>& onComplete) const {
    if (onComplete) onComplete();
  }
  bool BusyRotating() const { return _busyRotating; }

 private:
  // Ignored while another twist runs.
  void RotateAroundPivot(Transform3D& pivot, float Vec3::* level, Vec3 axis, std::function<void()> onComplete);

  bool _busyRotating = false;
};

// Slides the cube in across its parent from the left, has it twist, and slides it out to the right.
class ShufflePowerupCubeAnimationCtrl : public Component {
 public:
  Handle<Node> parentRect;
  float moveDuration = 0.5f;
  Ease easeIn = Ease::OutCubic, easeOut = Ease::InCubic;
  Event<> onPowerupActivated, onCubeShuffleStart, onAnimationCompleted;

  // The distance at which the cube stands just outside its parent's side.
  float GetXOffset() const;
  // The share of the slide after which the twists may begin; the slide is awaited whole.
  Routine PlayIn(Handle<ShufflePowerupCubeCtrl> cube, float earlyExitFraction);
  Routine Shuffle();
  void PlayOut();
  void MoveToXPosition(float x);
  void SetActive(bool active) { GetNode().SetActive(active); }

 protected:
  void OnCreate() override { SetActive(false); }

 private:
  Routine AnimateIn(float earlyExitFraction);
  void OnAnimationComplete();

  Handle<ShufflePowerupCubeCtrl> _cubeCtrl;
};

class ShufflePowerupVisualsCtrl : public PowerupVisualsCtrl {
 public:
  Template cubeRenderingSetupTemplate;
  Handle<ShufflePowerupCubeAnimationCtrl> cubeAnimationCtrl;
  float startShuffleAfterInPercent = 0.5f;
  Handle<GridCellMovementCtrl> gridCellMovementCtrl;

  // The cube, then the tiles' flight, which begins as the cube slides out.
  Routine DoPowerupVisuals(std::shared_ptr<BasePowerupsResultsDataModel> result) override;
  // The cube alone, for an engine that flies the tiles itself.
  Routine PlayIntro() { return PlayCube(); }

 private:
  void InitShuffleCube();
  Routine PlayCube();

  Handle<ShufflePowerupCubeCtrl> _shufflePowerupCubeCtrl;
};

}  // namespace Kestrel
