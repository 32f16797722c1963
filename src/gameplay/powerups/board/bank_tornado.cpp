/*
 * Runs the bank tornado from the trigger to the new bank. DoPowerupFunctionality works out the
 * whole result first, lets the visuals play it, and only then hands the new records to the bank.
 * MoveCells matches each block view to a move record by slot, row and column, gives the shape
 * views their new records, and flies the blocks to places computed from them. The spinning top
 * slides in as a separate routine beside the flights, and the waits in MoveCells keep the two in
 * step.
 */
#include "gameplay/powerups/board/bank_tornado.h"

#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "shared/services/logger.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

void PlayCue(void (AudioManager::*cue)()) {
  if (AudioManager* audio = AudioManager::Instance()) (audio->*cue)();
}

// Tuples compare from left to right, so slot comes before row and row before column: a block bound
// for (0, 1, 2) leaves before one bound for (1, 0, 0).
std::tuple<int, int, int> TargetOrder(const MovableBlockCtrlDataModel& model) {
  const auto& target = model.targetGridPosition;
  return {target.shapeIndex, target.row, target.column};
}

}  // namespace

Routine BankTornadoPowerupFunctionalityCtrl::DoPowerupFunctionality() {
  Log::Info("[JQ][BankTornadoPowerupFunctionalityCtrl][DoPowerupFunctionality] Performing Bank Tornado powerup!");
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_Powerup, true);
  // Every block of the bank flies off to a new shape and the bank takes new records at the end, so a shape still held
  // (as one can be when the tornado follows its video by a few frames) goes back to its slot first: dropped meanwhile,
  // it would count a move that placed no block on the classic engine, and leave its flying blocks behind; the layered
  // engine would place the old shape, and the new bank would fill its slot again.
  if (ShapeBankCtrl* bank = ShapeBankCtrl::Instance()) bank->CancelHeldShape();
  const auto config = GetPowerupFromIdQry::Execute<BankTornadoPowerupConfig>(PowerupsConstants::PowerupBankTornado);
  if (!config || !config->enabled || !ShapeBankCtrl::Instance()) co_return PowerupFailed();
  const auto result = GetBankTornadoPowerupResultsQry::Execute(Random::Shared());
  if (!result || result->shapeBankDto.shapes.empty()) co_return PowerupFailed();

  if (powerupVisualsCtrl) co_await powerupVisualsCtrl->DoPowerupVisuals(result);
  // Looked up again, since the bank may have gone while the visuals ran.
  if (ShapeBankCtrl* bank = ShapeBankCtrl::Instance()) bank->SetShapeBankData(result->shapeBankDto);
  co_await Seconds(0.1);
  Log::Info("[JQ][BankTornadoPowerupFunctionalityCtrl][DoPowerupFunctionality] Done performing Bank Tornado powerup!");
  // No save of its own: the completion saves the new bank together with the debit.
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_Powerup, false);
}

void MovableBlockCtrlDataModel::SetTargetShape(Handle<DraggableShapeCtrl> shape) {
  targetShape = shape;
  CalculateTargetShapePositions();
}

// Both positions come from the display as it is now, so this has to run again after the display's
// record or scale changes. Without a target shape the earlier values stay.
void MovableBlockCtrlDataModel::CalculateTargetShapePositions() {
  if (!targetShape) return;
  const ShapeUIDisplayCtrl& display = *targetShape->shapeUIDisplayCtrl;
  targetShapeBlockAnchoredPosition =
      display.CalculateBlockAnchoredPosition(targetGridPosition.row, targetGridPosition.column);
  targetShapeBlockWorldPosition = display.ShapeDisplayParent->ToWorld() * targetShapeBlockAnchoredPosition;
}

// The original indexes are set along with the current ones, so the new cell also becomes the
// block's origin. MoveCells finds a block's move record by RowIdx and ColIdx, so these must name a
// cell of the shape's new record.
void MovableBlockCtrlDataModel::ApplyTargetPositionToBlockCtrl() const {
  BlockCtrl& block = *blockCtrl;
  block.RowIdx = block.OriginalRowIdx = targetGridPosition.row;
  block.ColIdx = block.OriginalColIdx = targetGridPosition.column;
  block.PartsDataIdx = targetGridPosition.partsDataIndex;
}

std::vector<Vec3> BankTornadoPath::CreateCircularPathAround(Vec2 centre, float scale, Random& random) const {
  // With 3 loops of 36 points there are 108: the angle falls by 10 degrees a point, from 107/36 of
  // a turn to 0. A loopCount or pointsPerLoop of zero gives no points, and the division by
  // pointsPerLoop is then never reached.
  const int count = loopCount * pointsPerLoop;
  const float shift = positionOffsetAmplitude * scale, noise = positionNoiseAmplitude * scale;
  const float dx = random.Range(-shift, shift), dy = random.Range(-shift, shift);
  const Vec2 radii = radius * scale;
  std::vector<Vec3> points;
  points.reserve(std::max(count, 0));
  for (int c = 0; c < count; ++c) {
    const double angle = 2 * std::numbers::pi * (count - 1 - c) / pointsPerLoop;
    const float nx = random.Range(-noise, noise), ny = random.Range(-noise, noise);
    points.emplace_back(centre.x + dx + (radii.x + nx) * static_cast<float>(std::cos(angle)),
                        centre.y + dy + (radii.y + ny) * static_cast<float>(std::sin(angle)), 0.f);
  }
  return points;
}

float SpinningTopLean::Next(float angle, float previousX, float x, float frameSeconds) const {
  if (frameSeconds <= 0) return angle;
  const float speed = (x - previousX) / frameSeconds;
  // At the defaults a speed of -1250 gives 1250 / 2500 = 0.5 and a target of -22.5 degrees; 2500
  // and above lean the full 45.
  const float full = std::clamp(std::abs(speed) / tiltSpeedNormalizationFactor, 0.f, 1.f);
  const float target = speed < 0 ? -full * maxTiltAngle : full * maxTiltAngle;
  // Moves by a share of the remaining angle. At tiltSpeed 500 the share reaches 1 from frames of 2
  // ms, so at 60 frames a second the lean lands on its target in one frame; the clamp keeps longer
  // frames from overshooting.
  return angle + (target - angle) * std::clamp(frameSeconds * tiltSpeed, 0.f, 1.f);
}

Routine BankTornadoPowerupSpinningTopCtrl::PlayIn(Handle<Node> bankContainer, Handle<Node> container) {
  if (!bankContainer || !container) co_await NextFrame();
  bankContainer_ = bankContainer;
  container_ = container;
  Node& top = GetNode();
  const float offScreen = GetOffScreenXPosition();
  top.position = {-offScreen, GetYPosInShapeBank()};
  // Starts equal to the top's place, so the first update measures the slide and not the jump from
  // where the top was spawned.
  previousXPosition_ = -offScreen;
  const Tween slide =
      Tweens::MoveX(top, 0, animateInSpeed).SetSpeedBased().SetEase(animateInEase).OnUpdate(*this, [this] {
        UpdateSpeedAndTilt();
      });
  PlayCue(&AudioManager::PlayTornadoBankSpins);
  co_await slide;
}

// Swings between the present x and bankMoveDistance to its right without end, with a cue at each
// turn. At 60 units in 0.03 s the average speed is 2000, enough for a lean of 36 degrees that
// flips with the direction.
void BankTornadoPowerupSpinningTopCtrl::PlayBankLoop() {
  Node& top = GetNode();
  bankLoopTween_ = Tweens::MoveX(top, top.position.x + bankMoveDistance, bankMoveDuration)
                       .SetEase(bankMoveOutEase)
                       .SetLoops(kLoopForever, LoopType::Yoyo)
                       .OnUpdate(*this, [this] { UpdateSpeedAndTilt(); })
                       .OnStepComplete(*this, [] { PlayCue(&AudioManager::PlayTornadoBankActivated); });
}

Routine BankTornadoPowerupSpinningTopCtrl::PlayOut() {
  // The loop never ends by itself, and would go on writing the same x as the slide out.
  bankLoopTween_.Kill();
  const Tween slide = Tweens::MoveX(GetNode(), GetOffScreenXPosition(), animateOutSpeed)
                          .SetSpeedBased()
                          .SetEase(animateOutEase)
                          .OnUpdate(*this, [this] { UpdateSpeedAndTilt(); });
  PlayCue(&AudioManager::PlayTornadoBankSpins);
  co_await slide;
  OnPlayOutComplete();
}

void BankTornadoPowerupSpinningTopCtrl::UpdateSpeedAndTilt() {
  if (!tiltParent) return;
  const float x = GetNode().position.x;
  tiltParent->rotation = lean.Next(tiltParent->rotation, previousXPosition_, x, Time::Get().delta);
  previousXPosition_ = x;
}

// Half the container plus half the top: for a centred top, widths 1000 and 200 give 600, where its
// near edge just touches the container's edge at 500. PlayIn starts at the negative of this,
// PlayOut ends at the positive.
float BankTornadoPowerupSpinningTopCtrl::GetOffScreenXPosition() const {
  return ((container_ ? container_->RectSize().x : 0) + GetNode().RectSize().x) / 2;
}

float BankTornadoPowerupSpinningTopCtrl::GetYPosInShapeBank() const {
  const Node& top = GetNode();
  if (!bankContainer_) return top.position.y;
  return top.position.y - bankContainer_->WorldToLocal(top.WorldPosition()).y;
}

void BankTornadoPowerupSpinningTopCtrl::OnPlayOutComplete() { GetNode().Destroy(); }

Routine BankTornadoPowerupVisualsCtrl::DoPowerupVisuals(std::shared_ptr<BasePowerupsResultsDataModel> result) {
  auto tornado = std::dynamic_pointer_cast<BankTornadoPowerupResultsDataModel>(result);
  if (!tornado) co_return;
  spinningTop_ = SpawnSpinningTop();
  co_await MoveCells(std::move(tornado));
}

Handle<BankTornadoPowerupSpinningTopCtrl> BankTornadoPowerupVisualsCtrl::SpawnSpinningTop() {
  if (!spinningTopContainer || !spinningTopTemplate) return {};
  return Instantiate<BankTornadoPowerupSpinningTopCtrl>(*spinningTopContainer, spinningTopTemplate);
}

Routine BankTornadoPowerupVisualsCtrl::MoveCells(std::shared_ptr<BankTornadoPowerupResultsDataModel> result) {
  const Handle<ShapeBankCtrl> bank = ShapeBankCtrl::Instance();
  if (!bank) co_return;
  const ShapeBankCtrl::Slots slots = bank->GetCurrentShapes();

  std::vector<MovableBlockCtrlDataModel> models;
  for (int slot = 0; slot < ShapeBankCtrl::kSlots; ++slot) {
    if (!slots[slot]) continue;
    for (const auto& block : slots[slot]->BlockCtrls()) {
      MovableBlockCtrlDataModel& model = models.emplace_back();
      model.blockCtrl = block;
      model.SetInitialPosition(slot, block->RowIdx, block->ColIdx);
      model.initialShape = slots[slot];
    }
  }
  const auto& records = result->shapeBankDto.shapes;
  for (int slot = 0; slot < std::ssize(records) && slot < ShapeBankCtrl::kSlots; ++slot) {
    if (!records[slot] || !slots[slot]) continue;
    // The new record goes in before SetTargetShape below, which asks the display for cell
    // positions: these have to be cells of the new shape.
    slots[slot]->ShapeDto = records[slot];
    slots[slot]->shapeUIDisplayCtrl->SetShapeDto(records[slot]);
  }
  for (const auto& move : result->movedShapeCells) {
    for (MovableBlockCtrlDataModel& model : models) {
      const auto& from = model.initialGridPosition;
      if (from.shapeIndex != move.originalShapeBankIndex || from.row != move.originalPosition.x ||
          from.column != move.originalPosition.y)
        continue;
      const int slot = move.currentShapeBankIndex;
      const bool known = slot >= 0 && slot < std::ssize(records) && records[slot];
      const int columns = known ? records[slot]->cols : 0;
      // The position's x is the row and y the column. In a shape of 3 columns, row 2 and column 1
      // give part 1 + 3 * 2 = 7.
      model.SetTargetPosition(slot, move.currentPosition.x, move.currentPosition.y,
                              move.currentPosition.y + columns * move.currentPosition.x);
      model.SetTargetShape(slot >= 0 && slot < ShapeBankCtrl::kSlots ? slots[slot] : Handle<DraggableShapeCtrl>());
    }
  }
  // The displays give up their lists here and get them back, refilled by target shape, after the
  // flight; until then the models hold the block handles.
  for (const auto& shape : slots)
    if (shape) shape->shapeUIDisplayCtrl->BlockCtrls.clear();
  for (const MovableBlockCtrlDataModel& model : models) ReparentBlock(model, blockMovementContainer.Get());
  // Each shape takes at once the size at which the bank will show its new record, so that the blocks fly to where they
  // will stay.
  for (const auto& shape : slots)
    if (shape) shape->GetUiRect().scale = Vec2(bank->ScaleInSlot(*shape->shapeUIDisplayCtrl));
  // SetTargetShape computed these before the scaling above, so the world positions have to be
  // taken anew.
  for (MovableBlockCtrlDataModel& model : models) model.CalculateTargetShapePositions();

  // Not awaited: the top slides in while this routine goes on to launch the blocks.
  AnimateSpinningTopIn();
  co_await NextFrame();
  if (additionalWaitTimeBeforeCellMovement > 0) co_await Seconds(additionalWaitTimeBeforeCellMovement);

  std::ranges::stable_sort(models, std::less(), TargetOrder);
  const Vec2 centre = shapeBankContainer ? shapeBankContainer->WorldPosition() : bank->GetNode().WorldPosition();
  for (const MovableBlockCtrlDataModel& model : models) {
    // The wait comes before the test, so a block without a target still takes its turn and the
    // yield time computed below stays right.
    co_await Seconds(durationBetweenBlocks);
    if (!model.blockCtrl || !model.targetShape) continue;
    const float amplitude = middleDurationTimingOffsetAmplitude;
    const float offset = Random::Shared().Range(-amplitude, amplitude);
    std::vector<Vec2> points;
    for (const Vec3& point : path.CreateCircularPathAround(centre, pathScale, Random::Shared()))
      points.emplace_back(point.x, point.y);
    Node& block = model.blockCtrl->GetNode();
    // The block also takes the size of the blocks of its new shape on its way there.
    const Vec2 scale =
        model.targetShape->shapeUIDisplayCtrl->ShapeDisplayParent->WorldScale() / block.Parent()->WorldScale();
    const Vec2 target = model.targetShapeBlockWorldPosition;
    const float flight = outDuration + offset;
    const Ease ease = movementEase;
    Tweens::Path(block, std::move(points), middleDuration + offset, PathType::CatmullRom, Space::World)
        .SetEase(ease)
        .OnComplete(block, [&block, target, scale, flight, ease] {
          Tweens::Move(block, target, flight, Space::World).SetEase(ease);
          Tweens::Scale(block, scale, flight).SetEase(ease);
        });
  }
  ReorderBlockCtrlsChildIndex(models);

  // The two halves cancel over the waits below. For 12 blocks this is 0.24 s: 0.88 s before the
  // top leaves and 0.67 s after, together 1.55 s besides the slide.
  const float cellsYieldDuration = durationBetweenBlocks * static_cast<float>(models.size());
  co_await Seconds(middleDuration - 0.5f * cellsYieldDuration);
  co_await AnimateSpinningTopOut();
  co_await Seconds(outDuration + middleDurationTimingOffsetAmplitude + 0.5f * cellsYieldDuration);

  for (const MovableBlockCtrlDataModel& model : models) {
    if (!model.blockCtrl || !model.targetShape) continue;
    ShapeUIDisplayCtrl& display = *model.targetShape->shapeUIDisplayCtrl;
    ReparentBlock(model, display.ShapeDisplayParent.Get());
    // Exactly in its cell, whatever the last frame of the flight left.
    Node& block = model.blockCtrl->GetNode();
    // A tween still running would overwrite the place set next.
    Tweens::Kill(block);
    block.position = model.targetShapeBlockAnchoredPosition;
    // In flight the scale was the ratio of two parents' world scales; under the new parent that
    // same size is 1.
    block.scale = {1, 1};
    model.ApplyTargetPositionToBlockCtrl();
    display.BlockCtrls.push_back(model.blockCtrl);
  }
  co_await Seconds(additionalWaitTimeAfterCellMovement);
}

Routine BankTornadoPowerupVisualsCtrl::AnimateSpinningTopIn() {
  if (!spinningTop_) co_return;
  onAnimateIn.Raise();
  co_await spinningTop_->PlayIn(shapeBankContainer, spinningTopContainer);
  if (!spinningTop_) co_return;
  onAnimateBank.Raise();
  spinningTop_->PlayBankLoop();
}

Routine BankTornadoPowerupVisualsCtrl::AnimateSpinningTopOut() {
  if (!spinningTop_) co_return;
  onAnimateOut.Raise();
  co_await spinningTop_->PlayOut();
}

void BankTornadoPowerupVisualsCtrl::ReparentBlock(const MovableBlockCtrlDataModel& model, Node* parent) {
  if (!model.targetShape) {
    Log::Error("null target shape");
    return;
  }
  if (!model.blockCtrl || !parent) return;
  Node& block = model.blockCtrl->GetNode();
  block.SetParent(*parent, Node::Keep::WorldPlace);
  block.SetAsLastSibling();
}

// Sibling order follows the sorted models; ReparentBlock had left it in the order of the old
// slots.
void BankTornadoPowerupVisualsCtrl::ReorderBlockCtrlsChildIndex(const std::vector<MovableBlockCtrlDataModel>& models) {
  for (int i = 0; i < std::ssize(models); ++i)
    if (models[i].blockCtrl) models[i].blockCtrl->GetNode().SetSiblingIndex(i);
}

}  // namespace Kestrel
