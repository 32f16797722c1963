/*
 * Plays single clips through the table of clip behaviours and checks their effects on the score,
 * the league, the celebration of a board clear, flying points and waiting tracks. A clip either
 * acts at once, queues a routine in the playback context, or hands cells to the indicator spawner,
 * whose landings later name the track to advance. The fixture gives the context its own queues, so
 * tests see routines and requests before any layer consumes them. Tests that need other
 * collaborators replace the whole table before they play a clip.
 */
#include "gameplay/presentation/visuals/clip_behaviours.h"

#include "gameplay/core/game_states.h"
#include "gameplay/presentation/combo_popups.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/visuals/clips.h"
#include "gameplay/presentation/visuals/indicator_spawner.h"
#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "gameplay/scoring/score_state.h"
#include "tests/gameplay/presentation/visuals/visual_layer_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel::Visuals;
namespace Layered = Kestrel::Layered;
using Kestrel::MechanicBlockTypes;

struct ClipBehavioursTest : PlainTileBoardTest {
  // A spawner with a pool of points alone: points that fly to a score goal land at once, showing what they carry,
  // and absorbed cells have nothing to fly.
  Kestrel::IndicatorSpawner& spawner = [this]() -> Kestrel::IndicatorSpawner& {
    auto& pool = Root().AddChild("ScorePool").Add<Kestrel::IndicatorPoolCtrl>();
    pool.indicatorTypes = Kestrel::IndicatorType::Score;
    pool.PoolContainer = pool.GetNode();
    pool.poolItemTemplate = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Points");
      node.Add<Kestrel::ScoreProgressIndicatorCtrl>().text = node.Add<Text>();
      return node;
    };
    auto& component = Root().AddChild("Spawner").Add<Kestrel::IndicatorSpawner>();
    component.indicatorPools = {pool};
    return component;
  }();
  std::vector<Vec3> leagueScores;
  // Has to be declared after spawner, which Create reads: members are initialised in the order of
  // their declaration.
  ClipBehaviours behaviours = Create();
  std::deque<PendingRoutine> routines;
  std::vector<TrackRef> requests;
  // The context points at the two containers above, so whatever a behaviour queues or requests can
  // be read from them directly after Play.
  PlaybackContext context{&facade, false, 0, 4, &routines, &requests};
  int celebrations = 0;

  ClipBehaviours Create() {
    return CreateClipBehaviours({
        .Assets = std::make_shared<VisualLayerAssets>(),
        .IndicatorSpawner = spawner,
        .addLeagueScore = [this](Vec3 position) { leagueScores.push_back(position); },
    });
  }
  // Only active nodes count, since a pooled node can stay under the root after its flight is over.
  std::vector<std::string> FlyingPoints() {
    std::vector<std::string> points;
    for (const auto& indicator : Root().FindAll<Kestrel::ScoreProgressIndicatorCtrl>())
      if (indicator->GetNode().IsActive()) points.push_back(indicator->text->text);
    return points;
  }

  ClipBehavioursTest() {
    Kestrel::BoardClearEvents::Get().BoardCleared.Subscribe(board, [this] { ++celebrations; });
  }
  template <class T>
  void Play(const T& clip) {
    // The table is indexed by the clip's kind, so T alone picks the behaviour. Clips are played as
    // track 0 of sequence 4, the pair that the tests expect back in routines, requests and
    // landings.
    behaviours[int(T::kKind)]->Execute(context, {4, 0}, clip);
  }
};

TEST_F(ClipBehavioursTest, APlacementScoresWhenItsClipPlaysAndTheLeagueHearsOfEveryClear) {
  Kestrel::GameStates::Get().SetGameMode(Kestrel::GameModes::Classic);
  Kestrel::GameStates::Get().BankRefreshCount = 1;
  // Starting at 30 and not at zero shows whether a clip that carries no points leaves the score as
  // it was.
  Kestrel::ScoreState::SetCurrentScore(30, false);
  Clips::PostFigurePlacement placement;
  placement.LinesClearedCount = 1;
  placement.Origin = {63};
  Play(placement);  // a clear that scored nothing
  EXPECT_EQ(Kestrel::ScoreState::GetCurrentScore(), 30);
  ASSERT_EQ(leagueScores.size(), 1u);
  const Vec2 corner = facade.GetCellScreenPosition({63});
  EXPECT_EQ(leagueScores[0], Vec3(corner.x, corner.y, 0));

  placement.ScoringData = {.ScoredPoints = 12, .DisplayPoints = 12, .OldScore = 42, .NewScore = 42};
  // No lines this time, so the league must not hear of the placement although it scores: the score
  // goes from 30 to 42 while leagueScores stays at one entry.
  placement.LinesClearedCount = 0;
  placement.WasBoardCleared = true;
  Play(placement);
  EXPECT_EQ(Kestrel::ScoreState::GetCurrentScore(), 42);
  EXPECT_EQ(leagueScores.size(), 1u);
  EXPECT_EQ(celebrations, 1);
  EXPECT_TRUE(FlyingPoints().empty());  // no score goal to fly to

  placement.ShowTargetScorePoints = true;
  placement.WasBoardCleared = false;
  Play(placement);
  EXPECT_EQ(FlyingPoints(), std::vector<std::string>{"+12"});
  // DisplayPoints is still 12, so this shows that ScoredPoints decides whether points fly: the
  // count stays at the one from the placement before.
  placement.ScoringData.ScoredPoints = 0;
  Play(placement);
  EXPECT_EQ(FlyingPoints().size(), 1u);
}

// As a shape dropped on the classic board, a placement stands its points where they stay on the board, even when its
// cell lies at the board's edge.
TEST_F(ClipBehavioursTest, APlacementsPointsStandInsideTheBoardAsAClassicDropsDo) {
  Node& popups = Root().AddChild("Popups");
  auto& combo = popups.Add<Kestrel::StreakComboSpawnCtrl>();
  combo.popupContainer = popups;
  combo.board = board;
  combo.reachDown = combo.reachUp = Vec2(150);
  auto& points = popups.AddChild("PointsPool").Add<Kestrel::PoolCtrl>();
  points.PoolContainer = popups;
  points.poolItemTemplate = [](Node& parent) -> Node& {
    Node& item = parent.AddChild("Points");
    item.Add<Kestrel::ComboPointsCtrl>();
    return item;
  };
  combo.pointsPool = points;
  // This table has neither a spawner nor a league hook, so a placement that clears a line must
  // also work without them.
  behaviours = CreateClipBehaviours({.Assets = std::make_shared<VisualLayerAssets>(), .StreakComboSpawn = combo});
  Clips::PostFigurePlacement placement;
  placement.ScoringData = {.ScoredPoints = 40, .DisplayPoints = 40, .OldScore = 40, .NewScore = 40};
  placement.LinesClearedCount = 1;
  const Rect inside = board.WorldRect();
  // The first and the last cell are opposite corners, so between them they test the clamp against
  // all four sides of the board.
  for (const int cell : {0, 63}) {
    placement.Origin = {cell};
    Play(placement);
    Node* shown = popups.FindNode("Points");
    ASSERT_TRUE(shown);
    const Vec2 at = shown->WorldPosition();
    EXPECT_EQ(at, glm::clamp(facade.GetCellScreenPosition({cell}), inside.min + 150.f, inside.max - 150.f)) << cell;
    // Without the return, the next placement would put a second item beside this one, and FindNode
    // could find the old one at the wrong corner.
    Kestrel::PoolCtrl::ReturnObject(*shown);
  }
}

TEST_F(ClipBehavioursTest, ABoardClearIsCelebratedOnlyWhereTheGameAndTheBanksRefreshCountAllowIt) {
  using Kestrel::GameModes;
  // The flag for a cleared board is set in all the cases. The tutorial's count of 3 would be high
  // enough in a classic game, so there it is the mode alone that prevents the celebration.
  const struct {
    GameModes mode;
    int bankRefreshCount;
    int celebrations;
  } cases[] = {
      {GameModes::Classic, 1, 1},
      {GameModes::Classic, 0, 0},  // before the first refresh of the bank
      {GameModes::Tutorial, 3, 0},
  };
  Clips::PostFigurePlacement placement;
  placement.WasBoardCleared = true;
  for (const auto& c : cases) {
    Kestrel::GameStates::Get().SetGameMode(c.mode);
    Kestrel::GameStates::Get().BankRefreshCount = c.bankRefreshCount;
    celebrations = 0;
    Play(placement);
    EXPECT_EQ(celebrations, c.celebrations) << EnumName(c.mode) << " " << c.bankRefreshCount;
  }
}

TEST_F(ClipBehavioursTest, AnIntroRunsAsItsTrackAndAnAbsorptionWithNothingToFlyLandsAtOnce) {
  // Play only queues the intro; the routine belongs to the clip's track and does nothing until it
  // is started.
  Play(Clips::ShowPowerupIntro{{}, true, {2}});
  ASSERT_EQ(routines.size(), 1u);
  EXPECT_EQ(routines.front().Track, (TrackRef{4, 0}));
  EXPECT_FALSE(routines.front().Start().IsRunning());  // without an intro of the power-up's, it ends at once

  facade.CreateAndInitializeTile({.Id = {9}, .Type = MechanicBlockTypes::Normal}, {0});
  Clips::AbsorbTiles absorb;
  absorb.DestinationTileId = {9};
  // Two cells are absorbed into tile 9. The fixture's only pool serves score points, so neither
  // can fly, and each asks at once for the track to advance: two requests, not one for the clip.
  absorb.TilesToAbsorb = {{{1}, {2}}, {{2}, {2}}};
  Play(absorb);
  EXPECT_EQ(requests, (std::vector<TrackRef>(2, {4, 0})));
  EXPECT_EQ(facade.GetTile({9}).ActiveSequenceIndex, 4);  // marked for the sequence whose signals count
}

TEST_F(ClipBehavioursTest, AMagnetsIntroLightsItsColumnsAsRectanglesOfTheBoardUnderTheTiles) {
  Node& under = board.AddChild("UnderTiles");
  std::vector<Rect> lit;
  Handle<Node> litUnder;
  behaviours = CreateClipBehaviours({
      .Assets = std::make_shared<VisualLayerAssets>(),
      .UnderTilesT = under,
      .powerupIntro = [&](bool shuffle, std::vector<Rect> columns, Handle<Node> parent) -> Kestrel::Routine {
        EXPECT_FALSE(shuffle);
        lit = std::move(columns);
        litUnder = parent;
        co_return;
      },
  });
  Play(Clips::ShowPowerupIntro{{}, false, {2, 7}});
  ASSERT_EQ(routines.size(), 1u);
  // The intro has only been queued so far, so the routine must be started before lit and litUnder
  // are read.
  routines.front().Start();
  // Cells of 100 on a board centred on its node: column 2 spans x −200 to −100, column 7 x 300 to 400.
  EXPECT_EQ(lit, (std::vector<Rect>{{{-200, -400}, {-100, 400}}, {{300, -400}, {400, 400}}}));
  EXPECT_EQ(litUnder.Get(), &under);
}

// A landing can come after its sequence has ended; it must name that sequence, so that the layer drops it.
TEST_F(ClipBehavioursTest, AnAbsorbedCellsLandingNamesTheSequenceAndTrackThatWaitForIt) {
  auto& pool = Root().AddChild("CurtainPool").Add<Kestrel::IndicatorPoolCtrl>();
  pool.indicatorTypes = Kestrel::IndicatorType::CurtainBlock;
  pool.PoolContainer = pool.GetNode();
  pool.poolItemTemplate = [](Node& parent) -> Node& { return parent.AddChild("NoFlight"); };  // so nothing flies
  // The behaviours work with this same spawner, so a pool added after their creation still reaches
  // them.
  spawner.indicatorPools.emplace_back(pool);
  // A curtain, unlike the normal tile of the earlier test, has a pool that serves it. The cells
  // therefore go through the spawner, and no request is made while the clip plays.
  facade.CreateAndInitializeTile({.Id = {9}, .Type = MechanicBlockTypes::Curtain}, {0});
  Clips::AbsorbTiles absorb;
  absorb.DestinationTileId = {9};
  absorb.TilesToAbsorb = {{{1}, {2}}, {{2}, {2}}};
  Play(absorb);
  EXPECT_TRUE(requests.empty());  // the track waits for the landings

  std::deque<Kestrel::IndicatorCompletionState> landed;
  spawner.Tick(1, landed);
  spawner.Tick(1, landed);  // a cell that cannot fly settles at the tick after its take-off
  ASSERT_EQ(landed.size(), 2u);
  for (const auto& landing : landed) EXPECT_EQ(landing.TrackToAdvance, (Kestrel::TrackIdRef{4, 0}));
}

}  // namespace
}  // namespace Testing
