// The behaviour of every clip kind. Tile clips hand the tile a transition (and hold their track while the tile is in
// a drop or a spawn); the others play the step's feedback: the score and combo, the streak displays and sound, the
// line-clear effect, the shake and hit stop, the absorbed cells' flight and the power-up's intro.
#pragma once

#include "gameplay/presentation/visuals/clip_behaviour.h"
#include "gameplay/presentation/visuals/visual_layer_assets.h"

namespace Kestrel {
class BaseStreakHudCtrl;
class HitStopCtrl;
class IndicatorSpawner;
class LineClearEffectCtrl;
class ScreenShakeBroadcastCtrl;
class StreakComboSpawnCtrl;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// Unset references leave their part of a clip out.
struct ClipBehaviourDependencies {
  std::shared_ptr<const VisualLayerAssets> Assets;
  Handle<LineClearEffectCtrl> LineClearEffect;
  Handle<IndicatorSpawner> IndicatorSpawner;
  Handle<StreakComboSpawnCtrl> StreakComboSpawn;
  std::vector<Handle<BaseStreakHudCtrl>> StreakHuds;
  Handle<ScreenShakeBroadcastCtrl> ScreenShakeBroadcaster;
  Handle<HitStopCtrl> HitStop;
  // A board cleared by a placement: its celebration, when the game allows one.
  std::function<void()> tryPlayBoardClearAnimation;
  // A line cleared by a placement, at that world position: the league's score.
  std::function<void(Vec3)> addLeagueScore;
  // The power-up's intro over these board columns; none ends the intro at once.
  std::function<Routine(bool shuffle, std::vector<int> columns)> powerupIntro;
};

ClipBehaviours CreateClipBehaviours(const ClipBehaviourDependencies& dependencies);

}  // namespace Kestrel::Visuals
