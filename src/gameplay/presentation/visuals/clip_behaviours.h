// The behaviour of every clip kind. Tile clips hand the tile a transition (and hold their track while the tile is in
// a drop or a spawn); the others play the step's feedback: the score and combo, the streak displays and sound, the
// line-clear effect, the shake and hit stop, the absorbed cells' flight and the power-up's intro.
#pragma once

#include "gameplay/presentation/visuals/clip_behaviour.h"
#include "gameplay/presentation/visuals/visual_layer_assets.h"

namespace Kestrel {
class BaseStreakHudCtrl;
struct BoardClearConfig;
class HitStopCtrl;
class IndicatorSpawner;
class LineClearEffectCtrl;
class ScoreGoalHudCtrl;
class ScreenShakeBroadcastCtrl;
class StreakComboSpawnCtrl;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// Unset references leave their part of a clip out.
struct ClipBehaviourDependencies {
  std::shared_ptr<const VisualLayerAssets> Assets;
  Handle<LineClearEffectCtrl> LineClearEffect;
  Handle<IndicatorSpawner> IndicatorSpawner;
  Handle<ScoreGoalHudCtrl> ScoreGoalHud;  // where a level's score goal collects the points of a placement
  Handle<StreakComboSpawnCtrl> StreakComboSpawn;
  std::vector<Handle<BaseStreakHudCtrl>> StreakHuds;
  Handle<ScreenShakeBroadcastCtrl> ScreenShakeBroadcaster;
  Handle<HitStopCtrl> HitStop;
  Handle<Node> UnderTilesT;
  // A line cleared by a placement, at that world position: the league's score.
  std::function<void(Vec3)> addLeagueScore;
  // The power-up's intro over these columns, rectangles of the container under the tiles; none ends it at once.
  std::function<Routine(bool shuffle, std::vector<Rect> columns, Handle<Node> underTiles)> powerupIntro;
};

ClipBehaviours CreateClipBehaviours(const ClipBehaviourDependencies& dependencies);

// The celebration of a board that a placement cleared, where the game mode, the level's goal and the bank's refresh
// count allow one; the board-clear settings are read when the handler is made.
class BoardClearAnimationHandler {
 public:
  BoardClearAnimationHandler();

  bool BoardClearIsAvailableInCurrentGame() const;
  bool BankNumberIsHighEnough() const;
  void TryPlayBoardClearAnimation() const;
  // Without the checks.
  void PlayAnimation() const;

 private:
  std::shared_ptr<const BoardClearConfig> config;
};

}  // namespace Kestrel::Visuals
