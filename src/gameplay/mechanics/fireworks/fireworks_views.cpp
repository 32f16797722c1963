/*
 * Runs the classic firework from crate to burst. FireworksSpawnCtrl puts a crate on each firework
 * cell, and FireworksIndicatorSpawnableItem takes an indicator from the pool, starts its flight
 * and reports the spawn through FireworksState. The flight drops, arcs upward and ends in Explode,
 * which reports to FireworksState once per flight. Crates and the goal's row follow through
 * FireworksEvents, so neither holds a reference to the flying firework.
 */
#include "gameplay/mechanics/fireworks/fireworks_views.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/presentation/goal_movers.h"

namespace Kestrel {

void FireworksCrateCtrl::Init(GridTileUiCtrl& tile) {
  tile_ = tile;
  row_ = tile.RowIdx;
  col_ = tile.ColIdx;
  // Only a crate on a curtain cell hides and waits for the curtain; elsewhere the picture stays as
  // it is and nothing is subscribed.
  if (!tile.IsCoveredByCurtain && !tile.IsCurtainCell()) return;
  if (crateImage) crateImage->SetEnabled(false);
  CurtainEvents::Get().CurtainRowCleared.Subscribe(*this, [this](CurtainCtrl&, int row) { OnCurtainRowCleared(row); });
}

void FireworksCrateCtrl::OnCurtainRowCleared(int row) {
  // The event names a row, not a cell, so a crate whose own tile is still covered stays subscribed
  // for a later clear.
  if (row != row_ || (tile_ && tile_->IsCoveredByCurtain)) return;
  if (crateImage) crateImage->SetEnabled(true);
  CurtainEvents::Get().CurtainRowCleared.Unsubscribe(*this);
}

void FireworksCrateCtrl::OnEnable() {
  Listen(this, FireworksEvents::Get().FireworkSpawned, [this](const Cell& cell) {
    if (cell.RowIdx == row_ && cell.ColIdx == col_) onFireworkReleased.Raise();
  });
}

bool FireworksSpawnCtrl::CheckEnabled() const { return GameStates::Get().GameMode() == GameModes::Journey; }

// A board loaded again brings its own crates.
void FireworksSpawnCtrl::Init(Node& parentContainer) {
  // The list is emptied before the loop, so crates_ is ready for the new board while the old
  // crates are destroyed.
  for (const auto& crate : std::exchange(crates_, {}))
    if (crate) crate->GetNode().Destroy();
  BaseSpecialMechanicSpawnCtrl::Init(parentContainer);
}

void FireworksSpawnCtrl::Spawn(GridTileUiCtrl& tile) {
  if (!isEnabled || !tile.IsFireworksCell() || !ParentContainer || !fireworksCrateTemplate) return;
  auto& crate = Instantiate<FireworksCrateCtrl>(*ParentContainer, fireworksCrateTemplate);
  crate.GetNode().SetWorldPosition(tile.GetNode().WorldPosition());
  crate.Init(tile);
  crates_.emplace_back(crate);
}

BaseIndicatorCtrl* FireworksProgressIndicatorCtrl::Spawn(Vec2 from, Vec2 to, IndicatorCallback) {
  Node& node = GetNode();
  node.position = previousPosition_ = from;
  node.rotation = 0;
  // Explode does nothing unless this is set, so it has to be true before the flight starts.
  flying_ = true;
  onSpawned.Raise();
  Fly(from, to);
  return this;
}

void FireworksProgressIndicatorCtrl::OnEnable() {
  if (image) image->SetEnabled(true);
}

// One taken back mid-flight ends as if it had arrived, so that the goal's row still counts it.
void FireworksProgressIndicatorCtrl::OnDisable() {
  if (flying_)
    Explode();
  else
    SwitchOff();
}

Routine FireworksProgressIndicatorCtrl::Fly(Vec2 from, Vec2 to) {
  if (movementData.moveDelay > 0) co_await Seconds(movementData.moveDelay);
  // With the defaults, a firework from (0, 500) waits 0.3 seconds, then drops to (0, 400) in 0.2.
  const Vec2 lowered = from - Vec2(0, dropDistance);
  co_await Tweens::Move(GetNode(), lowered, dropDuration).SetEase(dropEase);

  if (trailEffect) trailEffect->Play();
  if (glowImage) {
    glowImage->SetEnabled(true);
    glowImage->color.a = glowMaxAlpha;
    glowTween_ = Tweens::Fade(*glowImage, glowMinAlpha, glowDuration / 2).SetLoops(kLoopForever, LoopType::Yoyo);
  }
  // Update measures movement from here, so the drop doesn't count toward the first turn.
  previousPosition_ = GetNode().position;
  turning_ = movementData.useRotation;

  Random& random = Random::Shared();
  const float spread = movementData.targetHorizontalVariance;
  // The classic board is the only one that flies these.
  const Vec2 end = to + Vec2(random.Range(-spread, spread), random.Range(movementData.yPositionExplodeVarianceMinOLD,
                                                                         movementData.yPositionExplodeVarianceMaxOLD));
  WithAudio(&AudioManager::PlayFireworksFlyArray);
  onMoveStarted.Raise();
  // Without an arc the firework bursts where the drop left it, and is still counted.
  if (arcMoveCtrl)
    arcMoveCtrl->Execute(lowered, end, [this] { Explode(); });
  else
    Explode();
}

void FireworksProgressIndicatorCtrl::Update() {
  if (!turning_) return;
  Node& node = GetNode();
  const Vec2 moved = node.position - previousPosition_;
  // Both sides are squared: a threshold of 5 means about 2.24 units in a frame. Shorter steps give
  // no steady direction.
  if (glm::dot(moved, moved) > movementData.rotationSpeedThreshold) {
    // The picture points up at rotation 0, hence the 90: a move straight up gives 0, one to the
    // right gives -90.
    const float heading = std::atan2(moved.y, moved.x) / kDegreesToRadians - 90;
    // Takes the short way round: from 170 to -170 the difference is -340, which becomes a turn of
    // 20.
    const float turn = std::remainder(heading - node.rotation, 360.f);
    node.rotation += turn * std::clamp(movementData.rotationSpeed * Time::Get().delta, 0.f, 1.f);
  }
  previousPosition_ = node.position;
}

void FireworksProgressIndicatorCtrl::Explode() {
  // The arc's end and OnDisable can both get here; only the first one counts the firework.
  if (!std::exchange(flying_, false)) return;
  SwitchOff();
  WithAudio(&AudioManager::PlayRandomFireworkExplosion);
  onMoveCompleted.Raise();
  FireworksState::SetFireworkExploded();
}

void FireworksProgressIndicatorCtrl::SwitchOff() {
  if (image) image->SetEnabled(false);
  if (glowImage) glowImage->SetEnabled(false);
  if (trailEffect) trailEffect->Stop();
  // The glow loops forever, so it has to be stopped by hand.
  glowTween_.Kill();
  turning_ = false;
  GetNode().rotation = 0;
}

BaseIndicatorCtrl* FireworksIndicatorSpawnableItem::Spawn(IndicatorCallback callback) {
  auto* indicator = GetIndicatorCtrlFromPool<FireworksProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Node& container = Container();
  const Vec2 from = GetCellAnchoredPosition(container);
  indicator->Spawn(from, {from.x, container.LocalRect().max.y}, std::move(callback));
  FireworksState::SetFireworkSpawned(cell);
  return indicator;
}

int FireworksHudItemViewCtrl::GetCurrentGoalProgress() {
  // Once all are done the row shows its full target instead of the journey's own count.
  if (FireworksState::DidCompleteFireworks()) return CurrentGoalTarget();
  return JourneyGoalProgress();
}

void FireworksHudItemViewCtrl::SubscribeGoalEvents() {
  FireworksEvents::Get().FireworkExploded.Subscribe(*this, [this] { SetProgress(_currentCount + 1); });
}

void FireworksHudItemViewCtrl::UnsubscribeGoalEvents() { FireworksEvents::Get().FireworkExploded.Unsubscribe(*this); }

}  // namespace Kestrel
