/*
 * Runs a single butterfly as a machine of states, from its entry to its flight to the goal. A new
 * one moves to its cell, lands and idles; when its turn nears it waits for the next placed shape,
 * takes a new cell, launches and moves again. Clearing its cell sends it to the goal from whatever
 * state it is in. targetCell_ is the cell it holds in the grid, movementTargetCell_ a different
 * end for a flight started by a power-up. Routines and tweens outlast the moment that started
 * them, so their callbacks hold a weak state and act only while it is current.
 */
#include "gameplay/mechanics/butterflies/butterfly_ctrl.h"

#include "engine/anim/clip.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterflies_ctrl.h"
#include "gameplay/mechanics/butterflies/butterfly_lut.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "shared/content/game_server_state.h"
#include "shared/data/mechanic_configs.h"
#include "shared/debug/debug_options.h"

namespace Kestrel {
namespace {

using State = std::shared_ptr<ButterflyBaseState>;
using WeakState = std::weak_ptr<ButterflyBaseState>;

// While one does, flights are faster and landings shorter.
bool PowerupRuns() { return PowerupsGameplayState::Get().ActivePowerup != nullptr; }

// A max below min is lifted to min, so 4 and 2 ask for Next(4, 5) and not for a reversed range.
int Cycles(int min, int max) { return Random::Shared().Next(min, std::max(min, max) + 1); }

Tween Eased(Tween tween, const std::optional<Ease>& ease) {
  if (ease) tween.SetEase(*ease);
  return tween;
}

// Callbacks that outlive their state's turn do nothing.
std::function<void()> WhileCurrent(const WeakState& weak, std::function<void(ButterflyBaseState&)> action) {
  // The weak pointer does not keep a finished state alive, while the lock holds it for the length
  // of the action, even when the action changes the state.
  return [weak, action = std::move(action)] {
    if (const State state = weak.lock(); state && state->IsCurrent()) action(*state);
  };
}

Routine WaitLoops(ButterflyCtrl& butterfly, float loops) {
  const Handle<ButterflyCtrl> self = butterfly;
  // Once the butterfly is gone the condition stays false, so the calling routine does not go on to
  // use its reference. Without an animator the time stays 0, and a wait for one loop or more does
  // not end.
  co_await Until([self, loops] { return self && self->NormalizedTime() >= loops; });
}

// Has no end of its own: some loops of rest, one variant played through, and again.
Routine IdleAnimation(ButterflyCtrl& butterfly) {
  for (;;) {
    butterfly.Play(ButterflyClips::Idle);
    co_await WaitLoops(butterfly, Cycles(butterfly.Config().idleCyclesMin, butterfly.Config().idleCyclesMax));
    butterfly.Play(Random::Shared().Pick(ButterflyClips::IdleVariants));
    co_await WaitLoops(butterfly, 1);
  }
}

// Goes on until the moving state stops it, either when it brakes near the cell or when it exits.
Routine FlapAndGlide(ButterflyCtrl& butterfly) {
  for (;;) {
    butterfly.Play(ButterflyClips::FlapLoopWander);
    co_await WaitLoops(butterfly, Cycles(butterfly.Config().flapCyclesMin, butterfly.Config().flapCyclesMax));
    butterfly.Play(ButterflyClips::Glide);
    co_await WaitLoops(butterfly, Cycles(butterfly.Config().glideCyclesMin, butterfly.Config().glideCyclesMax));
  }
}

Routine FlutterLater(ButterflyCtrl& butterfly) {
  // The random wait spreads the flutters of butterflies that became ready on the same move.
  co_await Seconds(Random::Shared().Range(0.1f, 1.1f));
  butterfly.Play(Random::Shared().Pick(ButterflyClips::PreLaunchFlutters));
}

// After the spawns of the same shape have taken their cells.
Routine HopNextFrame(ButterflyCtrl& butterfly, WeakState weak) {
  co_await NextFrame();
  const State state = weak.lock();
  // Tested again after the frame, because the state may have changed and the last free cell may
  // have been taken. With none free the butterfly stays ready and tries again at the next placed
  // shape.
  if (!state || !state->IsCurrent() || !butterfly.TargetCellsAreAvailable()) co_return;
  // Takes the new cell in the grid and frees the old one before the launch delay begins, so the
  // cell already counts as held during the flight.
  butterfly.SetTargetCell(butterfly.GetNewTarget());
  // Must stay the last step: leaving the state stops hop_, which is this very routine.
  butterfly.ChangeState(std::make_shared<ButterflyLaunchingState>(butterfly, nullptr));
}

Routine Launch(ButterflyCtrl& butterfly, WeakState weak, float delay, std::function<void()> onLandComplete) {
  co_await Seconds(delay);
  const State state = weak.lock();
  // If another state took over during the delay, there is no launch, and onLandComplete is dropped
  // without being called.
  if (!state || !state->IsCurrent()) co_return;
  WithAudio(&AudioManager::PlayButterflyLaunch);
  butterfly.ChangeState(std::make_shared<ButterflyMoveToTargetState>(butterfly, std::move(onLandComplete)));
}

// The weak pointer and the function are taken by value because the routine outlives the call that
// passed them. The next state is built only if the old one is still current after the frame.
Routine NextFrameThen(ButterflyCtrl& butterfly, WeakState weak, std::function<State()> next) {
  co_await NextFrame();
  if (const State state = weak.lock(); state && state->IsCurrent()) butterfly.ChangeState(next());
}

// Never cut short by a later state of its own: its cell is gone, and with it every cause of one.
Routine FlyToGoal(ButterflyCtrl& butterfly, int index) {
  const ButterflyConfigDataModel& config = butterfly.Config();
  const std::shared_ptr<ButterflyTargetDataModel> target = butterfly.Target();
  // Without a target there is nowhere to fly: the butterfly plays its sound and despawns where it
  // is.
  if (target) {
    // Butterflies of one move leave one after another: at 0.1 seconds between launches, index 3
    // waits 0.3 seconds and index 0 starts at once.
    if (const float stagger = config.timeBetweenSuccessiveLaunches * index; stagger > 0) co_await Seconds(stagger);
    Node& node = butterfly.GetNode();
    const Node& container = node.Parent() ? *node.Parent() : node;
    WithAudio(&AudioManager::PlayGemSpawns);
    butterfly.Play(ButterflyClips::FlapLoop);
    // Not awaited, so the turn runs alongside the pop-out and is stopped below, finished or not,
    // before the flight begins.
    const Tween turn = Eased(
        Tweens::RotateShortestWay(node, ButterflyHeading(node.position, ButterflyGoalPosition(&*target, container)),
                                  config.flyToHudRotateDuration),
        config.flyToHudRotateEase);
    if (butterfly.scaleTweenRoot)
      co_await Eased(Tweens::Scale(*butterfly.scaleTweenRoot, config.popOutScale, config.popOutScaleDuration),
                     config.popOutScaleEase);
    // Asked for again instead of reusing the earlier answer, so the flight aims at where the goal
    // is after the pop-out.
    const Vec2 goal = ButterflyGoalPosition(&*target, container);
    butterfly.Play(ButterflyClips::FlapLoopWander);
    turn.Kill();
    const float speed = ButterflyState::ButterflyConfig()->flyToHudSpeed;
    // Flight time follows from distance: 900 units at a speed of 1800 take 0.5 seconds. A speed of
    // 0 or less gives 0 seconds instead of a division by zero.
    const float seconds = speed > 0 ? glm::distance(node.position, goal) / speed : 0;
    co_await Eased(Tweens::Move(node, goal, seconds), config.flyToHudMoveEase);
  }
  WithAudio(&AudioManager::PlayButterflyCollect);
  butterfly.Despawn();
}

}  // namespace

ButterflyBaseState::ButterflyBaseState(ButterflyCtrl& butterfly) : animator(butterfly.animator), butterfly(butterfly) {}

// False as well once the butterfly is gone or has no machine, so a callback that passes this test
// may use the butterfly.
bool ButterflyBaseState::IsCurrent() const {
  const ButterflyStateMachine* machine = butterfly ? butterfly->StateMachine() : nullptr;
  return machine && machine->Current() == this;
}

void ButterflyStateMachine::ChangeState(std::shared_ptr<ButterflyBaseState> state) {
  // `state` stays alive to the end of its Enter, even when that hands over to another.
  if (state == current_) return;
  // The local copy keeps the old state alive through its Exit. The new one becomes current before
  // its Enter, so an Enter that changes state again, as the idle one may, properly exits itself
  // first.
  if (const State left = current_) left->Exit();
  current_ = state;
  if (state) state->Enter();
}

void ButterflyStateMachine::Execute() {
  // The copy keeps the state alive if its own Execute replaces it.
  if (const State state = current_) state->Execute();
}

void ButterflyStateMachine::Disable() {
  // Cleared first, so callbacks still under way no longer find the state current. This calls the
  // state's Disable, not its Exit.
  if (const State state = std::exchange(current_, nullptr)) state->Disable();
}

const ButterflyConfigDataModel& ButterflyCtrl::Config() const {
  // Static, so that the returned reference stays valid for callers that keep it for a while.
  static const ButterflyConfigDataModel kDefaults;
  return _config ? *_config : kDefaults;
}

// The order matters: the kind selects the configuration, which the indicator, the shadow and the
// entry point then read, and the controller must be known before SetTargetCell can write to the
// grid. Without a lookup model the defaults apply and there is no indicator, sprite change or
// tint.
void ButterflyCtrl::Init(std::shared_ptr<ButterflyTargetDataModel> butterflyTarget, ButterflyInitialState initialState,
                         ButterfliesCtrl& butterfliesCtrl, GridTileUiCtrl& targetCell) {
  _butterflyTarget = std::move(butterflyTarget);
  _butterfliesCtrl = butterfliesCtrl;
  _typeLutIndex = _butterflyTarget && _butterflyTarget->butterfly ? _butterflyTarget->butterfly->imageLutIdx : 0;
  if (butterflyLutDataModel) {
    _config = butterflyLutDataModel->GetConfigByLutIndex(_typeLutIndex);
    Node* markers = butterfliesCtrl.TargetIndicatorContainer();
    if (targetIndicatorTemplate && markers && Config().useTargetIndicator) {
      _targetIndicator = Instantiate<ButterflyTargetIndicatorCtrl>(*markers, targetIndicatorTemplate);
      _targetIndicator->HideTargetIndicator();
    }
    // The kind's shape: its wings, and their shadow.
    if (const Sprite wings = ButterflyWings(*butterflyLutDataModel, _typeLutIndex)) {
      if (image) image->sprite = wings;
      if (Image* shadow = shadowCtrl && shadowCtrl->shadow ? shadowCtrl->shadow->Get<Image>() : nullptr)
        shadow->sprite = wings;
    }
    TintButterfly(*butterflyLutDataModel, _typeLutIndex, image.Get(), imagesToTint, particlesToTint);
  }
  if (shadowCtrl) shadowCtrl->Init(Config().maxShadowDistance, ButterflyState::ButterflyConfig()->moveToHudScale);

  // The first two cases assign the cell directly and leave the grid as it is. MoveToTarget goes
  // through SetTargetCell, which writes the kind into the grid.
  switch (initialState) {
    case ButterflyInitialState::ResumedGame:
      targetCell_ = targetCell;
      RandomTilt(true);
      HideTargetIndicator();
      break;
    case ButterflyInitialState::Prepopulated:
      targetCell_ = targetCell;
      GetNode().position = EntryPoint();
      ShowTargetIndicator();
      break;
    case ButterflyInitialState::MoveToTarget:
      SetTargetCell(&targetCell);
      GetNode().position = EntryPoint();
      ShowTargetIndicator();
      break;
  }
  GameEvents::Get().OnShapePlaced.Subscribe(*this, [this](DraggableShapeCtrl&, int placed) { OnMoveMade(placed); });
  ButterflyEvents::Get().ButterflyCollected.Subscribe(*this, &ButterflyCtrl::OnButterflyCollected);

  // Has to exist before the first ChangeState, which does nothing without a machine.
  _stateMachine.emplace();
  if (initialState != ButterflyInitialState::ResumedGame)
    ChangeState(std::make_shared<ButterflyMoveToTargetState>(*this, nullptr));
  else if (targetCell.IsCurtainCell())
    ChangeState(std::make_shared<ButterflyCoveredByCurtainState>(*this));
  else
    ChangeState(std::make_shared<ButterflyResumeGameState>(*this));
}

void ButterflyCtrl::ChangeState(std::shared_ptr<ButterflyBaseState> state) {
  if (!_stateMachine) return;
  _stateMachine->ChangeState(std::move(state));
  RefreshDebugText();
}

void ButterflyCtrl::OnEnable() {
  if (const auto& config = DebugState::Get().DebugConfig)
    Listen(this, config->OnUpdated, &ButterflyCtrl::RefreshDebugText);
}

void ButterflyCtrl::RefreshDebugText() {
  if (!debugText) return;
  const auto& config = DebugState::Get().DebugConfig;
  if (!GameServerState::Get().GameServerConfig.IsDebugModeEnabled() || !config ||
      !config->GetValue(InvisibleHandDebugCategory::ShowDebugNames))
    return debugText->text.clear();
  const ButterflyBaseState* state = _stateMachine ? _stateMachine->Current() : nullptr;
  const std::string name = state ? state->DebugName() : std::string();
  // Gives "150: MoveToTarget (3, 4)" for a named state and just "150:" when the name is empty.
  debugText->text = fmt::format("{}:{}", _typeLutIndex, name.empty() ? name : " " + name);
}

Vec2 ButterflyCtrl::EntryPoint() {
  const float offset = Config().spawnOffset;
  const Node* container = GetNode().Parent();
  const float height = container ? container->RectSize().y : 0;
  const float u = Random::Shared().Value();
  const bool left = Random::Shared().Value() < 0.5f;
  // Starts beyond the left or right edge by the offset, at a random height from the parent's
  // middle upwards. With a parent 1000 high, an offset of 100 and u at 0.5, y is 0.5 * (500 + 100)
  // = 300.
  return {(left ? -1.f : 1.f) * (kScreenSize.x / 2.f + offset), u * (height / 2 + offset)};
}

void ButterflyCtrl::OnMoveMade(int placed) {
  // Stored before the state runs, because the idle state reads it to tell where in the bank the
  // move was.
  ShapesPlacedThisBank = placed;
  if (_stateMachine) _stateMachine->Execute();
}

void ButterflyCtrl::OnButterflyCollected(const std::shared_ptr<ButterflyTargetDataModel>&, const Cell& cell,
                                         int index) {
  // A cell counted twice finds the butterfly already gone from it.
  if (!targetCell_ || targetCell_->RowIdx != cell.RowIdx || targetCell_->ColIdx != cell.ColIdx) return;
  // From here on IsLeaving holds, so a later power-up flight or repositioning leaves the butterfly
  // alone.
  ChangeState(std::make_shared<ButterflyFlyToHudState>(*this, index));
  if (_butterfliesCtrl) _butterfliesCtrl->DecrementButterflySpawnCount(_typeLutIndex, *this);
  // Cleared directly, since SetTargetCell(nullptr) would also reset the cell's value in the grid.
  // With no cell left, a further event does not match this butterfly.
  targetCell_ = nullptr;
  movementTargetCell_ = nullptr;
}

bool ButterflyCtrl::IsLeaving() const {
  return _stateMachine && dynamic_cast<const ButterflyFlyToHudState*>(_stateMachine->Current());
}

void ButterflyCtrl::FlyToTargetCell(float launchDelay, std::function<void()> onLandComplete) {
  if (IsLeaving()) return;
  // Set before the change of state, because the launching state takes the delay as soon as it is
  // entered.
  launchDelay_ = launchDelay;
  ChangeState(std::make_shared<ButterflyLaunchingState>(*this, std::move(onLandComplete)));
}

void ButterflyCtrl::RefreshPositionAndSetIdle() {
  if (IsLeaving()) return;
  if (_targetIndicator) {
    _targetIndicator->SetTargetIndicator(TargetCellPosition());
    _targetIndicator->HideTargetIndicator();
  }
  // The butterfly may be taken out of a flight or a landing here, so its size and place are set
  // outright instead of waiting for a tween.
  if (scaleTweenRoot) scaleTweenRoot->scale = Vec2(1);
  GetNode().SetWorldPosition(TargetCellPosition());
  if (targetCell_ && targetCell_->IsCurtainCell())
    ChangeState(std::make_shared<ButterflyCoveredByCurtainState>(*this));
  else
    ChangeState(std::make_shared<ButterflyIdleState>(*this));
}

void ButterflyCtrl::SetTargetCell(GridTileUiCtrl* tile) {
  // Without this, setting the same cell again would reset its value and write it anew.
  if (tile == targetCell_.Get()) return;
  if (_butterfliesCtrl) {
    // The old cell is freed before the new one is taken. A null tile only frees, and without a
    // controller only the handle changes.
    if (targetCell_) _butterfliesCtrl->ResetCellValue(_typeLutIndex, *targetCell_);
    if (tile) _butterfliesCtrl->SetCellValue(_typeLutIndex, *tile);
  }
  targetCell_ = tile;
}

Vec2 ButterflyCtrl::TargetCellPosition() const {
  // Falls back to the butterfly's own place, so without a cell a flight or a refresh leaves it
  // where it is.
  return targetCell_ ? targetCell_->GetNode().WorldPosition() : GetNode().WorldPosition();
}

Vec2 ButterflyCtrl::MovementTargetCellPosition() const {
  return movementTargetCell_ ? movementTargetCell_->GetNode().WorldPosition() : TargetCellPosition();
}

bool ButterflyCtrl::TargetCellsAreAvailable() const {
  return _butterfliesCtrl && _butterfliesCtrl->TargetCellsAreAvailable();
}

GridTileUiCtrl* ButterflyCtrl::GetNewTarget() const {
  return _butterfliesCtrl ? _butterfliesCtrl->GetNewTarget() : nullptr;
}

void ButterflyCtrl::SetDynamicGridUpdating(bool updating) {
  // Registers only on a real change, so repeated calls with the same value from successive states
  // do not add up.
  if (std::exchange(dynamicGridUpdating, updating) == updating) return;
  RegisterDynamicGridElementCmd::Execute(DynamicGridElements::DynamicGridElement_Mechanic_Butterflies, updating);
}

void ButterflyCtrl::ShowTargetIndicator() {
  if (_targetIndicator) _targetIndicator->SetTargetIndicator(MovementTargetCellPosition());
}

void ButterflyCtrl::HideTargetIndicator() {
  if (_targetIndicator) _targetIndicator->HideTargetIndicator();
}

void ButterflyCtrl::SetVisible(bool visible) {
  if (scaleTweenRoot) scaleTweenRoot->SetActive(visible);
}

void ButterflyCtrl::Play(std::string_view clip) {
  // An unknown clip is skipped, and whatever is playing goes on.
  if (animator && animator->HasClip(clip)) animator->Play(clip);
}

float ButterflyCtrl::NormalizedTime() const { return animator ? animator->NormalizedTime() : 0; }

void ButterflyCtrl::RandomTilt(bool atOnce) {
  const int range = Config().rotationalRange;
  // The range is in both directions: 15 asks for an angle between -15 and 15, while 0 or less sets
  // the butterfly upright.
  const float angle = range > 0 ? Random::Shared().Next(-range, range) : 0;
  // An earlier tilt still under way would otherwise fight over the same rotation.
  tilt_.Kill();
  if (atOnce)
    GetNode().rotation = angle;
  else
    tilt_ = Eased(Tweens::RotateShortestWay(GetNode(), angle, Config().randomRotationDuration),
                  Config().randomRotationEase);
}

void ButterflyCtrl::Despawn() {
  // Raised at the end of the flight, whereas ButterflyCollected went out when the cell was
  // counted.
  if (_butterflyTarget) _butterflyTarget->OnCollected.Raise();
  SetVisible(false);
  if (despawnUiParticle) despawnUiParticle->Play();
  if (_targetIndicator) _targetIndicator->GetNode().Destroy();
  DestroyWhenTrailIsGone();
}

Routine ButterflyCtrl::DestroyWhenTrailIsGone() {
  if (trailParticle) {
    trailParticle->Stop();
    // The node stays until the last trail particles have faded, since destroying it at once would
    // cut them off. A trail that is itself gone ends the wait too.
    co_await Until([trail = trailParticle] { return !trail || trail->particles.empty(); });
  }
  GetNode().Destroy();
}

void ButterflyCtrl::OnDisable() {
  GameEvents::Get().OnShapePlaced.Unsubscribe(*this);
  ButterflyEvents::Get().ButterflyCollected.Unsubscribe(*this);
  if (_stateMachine) _stateMachine->Disable();
  // Gives back the registration of a butterfly disabled in the middle of a flight, when no landing
  // will do it.
  SetDynamicGridUpdating(false);
}

void ButterflyCtrl::OnDestroy() {
  // The indicator was made under the controller's marker container and not under this butterfly,
  // so it has to be destroyed separately.
  if (_targetIndicator) _targetIndicator->GetNode().Destroy();
}

void ButterflyResumeGameState::Enter() {
  butterfly->SetDynamicGridUpdating(false);
  // The handle may be dereferenced in the function because NextFrameThen calls it only while this
  // state is current, which implies a living butterfly.
  NextFrameThen(*butterfly, weak_from_this(),
                [owner = butterfly]() -> State { return std::make_shared<ButterflyIdleState>(*owner); });
}

void ButterflyCoveredByCurtainState::Enter() {
  butterfly->HideTargetIndicator();
  butterfly->SetVisible(false);
  butterfly->SetDynamicGridUpdating(false);
  cell_ = butterfly->TargetCell();
  // Subscribed under the butterfly, which is also what Exit unsubscribes; the weak pointer keeps
  // the event from prolonging the state's life.
  CurtainEvents::Get().CurtainRowCleared.Subscribe(*butterfly, [weak = weak_from_this()](CurtainCtrl&, int row) {
    WhileCurrent(weak, [row](ButterflyBaseState& state) {
      static_cast<ButterflyCoveredByCurtainState&>(state).OnCurtainRowCleared(row);
    })();
  });
}

void ButterflyCoveredByCurtainState::OnCurtainRowCleared(int row) {
  // A cleared row is not enough: the cell must also be free of its curtain. The change of state
  // then runs Exit, which shows the butterfly again.
  if (cell_ && cell_->RowIdx == row && !cell_->IsCurtainCell())
    butterfly->ChangeState(std::make_shared<ButterflyIdleState>(*butterfly));
}

void ButterflyCoveredByCurtainState::Exit() {
  if (!butterfly) return;
  CurtainEvents::Get().CurtainRowCleared.Unsubscribe(*butterfly);
  butterfly->SetVisible(true);
}

void ButterflyIdleState::Enter() {
  butterfly->GetNode().SetSiblingIndex(0);
  if (butterfly->scaleTweenRoot) butterfly->scaleTweenRoot->scale = Vec2(1);
  butterfly->SetDynamicGridUpdating(false);
  // Both countdowns start afresh each time the butterfly comes to rest.
  movesLeft_ = ButterflyState::ButterflyMoveDelayInMoves();
  banksLeft_ = ButterflyState::ButterflyMoveDelayInBanks();
  // With a delay of one move the butterfly is ready straight away, so the idle animation is not
  // even started.
  if (WillMoveNextTurn()) return butterfly->ChangeState(std::make_shared<ButterflyWillMoveNextTurnState>(*butterfly));
  idling_ = IdleAnimation(*butterfly);
}

void ButterflyIdleState::Execute() {
  --movesLeft_;
  // The third shape completes a bank, so only that one counts for the delay in banks.
  if (butterfly->ShapesPlacedThisBank == 3) --banksLeft_;
  if (WillMoveNextTurn()) butterfly->ChangeState(std::make_shared<ButterflyWillMoveNextTurnState>(*butterfly));
}

bool ButterflyIdleState::WillMoveNextTurn() const {
  const int moves = ButterflyState::ButterflyMoveDelayInMoves(), banks = ButterflyState::ButterflyMoveDelayInBanks();
  // Ready one shape ahead of the hop. A delay of 3 moves counts 3, 2, 1, is ready after the second
  // shape and hops on the third. A delay of 1 bank is ready after that bank's second shape. A
  // delay of 0 switches its rule off. While no cell is free the move countdown runs on below 0, so
  // the butterfly is ready at the first check that finds one.
  return butterfly->TargetCellsAreAvailable() &&
         ((moves >= 1 && movesLeft_ < 2) || (banks >= 1 && banksLeft_ <= 1 && butterfly->ShapesPlacedThisBank == 2));
}

void ButterflyWillMoveNextTurnState::Enter() {
  butterfly->SetDynamicGridUpdating(false);
  flutter_ = FlutterLater(*butterfly);
}

void ButterflyWillMoveNextTurnState::Execute() {
  // Two shapes within one frame still lead to a single hop.
  hop_.Stop();
  hop_ = HopNextFrame(*butterfly, weak_from_this());
}

void ButterflyWillMoveNextTurnState::Exit() {
  flutter_.Stop();
  hop_.Stop();
}

void ButterflyLaunchingState::Enter() {
  butterfly->SetDynamicGridUpdating(true);
  butterfly->ShowTargetIndicator();
  butterfly->Play(ButterflyClips::FlapLoop);
  // A delay handed over by FlyToTargetCell is used as it is; an ordinary hop draws one, which
  // keeps butterflies from leaving all at once.
  const float delay = butterfly->TakeLaunchDelay().value_or(Random::Shared().Range(0.25f, 0.6f));
  launch_ = Launch(*butterfly, weak_from_this(), delay, std::move(onLandComplete_));
}

std::string ButterflyMoveToTargetState::DebugName() const {
  const GridTileUiCtrl* cell = butterfly ? butterfly->TargetCell() : nullptr;
  return cell ? fmt::format("MoveToTarget ({}, {})", cell->RowIdx, cell->ColIdx) : "MoveToTarget";
}

void ButterflyMoveToTargetState::Enter() {
  // Without a valid cell no flight starts, and the butterfly waits in this state until something
  // else changes it.
  if (!butterfly->TargetCellIsValid()) return;
  ButterflyCtrl& owner = *butterfly;
  const ButterflyConfigDataModel& config = owner.Config();
  Node& node = owner.GetNode();
  // Already on after a launch, but a butterfly that has just entered comes here without one. It
  // stays on until the landing state exits.
  owner.SetDynamicGridUpdating(true);
  node.SetAsLastSibling();

  const Vec2 from = node.WorldPosition(), to = owner.MovementTargetCellPosition();
  float speed = ButterflyState::ButterflySpeed();
  // The product is cut to a whole number: 25 at a modifier of 1.5 is 37.5 and becomes 37.
  if (PowerupRuns()) speed = static_cast<int>(config.butterflyPowerupSpeedModifier * speed);
  const float seconds = speed > 0 ? glm::distance(from, to) / speed : 0;
  const WeakState weak = weak_from_this();
  // Tweened in world space, because the butterfly may hang under another parent than the cell it
  // flies to.
  flight_ = Eased(Tweens::Move(node, to, seconds, Space::World), config.movingTranslationEase)
                .OnUpdate(owner, WhileCurrent(weak,
                                              [to](ButterflyBaseState& state) {
                                                auto& self = static_cast<ButterflyMoveToTargetState&>(state);
                                                Node& moving = self.butterfly->GetNode();
                                                // Works once per flight: the first update within the
                                                // braking distance ends the gliding and goes over to
                                                // steady flapping.
                                                if (self.braking_ || glm::distance(moving.WorldPosition(), to) >=
                                                                         self.butterfly->Config().movingBrakingDistance)
                                                  return;
                                                self.braking_ = true;
                                                self.flapGlide_.Stop();
                                                self.butterfly->Play(ButterflyClips::FlapLoop);
                                              }))
                .OnComplete(owner, WhileCurrent(weak, [](ButterflyBaseState& state) {
                              auto& self = static_cast<ButterflyMoveToTargetState&>(state);
                              if (!self.butterfly->TargetCellIsValid()) return;
                              // Cleared on arrival, so that later positions come from the
                              // butterfly's own cell again.
                              self.butterfly->SetMovementTargetCellOnly(nullptr);
                              self.butterfly->ChangeState(std::make_shared<ButterflyLandingState>(
                                  *self.butterfly, std::move(self.onLandComplete_)));
                            }));
  // With clamping the butterfly only tilts within its range; otherwise it turns to face the way it
  // flies.
  if (config.clampFlightRotation && config.rotationalRange > 0)
    owner.RandomTilt(false);
  else
    turn_ = Eased(Tweens::RotateShortestWay(node, ButterflyHeading(from, to), config.movingRotationDuration),
                  config.movingRotationEase);
  if (owner.scaleTweenRoot)
    growth_ = Eased(Tweens::Scale(*owner.scaleTweenRoot, ButterflyState::ButterflyConfig()->flightScale,
                                  config.movingScaleDuration),
                    config.movingScaleEase);
  flapGlide_ = FlapAndGlide(owner);
}

// Also runs when a flight is cut short, so that no tween goes on moving a butterfly another state
// has placed.
void ButterflyMoveToTargetState::Exit() {
  flight_.Kill();
  turn_.Kill();
  growth_.Kill();
  flapGlide_.Stop();
}

void ButterflyLandingState::Enter() {
  ButterflyCtrl& owner = *butterfly;
  const ButterflyConfigDataModel& config = owner.Config();
  owner.HideTargetIndicator();
  owner.GetNode().SetSiblingIndex(0);
  owner.SetDynamicGridUpdating(true);
  // A landing of 0.4 seconds with a modifier of 0.5 takes 0.2 while a power-up runs.
  const float seconds = config.landingDuration * (PowerupRuns() ? config.landingDurationPowerupModifier : 1);
  // Without a node to shrink, a timer of the same length takes its place, so the completion below
  // still comes.
  shrink_ = owner.scaleTweenRoot ? Eased(Tweens::Scale(*owner.scaleTweenRoot, 1, seconds), config.landingEase)
                                 : Tweens::Timer(owner, seconds);
  shrink_.OnComplete(owner, WhileCurrent(weak_from_this(), [](ButterflyBaseState& state) {
                       auto& self = static_cast<ButterflyLandingState&>(state);
                       if (!self.butterfly->TargetCellIsValid()) return;
                       // Emptied before the call, so it runs at most once. It comes before the
                       // idle state because it may change the parent, and the idle state then sets
                       // the place among the new siblings.
                       if (const auto land = std::exchange(self.onLandComplete_, nullptr)) land();
                       self.butterfly->ChangeState(std::make_shared<ButterflyIdleState>(*self.butterfly));
                     }));
  if (config.rotationalRange > 0) owner.RandomTilt(false);
  WithAudio(&AudioManager::PlayButterflyLand);
}

void ButterflyLandingState::Exit() {
  // Ends the updating that began with the launch or the flight, also when the landing is
  // interrupted.
  if (butterfly) butterfly->SetDynamicGridUpdating(false);
  shrink_.Kill();
}

void ButterflyFlyToHudState::Enter() {
  butterfly->GetNode().SetAsLastSibling();
  butterfly->HideTargetIndicator();
  butterfly->SetDynamicGridUpdating(false);
  // The routine is not kept in the state, so no Exit can stop it; index_ sets how long it waits
  // before leaving.
  FlyToGoal(*butterfly, index_);
}

}  // namespace Kestrel
