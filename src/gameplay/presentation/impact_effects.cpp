/*
 * Plays particle bursts where shapes spawn, land or the screen is tapped, and drives the screen
 * shake and the hit stop. Each component subscribes in OnEnable, and some read their switch in the
 * effects configuration only there. A shape burst rewrites the colour and mesh of one particle
 * system before playing it. A shake runs from an event through ShakeNew, which raises
 * ScreenShaking on each update for the listeners to apply. In the hit stop, timeScaleBefore_ is
 * both the scale to restore and the sign that a pause is running.
 */
#include "gameplay/presentation/impact_effects.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/mechanic_view_table.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/ui_manager.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "shared/content/game_server_state.h"
#include "shared/data/config_providers.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

// Its blocks at the board's size, around its centre.
std::shared_ptr<const Mesh> ShapeMesh(const IData& shape) {
  // With 2 rows and 3 columns, the cell at row 0, column 0 is centred at (-128, 64): row 0 gets
  // the greatest y, and the whole is centred on the origin.
  constexpr float kBlock = 128;
  auto mesh = std::make_shared<Mesh>();
  ForEachCell(ShapeMask(shape.Data, shape.Rows, shape.Cols), [&](int row, int col) {
    mesh->AddRect(
        Rect::Around(kBlock * Vec2(col - (shape.Cols - 1) / 2.f, (shape.Rows - 1) / 2.f - row), Vec2(kBlock)));
  });
  return mesh;
}

}  // namespace

// Callers check IsSetUp first, since both handles are used here unchecked. Without a palette the
// burst is white.
void BaseShapeEffectCtrl::PlayEffect(const IData& shape) {
  particleEffect->settings.startColor = colorLut ? colorLut->GetTintColor(shape.ShapeColor) : kWhite;
  particleEffect->settings.shape.mesh = ShapeMesh(shape);
  particleEffect->Play();
}

void ShapeSpawnedEffectCtrl::OnEnable() {
  Listen(this, GameEvents::Get().ShapeSpawnedInBank, &ShapeSpawnedEffectCtrl::OnShapeSpawned);
}

void ShapeSpawnedEffectCtrl::OnStart() {
  // The mesh is built at the board's block size, so the node is scaled down to match shapes in the
  // bank.
  if (IsSetUp()) particleEffect->GetNode().scale = Vec2(GetShapeScaleInBankQry::Execute());
}

void ShapeSpawnedEffectCtrl::OnShapeSpawned(IData& shape, Node& view) {
  if (!IsSetUp()) return;
  // The count goes up before the tutorial check below, so a shape without a burst still counts and
  // the sound keeps its place in each set.
  if (spawnCounter_++ % GameStates::ConstantMaxShapesInBank == 0) WithAudio(&AudioManager::PlaySpawnShapeInBank);
  if (GameStates::Get().GameMode() == GameModes::Tutorial && CurrentConfig<OnboardingConfig>()->hideUnplaceableShapes &&
      shape.ShapeDto->canBePlacedForced == false)
    return;
  rectTransform->SetWorldPosition(view.WorldPosition());
  PlayEffect(shape);
}

void ShapeDroppedEffectCtrl::OnEnable() {
  // The switch is read only here, so a change of configuration counts from the next time the
  // component is enabled.
  if (!CurrentConfig<EffectsConfig>()->shapeDropEffectEnabled || !GridEventsCtrl::Instance()) return;
  Listen(this, GridEventsCtrl::Instance()->shapeDroppedEvent,
         [this](const std::vector<Cell>& cells, IData& shape, Node&) {
           if (!IsSetUp()) return;
           rectTransform->position = Handle(UiManager::Instance())->GridCtrl->GetAverageAnchoredPositionForCells(cells);
           PlayEffect(shape);
         });
}

void ScreenTapFeedbackCtrl::OnEnable() {
  Listen(this, Corvane::SDK::RemoteConfig().Updated, &ScreenTapFeedbackCtrl::OnEffectsConfigChanged);
  Listen(this, VfxEvents::Get().TapCancelled, [this] { tapCancelled_ = true; });
}

void ScreenTapFeedbackCtrl::OnEffectsConfigChanged() {
  monitoring_ = CurrentConfig<EffectsConfig>()->screenTapFeedbackEnabled;
}

// The cancel flag is used up by the frame that reads it. That frame is skipped whole, so the
// debounce timer does not run down in it either.
void ScreenTapFeedbackCtrl::LateUpdate() {
  if (!monitoring_ || std::exchange(tapCancelled_, false)) return;
  // A press is not looked at in a frame that counts down, not even the one that reaches zero. With
  // 0.4 and frames of 0.25 s the timer goes to 0.15, then -0.1, and the third frame accepts a
  // press.
  if (debounceTimer_ > 0) {
    debounceTimer_ -= Time::Get().delta;
  } else if (Input::Get().pointerPressed && AppState::GetState(AppState::DefaultContent) == appStateContext) {
    // The timer starts before the pool is asked, so a press that gets no item still holds off the
    // next.
    debounceTimer_ = debounceTime;
    if (Node* item = poolCtrl ? poolCtrl->GetPoolItem() : nullptr) {
      item->SetWorldPosition(Input::Get().pointer.pressPosition);
      Handle(item->Find<UiParticle>())->Play();
    }
  }
}

// Serves both strength and vibrato. A streak of 7 is 6/13 of the way from 1 to 14, so strengths of
// 8 to 16 give 11.7, rounded to 12.
int ScreenShakeBroadcastCtrl::GetStrengthForStreakCount(float minValue, float maxValue, int streakCount) {
  return RoundToInt(Lerp(minValue, maxValue, InverseLerp(1, StreakCap, streakCount)));
}

void ScreenShakeBroadcastCtrl::OnEnable() {
  if (!CurrentConfig<EffectsConfig>()->cameraShakeEnabled || !GridEventsCtrl::Instance()) return;
  Listen(this, GridEventsCtrl::Instance()->cellsClearedEvent, &ScreenShakeBroadcastCtrl::OnCellsCleared);
  Listen(this, VfxEvents::Get().ShakeScreen, &ScreenShakeBroadcastCtrl::ShakeNew);
  // Mechanics without a fullShake event are skipped. The others shake at the maximum values,
  // whatever the streak.
  ForEachViews(AllMechanics(), [this](const MechanicViews& views) {
    if (views.fullShake)
      Listen(this, views.fullShake(),
             [this] { Shake(RoundToInt(screenShakeData.strengthMax), screenShakeData.vibratoMax, true); });
  });
}

void ScreenShakeBroadcastCtrl::OnCellsCleared() {
  const int streak = IGameplayCompatibility::Instance()->GetStreakInfo().StreakCount;
  Shake(GetStrengthForStreakCount(screenShakeData.strengthMin, screenShakeData.strengthMax, streak),
        GetStrengthForStreakCount(screenShakeData.vibratoMin, screenShakeData.vibratoMax, streak), false);
}

void ScreenShakeBroadcastCtrl::Shake(int strength, int vibrato, bool ignoreShakeAfterClears) {
  const auto config = CurrentConfig<EffectsConfig>();
  // If cameraShakeEnabledAfterClears is 3, a count of 2 does not shake and a count of 3 does. The
  // flag bypasses both the count and the switch.
  if (ignoreShakeAfterClears || (config->cameraShakeEnabled && GameStates::Get().MovesContributingToStreakCount >=
                                                                   config->cameraShakeEnabledAfterClears))
    ShakeNew(strength, vibrato);
}

void ScreenShakeBroadcastCtrl::ShakeNew(int strength, int vibrato) {
  // Ends a running shake first, so that two tweens never write offset_ together.
  ResetPosition();
  const ScreenShakeData& data = screenShakeData;
  // Unscaled, so that the lowered time scale of a hit stop does not stretch the shake.
  positionTween_ =
      Tweens::Shake(*this, offset_, strength, data.duration, {vibrato, data.randomness, data.mode, data.fadeOut})
          .SetDelay(data.delay)
          .SetUnscaled()
          .OnUpdate(*this, [this] { VfxEvents::Get().ScreenShaking.Raise(offset_); })
          .OnComplete(*this, [this] { ResetPosition(); });
}

void ScreenShakeBroadcastCtrl::ResetPosition() {
  // The tween is killed before the offset is cleared, and raising the zero offset brings the
  // listeners back to their start positions.
  positionTween_.Kill();
  VfxEvents::Get().ScreenShaking.Raise(offset_ = {});
}

void ScreenShakeListenerCtrl::OnEnable() {
  // The offset is added to the position stored at creation, not to the present one, so repeated
  // shakes do not add up to a drift.
  Listen(this, VfxEvents::Get().ScreenShaking, [this](Vec2 offset) { GetUiRect().position = startPosition_ + offset; });
}

void HitStopCtrl::OnEnable() {
  ForEachViews(AllMechanics(), [this](const MechanicViews& views) {
    if (views.hitStop)
      Listen(this, views.hitStop(), [this] { Trigger(CurrentConfig<EffectsConfig>()->hitStopDuration); });
  });
}

void HitStopCtrl::Trigger(float duration) {
  // An inactive component must not start a pause, because its OnDisable, which restores the scale,
  // has already run.
  if (!timeScaleBefore_ && IsActiveAndEnabled()) Pause(duration);
}

Routine HitStopCtrl::Pause(float duration) {
  PauseGame();
  // Waits in real time, as a wait in game time would be stretched by the scale just lowered.
  co_await RealSeconds(duration);
  ResumeGame();
}

void HitStopCtrl::PauseGame() {
  // A second call must not save the lowered scale: going from 1 to 0.1 and saving again would
  // store 0.1, and the game would stay slow after resuming.
  if (!timeScaleBefore_)
    timeScaleBefore_ = std::exchange(Time::Get().scale, CurrentConfig<EffectsConfig>()->hitStopTimeScale);
}

void HitStopCtrl::ResumeGame() {
  // Empties the saved value as it restores it, so a second call, from Pause or OnDisable, changes
  // nothing.
  if (timeScaleBefore_) Time::Get().scale = *std::exchange(timeScaleBefore_, std::nullopt);
}

}  // namespace Kestrel
