/*
 * Moves apples down the classic board and flies them to their goal, and chooses their pictures.
 * MoveToNewCell starts or extends a fall, Move lowers the node frame by frame, and
 * MovementComplete bounces or snaps it and reports to the manager. AppleCollected then makes
 * AppleIndicatorSpawnCtrl spawn a flying apple, whose Land raises the target's Collected event, on
 * which the HUD row refreshes. ApplesToCollect in AppleState counts the flights under way, so each
 * must add to it once and take away once.
 */
#include "gameplay/mechanics/apples/apple_views.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using enum AppleMovementState;

constexpr int kBottomRow = kBoardSize - 1;

void SetPicture(const Handle<Image>& image, const std::shared_ptr<AppleDataModel>& apple, bool useIcon) {
  if (image && apple) image->sprite = ApplePicture(*apple, useIcon);
}

}  // namespace

// A goal's target for this value comes first. Failing that, the kinds are searched by imageLutIdx,
// and nullptr means that the value names no apple.
std::shared_ptr<AppleDataModel> AppleKindOfValue(int value) {
  if (const auto target = GetAppleTargetFromCellValueQry::Execute(value); target && target->apple) return target->apple;
  for (const auto& apple : AppleDataService::GetAllDataModels())
    if (apple->imageLutIdx == value) return apple;
  return nullptr;
}

// A sprite already loaded on the model wins over the one looked up by name. Checking Exists first
// turns a missing picture into an empty sprite, which callers such as
// AppleHudItemViewCtrl::OnDataSet test for.
Sprite ApplePicture(const AppleDataModel& apple, bool useIcon) {
  const Sprite& loaded = useIcon ? apple.icon : apple.tile;
  if (loaded) return loaded;
  const std::string name = "apples/" + (useIcon ? apple.iconImgName : apple.tileImgName);
  return Sprite::Exists(name) ? Sprite::Find(name) : Sprite();
}

Sprite AppleBankBlockPicture(const AppleDataModel& apple) {
  return apple.bankBlock ? apple.bankBlock : Sprite::Find("apples/bank_block");
}

std::vector<Sprite> AppleSpinPictures(const AppleDataModel& apple) {
  if (!apple.spinSprites.empty()) return apple.spinSprites;
  std::vector<Sprite> frames;
  // Frames are numbered from 1 and the loop ends at the first gap: with 1, 2 and 4 present, two
  // frames are returned.
  for (int frame = 1; Sprite::Exists(fmt::format("apples/{}_spin_{}", apple.iconImgName, frame)); ++frame)
    frames.push_back(Sprite::Find(fmt::format("apples/{}_spin_{}", apple.iconImgName, frame)));
  return frames;
}

Sprite ApplePreviewPicture(const AppleDataModel& apple) {
  return apple.previewTile ? apple.previewTile : ApplePicture(apple, false);
}

void AppleViewCtrl::Init(const GridTileUiCtrl& tile) { SetAppleGoalTarget(tile.GetAppleCellValue()); }

// An apple of a kind that no goal asks for is still shown, as its shipped kind.
void AppleViewCtrl::SetAppleGoalTarget(int value) {
  _goalTarget = GetAppleTargetFromCellValueQry::Execute(value);
  SetPicture(image, _goalTarget && _goalTarget->apple ? _goalTarget->apple : AppleKindOfValue(value), false);
}

// Binds the apple to a cell and stops a fall in progress without reporting it to the manager. The
// value is read here and kept in appleValue_, so collection later uses it whatever the cell holds
// by then.
void AppleGridMovementCtrl::Init(AppleGridManagerCtrl& manager, GridTileUiCtrl& tile) {
  manager_ = manager;
  tile_ = tile;
  appleValue_ = tile.GetAppleCellValue();
  movementState_ = None;
  isMoving_ = false;
  move_.Stop();
  SetTrail(0);
}

const AppleAnimationConfigDataModel& AppleGridMovementCtrl::Config() {
  if (!animationConfig) animationConfig = std::make_shared<AppleAnimationConfigDataModel>();
  return *animationConfig;
}

Vec2 AppleGridMovementCtrl::TilePosition() const {
  const Node* parent = GetNode().Parent();
  return tile_ && parent ? UiHelpers::GetRelativeCellPosition(*tile_, *parent) : GetNode().position;
}

// An apple that is still falling keeps falling, now to the new cell, and keeps its speed.
void AppleGridMovementCtrl::MoveToNewCell(GridTileUiCtrl& tile, AppleMovementState state, int orderIndex) {
  tile_ = tile;
  movementState_ = state;
  // The target is set before the check for a running fall: Move compares with _targetYPos every
  // frame, so a fall under way simply carries on to the new cell.
  _targetYPos = TilePosition().y;
  if (isMoving_ && move_.IsRunning()) return;
  // Counts as moving during the delay already, so an apple disabled before its first step still
  // reports to the manager.
  isMoving_ = state != None;
  move_.Stop();
  // Apples set off one after another: with 0.05 seconds between moves, order index 3 would wait
  // 0.15.
  _currentDelay = Config().timeBetweenMoves * static_cast<float>(orderIndex);
  move_ = Move();
}

Routine AppleGridMovementCtrl::Move() {
  if (_currentDelay > 0) co_await Seconds(_currentDelay);
  bounce_.Kill();
  isMoving_ = true;
  Node& node = GetNode();
  _previousYPos = node.position.y;
  for (;;) {
    co_await NextFrame();
    const AppleAnimationConfigDataModel& config = Config();
    const float delta = Time::Get().delta;
    // This time is reset by a bounce or a final stop, not at the start of a fall, so an apple that
    // falls cell by cell keeps its speed.
    _accelerationTime += delta;
    const float share = config.accelerationDuration > 0 ? _accelerationTime / config.accelerationDuration : 1;
    _currentSpeed = config.accelerationCurve.Evaluate(std::clamp(share, 0.f, 1.f)) * config.gridMovementSpeed;
    node.position.y -= _currentSpeed * delta;
    if ((_trailAcc += delta) > config.trailFrameRate) {
      // The trail's length is the distance covered since the last sample times the multiplier: 30
      // units with a multiplier of 2 give 60.
      SetTrail((_previousYPos - node.position.y) * config.trailLengthMultiplier);
      _previousYPos = node.position.y;
      _trailAcc = 0;
    }
    if (node.position.y <= _targetYPos) break;
  }
  isMoving_ = false;
  MovementComplete();
}

void AppleGridMovementCtrl::MovementComplete() {
  switch (movementState_) {
    case None:
      SetTrail(0);
      Snap();
      break;
    // A plain fall with nothing in the way ends without a snap or a change of speed, so the next
    // move continues from the exact height reached.
    case Falling:
      // A block may have come into the cell below meanwhile.
      if (tile_ && tile_->RowIdx < kBottomRow - 1 && tile_->gridCtrl) {
        const GridTileUiCtrl* below = tile_->gridCtrl->GetGridTileUiCtrlForPosition(tile_->RowIdx + 1, tile_->ColIdx);
        if (below && !below->IsEmpty()) {
          SetTrail(0);
          Bounce();
        }
      }
      break;
    case FallingToBounce:
      SetTrail(0);
      Bounce();
      break;
    case FallingToClear:
    case FallingAttached:
      SetTrail(0);
      Snap();
      _currentSpeed = _accelerationTime = 0;
      break;
    default: break;
  }
  // A bounce outlives this call and clears its state when its tween ends; the other states end
  // here.
  if (movementState_ != Bouncing) movementState_ = None;
  isMoving_ = false;
  if (!tile_) return;
  // The manager is told first. The apple removes itself and raises AppleCollected if there is no
  // manager, or it returns false, and the cell is in the bottom row.
  const int index = BoardUtils::GetGridIdx(tile_->RowIdx, tile_->ColIdx);
  // Counted already, on arrival: it is seen leaving now, once, as the manager would have shown it.
  if ((!manager_ || !manager_->MovementComplete(index, this)) && tile_->RowIdx == kBottomRow) {
    GetNode().Destroy();
    AppleEvents::Get().AppleCollected.Raise(GetAppleTargetFromCellValueQry::Execute(appleValue_),
                                            Cell{tile_->RowIdx, tile_->ColIdx});
  }
}

void AppleGridMovementCtrl::Bounce() {
  const AppleAnimationConfigDataModel& config = Config();
  _currentSpeed = _accelerationTime = 0;
  movementState_ = Bouncing;
  // A fall can overshoot by part of a frame's step, so the apple is put exactly on its cell before
  // the punch takes that position as its base. With speed and acceleration time zeroed above, the
  // next fall starts from rest.
  Snap();
  WithAudio(&AudioManager::PlayAppleBounce);
  if (bounceEffect) bounceEffect->Play();
  Node& node = GetNode();
  bounce_ = Tweens::Punch(node, node.position, Vec2(0, config.bounceAmount), config.bounceDuration,
                          {.vibrato = config.bounceVibrato, .elasticity = 0});
  if (config.bounceEase) bounce_.SetEase(*config.bounceEase);
  bounce_.OnComplete(*this, [this] {
    movementState_ = None;
    Snap();
    SetTrail(0);
  });
}

void AppleGridMovementCtrl::Snap() {
  // The tween is stopped first, or it would move the apple off its cell again.
  bounce_.Kill();
  GetNode().position = TilePosition();
}

void AppleGridMovementCtrl::SetTrail(float height) {
  if (!trail) return;
  trail->size.y = std::max(height, 0.f);
  trail->SetActive(height > 0);
}

void AppleGridMovementCtrl::Update() {
  if (debugText && debugText->GetNode().IsActive())
    debugText->text = fmt::format("{}\nd {}\n{} {}", DebugName(movementState_), _currentDelay, isMoving_,
                                  static_cast<int>(_currentSpeed));
}

// Taken away on the way: the fall must not wait for it.
void AppleGridMovementCtrl::OnDisable() {
  // The exchange lets a move be reported once at most: a resting apple has isMoving_ false and
  // leaves quietly, and so does one that MovementComplete has just destroyed.
  if (!std::exchange(isMoving_, false)) return;
  move_.Stop();
  movementState_ = None;
  if (manager_ && tile_) manager_->MovementComplete(BoardUtils::GetGridIdx(tile_->RowIdx, tile_->ColIdx), this);
}

void AppleBankViewCtrl::Init(int value) { SetPicture(image, AppleKindOfValue(value), false); }

void AppleHudItemViewCtrl::SetTargetDataModel() {
  _goalTarget = goalTargetData ? GetAppleTargetFromIdQry::Execute(goalTargetData->targetType) : nullptr;
}

int AppleHudItemViewCtrl::GetCurrentGoalProgress() {
  if (_goalTarget) return _goalTarget->AmountCollected();
  return JourneyGoalProgress();
}

void AppleHudItemViewCtrl::SubscribeGoalEvents() {
  if (_goalTarget) _goalTarget->Collected.Subscribe(*this, [this] { SetProgress(GetCurrentGoalProgress()); });
}

void AppleHudItemViewCtrl::UnsubscribeGoalEvents() {
  if (_goalTarget) _goalTarget->Collected.Unsubscribe(*this);
}

void AppleHudItemViewCtrl::OnDataSet() {
  GoalHudItemViewCtrl::OnDataSet();
  constexpr auto kContext = LogContext::AppleHudItemViewCtrl;
  if (!_goalTarget) return ZentrioLogger::LogError("[SetImage] -> _goalTarget is null", kContext);
  if (!_goalTarget->apple) return ZentrioLogger::LogError("[SetImage] -> _goalTarget.apple is null", kContext);
  if (!image) return ZentrioLogger::LogError("[SetImage] -> image is null", kContext);
  const Sprite icon = ApplePicture(*_goalTarget->apple, true);
  if (!icon) return ZentrioLogger::LogError("[SetImage] -> dataModel.icon is null", kContext);
  image->sprite = icon;
}

void AppleSpinCtrl::SetSprites(const std::vector<Sprite>& frames) {
  if (canvasImageSequencerCtrl && !frames.empty()) canvasImageSequencerCtrl->sprites = frames;
}

void AppleSpinCtrl::Play() {
  if (canvasImageSequencerCtrl && !canvasImageSequencerCtrl->sprites.empty()) canvasImageSequencerCtrl->Play();
}

void AppleSpinCtrl::Stop() {
  if (canvasImageSequencerCtrl) canvasImageSequencerCtrl->Reset();
}

bool AppleProgressIndicatorCtrl::SpawnApple(Vec2 from, std::shared_ptr<AppleTargetRTO> target, const Node& container) {
  if (!target) return Log::Error("MATCHEDAPPLE IS NULL"), false;
  if (!target->apple) return Log::Error("MATCHEDAPPLE.APPLE IS NULL"), false;
  // Counted after both checks, so a refused spawn leaves the number alone. From here on Land has
  // to take it back once, which flying_ keeps track of.
  ++AppleState::Get().ApplesToCollect;
  target_ = std::move(target);
  flying_ = true;

  const std::string& guid = target_->apple->guid;
  const UiManager* ui = UiManager::Instance();
  const Node* goal = ui ? ui->GetHudTargetRectTransform(guid) : nullptr;
  if (!goal) Log::Warning("[JQ][AppleProgressIndicatorCtrl] apple indicator {} has no matching hud", guid);
  // Without a matching goal in the HUD the apple flies to the container's origin at its present
  // scale, so it still lands and is counted.
  const Vec2 to = goal ? container.WorldToLocal(goal->WorldPosition()) : Vec2();
  const Vec2 scale(goal ? GetHudScale(*goal) : GetNode().scale.x);

  SetImage(ApplePicture(*target_->apple, true));
  if (appleSpinCtrl) appleSpinCtrl->SetSprites(AppleSpinPictures(*target_->apple));
  GetNode().position = _previousPosition = from;
  WithAudio(&AudioManager::PlayAppleShieldBreak);
  PlayParticleSystem(shieldBreakEffect.Get());
  // Raised before Move, because a subscriber may reset the scale and kill tweens, as
  // BuildFlyingApple's does, which could undo a scaling already begun.
  onSpawned.Raise();
  Move(from, to, scale);
  if (rotateToMoveDirection) rotation_ = DoRotation();
  return true;
}

Routine AppleProgressIndicatorCtrl::Move(Vec2 from, Vec2 to, Vec2 scale) {
  if (moveDelay > 0) co_await Seconds(moveDelay);
  // The apple may have been disabled during the delay, in which case Land has settled it already.
  if (!flying_) co_return;
  if (scaleCtrl) scaleCtrl->Execute(scale);
  WithAudio(&AudioManager::PlayAppleFliesUp, flyUpSoundDelayMs);
  if (appleSpinCtrl) appleSpinCtrl->Play();
  if (arcMoveCtrl)
    arcMoveCtrl->Execute(from, to, [this] { Land(); });
  else
    Land();
}

void AppleProgressIndicatorCtrl::Land() {
  // Reached from the end of the arc and from OnDisable. Whichever comes first clears flying_, and
  // a second call does nothing.
  if (!std::exchange(flying_, false)) return;
  --AppleState::Get().ApplesToCollect;
  SetImageActive(false);
  SetTrailActive(false);
  WithAudio(&AudioManager::PlayAppleLands);
  PlayParticleSystem(landedEffect.Get());
  if (appleSpinCtrl) appleSpinCtrl->Stop();
  if (const auto target = std::exchange(target_, nullptr)) target->Collected.Raise();
}

void AppleProgressIndicatorCtrl::OnDisable() {
  Land();
  ArcMoveProgressIndicatorCtrl::OnDisable();
}

BaseIndicatorCtrl* AppleIndicatorSpawnableItem::Spawn(IndicatorCallback) {
  auto* indicator = GetIndicatorCtrlFromPool<AppleProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Node& container = Container();
  if (indicator->SpawnApple(GetCellAnchoredPosition(container), target, container)) return indicator;
  // Hidden again, since no flight began. The refused spawn did not set flying_, so OnDisable has
  // nothing of it to land.
  indicator->GetNode().SetActive(false);
  return nullptr;
}

void AppleIndicatorSpawnCtrl::SubscribeEvents() {
  AppleEvents::Get().AppleCollected.Subscribe(*this,
                                              [this](const std::shared_ptr<AppleTargetRTO>& target, const Cell& cell) {
                                                if (!target) return Log::Error("TARGET IS NULL FOR APPLE INDICATOR");
                                                auto item = std::make_shared<AppleIndicatorSpawnableItem>();
                                                item->SetType(IndicatorType::Apple);
                                                item->PoolCtrl = GetPool(IndicatorType::Apple);
                                                item->cell = cell;
                                                item->target = target;
                                                // An apple that cannot fly lands at once, or its row would never count
                                                // it.
                                                item->OnComplete = [target] { target->Collected.Raise(); };
                                                if (!item->PoolCtrl) return item->OnComplete();
                                                item->SpawnOrSettle();
                                              });
}

void AppleIndicatorSpawnCtrl::UnsubscribeEvents() { AppleEvents::Get().AppleCollected.Unsubscribe(*this); }

}  // namespace Kestrel
