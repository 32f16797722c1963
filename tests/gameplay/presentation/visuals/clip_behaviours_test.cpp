#include "gameplay/presentation/visuals/clip_behaviours.h"

#include "gameplay/presentation/visuals/clips.h"
#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "gameplay/presentation/visuals/tiles/visual_board_facade.h"
#include "gameplay/scoring/score_state.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel::Visuals;
namespace Layered = Kestrel::Layered;
using Kestrel::MechanicBlockTypes;

struct ClipBehavioursTest : AppTest {
  Node& board = Root().AddChild("Board");
  Node& pooled = [this]() -> Node& {
    Node& node = Root().AddChild("Pool");
    node.SetActive(false);
    return node;
  }();
  TilePool pool{BuildTileConfigs(), pooled, 4};
  VisualBoardFacade facade{std::make_shared<VisualBoardConfig>(VisualBoardConfig{
                               .TileSize = 100, .Layers = {MechanicBlockTypes::Normal}, .tileSprite = TileSprite}),
                           pool,
                           {board, board.AddChild("Grounded"), board.AddChild("Flying"), board.AddChild("Waiting"),
                            board.AddChild("Markers")},
                           nullptr,
                           nullptr,
                           nullptr,
                           [](Tile&, std::optional<TrackId>) {},
                           [](Tile&) {},
                           [](Tile&) {}};
  std::vector<Vec3> leagueScores;
  int celebrations = 0;
  ClipBehaviours behaviours = CreateClipBehaviours({
      .Assets = std::make_shared<VisualLayerAssets>(),
      .tryPlayBoardClearAnimation = [this] { ++celebrations; },
      .addLeagueScore = [this](Vec3 position) { leagueScores.push_back(position); },
  });
  std::deque<PendingRoutine> routines;
  std::vector<TrackRef> requests;
  PlaybackContext context{&facade, false, 0, 4, &routines, &requests};

  ClipBehavioursTest() {
    static constexpr std::array kinds{MechanicBlockTypes::Normal};
    facade.Initialize(8, 8, 100, kinds);
  }
  template <class T>
  void Play(const T& clip) {
    behaviours[int(T::kKind)]->Execute(context, {4, 0}, clip);
  }
};

TEST_F(ClipBehavioursTest, APlacementScoresWhenItsClipPlaysAndTheLeagueHearsOfEveryClear) {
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
  placement.LinesClearedCount = 0;
  placement.WasBoardCleared = true;
  Play(placement);
  EXPECT_EQ(Kestrel::ScoreState::GetCurrentScore(), 42);
  EXPECT_EQ(leagueScores.size(), 1u);
  EXPECT_EQ(celebrations, 1);
}

TEST_F(ClipBehavioursTest, AnIntroRunsAsItsTrackAndAnAbsorptionWithNothingToFlyLandsAtOnce) {
  Play(Clips::ShowPowerupIntro{{}, true, {2}});
  ASSERT_EQ(routines.size(), 1u);
  EXPECT_EQ(routines.front().Track, (TrackRef{4, 0}));
  EXPECT_FALSE(routines.front().Start().IsRunning());  // without an intro of the power-up's, it ends at once

  facade.CreateAndInitializeTile({.Id = {9}, .Type = MechanicBlockTypes::Normal}, {0});
  Clips::AbsorbTiles absorb;
  absorb.DestinationTileId = {9};
  absorb.TilesToAbsorb = {{{1}, {2}}, {{2}, {2}}};
  Play(absorb);
  EXPECT_EQ(requests, (std::vector<TrackRef>(2, {4, 0})));
  EXPECT_EQ(facade.GetTile({9}).ActiveSequenceIndex, 4);  // marked for the sequence whose signals count
}

}  // namespace
}  // namespace Testing
