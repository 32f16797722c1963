/*
 * Hands the shuffle's computed board to the active engine and plays the cube animation that goes
 * with it. DoPowerupVisuals awaits the cube's slide in and its three twists, starts the slide out
 * without waiting for it, then has the tiles moved by the result's movedNonEmptyCells. The twists
 * are chained by callbacks, and the animation's Shuffle turns the last callback into something a
 * routine can await. The cube is created once and hidden between runs.
 */
#include "gameplay/powerups/board/shuffle_run.h"

#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/sound_cues.h"

namespace Kestrel {

std::shared_ptr<ModifiedBoardResultsDataModel> ShufflePowerupFunctionalityCtrl::ComputeResult() {
  return GetShufflePowerupBoardResultsQry::Execute(_gridCtrl.Get());
}

std::vector<MechanicBlockTypes> ShufflePowerupFunctionalityCtrl::MechanicsToReposition() const {
  return Shuffle::GetShuffleRepositionMechanicsQry::Execute().value_or(std::vector<MechanicBlockTypes>{});
}

// The cast is unchecked, so result must be null or the kind of object ComputeResult makes. Without
// an engine the routine ends at once.
Routine ShufflePowerupFunctionalityCtrl::HandleResultOnEngine(std::shared_ptr<ModifiedBoardResultsDataModel> result) {
  if (const auto& engine = IGameplayCompatibility::Instance())
    co_await engine->HandleShufflePowerupResultRoutine(
        std::static_pointer_cast<ShufflePowerupResultsDataModel>(result));
}

void ShufflePowerupFunctionalityCtrl::UseResultForChecking(std::shared_ptr<ModifiedBoardResultsDataModel> result) {
  if (const auto& engine = IGameplayCompatibility::Instance())
    engine->UseShufflePowerupForChecking(std::static_pointer_cast<ShufflePowerupResultsDataModel>(result));
}

Transform3D& ShufflePowerupCubeBlockCtrl::Transform() const { return GetNode().GetOrAdd<Transform3D>(); }
Vec3 ShufflePowerupCubeBlockCtrl::LocalPosition() const { return Transform().position; }
void ShufflePowerupCubeBlockCtrl::SetParent(Node& parent) { Transform().SetParent(parent); }

void ShufflePowerupCubeBlockCtrl::SnapTransform() {
  Transform3D& transform = Transform();
  const Vec3 at = transform.SpacePosition();
  // Doubling, rounding and halving gives the nearest half: 0.98 becomes 1.96, then 2, then 1.0.
  const auto snap = [](float value) { return static_cast<float>(std::nearbyint(value * 2)) / 2; };
  transform.SetSpacePosition({snap(at.x), snap(at.y), snap(at.z)});
  transform.scale = {1, 1, 1};
}

// Nested rather than called in a row, because a twist requested while another runs is dropped
// together with its callback.
void ShufflePowerupCubeCtrl::Shuffle(std::function<void()> onComplete) {
  RotateTop([this, onComplete = std::move(onComplete)] {
    RotateRight([this, onComplete] { RotateBottom([this, onComplete] { OnShuffleComplete(onComplete); }); });
  });
}

void ShufflePowerupCubeCtrl::RotateTop(std::function<void()> onComplete) {
  if (pivotTop) RotateAroundPivot(*pivotTop, &Vec3::y, {0, 1, 0}, std::move(onComplete));
}

void ShufflePowerupCubeCtrl::RotateRight(std::function<void()> onComplete) {
  if (pivotRight) RotateAroundPivot(*pivotRight, &Vec3::x, {1, 0, 0}, std::move(onComplete));
}

void ShufflePowerupCubeCtrl::RotateBottom(std::function<void()> onComplete) {
  if (pivotBottom) RotateAroundPivot(*pivotBottom, &Vec3::y, {0, -1, 0}, std::move(onComplete));
}

// level picks the coordinate that defines a layer: with &Vec3::y, the blocks at the pivot's height
// turn together.
void ShufflePowerupCubeCtrl::RotateAroundPivot(Transform3D& pivot, float Vec3::* level, Vec3 axis,
                                               std::function<void()> onComplete) {
  if (_busyRotating) return;
  _busyRotating = true;
  std::vector<Handle<ShufflePowerupCubeBlockCtrl>> selected;
  for (const auto& block : blocks)
    if (block && Approximately(block->LocalPosition().*level, pivot.position.*level)) selected.push_back(block);
  // As children of the pivot the blocks follow its turn, so one tween moves the whole layer.
  for (const auto& block : selected) block->SetParent(pivot.GetNode());
  Tweens::To(pivot, pivot.eulerAngles, pivot.eulerAngles + axis * rotationAngle, easeDuration)
      .SetEase(easeType)
      .OnComplete(*this, [this, turned = Handle<Transform3D>(pivot), selected, onComplete = std::move(onComplete)] {
        // Blocks leave the pivot before its angles are reset below; otherwise the reset would
        // swing them back. Snapping keeps their coordinates close enough for the next twist's
        // layer test.
        for (const auto& block : selected) {
          if (!block) continue;
          block->SetParent(GetNode());
          block->SnapTransform();
        }
        if (turned) turned->eulerAngles = {};
        // Cleared before the callback, which may start the next twist and would otherwise have it
        // refused.
        _busyRotating = false;
        if (onComplete) onComplete();
      });
  WithAudio(&AudioManager::PlayPowerupShuffleCubeTwist);
}

float ShufflePowerupCubeAnimationCtrl::GetXOffset() const {
  if (!parentRect) return 0;
  // Half of each width: a parent 1000 wide and a node 200 wide give 600.
  return parentRect->RectSize().x / 2 + GetNode().RectSize().x / 2;
}

void ShufflePowerupCubeAnimationCtrl::MoveToXPosition(float x) {
  if (_cubeCtrl) _cubeCtrl->GetNode().position.x = x;
}

Routine ShufflePowerupCubeAnimationCtrl::PlayIn(Handle<ShufflePowerupCubeCtrl> cube, float earlyExitFraction) {
  _cubeCtrl = cube;
  if (!cube) co_return;
  onPowerupActivated.Raise();
  SetActive(true);
  cube->SetActive(true);
  co_await AnimateIn(earlyExitFraction);
}

Routine ShufflePowerupCubeAnimationCtrl::AnimateIn(float) {
  // Placed on the left first, because an earlier slide out leaves the cube on the right.
  MoveToXPosition(-GetXOffset());
  const Tween slide = Tweens::MoveX(_cubeCtrl->GetNode(), 0, moveDuration).SetEase(easeIn);
  WithAudio(&AudioManager::PlayShuffleWhooshIn);
  if (slide.IsActive() && slide.IsPlaying()) co_await slide;
}

Routine ShufflePowerupCubeAnimationCtrl::Shuffle() {
  if (!_cubeCtrl) co_return;
  // Shared by the callback and the wait, so the flag stays valid for whichever of the two lasts
  // longer.
  const auto done = std::make_shared<bool>(false);
  _cubeCtrl->Shuffle([done] { *done = true; });
  onCubeShuffleStart.Raise();
  WithAudio(&AudioManager::PlayPowerupShuffleActivated);
  co_await Until([done] { return *done; });
}

void ShufflePowerupCubeAnimationCtrl::PlayOut() {
  // With no cube to slide, the completion still runs, so listeners of onAnimationCompleted are
  // told either way.
  if (!_cubeCtrl) return OnAnimationComplete();
  Tweens::MoveX(_cubeCtrl->GetNode(), GetXOffset(), moveDuration).SetEase(easeOut).OnComplete(*this, [this] {
    OnAnimationComplete();
  });
  WithAudio(&AudioManager::PlayShuffleWhooshIn);
}

void ShufflePowerupCubeAnimationCtrl::OnAnimationComplete() {
  onAnimationCompleted.Raise();
  if (_cubeCtrl) _cubeCtrl->SetActive(false);
  SetActive(false);
}

void ShufflePowerupVisualsCtrl::InitShuffleCube() {
  if (!cubeRenderingSetupTemplate || _shufflePowerupCubeCtrl) return;
  _shufflePowerupCubeCtrl = Instantiate<ShufflePowerupCubeCtrl>(GetNode(), cubeRenderingSetupTemplate);
  _shufflePowerupCubeCtrl->Init();
}

Routine ShufflePowerupVisualsCtrl::PlayCube() {
  InitShuffleCube();
  // A missing cube or animation skips the cube but not the tiles' flight, which DoPowerupVisuals
  // starts next.
  if (!_shufflePowerupCubeCtrl || !cubeAnimationCtrl) co_return;
  co_await cubeAnimationCtrl->PlayIn(_shufflePowerupCubeCtrl, startShuffleAfterInPercent);
  co_await cubeAnimationCtrl->Shuffle();
  cubeAnimationCtrl->PlayOut();
}

Routine ShufflePowerupVisualsCtrl::DoPowerupVisuals(std::shared_ptr<BasePowerupsResultsDataModel> result) {
  // Another kind of result gives null here: the cube still plays, but no tiles fly.
  const auto shuffle = std::dynamic_pointer_cast<ShufflePowerupResultsDataModel>(result);
  auto mechanics = Shuffle::GetShuffleRepositionMechanicsQry::Execute().value_or(std::vector<MechanicBlockTypes>{});
  co_await PlayCube();
  if (gridCellMovementCtrl && shuffle)
    co_await gridCellMovementCtrl->MoveCells(shuffle->movedNonEmptyCells, std::move(mechanics));
}

}  // namespace Kestrel
