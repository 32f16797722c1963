/*
 * Turns collected multipliers and scored points into indicators that appear on the board or fly to
 * the goal HUD. An event handler of the spawner builds an item that holds its pool and its
 * starting data, and puts it in a queue. A routine takes items out one at a time after a delay,
 * and each takes an indicator from its pool and starts it. Which events are heard is settled each
 * time the spawner is enabled, from the game mode, the level's goals and the layers on the board.
 * A score indicator carries its points with it and hands them to the HUD when it lands.
 */
#include "gameplay/presentation/goal_indicators.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/collecting.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/score_state.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

void ArcMoveProgressIndicatorCtrl::OnEnable() {
  SetImageActive(true);
  SetTrailActive(true);
}

void ArcMoveProgressIndicatorCtrl::OnDisable() {
  // Taken back on the way, by its pool's timer or a reset: whatever waits for its landing must not wait for ever.
  if (inFlight_) MoveCompleted();
  SetImageActive(false);
  SetTrailActive(false);
  // An indicator that was turning goes back to zero rotation, so its next flight does not begin at
  // the old angle.
  if (rotateToMoveDirection && rotation_.IsRunning()) {
    rotation_.Stop();
    GetNode().rotation = 0;
  }
}

// inFlight_ means that a landing is still owed. It is set before the delay, so that a disable
// during the wait settles the landing too.
Routine ArcMoveProgressIndicatorCtrl::DoMove(Vec2 from, Vec2 to, Vec2 scale) {
  inFlight_ = true;
  if (moveDelay > 0) co_await Seconds(moveDelay);
  // OnDisable may have completed the move during the wait; going on would start a flight that has
  // already landed.
  if (!inFlight_) co_return;
  if (arcMoveCtrl)
    arcMoveCtrl->Execute(from, to, [this] {
      // The arc may end after OnDisable has landed the indicator, and the check keeps it to one
      // landing per flight.
      if (inFlight_) MoveCompleted();
    });
  if (scaleCtrl) scaleCtrl->Execute(scale);
  WithAudio(&AudioManager::PlayGemFlyUp, flyUpSoundDelayMs);
  if (!arcMoveCtrl) MoveCompleted();
}

void ArcMoveProgressIndicatorCtrl::MoveCompleted() {
  inFlight_ = false;
  SetImageActive(false);
  SetTrailActive(false);
  PlayParticleSystem(landedEffect.Get());
}

Routine ArcMoveProgressIndicatorCtrl::DoRotation() {
  for (;;) {
    const Vec2 position = GetNode().position;
    if (rotateToMoveDirection) {
      const Vec2 travel = position - _previousPosition;
      // A frame without movement has no direction, so the last angle stays.
      if (travel != Vec2()) {
        // The picture points up at zero rotation: travel straight up gives 90 - 90 = 0, and travel
        // to the right gives 0 - 90 = -90.
        const float angle = std::atan2(travel.y, travel.x) * 180 / std::numbers::pi_v<float> - 90;
        // The cap stops a long frame from turning past the angle: a speed of 10 and a frame of 0.2
        // seconds give 2, which becomes 1.
        const float t = std::min(_rotationSpeed * Time::Get().delta, 1.f);
        // The remainder picks the shorter way round: from 170 to -170 the difference is -340,
        // which becomes a turn of 20.
        const float turn = std::remainder(angle - GetNode().rotation, 360.f);
        GetNode().rotation += turn * t;
      }
    }
    _previousPosition = position;
    co_await NextFrame();
  }
}

// The scale at which this indicator is as wide as the target. A target 60 wide at scale 1.5 and an
// indicator 120 wide give 1.5 * 60 / 120 = 0.75, and both show 90 wide.
float ArcMoveProgressIndicatorCtrl::GetHudScale(const Node& target) const {
  const float width = GetNode().RectSize().x;
  // An indicator without a width keeps its size.
  return width > 0 ? target.scale.x * (target.RectSize().x / width) : target.scale.x;
}

void ArcMoveProgressIndicatorCtrl::SetImage(Sprite sprite) {
  if (image) image->sprite = std::move(sprite);
}

void ArcMoveProgressIndicatorCtrl::SetImageActive(bool active) {
  for (const Handle<Image>& picture : {image, glow})
    if (picture) picture->SetEnabled(active);
}

void ArcMoveProgressIndicatorCtrl::SetTrailActive(bool active) {
  if (!trailEffect) return;
  if (active)
    trailEffect->Play();
  else
    trailEffect->Stop();
}

Vec2 ArcMoveProgressIndicatorCtrl::Velocity() const {
  return (GetNode().position - _previousPosition) * Time::Get().delta;
}

void ArcMoveProgressIndicatorCtrl::PlayParticleSystem(ParticleSystem* effect) {
  if (effect) effect->Play();
}

BaseIndicatorCtrl* MultiplierIndicatorCtrl::Spawn(Vec2 from, Vec2, IndicatorCallback) {
  GetNode().position = from;
  onSpawned.Raise();
  return this;
}

// The general form carries neither points nor a HUD, so it starts nothing; score items call the
// overload below.
BaseIndicatorCtrl* ScoreProgressIndicatorCtrl::Spawn(Vec2, Vec2, IndicatorCallback) { return nullptr; }

void ScoreProgressIndicatorCtrl::Spawn(Vec2 from, Vec2 to, int pointsScored, Handle<ScoreGoalHudCtrl> scoreHud) {
  from.y += scoreSpawnYOffset;
  if (const Node* parent = GetNode().Parent(); board && parent) {
    // The board's rectangle is in world space, so the start goes there to be clamped and then back
    // to the parent's space. With a board from 0 to 10 and a reach of 1, a start at 9.5 moves to
    // 9. The board must measure at least twice the reach, or the clamp has no valid range.
    const Rect inside = board->WorldRect();
    const Affine toWorld = parent->ToWorld();
    from = toWorld.Inverse() * glm::clamp(toWorld * from, inside.min + reach, inside.max - reach);
  }
  GetNode().position = from;
  if (text) text->text = fmt::format("+{}", pointsScored);
  points_ = pointsScored;
  scoreHud_ = scoreHud;
  onSpawned.Raise();
  // Without a mover the points count at once, and neither move event is raised.
  if (!arcMover) return Land();
  arcMover->Execute(from, to, [this] {
    Land();
    onMoveCompleted.Raise();
  });
  onMoveStarted.Raise();
}

// Taking the points leaves 0 behind, so a second call adds nothing.
void ScoreProgressIndicatorCtrl::Land() {
  // The points count once, whether they land or are taken back on the way.
  if (const int points = std::exchange(points_, 0); points > 0 && scoreHud_) scoreHud_->AddPoints(points);
}

// Without an indicator there is no landing to wait for, so OnComplete runs at once.
BaseIndicatorCtrl* IndicatorSpawnableItem::SpawnOrSettle(IndicatorCallback callback) {
  BaseIndicatorCtrl* indicator = Spawn(std::move(callback));
  if (!indicator && OnComplete) OnComplete();
  return indicator;
}

Node& IndicatorSpawnableItem::Container() const {
  Node& pool = PoolCtrl->GetNode();
  return PoolCtrl->PoolContainer ? *PoolCtrl->PoolContainer : pool;
}

// The tile's place is measured relative to the container. Without a UI manager, a grid or a tile
// for the cell, OriginPosition is returned as it stands.
Vec2 GameMechanicIndicatorSpawnableItem::GetCellAnchoredPosition(const Node& container) const {
  const UiManager* ui = UiManager::Instance();
  if (ui && ui->GridCtrl)
    if (const GridTileUiCtrl* tile = ui->GridCtrl->GetGridTileUiCtrlForPosition(cell.RowIdx, cell.ColIdx))
      return UiHelpers::GetRelativeCellPosition(*tile, container);
  return {OriginPosition.x, OriginPosition.y};
}

BaseIndicatorCtrl* MultiplierIndicatorSpawnableItem::Spawn(IndicatorCallback callback) {
  auto* indicator = GetIndicatorCtrlFromPool<MultiplierIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Vec2 at = GetCellAnchoredPosition(Container());
  return indicator->Spawn(at, at, std::move(callback));
}

BaseIndicatorCtrl* ScoreIndicatorSpawnableItem::Spawn(IndicatorCallback) {
  auto* indicator = GetIndicatorCtrlFromPool<ScoreProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Vec2 to = scoreHud ? scoreHud->GetScoreRectPosition(Container()) : Vec2();
  indicator->Spawn(fromPoint, to, pointsScored, scoreHud);
  return indicator;
}

IndicatorPoolCtrl* FindIndicatorPool(std::span<const Handle<IndicatorPoolCtrl>> pools, IndicatorType type) {
  for (const Handle<IndicatorPoolCtrl>& pool : pools)
    if (pool && pool->MatchesIndicatorType(type)) return pool.Get();
  return nullptr;
}

// The queue is emptied first, so that no waiting item spawns into the pools after their reset.
// Those items are dropped without SpawnOrSettle.
void IndicatorSpawnCtrl::ClearIndicators() {
  _indicatorQueue.clear();
  for (const Handle<IndicatorPoolCtrl>& pool : indicatorPools)
    if (pool) pool->ResetSpawned();
}

void IndicatorSpawnCtrl::OnEnable() {
  queue_ = RunQueue();
  SubscribeEvents();
}

// Items still queued are kept, and the routine of the next OnEnable goes on with them.
void IndicatorSpawnCtrl::OnDisable() {
  queue_.Stop();
  UnsubscribeEvents();
}

Routine IndicatorSpawnCtrl::RunQueue() {
  for (;;) {
    if (_indicatorQueue.empty()) {
      co_await NextFrame();
      continue;
    }
    // Even a lone item waits: with a delay of 0.2, three queued together appear after about 0.2,
    // 0.4 and 0.6 seconds.
    co_await Seconds(spawnDelayWhenMultipleIndicators);
    // ClearIndicators may have emptied the queue during the wait, and front() needs an item.
    if (_indicatorQueue.empty()) continue;
    const std::shared_ptr<IndicatorSpawnableItem> item = std::move(_indicatorQueue.front());
    _indicatorQueue.pop_front();
    item->SpawnOrSettle();
  }
}

namespace {

const MechanicViews* ViewsOfGoal(JourneyGoalType kind) {
  const Mechanic* mechanic = MechanicOfGoal(kind);
  return mechanic ? mechanic->views : nullptr;
}

// A goal of this kind has flights that its watch sends.
bool WatchedByGoal(const MechanicViews* views) { return views && views->watchCollected && !views->watchedInEveryLevel; }

// The board holds the layer of a mechanic that is watched in every level.
bool BoardNeedsSpawner() {
  return std::ranges::any_of(AllMechanics(), [](const Mechanic* mechanic) {
    return mechanic->views && mechanic->views->watchedInEveryLevel &&
           DoesCurrentLevelIncludeMechanicQry::Execute(mechanic->layer);
  });
}

}  // namespace

void GameMechanicIndicatorSpawnCtrl::OnCreate() {
  // Its object may be off by then: it switches itself off in a level whose goals need no indicator.
  GameEvents::Get().OnGridDataInitialised.Subscribe(*this, [this] { WakeForBoardLayers(); });
}

void GameMechanicIndicatorSpawnCtrl::WakeForBoardLayers() {
  if (!GetNode().IsActiveSelf() && BoardNeedsSpawner()) GetNode().SetActive(true);
}

// Gains are measured from here, so a score that is already there at the start does not fly as new
// points.
void GameMechanicIndicatorSpawnCtrl::OnStart() { _previousScore = ScoreState::GetCurrentScore(); }

void GameMechanicIndicatorSpawnCtrl::SubscribeEvents() {
  MultiplierEvents::Get().MultiplierCollected.Subscribe(*this,
                                                        [this](const Cell& cell) { OnMultiplierCollected(cell); });
  if (GameStates::Get().GameMode() != GameModes::Journey) return;
  ForEachViews(AllMechanics(), [this](const MechanicViews& views) {
    if (views.watchedInEveryLevel && views.watchCollected) views.watchCollected(*this, true);
  });

  bool seen = false;
  if (const auto targets = GetEnabledLevelGoalsQry::Execute()) {
    for (const JourneyGoalTargetDataModel& target : *targets) {
      const JourneyGoalType kind = GetJourneyGoalsTypeQry::Execute(target.targetType);
      if (kind == JourneyGoalType::None) Log::Info("Unmanaged mechanic type. Please handle {}", EnumName(kind));
      Watch(kind);
      // Boxes are watched like other goals, but on their own they are no reason to keep the
      // spawner on; the checks below then decide.
      seen |= kind != JourneyGoalType::None && kind != JourneyGoalType::Boxes;
    }
  }
  if (seen) return;
  if (BoardNeedsSpawner()) return;
  // No target has settled it, so the level's own goal kind does: score or a watched kind is
  // subscribed, and for others the object goes off unless the mechanic's views keep it on.
  const JourneyGoalType kind = JourneyLevel::Get().GoalType();
  const MechanicViews* views = ViewsOfGoal(kind);
  if (kind == JourneyGoalType::Score || WatchedByGoal(views))
    Watch(kind);
  else if (!views || !views->keepsSpawnerOn)
    GetNode().SetActive(false);
}

void GameMechanicIndicatorSpawnCtrl::Watch(JourneyGoalType kind) {
  if (kind == JourneyGoalType::Score) {
    // A level with two score targets comes here twice; unsubscribing first leaves a single
    // subscription.
    ScoreEvents::Get().PointsScoredWithIData.Unsubscribe(*this);
    ScoreEvents::Get().PointsScoredWithIData.Subscribe(
        *this, [this](const IData* shape, const PointsScoredDto& points) { OnPointsScored(shape, points); });
  } else if (const MechanicViews* views = ViewsOfGoal(kind); WatchedByGoal(views)) {
    views->watchCollected(*this, true);
  }
}

void GameMechanicIndicatorSpawnCtrl::UnsubscribeEvents() {
  MultiplierEvents::Get().MultiplierCollected.Unsubscribe(*this);
  ScoreEvents::Get().PointsScoredWithIData.Unsubscribe(*this);
  // This covers all mechanics, not just those of the current goals, so it need not know what
  // SubscribeEvents chose.
  ForEachViews(AllMechanics(), [this](const MechanicViews& views) {
    if (views.watchCollected) views.watchCollected(*this, false);
  });
}

void GameMechanicIndicatorSpawnCtrl::OnShapeDropped(Vec2 worldPosition) { lastDrop_ = worldPosition; }

void GameMechanicIndicatorSpawnCtrl::OnPointsScored(const IData* shape, const PointsScoredDto&) {
  const int score = ScoreState::GetCurrentScore();
  IndicatorPoolCtrl* pool = GetPool(IndicatorType::Score);
  // The gain comes from the total score, not from the event: from 100 to 130 it is 30. If there is
  // no pool, _previousScore stays at 100, and a later call at 150 sends 50.
  const int gain = score - _previousScore;
  if (!pool || gain <= 0) return;
  auto item = std::make_shared<ScoreIndicatorSpawnableItem>();
  item->PoolCtrl = pool;
  Node& container = pool->PoolContainer ? *pool->PoolContainer : pool->GetNode();
  // Points without a shape, or before any drop, start from the container's zero point.
  item->fromPoint = shape && lastDrop_ ? container.WorldToLocal(*lastDrop_) : Vec2();
  item->pointsScored = gain;
  item->scoreHud = scoreGoalHudCtrl;
  Enqueue(std::move(item));
  _previousScore = score;
}

void GameMechanicIndicatorSpawnCtrl::OnMultiplierCollected(const Cell& cell) {
  IndicatorPoolCtrl* pool = GetPool(IndicatorType::Multiplier);
  if (!pool) return;
  auto item = std::make_shared<MultiplierIndicatorSpawnableItem>();
  item->SetType(IndicatorType::Multiplier);
  item->PoolCtrl = pool;
  // Only the cell is stored; its position is worked out when the queue reaches the item.
  item->cell = cell;
  Enqueue(std::move(item));
}

}  // namespace Kestrel
