// The view of the layered engine. Once a frame the runtime hands it the messages the logic sent since the last frame;
// it builds them into sequences of clip tracks, queues the sequences and plays them one at a time, on the tiles of
// its board. Between sequences it is idle and says that no animation plays; the runtime waits on that before a game
// ends. Before the first board it only idles.
// It offers a check of a move's end state against the tiles it shows (CheckState), which the logic's sanity check
// feeds; no run of this game turns that on.
#pragma once

#include "gameplay/presentation/visuals/clip_behaviours.h"
#include "gameplay/presentation/visuals/message_handlers.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"

namespace Kestrel {
class BaseStreakHudCtrl;
class HitStopCtrl;
class IndicatorSpawner;
class LineClearEffectCtrl;
class ScoreGoalHudCtrl;
class ScreenShakeBroadcastCtrl;
class StreakComboSpawnCtrl;
class FeedbackManager;
struct IDebugConfig;
}  // namespace Kestrel

namespace Kestrel::Visuals {

class VisualLayer : public Component {
 public:
  // Set by the scene.
  Handle<Node> gridT, underTilesT, tilesInactiveT, tilePoolInactiveT, landingIndicatorsT, tilesGroundedT, tilesFlyingT;
  Handle<IndicatorSpawner> indicatorSpawner;
  Handle<ScoreGoalHudCtrl> scoreGoalHudCtrl;
  Handle<StreakComboSpawnCtrl> streakComboSpawnCtrl;
  std::vector<Handle<BaseStreakHudCtrl>> streakHuds;
  Handle<LineClearEffectCtrl> lineClearEffect;
  Handle<ScreenShakeBroadcastCtrl> screenShakeBroadcaster;
  Handle<HitStopCtrl> hitStopCtrl;
  Handle<FeedbackManager> feedbackManager;
  // The tile debugger's overlay: its parent, its label template and the debug settings that show it.
  Handle<Node> debugParentT;
  Template tileDebugElement;
  std::shared_ptr<IDebugConfig> debugConfig;
  // The joins to features that play a part of a step: see ClipBehaviourDependencies and MessageHandlerDependencies.
  ClipBehaviourDependencies clipJoins;
  MessageHandlerDependencies handlerJoins;

  // Once, before the first tick: the tile kinds' templates by kind, and the board's layers and archetypes.
  void Configure(std::shared_ptr<const VisualLayerConfig> config, std::vector<TileConfig> tiles,
                 VisualBoardConfig board);
  // One frame: the messages in the order the logic sent them; the cell the player pressed, if any. Before the first
  // board it only idles.
  void Tick(float deltaTime, std::span<const Layered::Message> messages, const SequenceCompletedCallbacks& callbacks,
            std::optional<Layered::CellPosition>& clickedCell);

  Vec2 GetCellDimensions() const { return Vec2(config_->Assets->TileSize); }
  Vec2 GetGridLocalScale() const { return gridT->scale; }
  Vec2 GetGridLossyScale() const { return gridT->WorldScale(); }
  Rect GetGridWorldRect() const { return gridT->WorldRect(); }
  // Whether the UI rectangle lies wholly inside the board on the screen.
  bool IsRectTransformWithinGrid(const Node& rect, float scaleSource, float scaleTarget) const;
  bool AreAnimationsPlaying() const { return playback_ && playback_->AreAnimationsPlaying(); }
  void AdvanceTrack(TrackRef track) { playback_->AdvanceTrack(track); }
  // Logs where the view and the logic disagree, and takes tiles off that should have gone.
  void CheckState(const Layered::StateCheck& expected);

  void OnDestroy() override;

  VisualBoardFacade& Facade() const { return *facade_; }
  const std::set<TileId>& EnteredTiles() const { return enteredTiles_; }

 private:
  void InitializeBoard(const Layered::Messages::Initialize& message);

  std::shared_ptr<const VisualLayerConfig> config_;
  std::optional<TilePool> tilePool_;
  std::unique_ptr<VisualBoardFacade> facade_;
  std::optional<MessageHandlers> handlers_;
  std::optional<Playback> playback_;
  VisualLayerSettings settings_;
  int messageHandlerSequenceIndex_ = 0;
  bool boardReady_ = false;
  SequenceBuilder sequenceBuilder_;
  float time_ = 0;
  std::set<TileId> enteredTiles_;
  std::shared_ptr<VisualTileDebugger> tileDebugger_;
  // Seeded in Configure: a scene builds a view for every game, and one that is never configured draws nothing.
  Random random_{0};
};

}  // namespace Kestrel::Visuals
