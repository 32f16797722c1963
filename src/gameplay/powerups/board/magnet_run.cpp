/*
 * Plugs the magnet into the shared board power-up run and plays its animation. The visuals
 * controller spawns a strip over each pulled column, drops an anvil and waits for it to land, then
 * slides the strips' arrows while the blocks move, and finally fades the strips out. Strips and
 * anvil are driven by tween callbacks: a strip destroys itself once faded, and the anvil goes on
 * to bounce and leave after the waiting routine has resumed. The intro plays the same effects on
 * given rectangles, without a result.
 */
#include "gameplay/powerups/board/magnet_run.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/cell_movement.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/impact_effects.h"

namespace Kestrel {

std::shared_ptr<ModifiedBoardResultsDataModel> MagnetPowerupFunctionalityCtrl::ComputeResult() {
  return GetMagnetPowerupBoardResultsQry::Execute(_gridCtrl.Get());
}

// A missing, disabled or empty configuration becomes an empty list, so no mechanic is asked to
// follow the blocks.
std::vector<MechanicBlockTypes> MagnetPowerupFunctionalityCtrl::MechanicsToReposition() const {
  return Magnet::GetMagnetRepositionMechanicsQry::Execute().value_or(std::vector<MechanicBlockTypes>{});
}

// Plays the visuals with a null result first, so the anvil still drops, without column strips,
// before the run ends as failed.
Routine MagnetPowerupFunctionalityCtrl::OnNoResult() {
  if (powerupVisualsCtrl) co_await powerupVisualsCtrl->DoPowerupVisuals(nullptr);
  PowerupFailed();
}

// The static cast relies on ComputeResult above, which returns nothing but magnet results.
Routine MagnetPowerupFunctionalityCtrl::HandleResultOnEngine(std::shared_ptr<ModifiedBoardResultsDataModel> result) {
  if (const auto& engine = IGameplayCompatibility::Instance())
    co_await engine->HandleMagnetPowerupResultRoutine(std::static_pointer_cast<MagnetPowerupResultsDataModel>(result));
}

void MagnetPowerupFunctionalityCtrl::UseResultForChecking(std::shared_ptr<ModifiedBoardResultsDataModel> result) {
  if (const auto& engine = IGameplayCompatibility::Instance())
    engine->UseMagnetPowerupForChecking(std::static_pointer_cast<MagnetPowerupResultsDataModel>(result));
}

void MagnetPowerupColumnEffectCtrl::SetTransform(int columnIndex, const Rect& gridRect) {
  const float width = gridRect.Width() / kBoardSize;
  Node& node = GetNode();
  node.size = {width, gridRect.Height()};
  // The node is placed by its centre, hence the half width. With the grid's left edge at -400 and
  // columns 100 wide, column 2 is centred at -400 + 50 + 200 = -150.
  node.position = {gridRect.min.x + width / 2 + width * static_cast<float>(columnIndex), 0};
}

void MagnetPowerupColumnEffectCtrl::PlayIn(int columnIndex, const Rect& gridRect) {
  SetTransform(columnIndex, gridRect);
  DoFade(0, 1, fadeInDuration, fadeInEase, {});
  onColumnIn.Raise();
}

// Takes a ready rectangle for the column instead of deriving one from an index, so it must be in
// the parent's coordinates.
void MagnetPowerupColumnEffectCtrl::PlayInNew(const Rect& rect) {
  Node& node = GetNode();
  node.size = rect.Size();
  node.position = {rect.min.x + rect.Width() / 2, 0};
  DoFade(0, 1, fadeInDuration, fadeInEase, {});
  onColumnIn.Raise();
}

void MagnetPowerupColumnEffectCtrl::DoFade(float from, float to, float duration, Ease ease,
                                           std::function<void()> onComplete) {
  // Without a group to fade, the callback still runs, at once. FadeArrowsOut depends on that to
  // have the strip destroyed.
  if (!fadeGroup) {
    if (onComplete) onComplete();
    return;
  }
  fadeGroup->alpha = from;
  Tweens::Fade(*fadeGroup, to, duration).SetEase(ease).OnComplete(*this, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

void MagnetPowerupColumnEffectCtrl::PlayArrows() {
  if (!tiledArrows) return;
  // Just the lower offset is animated while the upper one is read back unchanged, so the arrow
  // area grows instead of moving. A duration of 2 at speed 50 lowers it by 100.
  const Vec2 start = tiledArrows->OffsetMin();
  _arrowTweener =
      Tweens::Value(*tiledArrows, start, {start.x, start.y - arrowMoveDuration * arrowMoveSpeed}, arrowMoveDuration,
                    [arrows = tiledArrows](Vec2 offset) { arrows->SetOffsets(offset, arrows->OffsetMax()); })
          .SetEase(arrowMoveEase);
}

// The event marks the start of the fade; the node is destroyed at its end.
void MagnetPowerupColumnEffectCtrl::FadeArrowsOut() {
  DoFade(1, 0, fadeOutDuration, fadeOutEase, [this] { CleanUpColumn(); });
  onColumnOut.Raise();
}

void MagnetPowerupColumnEffectCtrl::CleanUpColumn() {
  // The arrows may still be sliding when the fade ends, so their tween is stopped before the node
  // it writes to goes.
  _arrowTweener.Kill();
  GetNode().Destroy();
}

// Adding both half heights puts the anvil's bottom edge on the container's top edge. An anvil 200
// high over a container 1000 high starts at 100 + 500 = 600.
void MagnetPowerupAnvilEffectCtrl::SetTransform(const Node& container) {
  GetNode().position = {0, GetNode().RectSize().y / 2 + container.RectSize().y / 2};
}

void MagnetPowerupAnvilEffectCtrl::PlayAnvilIn(Node& container, std::function<void()> onLanded) {
  // One of no size has nowhere to drop.
  if (GetNode().RectSize() == Vec2()) {
    if (onLanded) onLanded();
    return;
  }
  // Callback and container are stored because they are needed after this call returns: the first
  // on landing, the second when the anvil leaves.
  _animateOutCallback = std::move(onLanded);
  _container = container;
  SetTransform(container);
  // The tween is speed based, so a taller container means a longer drop, not a faster one.
  Tweens::MoveY(GetNode(), 0, animateInSpeed).SetSpeedBased().SetEase(animateInEase).OnComplete(*this, [this] {
    OnAnvilInComplete();
  });
  WithAudio(&AudioManager::PlayAnvilWhooshIn);
}

void MagnetPowerupAnvilEffectCtrl::OnAnvilInComplete() {
  if (landingEffect) landingEffect->Play();
  VfxEvents::Get().ShakeScreen.Raise(shakeStrength, shakeVibrato);
  WithAudio(&AudioManager::PlayPowerupAnvilLanding);
  // The exchange empties the member before the call, so a landing is reported once. The bounce
  // starts afterwards and nobody waits for it.
  if (_animateOutCallback) std::exchange(_animateOutCallback, {})();
  PlayAnvilBounce();
}

void MagnetPowerupAnvilEffectCtrl::PlayAnvilBounce() {
  Node& node = GetNode();
  Tweens::Punch(node, node.position, Vec2(0, bounceAmount), bounceDuration, {.vibrato = 10, .elasticity = 1})
      .SetEase(bounceEase)
      .OnComplete(*this, [this] { OnAnvilBounceComplete(); });
}

Routine MagnetPowerupAnvilEffectCtrl::OnAnvilBounceComplete() {
  WithAudio(&AudioManager::PlayPowerupAnvilBounceLanding);
  co_await Seconds(delayAfterLanding);
  PlayAnvilOut();
}

float MagnetPowerupAnvilEffectCtrl::GetOffScreenPosition() const {
  return GetNode().position.y + (_container ? _container->LocalRect().min.y / 2 : 0);
}

void MagnetPowerupAnvilEffectCtrl::PlayAnvilOut() {
  Node& node = GetNode();
  // Keeps the current world x, so the anvil leaves vertically.
  Tweens::Move(node, {node.WorldPosition().x, GetOffScreenPosition()}, animateOutSpeed, Space::World)
      .SetSpeedBased()
      .SetEase(animateOutEase)
      .OnComplete(*this, [this] { OnAnvilOutComplete(); });
  WithAudio(&AudioManager::PlayWhoosh);
}

std::vector<Handle<MagnetPowerupColumnEffectCtrl>> MagnetPowerupVisualsCtrl::SpawnAndPlayGridColumnEffects(
    const std::vector<int>& columns) {
  std::vector<Handle<MagnetPowerupColumnEffectCtrl>> effects;
  // No columns is a normal case: a failed run comes through here with an empty list.
  if (columns.empty() || !columnEffectTemplate || !gridUnderBlocksContainer) return effects;
  const Rect grid = gridUnderBlocksContainer->LocalRect();
  for (const int column : columns) {
    auto& effect = Instantiate<MagnetPowerupColumnEffectCtrl>(*gridUnderBlocksContainer, columnEffectTemplate);
    effects.emplace_back(effect);
    effect.PlayIn(column, grid);
  }
  return effects;
}

std::vector<Handle<MagnetPowerupColumnEffectCtrl>> MagnetPowerupVisualsCtrl::SpawnAndPlayGridColumnEffectsNew(
    const std::vector<Rect>& columns, Node& parent) {
  std::vector<Handle<MagnetPowerupColumnEffectCtrl>> effects;
  if (!columnEffectTemplate) return effects;
  for (const Rect& column : columns) {
    auto& effect = Instantiate<MagnetPowerupColumnEffectCtrl>(parent, columnEffectTemplate);
    effects.emplace_back(effect);
    effect.PlayInNew(column);
  }
  return effects;
}

// Returns null when the template or the container is unset; the caller then skips the drop and its
// wait.
MagnetPowerupAnvilEffectCtrl* MagnetPowerupVisualsCtrl::SpawnAnvilEffect() {
  if (!anvilEffectTemplate || !powerupsFullScreenContainer) return nullptr;
  return &Instantiate<MagnetPowerupAnvilEffectCtrl>(*powerupsFullScreenContainer, anvilEffectTemplate);
}

void MagnetPowerupVisualsCtrl::ForEachColumnEffect(
    const std::function<void(MagnetPowerupColumnEffectCtrl&)>& action) const {
  // Strips destroy themselves after fading, so a stored handle may be empty by now.
  for (const auto& effect : _columnEffectCtrls)
    if (effect) action(*effect);
}

void MagnetPowerupVisualsCtrl::PlayColumnEffectArrowMovement() {
  ForEachColumnEffect([](MagnetPowerupColumnEffectCtrl& effect) { effect.PlayArrows(); });
}

void MagnetPowerupVisualsCtrl::FadeColumnEffectsOut() {
  ForEachColumnEffect([](MagnetPowerupColumnEffectCtrl& effect) { effect.FadeArrowsOut(); });
}

Routine MagnetPowerupVisualsCtrl::DoPlayAnvilAnimation() {
  if (MagnetPowerupAnvilEffectCtrl* anvil = SpawnAnvilEffect()) {
    // Shared, as the anvil may land after this routine has been stopped.
    const auto landed = std::make_shared<bool>(false);
    anvil->PlayAnvilIn(*powerupsFullScreenContainer, [landed] { *landed = true; });
    onAnimateIn.Raise();
    // Waits for the landing, not for the anvil to leave, so onAnimateOut is raised while it is
    // still bouncing. Without an anvil that event follows immediately.
    co_await Until([landed] { return *landed; });
  }
  onAnimateOut.Raise();
}

// A null result stays null through the cast and selects the failed path. In a successful run this
// moves the tiles' views; the shared run writes the result into the grid afterwards.
Routine MagnetPowerupVisualsCtrl::DoPowerupVisuals(std::shared_ptr<BasePowerupsResultsDataModel> result) {
  const auto magnet = std::dynamic_pointer_cast<MagnetPowerupResultsDataModel>(result);
  _columnEffectCtrls = SpawnAndPlayGridColumnEffects(magnet ? magnet->columnPattern : std::vector<int>{});
  co_await DoPlayAnvilAnimation();
  PlayColumnEffectArrowMovement();
  if (magnet) {
    if (gridCellMovementCtrl)
      co_await gridCellMovementCtrl->MoveCells(
          magnet->movedNonEmptyCells,
          Magnet::GetMagnetRepositionMechanicsQry::Execute().value_or(std::vector<MechanicBlockTypes>{}));
  } else {
    // With no blocks to move, this pause stands in for their movement before the run is failed.
    co_await Seconds(debounceSecondsWhenFailed);
  }
  FadeColumnEffectsOut();
}

Routine MagnetPowerupVisualsCtrl::PlayIntro(std::vector<Rect> columns, Handle<Node> parent) {
  _columnEffectCtrls.clear();
  if (parent) _columnEffectCtrls = SpawnAndPlayGridColumnEffectsNew(columns, *parent);
  co_await DoPlayAnvilAnimation();
  PlayColumnEffectArrowMovement();
  // The fade is scheduled rather than awaited, so the intro routine ends while the arrows are
  // still moving.
  After(*this, columnsFadeAfterIntro, [this] { FadeColumnEffectsOut(); });
}

}  // namespace Kestrel
