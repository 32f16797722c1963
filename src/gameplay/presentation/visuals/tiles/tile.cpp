/*
 * Drives one tile through its transitions and reports their ends to the board through TileActions.
 * Init must come first, since it creates the context and stores the actions that the transitions
 * use. Fly, Drop and SpawnFromTile install a state handler that Update ticks until it is complete,
 * while Enter, Exit and a delayed Collect run a routine that reports when it ends. Both ways first
 * end the movement in progress, so at most one state is active. Handlers share the context's
 * tweens, timing and state flags, and changed flags reach the evaluator in Update.
 */
#include "gameplay/presentation/visuals/tiles/tile.h"

#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "gameplay/presentation/visuals/tiles/target_indicator.h"
#include "shared/services/logger.h"

namespace Kestrel::Visuals {

namespace {

// On the node and its active children, depth first, in the order found.
void ApplyThemes(const Node& node, Layered::TileVariant variant) {
  for (const auto& component : node.Components())
    if (auto* themer = dynamic_cast<ITileThemer*>(component.get())) themer->ApplyTheme(variant);
  // An inactive child is skipped with everything below it, so that branch keeps its earlier look.
  for (const auto& child : node.Children())
    if (child->IsActiveSelf()) ApplyThemes(*child, variant);
}

}  // namespace

// Only the alpha changes: the node stays active, so a culled tile goes on ticking and reporting.
void TileCullHandler::SetCullState(bool culled) { GetNode().GetOrAdd<Group>().alpha = culled ? 0.f : 1.f; }

TileContext::TileContext(Node& transform, Handle<Node> targetIndicator, Layered::TileArchetype archetype,
                         std::function<void(const Template&)> playFeedback)
    : transform(transform),
      targetIndicator(std::move(targetIndicator)),
      TileArchetype(archetype),
      playFeedback_(std::move(playFeedback)) {}

// Only marks the change. Update evaluates once for however many changes came before it, so
// replacing a drop by a flight is seen as one step.
void TileContext::EnableStateFlags(Layered::TileStateFlags flags) {
  StateFlags |= flags;
  StateDirty = true;
}

void TileContext::DisableStateFlags(Layered::TileStateFlags flags) {
  StateFlags &= ~flags;
  StateDirty = true;
}

Tween TileContext::RegisterTween(Tween tween) { return tweens.emplace_back(std::move(tween)); }

void TileContext::CancelTweens() {
  // The list is emptied before the first kill, so a tween registered during the kills goes into
  // the new list and is not killed with the old ones.
  for (const Tween& tween : std::exchange(tweens, {})) tween.Kill();
}

Tween TileContext::TweenAnchorPos(Vec2 target, float seconds) {
  return RegisterTween(Tweens::Move(Transform(), target, seconds));
}

Tween TileContext::TweenRotate(float degrees, float seconds) {
  return RegisterTween(Tweens::Rotate(Transform(), degrees, seconds));
}

Tween TileContext::TweenPunchAnchorPos(Vec2 punch, float seconds, int vibrato, float elasticity) {
  Node& node = Transform();
  // The position is read at the call, so a punch begun while the node is displaced takes that
  // displaced point as its base.
  return RegisterTween(Tweens::Punch(node, node.position, punch, seconds, {vibrato, elasticity}));
}

void TileContext::PlayFeedback(const Template& feedback) const {
  if (playFeedback_ && feedback) playFeedback_(feedback);
}

void TileContext::SetTargetIndicatorPosition(Vec2 canvasPosition) {
  if (!targetIndicator) return;
  // A marker that places itself gets the position and nothing more; activating the node is left to
  // it. A plain one is moved before it is activated, so it doesn't show at its old place.
  if (auto* marker = targetIndicator->Get<ISelfPlacedTargetIndicator>())
    return marker->SetTargetIndicatorAnchored(canvasPosition);
  targetIndicator->position = canvasPosition;
  targetIndicator->SetActive(true);
}

void TileContext::HideTargetIndicator() {
  if (targetIndicator) targetIndicator->SetActive(false);
}

void TileContext::Dispose() {
  if (targetIndicator) targetIndicator->Destroy();
  // Cleared so that a second call, such as the destructor's after an explicit one, does nothing.
  targetIndicator = nullptr;
}

std::shared_ptr<TileContext> Tile::Init(Kestrel::TileId tileId, Layered::TileHp hp, Layered::TileShield shield,
                                        Layered::TileVariant variant, const Sprite& sprite,
                                        Handle<Node> targetIndicator, std::shared_ptr<const TileActions> tileActions,
                                        Vec2 anchoredPosition, Layered::TileArchetype archetype) {
  if (context_) {  // What the earlier use still moves stops here, silently.
    context_->CancelTweens();
    // Bypasses EndActiveState, which would report the earlier use's movement as finished to the
    // board.
    if (IStateHandler* state = std::exchange(context_->ActiveState, nullptr)) state->Exit(*context_);
  }
  // Makes routines begun before this point stale: AwaitAndReport compares the number it was given
  // with this one.
  ++InitCounter;
  TileId = tileId;
  tileActions_ = std::move(tileActions);
  Node& node = GetNode();
  // A running exit routine may still share the old context, which then lives on, landing marker
  // included, until the routine lets go of it.
  context_ = std::make_shared<TileContext>(node, std::move(targetIndicator), archetype,
                                           [this, tile = Handle<Tile>(this)](const Template& feedback) {
                                             if (tile) tileActions_->OnPlayFeedback(*this, feedback);
                                           });
  activeStateFlags_ = Layered::TileStateFlags::Idle;
  SetAnchoredPosition(anchoredPosition);
  if (healthHandler) healthHandler->Initialize(hp);
  if (shieldHandler) shieldHandler->InitializeShield(*context_, shield);
  if (sprite)
    for (const Handle<Image>& image : mainImages)
      if (image) image->sprite = sprite;
  // Themes come after the given sprite, so where a themer sets one of the main images, its picture
  // wins.
  ApplyThemes(node, variant);
  return context_;
}

void Tile::Update() {
  if (!context_) return;
  TileContext& context = *context_;
  // Timing is refreshed before the tick because handlers read it from the context.
  context.DeltaTime = Time::Get().delta;
  if (stateEvaluator) context.AnimationNormalizedTime = stateEvaluator->GetNormalizedTime();
  if (context.ActiveState && context.ActiveState->Tick(context)) {
    EndActiveState(false);
    Finished({});  // A finished movement reports twice: the track counts both.
  }
  // Runs after the tick, so a state that ended in this frame has already dropped its flag. The
  // mark is cleared even without an evaluator.
  if (std::exchange(context.StateDirty, false) && stateEvaluator) stateEvaluator->Evaluate(context.StateFlags);
}

template <class Contract>
Contract* Tile::HandlerOrLog() {
  if (auto* handler = GetNode().Get<Contract>()) return handler;
  ZentrioLogger::LogError(fmt::format("Tile ID {} of type {} requires a handle of type {}, but it does not have one!",
                                      TileId.value, Type, TypeName(typeid(Contract))),
                          LogContext::Tile);
  return nullptr;
}

template <class Contract>
Contract* Tile::HandlerOrFinish(std::optional<TrackId> track) {
  auto* handler = HandlerOrLog<Contract>();
  // The report goes out from here, so a caller that gets null must not report again.
  if (!handler) Finished(track);
  return handler;
}

// Does nothing when no callback is set. An empty track reports the end of a transition without
// naming a track to advance.
void Tile::Finished(std::optional<TrackId> track) {
  if (tileActions_ && tileActions_->OnStateFinished) tileActions_->OnStateFinished(*this, track);
}

void Tile::Enter(bool instant) {
  tileActions_->OnEnter(*this);
  if (instant) {  // nothing waits on an instant entry, so it reports nothing
    if (auto* handler = HandlerOrLog<ITileEnterHandler>()) handler->OnEnterInstant();
    return;
  }
  if (auto* handler = HandlerOrFinish<ITileEnterHandler>()) RunRoutine(handler->OnEnter(), {});
}

void Tile::Exit(std::optional<TrackId> trackToAdvance) {
  tileActions_->OnExit(*this);
  // The same track goes with the report whether the handler is missing or its routine runs to the
  // end. The routine shares ownership of the context, so a new Init can't destroy it midway.
  if (auto* handler = HandlerOrFinish<ITileExitHandler>(trackToAdvance))
    RunRoutine(handler->OnExit(context_), trackToAdvance);
}

template <class Data>
bool Tile::EnterState(Layered::TileStateFlags flag, TileStateType type, IDataStateHandler<Data>* handler,
                      const Data& data) {
  // Comes before the handler test, so a movement in progress is cancelled even when the new one
  // can't start.
  EndActiveState(true);
  if (!handler) return false;
  context_->ActiveStateType = type;
  context_->ActiveState = handler;
  handler->Enter(*context_, data);
  // Remembered so that EndActiveState can clear exactly this flag later.
  activeStateFlags_ = flag;
  context_->EnableStateFlags(flag);
  return true;
}

// The tile is raised only if the flight really began; EndActiveState lowers it again for flights
// and spawns. A drop never raises it.
void Tile::Fly(const TileFlyData& data) {
  if (EnterState<TileFlyData>(Layered::TileStateFlags::Flying, TileStateType::Flying,
                              HandlerOrFinish<ITileFlyHandler>(), data))
    tileActions_->OnSetRenderingOrder(*this, true);
}

void Tile::Drop(const TileDropData& data) {
  EnterState<TileDropData>(Layered::TileStateFlags::Dropping, TileStateType::Dropping,
                           HandlerOrFinish<ITileDropHandler>(), data);
}

void Tile::SpawnFromTile(const SpawnTileFromTileData& data) {
  if (EnterState<SpawnTileFromTileData>(Layered::TileStateFlags::SpawningFromOtherTile, TileStateType::Spawning,
                                        HandlerOrFinish<ITileSpawnedFromOtherTileHandler>(), data))
    tileActions_->OnSetRenderingOrder(*this, true);
}

void Tile::EndActiveState(bool cancelled) {
  TileContext& context = *context_;
  // Detached first, so that a nested call, for instance from the handler's Exit, finds nothing to
  // end and returns.
  IStateHandler* ended = std::exchange(context.ActiveState, nullptr);
  if (!ended) return;
  // Killed before Exit, so that no tween goes on moving the tile after the handler has settled it.
  context.CancelTweens();
  ended->Exit(context);
  if (cancelled) Log::Info("{} CANCELLED!!!!", TileId.value);
  // Removes the ended state's own flag and leaves other flags, such as those set through
  // ChangeStateFlags, in place.
  context.DisableStateFlags(std::exchange(activeStateFlags_, Layered::TileStateFlags::Idle));
  const TileStateType type = std::exchange(context.ActiveStateType, TileStateType::None);
  if (type == TileStateType::Flying || type == TileStateType::Spawning) tileActions_->OnSetRenderingOrder(*this, false);
  // Reported last, when the state is fully cleared, so the board's callback may start another
  // transition at once.
  Finished({});
}

void Tile::Collect(const TileCollectData& data) {
  auto* handler = HandlerOrFinish<ITileCollectHandler>();
  if (!handler) return;
  // Asked for once a handler is known to exist and before it runs, so the indicators are bound to
  // their goal at the start of the collection, not after its delay.
  SpawnIndicator spawnIndicator = tileActions_->OnCollectionStarted(*this);
  // An instant collection leaves a movement in progress alone; a delayed one cancels it through
  // RunRoutine.
  if (data.CollectionDelay == 0) {
    handler->OnCollectInstant(data, spawnIndicator);
    Finished({});
  } else {
    RunRoutine(handler->OnCollect(data, std::move(spawnIndicator)), {});
  }
}

void Tile::SetShieldValue(Layered::TileShield value) {
  if (shieldHandler) shieldHandler->ChangeShield(*context_, value);
  // Reports at once, with or without a shield handler, and waits for no animation.
  Finished({});
}

void Tile::SetCullState(bool culled) {
  if (cullHandler) cullHandler->SetCullState(culled);
}

void Tile::ChangeStateFlags(bool enable, Layered::TileStateFlags flags) {
  if (enable)
    context_->EnableStateFlags(flags);
  else
    context_->DisableStateFlags(flags);
}

bool Tile::CanTransitionNow() const {
  const TileStateType type = context_->ActiveStateType;
  // A flying tile may transition: its flight is then cancelled.
  return type != TileStateType::Dropping && type != TileStateType::Spawning;
}

void Tile::AbsorbTile(Vec2 velocity) {
  // Absorbing is optional: without a handler nothing is logged or reported, and
  // GetAbsorptionDestination falls back to the tile's own node.
  if (auto* handler = GetNode().Get<ITileAbsorbHandler>()) handler->AbsorbTile(velocity);
}

Node& Tile::GetAbsorptionDestination() {
  auto* handler = GetNode().Get<ITileAbsorbHandler>();
  return handler ? handler->GetAbsorptionDestination() : GetNode();
}

void Tile::RunRoutine(Routine routine, std::optional<TrackId> trackToAdvance) {
  EndActiveState(true);
  // The current count goes along as a stamp. If Init raises it from 3 to 4 while the routine runs,
  // the routine ends with 3 and reports nothing.
  AwaitAndReport(std::move(routine), trackToAdvance, InitCounter);
}

Routine Tile::AwaitAndReport(Routine routine, std::optional<TrackId> trackToAdvance, int initialisation) {
  try {
    co_await routine;
  } catch (const std::exception& error) {
    // The error is logged and not thrown on, so a failed transition still reaches the report
    // below.
    ZentrioLogger::LogError(
        fmt::format("Tile ID {} of type {}: a transition failed: {}", TileId.value, Type, error.what()),
        LogContext::Tile);
  }
  // A tile that has since been killed and initialised again no longer owes the earlier sequence anything.
  if (initialisation == InitCounter) Finished(trackToAdvance);
}

}  // namespace Kestrel::Visuals
