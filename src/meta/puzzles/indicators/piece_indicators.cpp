/*
 * Takes piece indicators from a request to their landing. The queuer raises one event for each
 * newly unlocked piece; the spawn controller turns such events, and those for grand prizes, into
 * queued items with both ends in the pool container's space. A spawned item takes an indicator
 * from its pool and starts the flight. The landing runs the callbacks and then deactivates the
 * node, which stops the routines.
 */
#include "meta/puzzles/indicators/piece_indicators.h"

#include "engine/ui/particles.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "shared/palefern/math_utils.h"
#include "shared/services/settings_state.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

constexpr std::string_view kGachaContext = "gacha";

// Null when there is no UI manager; Enqueue then leaves that end of the flight at zero.
Node* HudTarget(const std::string& key) {
  const UiManager* ui = UiManager::Instance();
  return ui ? ui->GetHudTargetRectTransform(key) : nullptr;
}

}  // namespace

BaseIndicatorCtrl* PendingPieceProgressIndicatorCtrl::Spawn(Vec2 from, Vec2 to, IndicatorCallback onComplete) {
  if (onComplete)
    onMoveCompleted.Subscribe(
        *this, [this, onComplete = std::move(onComplete)] { onComplete({.Instance = *this, .Velocity = {}}); });
  if (!GetNode().IsActive()) return nullptr;
  // Both routines are kept in members so that OnDisable can stop them when the node goes inactive
  // in mid-flight.
  move_ = DoMove(from, to);
  if (rotateToMoveDirection) rotation_ = DoRotation();
  return this;
}

// Also runs at the end of a normal flight, through MoveCompleted. The rotation is put back so that
// the next use of this pooled node doesn't start tilted.
void PendingPieceProgressIndicatorCtrl::OnDisable() {
  SetTrailActive(false);
  move_.Stop();
  rotation_.Stop();
  if (rotateToMoveDirection) GetNode().rotation = 0;
}

void PendingPieceProgressIndicatorCtrl::SetTrailActive(bool active) {
  if (!trailEffect) return;
  if (active)
    trailEffect->Play();
  else
    trailEffect->Stop();
}

Routine PendingPieceProgressIndicatorCtrl::DoMove(Vec2 from, Vec2 to) {
  // The picture is put at its start before the delay, or it would wait wherever the last flight
  // left it. What moves is the arc mover's target if it has one, otherwise the mover's own node.
  if (arcMoveCtrl) (arcMoveCtrl->moveTarget ? *arcMoveCtrl->moveTarget : arcMoveCtrl->GetNode()).position = from;
  onSpawned.Raise();
  co_await Seconds(moveDelay);
  if (arcMoveCtrl) arcMoveCtrl->Execute(from, to, [this] { MoveCompleted(); });
  if (scaleCtrl) scaleCtrl->Execute(endScale);
  onMoveStarted.Raise();
}

Routine PendingPieceProgressIndicatorCtrl::DoRotation() {
  for (;;) {
    const Vec2 position = GetNode().position;
    // A frame without movement has no direction and keeps the angle; atan2(0, 0) would give 0 and
    // turn the node towards -90.
    if (const Vec2 travel = position - _previousPosition; travel != Vec2()) {
      // Taking off 90 makes travel along +y the unrotated pose: (0, 1) gives 90 - 90 = 0, and (1,
      // 0) gives -90.
      const float angle = std::atan2(travel.y, travel.x) * 180 / std::numbers::pi_v<float> - 90;
      // The shorter way round, within 180 degrees either way: from 170 to -170 the difference is
      // -340, which becomes a turn of 20.
      const float turn = std::remainder(angle - GetNode().rotation, 360.f);
      // Turns by a share of what is left, so it slows as it nears the direction. At speed 10 a
      // frame of 0.02 s covers a fifth; from 0.1 s on the share is capped at 1, so a long frame
      // can't overshoot.
      GetNode().rotation += turn * std::min(_rotationSpeed * Time::Get().delta, 1.f);
    }
    _previousPosition = position;
    co_await NextFrame();
  }
}

void PendingPieceProgressIndicatorCtrl::MoveCompleted() {
  onMoveCompleted.Raise();
  // Each Spawn subscribes its own callback, so the list is emptied after the landing, or the
  // node's next flight would call this one's again. This drops every subscriber, so a listener
  // meant to last must subscribe again for each flight.
  onMoveCompleted.Clear();
  GetNode().SetActive(false);
}

BaseIndicatorCtrl* PendingPieceIndicatorSpawnableItem::Spawn(IndicatorCallback callback) {
  auto* indicator = GetIndicatorCtrlFromPool<PendingPieceProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  // The callbacks are held by the closure, not reached through the item, so the landing doesn't
  // need the item to be alive. The spawner's callback runs before the item's own.
  return indicator->Spawn(from, to, [callback = std::move(callback), done = OnComplete](const auto& landed) {
    if (callback) callback(landed);
    if (done) done();
  });
}

void IQPuzzleIndicatorSpawnCtrl::SubscribeEvents() {
  IQPuzzleEvents& events = IQPuzzleEvents::Get();
  Listen(this, events.AddPendingPieceIndicator, [this] { OnPendingPieceIndicator(); });
  Listen(this, events.TriggerGrandPrizePieceIndicators,
         [this](const std::string& id) { OnGrandPrizePieceIndicator(id); });
  Listen(this, events.PuzzleCollectionOpened, [this] { OnCollectionOpened(); });
  AppState::Subscribe(AppState::DefaultContent, *this, [this] { OnSettingsStateChanged(); });
}

void IQPuzzleIndicatorSpawnCtrl::UnsubscribeEvents() { AppState::Unsubscribe(AppState::DefaultContent, *this); }

void IQPuzzleIndicatorSpawnCtrl::OnSettingsStateChanged() {
  if (AppState::GetState(AppState::DefaultContent) == SettingsState::SettingsUiStateKey) ClearIndicators();
}

void IQPuzzleIndicatorSpawnCtrl::Enqueue(IndicatorPoolCtrl& pool, const Node* from, const Node* to,
                                         std::function<void()> onComplete) {
  auto item = std::make_shared<PendingPieceIndicatorSpawnableItem>();
  // A pool that serves both types counts as a grand-prize pool.
  item->SetType(HasFlag(pool.indicatorTypes, IndicatorType::GrandPrizePuzzlePiece)
                    ? IndicatorType::GrandPrizePuzzlePiece
                    : IndicatorType::PuzzlePiece);
  item->PoolCtrl = pool;
  const Node& container = pool.PoolContainer ? *pool.PoolContainer : pool.GetNode();
  // Both positions are taken now, when the request is made; a node that moves while the item is
  // queued doesn't change the flight.
  if (from) item->from = Palefern::VectorUtils::GetRelativePosition(from, &container);
  if (to) item->to = Palefern::VectorUtils::GetRelativePosition(to, &container);
  item->OnComplete = std::move(onComplete);
  IndicatorSpawnCtrl::Enqueue(std::move(item));
}

void IQPuzzleIndicatorSpawnCtrl::OnPendingPieceIndicator() {
  auto* pool = GetPool(IndicatorType::PuzzlePiece);
  if (!pool) return;
  Enqueue(*pool, pendingPieceIndicatorSpawn.Get(), HudTarget(UIManagerHudTargetIds::IQPuzzleMainMenuButton));
}

void IQPuzzleIndicatorSpawnCtrl::OnGrandPrizePieceIndicator(const std::string& puzzleId) {
  auto* pool = GetPool(IndicatorType::GrandPrizePuzzlePiece);
  const auto puzzle = GetPuzzleQry::Execute(puzzleId);
  const auto grandPrize = GetCurrentGrandPrizeQry::Execute();
  // Every grand prize is complete: there is no card to fly to, and what would fly there was lost.
  if (!pool || !puzzle || puzzle->completionRewardAmount == 0 || !grandPrize) return;
  const int count = puzzle->completionRewardAmount;
  // Each landing raises the first event and the last queued one also raises the final event: for
  // an amount of 3, that is three and then one. The closure holds only a flag, so it depends on
  // neither the puzzle nor this controller.
  for (int i = 0; i < count; ++i)
    Enqueue(*pool, HudTarget(puzzleId), HudTarget(grandPrize->id), [last = i == count - 1] {
      IQPuzzleEvents::Get().GrandPrizePieceIndicatorLanded.Raise();
      if (last) IQPuzzleEvents::Get().FinalGrandPrizePieceIndicatorLanded.Raise();
    });
}

// Either condition may be met last, so both signals lead to the same attempt: an animation that
// ends while the gacha state isn't "none" fails CanTrigger, and the state's later change tries
// again.
void IQPuzzlePieceUnlockedIndicatorQueuerCtrl::OnCreate() {
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Subscribe(*this, [this] { OnLobbyAnimationFinished(); });
  AppState::Subscribe(kGachaContext, *this, [this] { TryTriggerAfterDelay(); });
}

void IQPuzzlePieceUnlockedIndicatorQueuerCtrl::OnDestroy() {
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Unsubscribe(*this);
  AppState::Unsubscribe(kGachaContext, *this);
}

bool IQPuzzlePieceUnlockedIndicatorQueuerCtrl::CanTrigger() const {
  return !triggered && !LobbyState::LobbyAnimationActive() && AppState::GetState(kGachaContext) == "none";
}

void IQPuzzlePieceUnlockedIndicatorQueuerCtrl::TryTriggerAfterDelay() {
  if (CanTrigger()) TriggerAddingPiecesToQueue();
}

void IQPuzzlePieceUnlockedIndicatorQueuerCtrl::TriggerAddingPiecesToQueue() {
  // Set before any event is raised, so a handler that leads back here can't start a second round.
  triggered = true;
  auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  if (!record) return;
  const auto section = GetIQPuzzlePuzzleConfigQry::Execute();
  // A missing section or a limit of 0 means the default of 10.
  const int limit = section && section->maxIndicators != 0 ? section->maxIndicators : MaxIndicatorCount;
  const int count = std::min(limit, record->piecesUnlockedSinceLastMainMenuIndicators);
  for (int i = 0; i < count; ++i) IQPuzzleEvents::Get().AddPendingPieceIndicator.Raise();
  // Cleared whole, not reduced by `count`: with 14 unlocked and a limit of 10, ten fly and the
  // other four aren't carried over. The record is then marked for saving, so that the cleared
  // count is kept.
  record->piecesUnlockedSinceLastMainMenuIndicators = 0;
  IQPuzzleProgressionState::MarkSaveDirty();
}

}  // namespace Kestrel
