// The chest bar of a won journey level's screen: how far the player is from the next journey chest, filled by one
// level as the screen animates. Whether it shows is decided once, as the screen starts; a chest of the guided first
// time shows that chest, not the schedule's.
#pragma once

#include "kit/analytics/game_end_reason.h"
#include "meta/puzzles/chests/gacha_earning.h"
#include "prelude.h"

namespace Kestrel {

class ChestDisplayCtrl;
class GachaParticleSystemColorCtrl;
class GachaProgressBarCtrl;
class ProgressBarCtrl;

class IQPuzzleGachaJourneyGameSuccessCtrl : public Component {
 public:
  Corvane::GameEndReason gameEndReason = Corvane::GameEndReason::Win;
  Handle<Node> gachaProgressBarContainer;
  Handle<ProgressBarCtrl> progressBar;
  Handle<ChestDisplayCtrl> chestDisplay;
  Handle<GachaParticleSystemColorCtrl> gachaParticleColorCtrl;
  Handle<GachaProgressBarCtrl> gachaProgressBarCtrl;
  // The screen goes on to the chest.
  Event<> progressBarTweenCompleteGachaEarned;
  bool gachaShown = false;

  bool ShouldShowContainer();
  void SetContainerActive(bool value);
  void SetProgressBarProgress();
  void ConfigureChestDisplay(const std::string& rarity);
  bool HandleFtueCrate();
  // Adds the level just won, animated.
  void BeginBarAnimation();
  void OnProgressBarTweenComplete();

 protected:
  void OnStart() override;
};

}  // namespace Kestrel
