/*
 * Ties a bunch of balloons to each balloon tile and follows a popped balloon from there to the
 * goal row. The spawner builds a bunch from the lookup entry of the tile's kind, and the bunch
 * lets a balloon go when BalloonSpawned names its cell. BalloonIndicatorSpawnableItem raises that
 * event and sends up a pooled indicator, whose Pop raises BalloonPopped; BalloonPopCtrl turns this
 * into OnCollected on the target. Bunches are found by their stored row and column, so these must
 * be renewed whenever cells move.
 */
#include "gameplay/mechanics/balloons/balloon_views.h"

#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/presentation/impact_effects.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/shell/sequencer.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

int BalloonValueOf(const GridTileUiCtrl& tile) { return tile.GetCellOrMechanicCellValue(Balloon); }

}  // namespace

// Gives an empty Sprite when the record has no icon and no picture of that name exists, so callers
// can test the result.
Sprite BalloonPicture(const BalloonDataModel& balloon) {
  if (balloon.icon) return balloon.icon;
  const std::string name = "balloons/" + balloon.iconImgName;
  return Sprite::Exists(name) ? Sprite::Find(name) : Sprite();
}

// An entry whose balloon record is null counts as missing. A cell value of 124 arrives here as
// kind 120, because GetBalloonForCellValue drops the units digit.
const BalloonLutDataModel::Entry* BalloonLutDataModel::GetBalloonForIndex(int kind) const {
  const auto found = BalloonEntries.find(kind);
  return found != BalloonEntries.end() && found->second.balloon ? &found->second : nullptr;
}

void BalloonCtrl::OnEnable() {
  if (enableAutomatically) Init();
}

void BalloonCtrl::Init() {
  // Init may run again on a balloon that already sways, so the old tween ends before a new one
  // starts.
  sway_.Kill();
  if (!bobBalloons || !balloonBobTarget) return;
  Random& random = Random::Shared();
  const float strength = random.Range(bobStrengthMin, bobStrengthMax);
  const float seconds = random.Range(bobDurationMin, bobDurationMax);
  // One leg takes half the time, so there and back takes the whole: strength 12 and 2.4 seconds
  // swing from -12 to 12 in 1.2 seconds and return in 1.2.
  sway_ = Tweens::Rotate(*balloonBobTarget, strength, seconds / 2)
              .From(-strength)
              .SetEase(Ease::InOutSine)
              .SetLoops(kLoopForever, LoopType::Yoyo);
}

void BalloonCtrl::Hide() {
  sway_.Kill();
  GetNode().SetActive(false);
}

// Works on a copy, which shrinks as balloons go. Init trims this copy, so it has to be filled
// first.
void BalloonGroupCtrl::OnCreate() { stack_ = balloonReleaseOrder; }

void BalloonGroupCtrl::Init(GridTileUiCtrl& tile, BalloonGroupSpawnCtrl& spawner) {
  spawner_ = spawner;
  // Sets cellValue_, from which the next line takes the count.
  SetNewCell(tile);
  const int kept = BalloonState::GetBalloonCountFromValue(cellValue_);
  // Trims the template's bunch from the back to the cell's count: value 123 keeps 3 + 1 = 4
  // balloons, so a template of ten hides six. A template with fewer balloons than the count stays
  // as it is.
  while (std::ssize(stack_) > kept) {
    if (stack_.back()) stack_.back()->Hide();
    stack_.pop_back();
  }
  for (const auto& balloon : stack_)
    if (balloon) balloon->Init();
  if (!tile.IsCurtainCell()) return;
  // A bunch behind a curtain is made transparent rather than inactive, since OnDisable would take
  // it off the spawner's list.
  if (canvasGroup) canvasGroup->alpha = 0;
  CurtainEvents::Get().CurtainRowCleared.Subscribe(*this, [this](CurtainCtrl&, int row) {
    // Keeps waiting when another row was cleared or the tile is still covered. The row is read at
    // the time of the event, so a bunch that has moved listens for its new row.
    if (row != rowIndex_ || (tile_ && tile_->IsCurtainCell() && tile_->IsCoveredByCurtain)) return;
    if (canvasGroup) canvasGroup->alpha = 1;
    CurtainEvents::Get().CurtainRowCleared.Unsubscribe(*this);
  });
}

// Renews the link to the cell without trimming the stack; only Init and ReleaseBalloon change how
// many balloons are shown.
void BalloonGroupCtrl::SetNewCell(GridTileUiCtrl& tile) {
  cellValue_ = BalloonValueOf(tile);
  tile_ = tile;
  rowIndex_ = tile.RowIdx;
  columnIndex_ = tile.ColIdx;
}

void BalloonGroupCtrl::OnEnable() {
  Listen(this, BalloonEvents::Get().BalloonSpawned, [this](const Cell& cell) {
    // Every enabled bunch hears the event, and the coordinates decide which one answers.
    if (cell.RowIdx == rowIndex_ && cell.ColIdx == columnIndex_) ReleaseBalloon();
  });
}

void BalloonGroupCtrl::ReleaseBalloon() {
  if (stack_.empty()) return;
  // A balloon whose handle is already empty is still taken off the stack, so the number left stays
  // in step with the releases.
  if (stack_.back()) stack_.back()->Hide();
  stack_.pop_back();
  // The bunch goes with its last balloon, and its OnDestroy then takes it off the spawner's list
  // through Leave.
  if (stack_.empty()) GetNode().Destroy();
}

// Reached from both OnDisable and OnDestroy, so it must bear being run twice; a second call finds
// nothing left to remove.
void BalloonGroupCtrl::Leave() {
  if (spawner_) spawner_->DeregisterBalloonGroup(*this);
  CurtainEvents::Get().CurtainRowCleared.Unsubscribe(*this);
}

bool BalloonGroupSpawnCtrl::CheckEnabled() const { return GameStates::Get().GameMode() == GameModes::Journey; }

// A board loaded again brings its own bunches.
void BalloonGroupSpawnCtrl::Init(Node& parentContainer) {
  // The list is emptied before the loop because destroying a bunch leads back to
  // DeregisterBalloonGroup, which would otherwise erase from the vector being walked.
  for (const auto& group : std::exchange(_spawnedBalloonGroups, {}))
    if (group) group->GetNode().Destroy();
  BaseSpecialMechanicSpawnCtrl::Init(parentContainer);
}

void BalloonGroupSpawnCtrl::Spawn(GridTileUiCtrl& tile) {
  if (!isEnabled || !tile.IsBalloonCell() || !balloonLutDataModel || !ParentContainer) return;
  const BalloonLutDataModel::Entry* entry = balloonLutDataModel->GetBalloonForCellValue(BalloonValueOf(tile));
  if (!entry || !entry->balloonTemplate) return;
  Node& bunch = Instantiate(*ParentContainer, entry->balloonTemplate);
  bunch.SetWorldPosition(tile.GetNode().WorldPosition());
  bunch.rotation = 0;
  // The bunch learns its cell before it is listed, so a listed bunch has valid coordinates.
  if (auto* group = bunch.Get<BalloonGroupCtrl>()) {
    group->Init(tile, *this);
    _spawnedBalloonGroups.emplace_back(group);
  }
}

void BalloonGroupSpawnCtrl::DeregisterBalloonGroup(const BalloonGroupCtrl& group) {
  // Handles whose bunch no longer exists are dropped in the same pass.
  std::erase_if(_spawnedBalloonGroups, [&group](const auto& each) { return !each || each.Get() == &group; });
}

void BalloonGroupSpawnCtrl::ReparentMechanic(GridTileUiMovementCtrl* movement, int row, int col) {
  const GridCtrl* grid = Scenes::Get().Find<GridCtrl>();
  if (!grid || !grid->HasLayerForMechanic(Balloon)) return;
  for (const auto& group : _spawnedBalloonGroups) {
    if (!group || group->RowIdx() != row || group->ColumnIdx() != col) continue;
    // With a movement the bunch is handed over to travel with the tile; with null it returns to
    // the common container and keeps its place in the world.
    if (movement)
      movement->ReparentMechanic(Balloon, &group->GetNode());
    else if (ParentContainer)
      group->GetNode().SetParent(*ParentContainer, Node::Keep::WorldPlace);
  }
}

// Each bunch follows its own cell: the record of a cell's old place is looked for from the last.
void BalloonGroupSpawnCtrl::OnMechanicsRepositioned(const std::vector<CellPositionChangedDataModel>& changes) {
  GridCtrl* grid = Scenes::Get().Find<GridCtrl>();
  if (!grid || !grid->HasLayerForMechanic(Balloon)) return;
  struct Record {
    Handle<BalloonGroupCtrl> group;
    Vec2i cell;
  };
  // The old cells are noted before any bunch is changed. Say one bunch goes from row 2 to 3 and
  // another from 3 to 4: once the first is updated both would report row 3, and the search for the
  // second could find the wrong one.
  std::vector<Record> records;
  for (const auto& group : _spawnedBalloonGroups)
    if (group) records.push_back({group, {group->RowIdx(), group->ColumnIdx()}});
  for (int row = 0; row < kBoardSize; ++row) {
    for (int col = 0; col < kBoardSize; ++col) {
      // Reads the layer at the new positions, so the grid's values must already have moved when
      // this runs.
      if (grid->GetValueOfCellForMechanicType(Balloon, row, col) <= 0) continue;
      const auto change = std::ranges::find(changes, Vec2i{row, col}, &CellPositionChangedDataModel::currentPosition);
      if (change == changes.end()) continue;
      const auto record = std::ranges::find_if(records.rbegin(), records.rend(), [&change](const Record& each) {
        return each.cell == change->originalPosition;
      });
      GridTileUiCtrl* tile = grid->GetGridTileUiCtrlForPosition(row, col);
      if (record == records.rend() || !tile || !record->group) continue;
      record->group->GetNode().SetWorldPosition(tile->GetNode().WorldPosition());
      record->group->SetNewCell(*tile);
      // Converts the reverse iterator to a forward one for the same element. Erasing the record
      // keeps one bunch from being given to two cells.
      records.erase(std::next(record).base());
    }
  }
}

BaseIndicatorCtrl* BalloonProgressIndicatorCtrl::Spawn(Vec2 from, std::shared_ptr<BalloonTargetDataModel> target,
                                                       const Node* goal) {
  target_ = std::move(target);
  // Without a goal there is no ceiling, and only a tap, the timeout or being disabled ends the
  // flight.
  maxY_ = goal ? goal->WorldPosition().y : std::numeric_limits<float>::infinity();
  const BalloonDataModel* balloon = target_ ? target_->balloon.get() : nullptr;
  if (balloonImage && balloon) balloonImage->sprite = BalloonPicture(*balloon);
  GetNode().position = from;
  // Must come before Rise, which pops at once while popped_ is set. The flag starts as true so
  // that disabling an indicator never spawned raises nothing.
  popped_ = false;
  if (particlesToTint && balloon) particlesToTint->settings.startColor = {balloon->particleTint, balloon->particleTint};
  if (balloonImage) balloonImage->SetEnabled(true);
  onSpawned.Raise();

  if (balloonClickCtrl) {
    // A pooled indicator is spawned many times; dropping the former subscription keeps it to one
    // per tap.
    balloonClickCtrl->OnClick.Unsubscribe(*this);
    balloonClickCtrl->OnClick.Subscribe(*this, [this] { Pop(); });
  }
  if (balloonRotation) {
    Random& random = Random::Shared();
    balloonRotation->rotation = random.Range(-rotationStartAngleVariance, rotationStartAngleVariance);
    straighten_.Kill();
    straighten_ = Tweens::Rotate(*balloonRotation, 0, straightenRotationDuration).SetEase(straightenRotationEase);
  }
  Rise();
  return this;
}

Routine BalloonProgressIndicatorCtrl::Rise() {
  float t = 0, speed = 0, y = 0;
  const Vec2 start = GetNode().position;
  Random& random = Random::Shared();
  // Turns 0 into -1 and 1 into 1, the side to which the sway first leans.
  const int side = random.Next(0, 2) * 2 - 1;
  const float a = random.Range(acceleration - accelerationVariance, acceleration + accelerationVariance);
  const float f = random.Range(frequency - frequencyVariance, frequency + frequencyVariance);
  const float amp = random.Range(amplitude - amplitudeVariance, amplitude + amplitudeVariance);
  for (;;) {
    // Tested before each move. Pop does nothing the second time, so ending here after a tap is
    // harmless.
    if (popped_ || GetNode().WorldPosition().y >= maxY_ || t >= timeoutToPop) co_return Pop();
    const float dt = Time::Get().delta;
    speed += dt * a * kSpeedScale;
    // The cap limits the step, not the stored speed. With a = 1 speed grows by 200 a second; a
    // maxSpeed of 0 holds the balloon at its starting height.
    y += dt * std::min(speed, maxSpeed * kSpeedScale);
    // The sway fades in: with blendSpeed 0.5 it has half its width after one second and its full
    // width after two.
    const float x = amp * std::sin(t * f) * side * std::clamp(t * blendSpeed, 0.f, 1.f);
    t += dt;
    GetNode().position = start + Vec2(x, y);
    co_await NextFrame();
  }
}

void BalloonProgressIndicatorCtrl::Pop() {
  // A tap, the end of the rise and OnDisable can all arrive for one balloon; only the first gets
  // past here, so it is counted once.
  if (std::exchange(popped_, true)) return;
  if (balloonImage) balloonImage->SetEnabled(false);
  straighten_.Kill();
  onPopped.Raise();
  if (target_) BalloonEvents::Get().BalloonPopped.Raise(target_);
}

// One taken back before it popped pops now, so that the goal's row still counts it.
void BalloonProgressIndicatorCtrl::OnDisable() {
  if (balloonClickCtrl) balloonClickCtrl->OnClick.Unsubscribe(*this);
  straighten_.Kill();
  Pop();
}

void BalloonPopCtrl::OnEnable() {
  Listen(this, BalloonEvents::Get().BalloonPopped, [](const BalloonEvents::Target& target) {
    if (!target) return;
    target->OnCollected.Raise();
    // Raised for each popped balloon with a target, whether it was tapped or ended by itself.
    VfxEvents::Get().TapCancelled.Raise();
  });
}

BaseIndicatorCtrl* BalloonIndicatorSpawnableItem::Spawn(IndicatorCallback) {
  auto* indicator = GetIndicatorCtrlFromPool<BalloonProgressIndicatorCtrl>();
  // With no indicator to be had, the bunch still lets its balloon go and the target is counted at
  // once, as no later pop will do it.
  if (!indicator) {
    BalloonState::SetBalloonSpawned(cell);
    if (balloonTarget) balloonTarget->OnCollected.Raise();
    return nullptr;
  }
  const Node* goal = nullptr;
  // The first enabled goal with a positive amount sets the height of the rise, whatever its type.
  if (const auto targets = GetEnabledLevelGoalsQry::Execute())
    for (const JourneyGoalTargetDataModel& target : *targets)
      if (target.enabled && target.targetValue > 0) {
        if (const UiManager* ui = UiManager::Instance()) goal = ui->GetHudTargetRectTransform(target.targetType);
        break;
      }
  BaseIndicatorCtrl* spawned = nullptr;
  if (balloonTarget) {
    spawned = indicator->Spawn(GetCellAnchoredPosition(Container()), balloonTarget, goal);
  } else {
    indicator->GetNode().SetActive(false);  // Back to the pool: a balloon without a goal only leaves its bunch.
  }
  BalloonState::SetBalloonSpawned(cell);
  return spawned;
}

void BalloonHudItemViewCtrl::SetTargetDataModel() {
  target_ = GetBalloonTargetDataFromIdQry::Execute(goalTargetData ? goalTargetData->targetType : std::string());
}

void BalloonHudItemViewCtrl::OnDataSet() {
  GoalHudItemViewCtrl::OnDataSet();
  // Each check that fails leaves the image as it was.
  if (!target_) return Log::Error("[JQ][BalloonHudItemViewCtrl][SetBalloonImage] -> _balloonTargetDataModel is null");
  if (!target_->balloon)
    return Log::Error("[JQ][BalloonHudItemViewCtrl][SetBalloonImage] -> _balloonTargetDataModel.balloon is null");
  const Sprite picture = BalloonPicture(*target_->balloon);
  if (!picture)
    return Log::Error("[JQ][BalloonHudItemViewCtrl][SetBalloonImage] -> _balloonTargetDataModel.balloon.icon is null");
  if (image) image->sprite = picture;
}

void BalloonItemViewCtrl::OnCreate() {
  // Ensures that the item has a Group, which the generator looks up to hide items that wait for
  // Draw.
  opacity_ = GetNode().GetOrAdd<Group>();
  LevelGoalListItemCtrl::OnCreate();
}

Sprite BalloonItemViewCtrl::Picture(const BalloonTargetDataModel& target) const {
  return target.balloon ? BalloonPicture(*target.balloon) : Sprite();
}

std::shared_ptr<BalloonTargetDataModel> BalloonItemViewCtrl::FindTarget(std::string_view goalType) const {
  return GetBalloonTargetDataFromIdQry::Execute(goalType);
}

void BalloonItemViewCtrl::Reveal(float extraDelay) {
  if (opacity_) opacity_->alpha = 0;
  RevealAfter(spawnDelay + extraDelay);
}

Routine BalloonItemViewCtrl::RevealAfter(float seconds) {
  if (seconds > 0) co_await Seconds(seconds);
  if (opacity_) opacity_->alpha = 1;
  onItemSpawn.Raise();
}

void BalloonGeneratorCtrl::OnStart() {
  const auto& targets = BalloonState::GetBalloonTargets();
  if (targets.empty() || !balloonsContainer || !balloonItemTemplate) return;
  int index = 0;
  for (const auto& target : targets) {
    if (!target) continue;
    auto* item = Instantiate(*balloonsContainer, balloonItemTemplate).Get<BalloonItemViewCtrl>();
    if (!item) continue;
    item->SetTarget(target);
    // The index advances only for items really made, so an empty target slot leaves no gap: at
    // 0.08 the delays run 0, 0.08, 0.16.
    item->spawnDelay = balloonSpawnDelay * index++;
    if (spawnImmediately) {
      item->spawnDelay = 0;
      item->Reveal();
    } else {
      if (Group* group = item->GetNode().Get<Group>()) group->alpha = 0;
      waiting_.emplace_back(item);
    }
  }
}

Routine BalloonGeneratorCtrl::Draw(bool endGame) {
  if (waiting_.empty()) co_return;
  if (drawBalloonsDelay > 0) co_await Seconds(drawBalloonsDelay);
  // Has to read the size before the loop takes the list. Five items at 0.08 give 0.4 seconds, one
  // step after the last item's delay of 0.32.
  After(*this, balloonSpawnDelay * waiting_.size(), [this] { onBalloonDrawCompleted.Raise(); });
  // Taking the whole list leaves waiting_ empty, so a later Draw returns at its first line.
  for (const auto& item : std::exchange(waiting_, {})) {
    if (!item) continue;
    if (endGame) item->ShowGameOverInfo();
    item->Reveal();
  }
}

}  // namespace Kestrel
