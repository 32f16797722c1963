// A page's medallion in the lobby, once the page's picture is revealed: it pops out over the page, its silhouette
// fades, it flies along an arc to the page's dot and shrinks, and the dot flashes and pops as it lands. Either way,
// with a flight or without one, the lobby hears that the page's reveal is over.
#pragma once

#include "meta/lobby/list/lobby_states.h"
#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Engine {
class UiParticle;
}

namespace Kestrel {

class AwardImageCtrl;
class LevelGoalArcMoveCtrl;

class NewLobbyAwardRevealCtrl : public Palefern::BaseUiRectCtrl {
 public:
  // Only the medallion waits hidden: the component stays on to hear the page's reveal.
  Handle<AwardImageCtrl> awardImageCtrl;
  // Pop-out.
  float targetScale = 1, scaleDuration = 0.2f;
  Ease scaleEase = Ease::OutBack;
  Event<> onAwardRevealed;
  // Silhouette; the delay counts from the end of the pop-out.
  bool fadeSilhouette = false;
  Handle<Image> awardSilhouetteImage;
  float silhouetteFadeDelay = 0.5f, silhouetteFadeDuration = 0.25f;
  // Flight to the dot.
  Handle<LevelGoalArcMoveCtrl> collectAwardArcCtrl;
  Handle<UiParticle> trailEffect;
  float moveToHudDelay = 0.2f;
  float scaleToHudTarget = 0.2f, scaleToHudDuration = 0.8f;
  Ease scaleToHudEase = Ease::InQuad;

  void SetAwardImage();

 private:
  void OnEnable() override;
  void OnStart() override { SetAwardImage(); }
  void OnPageRevealed(LobbyPageHandle page);
  Routine RevealAward(LobbyPageHandle page);
  void Fly(const LobbyPageHandle& page);
  void Land(const LobbyPageHandle& page);
  void SetMedallionActive(bool active);
};

class NewLobbyAwardLandedCtrl : public Palefern::BaseUiRectCtrl {
 public:
  float targetScale = 1.3f, scaleDuration = 0.3f;
  Ease scaleEase = Ease::OutBack;
  Handle<Image> awardFlashEffectSilhouetteImage;
  float flashFadeDuration = 0.25f;
  Ease flashEase = Ease::InQuad;
  Handle<UiParticle> awardLandedEffect;

  // Set by the dot, for the page it stands for.
  void UpdateIndex(int pageIdx) { _pageIndex = pageIdx; }
  // For a dot that is cleared: stops where it is, at full size and without its flash.
  void Deconfigure();

 private:
  void OnEnable() override;
  void OnAwardLanded(const LobbyPageHandle& page);

  int _pageIndex = 0;
};

}  // namespace Kestrel
