#include "screens/layered_view.h"

#include "gameplay/classic/old_gameplay_logic.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/powerups/board/magnet_run.h"
#include "gameplay/powerups/board/shuffle_run.h"
#include "gameplay/presentation/combo_popups.h"
#include "gameplay/presentation/impact_effects.h"
#include "gameplay/presentation/line_effects.h"
#include "gameplay/presentation/streak_hud.h"
#include "gameplay/presentation/visuals/indicator_spawner.h"
#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/visual_layer.h"
#include "gameplay/session/layered/gameplay_runtime.h"
#include "gameplay/session/layered/ground_truth_checker.h"
#include "meta/leagues/views/league_counter.h"

namespace Kestrel {
namespace {

// As large as the classic grid and where it lies, so that a shape is dropped on the same cells.
Visuals::VisualLayer& BuildVisualLayer(Node& parent) {
  Node& node = parent.AddChild("VisualLayer").Place({}, Vec2(kCellSize * kBoardSize));
  auto& layer = node.Add<Visuals::VisualLayer>();
  layer.gridT = node;
  // Bottom to top.
  for (auto [field, name] : {std::pair{&layer.underTilesT, "UnderTiles"},
                             {&layer.tilesInactiveT, "TilesInactive"},
                             {&layer.tilesGroundedT, "TilesGrounded"},
                             {&layer.landingIndicatorsT, "LandingIndicators"},
                             {&layer.tilesFlyingT, "TilesFlying"}})
    *field = node.AddChild(name).Stretch();
  layer.tilePoolInactiveT = node.AddChild("TilePool").SetActive(false);
  layer.debugParentT = node.AddChild("TileDebug").Stretch();
  layer.tileDebugElement = Visuals::TileDebugLabelTemplate();
  return layer;
}

// The lines come as corners on the view's board.
auto LinePreviewOutlines(Handle<LineClearPreviewEffectCtrl> preview, Handle<Node> board) {
  return [preview, board](std::span<const Visuals::LinePreviewInfo> lines, ShapeColor color) {
    if (!preview || !board) return;
    preview->ClearOutlines();
    const Affine toWorld = board->ToWorld();
    for (const Visuals::LinePreviewInfo& line : lines)
      preview->ShowOutline(toWorld * line.Start, toWorld * line.End, line.Vertical, color);
  };
}

Routine NoIntro() { co_return; }

// A clearing placement flies the league's new points to its counter from the figure's cell, as the classic board's
// evaluation does from the placed shape. The presenter is the game scope's, taken once; without leagues there is none.
class LeagueScoreJoin : public Component {
 public:
  Handle<Visuals::VisualLayer> view;

 private:
  // After the scope, and before the game's entry starts an engine, whose first board readies the view's clips.
  int ExecutionOrder() const override { return -4000; }
  void Inject(Container& container) override {
    const auto presenter = container.TryResolve<LeaderboardsModule::IGameplayLiveOpsPresenter>();
    if (presenter && view)
      view->clipJoins.addLeagueScore = [presenter](Vec3 at) { presenter->TryAddScore(Vec2(at.x, at.y)); };
  }
};

auto PowerupIntros(Handle<ShufflePowerupVisualsCtrl> shuffle, Handle<MagnetPowerupVisualsCtrl> magnet) {
  return [shuffle, magnet](bool isShuffle, std::vector<Rect> columns, Handle<Node> underTiles) -> Routine {
    if (isShuffle && shuffle) return shuffle->PlayIntro();
    if (!isShuffle && magnet) return magnet->PlayIntro(std::move(columns), underTiles);
    return NoIntro();
  };
}

}  // namespace

LayeredEngines BuildLayeredEngines(const BoardView& board) {
  Node& runtimeNode = board.board.AddChild("NewLogic").Stretch().SetActive(false);
  auto& runtime = runtimeNode.Add<Layered::GameplayRuntime>();
  Visuals::VisualLayer& view = BuildVisualLayer(runtimeNode);
  runtime.visualLayer = view;

  Node& checkerNode = board.board.AddChild("CombinedLogic").SetActive(false);
  auto& checker = checkerNode.Add<Layered::CombinedGameplayRuntimeWithOldSystemAsGroundTruth>();
  checker.oldLogic = board.engine;
  checker.newLogic = checkerNode.AddChild("Shadow").Add<Layered::GameplayRuntime>(
      std::vector<std::shared_ptr<Layered::IGameplayTelemetryReceiver>>{}, true, Layered::RecordingMode::Visual);
  return {runtimeNode, checkerNode, view};
}

void JoinLayeredView(Node& root, Visuals::VisualLayer& view) {
  constexpr Search kAll = Search::IncludeInactive;
  view.lineClearEffect = root.Find<LineClearEffectCtrl>(kAll);
  view.streakComboSpawnCtrl = root.Find<StreakComboSpawnCtrl>(kAll);
  view.scoreGoalHudCtrl = root.Find<ScoreGoalHudCtrl>(kAll);
  // Only the one that this game shows: the others are never started, and have nothing to draw with.
  for (const Handle<BaseStreakHudCtrl>& hud : root.FindAll<BaseStreakHudCtrl>(kAll))
    if (hud->IsAvailable()) view.streakHuds.push_back(hud);
  view.screenShakeBroadcaster = root.Find<ScreenShakeBroadcastCtrl>(kAll);
  view.hitStopCtrl = root.Find<HitStopCtrl>(kAll);
  view.indicatorSpawner = root.Find<IndicatorSpawner>(kAll);
  view.handlerJoins.previewLineClears =
      LinePreviewOutlines(root.Find<LineClearPreviewEffectCtrl>(kAll), view.tilesGroundedT);
  view.clipJoins.powerupIntro =
      PowerupIntros(root.Find<ShufflePowerupVisualsCtrl>(kAll), root.Find<MagnetPowerupVisualsCtrl>(kAll));
  root.Add<LeagueScoreJoin>().view = view;
}

}  // namespace Kestrel
