#include "gameplay/mechanics/goal_indicators.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/collecting.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/fireworks/fireworks_views.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/gems/gem_goal_views.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/mechanics/goal_movers.h"
#include "gameplay/mechanics/level_goal_queries.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/sound_cues.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_events.h"
#include "gameplay/session/game_states.h"
#include "gameplay/session/journey_level.h"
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
  if (rotateToMoveDirection && rotation_.IsRunning()) {
    rotation_.Stop();
    GetNode().rotation = 0;
  }
}

Routine ArcMoveProgressIndicatorCtrl::DoMove(Vec2 from, Vec2 to, Vec2 scale) {
  inFlight_ = true;
  if (moveDelay > 0) co_await Seconds(moveDelay);
  if (!inFlight_) co_return;
  if (arcMoveCtrl)
    arcMoveCtrl->Execute(from, to, [this] {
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
      if (travel != Vec2()) {
        const float angle = std::atan2(travel.y, travel.x) * 180 / std::numbers::pi_v<float> - 90;
        const float t = std::min(_rotationSpeed * Time::Get().delta, 1.f);
        const float turn = std::remainder(angle - GetNode().rotation, 360.f);
        GetNode().rotation += turn * t;
      }
    }
    _previousPosition = position;
    co_await NextFrame();
  }
}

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

BaseIndicatorCtrl* ScoreProgressIndicatorCtrl::Spawn(Vec2, Vec2, IndicatorCallback) { return nullptr; }

void ScoreProgressIndicatorCtrl::Spawn(Vec2 from, Vec2 to, int pointsScored, Handle<ScoreGoalHudCtrl> scoreHud) {
  from.y += scoreSpawnYOffset;
  GetNode().position = from;
  if (text) text->text = fmt::format("+{}", pointsScored);
  points_ = pointsScored;
  scoreHud_ = scoreHud;
  onSpawned.Raise();
  if (!arcMover) return Land();
  arcMover->Execute(from, to, [this] {
    Land();
    onMoveCompleted.Raise();
  });
  onMoveStarted.Raise();
}

void ScoreProgressIndicatorCtrl::Land() {
  // The points count once, whether they land or are taken back on the way.
  if (const int points = std::exchange(points_, 0); points > 0 && scoreHud_) scoreHud_->AddPoints(points);
}

BaseIndicatorCtrl* IndicatorSpawnableItem::SpawnOrSettle(IndicatorCallback callback) {
  BaseIndicatorCtrl* indicator = Spawn(std::move(callback));
  if (!indicator && OnComplete) OnComplete();
  return indicator;
}

Node& IndicatorSpawnableItem::Container() const {
  Node& pool = PoolCtrl->GetNode();
  return PoolCtrl->PoolContainer ? *PoolCtrl->PoolContainer : pool;
}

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

void IndicatorSpawnCtrl::ClearIndicators() {
  _indicatorQueue.clear();
  for (const Handle<IndicatorPoolCtrl>& pool : indicatorPools)
    if (pool) pool->ResetSpawned();
}

void IndicatorSpawnCtrl::OnEnable() {
  queue_ = RunQueue();
  SubscribeEvents();
}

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
    co_await Seconds(spawnDelayWhenMultipleIndicators);
    if (_indicatorQueue.empty()) continue;
    const std::shared_ptr<IndicatorSpawnableItem> item = std::move(_indicatorQueue.front());
    _indicatorQueue.pop_front();
    item->SpawnOrSettle();
  }
}

void GameMechanicIndicatorSpawnCtrl::OnCreate() {
  // Its object may be off by then: it switches itself off in a level whose goals need no indicator.
  GameEvents::Get().OnGridDataInitialised.Subscribe(*this, [this] { WakeForCurtains(); });
}

void GameMechanicIndicatorSpawnCtrl::WakeForCurtains() {
  if (!GetNode().IsActiveSelf() && DoesCurrentLevelIncludeMechanicQry::Execute(MechanicBlockTypes::Curtain))
    GetNode().SetActive(true);
}

void GameMechanicIndicatorSpawnCtrl::OnStart() { _previousScore = ScoreState::GetCurrentScore(); }

void GameMechanicIndicatorSpawnCtrl::SubscribeEvents() {
  MultiplierEvents::Get().MultiplierCollected.Subscribe(*this,
                                                        [this](const Cell& cell) { OnMultiplierCollected(cell); });
  if (GameStates::Get().GameMode() != GameModes::Journey) return;
  CurtainEvents::Get().CurtainBlockCollected.Subscribe(
      *this,
      [this](const CurtainBlockIndicatorDto& block, CurtainCtrl& curtain) { OnCurtainBlockCollected(block, curtain); });

  bool seen = false;
  if (const auto targets = GetEnabledLevelGoalsQry::Execute()) {
    for (const JourneyGoalTargetDataModel& target : *targets) {
      const JourneyGoalType kind = GetJourneyGoalsTypeQry::Execute(target.targetType);
      if (kind == JourneyGoalType::None) Log::Info("Unmanaged mechanic type. Please handle {}", EnumName(kind));
      Watch(kind);
      seen |= kind != JourneyGoalType::None && kind != JourneyGoalType::Boxes;
    }
  }
  if (seen) return;
  if (DoesCurrentLevelIncludeMechanicQry::Execute(MechanicBlockTypes::Curtain)) return;
  switch (const JourneyGoalType kind = JourneyLevel::Get().GoalType()) {
    case JourneyGoalType::Score:
    case JourneyGoalType::Gems:
    case JourneyGoalType::Balloons:
    case JourneyGoalType::Fireworks:
    case JourneyGoalType::Flowers: Watch(kind); break;
    case JourneyGoalType::Butterflies: break;
    default: GetNode().SetActive(false); break;
  }
}

void GameMechanicIndicatorSpawnCtrl::Watch(JourneyGoalType kind) {
  switch (kind) {
    case JourneyGoalType::Score:
      ScoreEvents::Get().PointsScoredWithIData.Unsubscribe(*this);
      ScoreEvents::Get().PointsScoredWithIData.Subscribe(
          *this, [this](const IData* shape, const PointsScoredDto& points) { OnPointsScored(shape, points); });
      break;
    case JourneyGoalType::Gems:
      GemEvents::Get().GemCollected.Unsubscribe(*this);
      GemEvents::Get().GemCollected.Subscribe(*this, [this](const std::shared_ptr<GemTargetDataModel>& target,
                                                            const Cell& cell) { OnGemCollected(target, cell); });
      break;
    case JourneyGoalType::Balloons: {
      auto& events = BalloonEvents::Get();
      events.BalloonCollected.Unsubscribe(*this);
      events.BalloonCollectedWithNoGoal.Unsubscribe(*this);
      events.BalloonCollected.Subscribe(
          *this, [this](const BalloonEvents::Target& target, const Cell& cell) { OnBalloonCollected(target, cell); });
      events.BalloonCollectedWithNoGoal.Subscribe(*this, [this](const Cell& cell) {
        Log::Info("BalloonCollectedWithNoGoal");
        OnBalloonCollected(nullptr, cell);
      });
      break;
    }
    case JourneyGoalType::Fireworks:
      FireworksEvents::Get().FireworkCollected.Unsubscribe(*this);
      FireworksEvents::Get().FireworkCollected.Subscribe(*this,
                                                         [this](const Cell& cell) { OnFireworkCollected(cell); });
      break;
    case JourneyGoalType::Flowers:
      FlowerEvents::Get().FlowerCollected.Unsubscribe(*this);
      FlowerEvents::Get().FlowerCollected.Subscribe(
          *this, [this](const std::shared_ptr<FlowerTargetRTO>& target, const Cell& cell) {
            OnFlowerCollected(target, cell);
          });
      break;
    default: break;
  }
}

void GameMechanicIndicatorSpawnCtrl::UnsubscribeEvents() {
  MultiplierEvents::Get().MultiplierCollected.Unsubscribe(*this);
  ScoreEvents::Get().PointsScoredWithIData.Unsubscribe(*this);
  GemEvents::Get().GemCollected.Unsubscribe(*this);
  BalloonEvents::Get().BalloonCollected.Unsubscribe(*this);
  BalloonEvents::Get().BalloonCollectedWithNoGoal.Unsubscribe(*this);
  FireworksEvents::Get().FireworkCollected.Unsubscribe(*this);
  CurtainEvents::Get().CurtainBlockCollected.Unsubscribe(*this);
  FlowerEvents::Get().FlowerCollected.Unsubscribe(*this);
}

// Without a pool for it, a block lands at once: its curtain must still count it and open.
void GameMechanicIndicatorSpawnCtrl::OnCurtainBlockCollected(const CurtainBlockIndicatorDto& block,
                                                             CurtainCtrl& curtain) {
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(
      DynamicGridElements::DynamicGridElement_Mechanic_Curtains);
  const Handle<CurtainCtrl> landing = curtain;
  IndicatorPoolCtrl* pool = GetPool(IndicatorType::CurtainBlock);
  if (!pool) return LandCurtainBlock(landing, {});
  auto item = std::make_shared<CurtainBlockIndicatorSpawnableItem>();
  item->PoolCtrl = pool;
  item->origin = block.Origin;
  item->blockValue = block.BlockValue;
  item->curtain = landing;
  if (curtain.GoalCtrl) item->goalRect = curtain.GoalCtrl->goalRect;
  if (const UiManager* ui = UiManager::Instance(); ui && ui->GridCtrl) item->board = ui->GridCtrl->GetNode();
  item->OnComplete = [landing] { LandCurtainBlock(landing, {}); };
  Enqueue(std::move(item));
}

// As with curtains, a flower without a pool lands at once, so that its row counts it and its seeds are thrown.
void GameMechanicIndicatorSpawnCtrl::OnFlowerCollected(const std::shared_ptr<FlowerTargetRTO>& target,
                                                       const Cell& cell) {
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(DynamicGridElements::DynamicGridElement_Mechanic_Flowers);
  IndicatorPoolCtrl* pool = GetPool(IndicatorType::Flower);
  if (!pool) return LandFlower(target, cell);
  auto item = std::make_shared<FlowerIndicatorSpawnableItem>();
  item->SetType(IndicatorType::Flower);
  item->PoolCtrl = pool;
  item->cell = cell;
  item->flowerTarget = target;
  item->OnComplete = [target, cell] { LandFlower(target, cell); };
  Enqueue(std::move(item));
}

// A gem that cannot fly lands at once: its row counts it all the same.
void GameMechanicIndicatorSpawnCtrl::OnGemCollected(const std::shared_ptr<GemTargetDataModel>& target,
                                                    const Cell& cell) {
  auto item = std::make_shared<GemIndicatorSpawnableItem>();
  item->SetType(IndicatorType::Gem);
  item->PoolCtrl = GetPool(IndicatorType::Gem);
  item->cell = cell;
  item->gemTarget = target;
  item->OnComplete = [target] {
    if (target) target->OnCollected.Raise();
  };
  if (!item->PoolCtrl) return item->OnComplete();
  Enqueue(std::move(item));
}

void GameMechanicIndicatorSpawnCtrl::OnBalloonCollected(std::shared_ptr<BalloonTargetDataModel> target,
                                                        const Cell& cell) {
  IndicatorPoolCtrl* pool = GetPool(IndicatorType::Balloon);
  auto item = std::make_shared<BalloonIndicatorSpawnableItem>();
  item->SetType(IndicatorType::Balloon);
  item->PoolCtrl = pool;
  item->cell = cell;
  item->balloonTarget = std::move(target);
  // Without a pool the bunch still lets its balloon go, and the goal's row counts it at once.
  if (!pool) return void(item->Spawn({}));
  Enqueue(std::move(item));
}

void GameMechanicIndicatorSpawnCtrl::OnFireworkCollected(const Cell& cell) {
  auto item = std::make_shared<FireworksIndicatorSpawnableItem>();
  item->SetType(IndicatorType::Firework);
  item->PoolCtrl = GetPool(IndicatorType::Firework);
  item->cell = cell;
  item->OnComplete = [cell] {
    FireworksState::SetFireworkSpawned(cell);
    FireworksState::SetFireworkExploded();
  };
  if (!item->PoolCtrl) return item->OnComplete();
  Enqueue(std::move(item));
}

void GameMechanicIndicatorSpawnCtrl::OnShapeDropped(Vec2 worldPosition) { lastDrop_ = worldPosition; }

void GameMechanicIndicatorSpawnCtrl::OnPointsScored(const IData* shape, const PointsScoredDto&) {
  const int score = ScoreState::GetCurrentScore();
  IndicatorPoolCtrl* pool = GetPool(IndicatorType::Score);
  const int gain = score - _previousScore;
  if (!pool || gain <= 0) return;
  auto item = std::make_shared<ScoreIndicatorSpawnableItem>();
  item->PoolCtrl = pool;
  Node& container = pool->PoolContainer ? *pool->PoolContainer : pool->GetNode();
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
  item->cell = cell;
  Enqueue(std::move(item));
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
