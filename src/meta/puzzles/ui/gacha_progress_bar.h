// How close the next puzzle chest is, as the end of a game shows it: a chest badge beside a bar, with a tooltip of how
// many pieces the chest holds. The bar's figures are taken as the game starts, since the game's end has already moved
// the counters on by the time the screen shows; the screen's sequence then adds what the game earned.
#pragma once

#include "gameplay/presentation/particle_helpers.h"
#include "kit/analytics/game_end_reason.h"
#include "prelude.h"

namespace Kestrel {

class ChestDisplayCtrl;
class ProgressBarCtrl;

// The chest badge's tooltip.
class GachaProgressBarCtrl : public Component {
 public:
  std::vector<Handle<Node>> chestVisuals, tutorialVisuals;
  Handle<Button> tooltipButton;
  Handle<Text> piecesRewardedText;
  Handle<Group> tooltipFadeGroup;
  float fadeTime = 0.15f;

  // The pieces that the next chest of this rarity would give: no more than are still locked.
  void Configure(const std::string& rarity, bool isTutorial);
  // The guided first chest, whose pieces are fixed.
  void ConfigureTutorial(int amount);
  void OnTooltipButtonPressed();
  bool TooltipActive() const { return tooltipActive_; }

 protected:
  // A chest that waits says what it gives, its videos' pieces included.
  void OnEnable() override;

 private:
  void ShowTutorialVisuals(bool tutorial);
  void Show(int amount);

  bool tooltipActive_ = false, hooked_ = false;
  Tween fade_;
};

// Tints a chest's particles in the colours of its rarity.
class GachaParticleSystemColorCtrl : public Component {
 public:
  std::vector<Handle<SetParticleSystemColorsCtrl>> highlightColorParticleSystems, baseColorParticleSystems,
      shadowColorParticleSystems;

  void Configure(const std::string& rarity);
};

// The bar of a classic game: the score since the last classic chest against what the current stage asks.
class ClassicGachaProgressBarCtrl : public Component {
 public:
  Corvane::GameEndReason gameEndReason = Corvane::GameEndReason::Lose;
  std::vector<Handle<Node>> gachaProgressBarContainer;
  std::vector<Handle<ProgressBarCtrl>> progressBar;
  std::vector<Handle<ChestDisplayCtrl>> chestDisplay;
  std::vector<Handle<GachaParticleSystemColorCtrl>> gachaParticleColorCtrl;
  std::vector<Handle<GachaProgressBarCtrl>> gachaProgressBarCtrl;

  // The chest that the bar leads to.
  void Configure();
  // To the score after the game, or full when it earned a chest.
  void TriggerProgressBarUpdate();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void SetContainersActive(bool active);
  bool ShouldShow() const;

  int initialScore_ = 0, targetScore_ = 0;
};

}  // namespace Kestrel
