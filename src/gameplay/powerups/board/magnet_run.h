// The magnet's run and its looks: the pulled columns light up, an anvil drops onto the board with a shake and a
// bounce, and the blocks fall while it flies off; then the new board is written and the full lines clear. When no
// block can fall, the anvil drops all the same and the power-up fails after a pause.
#pragma once

#include "gameplay/powerups/board/board_powerup_run.h"
#include "gameplay/powerups/board/magnet_result.h"
#include "prelude.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class GridCellMovementCtrl;

class MagnetPowerupFunctionalityCtrl : public BoardPowerupFunctionalityCtrl {
 protected:
  std::string_view LogName() const override { return "MagnetPowerupFunctionalityCtrl"; }
  std::string_view PowerupName() const override { return "Magnet"; }
  std::shared_ptr<ModifiedBoardResultsDataModel> ComputeResult() override;
  std::vector<MechanicBlockTypes> MechanicsToReposition() const override;
  // The anvil drops on a board where nothing can fall before the run fails.
  Routine OnNoResult() override;
  Routine HandleResultOnEngine(std::shared_ptr<ModifiedBoardResultsDataModel> result) override;
  void UseResultForChecking(std::shared_ptr<ModifiedBoardResultsDataModel> result) override;
};

// One lit column, with arrows sliding down it.
class MagnetPowerupColumnEffectCtrl : public Component {
 public:
  Handle<Node> tiledArrows;
  float arrowMoveSpeed = 32, arrowMoveDuration = 10;
  Ease arrowMoveEase = Ease::Linear;
  Handle<Group> fadeGroup;
  float fadeInDuration = 0.2f, fadeOutDuration = 0.3f;
  Ease fadeInEase = Ease::OutQuad, fadeOutEase = Ease::InQuad;
  Event<> onColumnIn, onColumnOut;

  // Over that column of the grid's rectangle.
  void PlayIn(int columnIndex, const Rect& gridRect);
  // Over that rectangle of its parent, as tall as the rectangle and centred on its parent's middle row.
  void PlayInNew(const Rect& rect);
  void SetTransform(int columnIndex, const Rect& gridRect);
  void DoFade(float from, float to, float duration, Ease ease, std::function<void()> onComplete);
  void PlayArrows();
  // Destroys the column once faded.
  void FadeArrowsOut();
  void CleanUpColumn();

 private:
  Tween _arrowTweener;
};

// Drops into its container from above, shakes the screen as it lands, bounces, waits and leaves downwards.
class MagnetPowerupAnvilEffectCtrl : public Component {
 public:
  float animateInSpeed = 4000;
  Ease animateInEase = Ease::InQuad;
  Handle<ParticleSystem> landingEffect;
  int shakeStrength = 16, shakeVibrato = 25;
  float bounceAmount = 32, bounceDuration = 0.5f;
  Ease bounceEase = Ease::OutQuad;
  float delayAfterLanding = 0.5f;
  float animateOutSpeed = 6000;
  Ease animateOutEase = Ease::InQuad;

  // Calls back as it lands.
  void PlayAnvilIn(Node& container, std::function<void()> onLanded);
  void SetTransform(const Node& container);
  float GetOffScreenPosition() const;

 private:
  void OnAnvilInComplete();
  void PlayAnvilBounce();
  Routine OnAnvilBounceComplete();
  void PlayAnvilOut();
  void OnAnvilOutComplete() { GetNode().Destroy(); }

  Handle<Node> _container;
  std::function<void()> _animateOutCallback;
};

class MagnetPowerupVisualsCtrl : public PowerupVisualsCtrl {
 public:
  Handle<Node> powerupsFullScreenContainer, gridUnderBlocksContainer;
  Template columnEffectTemplate, anvilEffectTemplate;
  float debounceSecondsWhenFailed = 0.5f;
  Event<> onAnimateIn, onAnimateOut;
  Handle<GridCellMovementCtrl> gridCellMovementCtrl;

  // Without a result, the anvil and a pause.
  Routine DoPowerupVisuals(std::shared_ptr<BasePowerupsResultsDataModel> result) override;
  // For an engine that drops the blocks itself: its columns, rectangles of `parent`, light up and the anvil lands,
  // which ends it; the arrows then slide while the blocks fall, and fade after columnsFadeAfterIntro.
  Routine PlayIntro(std::vector<Rect> columns, Handle<Node> parent);
  float columnsFadeAfterIntro = 0.55f;

  std::vector<Handle<MagnetPowerupColumnEffectCtrl>> SpawnAndPlayGridColumnEffects(const std::vector<int>& columns);
  std::vector<Handle<MagnetPowerupColumnEffectCtrl>> SpawnAndPlayGridColumnEffectsNew(const std::vector<Rect>& columns,
                                                                                      Node& parent);
  MagnetPowerupAnvilEffectCtrl* SpawnAnvilEffect();

 private:
  // Ends as the anvil lands.
  Routine DoPlayAnvilAnimation();
  void PlayColumnEffectArrowMovement();
  void FadeColumnEffectsOut();
  void ForEachColumnEffect(const std::function<void(MagnetPowerupColumnEffectCtrl&)>& action) const;

  std::vector<Handle<MagnetPowerupColumnEffectCtrl>> _columnEffectCtrls;
};

}  // namespace Kestrel
