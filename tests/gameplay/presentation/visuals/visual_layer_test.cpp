/*
 * Feeds hand-written batches of game messages to a visual layer and checks what the player would
 * then see: the score, the tiles on the board, the hover pictures and the log. A batch goes in
 * through Step, which runs one app frame and then ticks the layer. Because sequences play out over
 * many frames, the tests keep stepping with empty batches until AreAnimationsPlaying turns false,
 * with a frame limit so that a stuck animation fails the test and doesn't hang it.
 */
#include "gameplay/presentation/visuals/visual_layer.h"

#include "gameplay/classic/grid_tile.h"
#include "gameplay/scoring/score_state.h"
#include "tests/gameplay/presentation/visuals/visual_layer_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel::Visuals;
namespace Layered = Kestrel::Layered;
namespace M = Kestrel::Layered::Messages;
using Kestrel::MechanicBlockTypes;
using Kestrel::ScoreState;
using Kestrel::ShapeColor;
using Layered::CellPosition;
using Layered::TileId;

struct VisualLayerTest : AppTest {
  static constexpr float kFrame = 1.f / 60;

  VisualLayer& layer = AddVisualLayer(Root(), "Board", {MechanicBlockTypes::Normal});
  // Initialised from layer, so it has to stay declared after it: members are built in declaration
  // order.
  Node& board = layer.GetNode();
  // Tick writes the reported cell here. The value outlives a step, so a test can preset it and see
  // whether Tick overwrote it.
  std::optional<CellPosition> clicked;

  // With no messages this only moves time on by one frame, which is how the tests wait for
  // animations.
  void Step(std::vector<Layered::Message> messages = {}) {
    RunFrames(1);
    layer.Tick(kFrame, messages, {}, clicked);
  }
  // The score given here is the one the new board starts with, without any placement. The single
  // possible mechanic matches the one layer the fixture configures.
  static M::Initialize Board(int score = 0) {
    M::Initialize initialize{.Width = 8, .Height = 8, .CurrentScore = score};
    initialize.PossibleMechanics = Layered::RentedArray<MechanicBlockTypes>::Detached({MechanicBlockTypes::Normal});
    return initialize;
  }
  // Cells count along the rows of the 8-wide board, so cell 9 is row 1, column 1.
  static M::CreateTile Create(std::uint32_t id, int cell) {
    return {.TileInitData = {.Id = {id}, .Type = MechanicBlockTypes::Normal, .Variant = {1}}, .Position = {cell}};
  }
  // Closes a sequence with the ids of the tiles that should remain once it has played, not those
  // it added: after tile 1 is collected, the list is just 2.
  static M::EndSequence End(std::vector<std::uint32_t> expected) {
    Layered::StateCheck check;
    for (const std::uint32_t id : expected) check.TileIds.push_back({id});
    return {.StateCheck = check};
  }
};

TEST_F(VisualLayerTest, TheScoreChangesWhenItsStepStartsPlayingAndTheStepsTilesGoWhenItEnds) {
  // Both sequences arrive in one batch, so the second has to wait its turn: its 20 points may not
  // show while the first one's tiles are still coming in.
  Step({Board(), M::BeginSequence{}, Create(1, 0), Create(2, 1), End({1, 2}), M::BeginSequence{},
        M::PostFigurePlacement{.ScoringData = {.ScoredPoints = 20, .DisplayPoints = 20, .NewScore = 20},
                               .LinesClearedCount = 1,
                               .Origin = {0}},
        M::PostClearEffects{.StreakChange = Layered::StreakChange::Increased, .StreakCount = 1, .Shake = true},
        M::CollectTile{.TileId = {1}, .ShouldClear = true}, End({2})});
  EXPECT_EQ(ScoreState::GetCurrentScore(), 0);  // the tiles are still entering
  EXPECT_TRUE(layer.AreAnimationsPlaying());
  // Counts the extra steps until the score moves. A change on the very first of them would leave
  // frames at 1, so the check for more than 1 demands a real wait; after 120 steps without a
  // change the score check fails.
  int frames = 0;
  while (ScoreState::GetCurrentScore() == 0 && frames++ < 120) Step();
  EXPECT_EQ(ScoreState::GetCurrentScore(), 20);
  EXPECT_GT(frames, 1);
  for (frames = 0; layer.AreAnimationsPlaying() && frames < 300; ++frames) Step();
  EXPECT_FALSE(layer.AreAnimationsPlaying());
  EXPECT_EQ(layer.EnteredTiles(), std::set{TileId{2}});
  EXPECT_EQ(layer.Facade().TileCount(), 1u);
}

TEST_F(VisualLayerTest, BeforeItsFirstBoardTheLayerIdlesAndReportsNoCell) {
  Kestrel::Input::Get().QueuePointerDown(board.WorldPosition());
  for (int frame = 0; frame < 3; ++frame) {
    // Set again before each step, so that an empty result proves that Tick cleared the cell and
    // didn't merely leave it untouched.
    clicked = CellPosition{5};
    Step();
    EXPECT_FALSE(layer.AreAnimationsPlaying());
    EXPECT_EQ(clicked, std::nullopt);
  }
}

TEST_F(VisualLayerTest, ANewBoardForgetsTheOldOnesTilesAndSequences) {
  Step({Board(), M::BeginSequence{}, Create(1, 0), End({1})});
  // Arrives one step after the first board, with no wait for that board's sequence to finish. Tile
  // 1 and its sequence must both be dropped, and the score of 5 comes from the new board alone.
  Step({Board(5), M::BeginSequence{}, Create(7, 3), End({7})});
  for (int frames = 0; layer.AreAnimationsPlaying() && frames < 300; ++frames) Step();
  EXPECT_EQ(layer.EnteredTiles(), std::set{TileId{7}});
  EXPECT_EQ(ScoreState::GetCurrentScore(), 5);
  layer.CheckState(Layered::StateCheck{{TileId{7}}});
  EXPECT_FALSE(Logged("Uh oh!"));
}

TEST_F(VisualLayerTest, TheSanityCheckNamesAndMendsWhatTheViewGotWrong) {
  Step({Board(), M::BeginSequence{}, Create(1, 0), Create(2, 1), End({1, 2})});
  for (int frames = 0; layer.AreAnimationsPlaying() && frames < 300; ++frames) Step();
  // The view holds 1 and 2 while the check expects 2 and 3. The surplus tile 1 is logged and
  // removed; the absent tile 3 is only logged, since the check carries an id and nothing to build
  // a tile from.
  layer.CheckState(Layered::StateCheck{{TileId{2}, TileId{3}}});
  EXPECT_TRUE(Logged("should have already been *deleted* from the view:\n1"));
  EXPECT_TRUE(Logged("are *missing* from the view:\n3"));
  EXPECT_EQ(layer.EnteredTiles(), std::set{TileId{2}});
}

TEST_F(VisualLayerTest, ADraggedFigureHoversInTheClassicCellsPicturesAndADropTakesTheHoverAway) {
  // Relies on FindAll returning the 64 previews in cell order, because the index is taken as the
  // cell number. A cell counts as hovered when its opacity is above 0, and it must then have a
  // sprite too.
  const auto hovered = [this] {
    std::map<int, float> cells;  // cell → opacity of its hover
    const auto previews = board.FindAll<Kestrel::GridTileUiPreviewCtrl>();
    EXPECT_EQ(previews.size(), 64u);
    for (std::size_t cell = 0; cell < previews.size(); ++cell)
      if (const float alpha = previews[cell]->cellMainImage->color.a; alpha > 0) {
        cells[int(cell)] = alpha;
        EXPECT_TRUE(previews[cell]->cellMainImage->sprite) << cell;
      }
    return cells;
  };
  // The lowest bit of the block map is the figure's top left cell, and bits run along its rows.
  // 0b1011 sets bits 0, 1 and 3, so at position 9 it covers 9, 10 and 9 + 8 + 1 = 18.
  Step({Board(),
        M::SetFigure{
            .FigureId = Kestrel::FigureId{3}, .Width = 2, .Height = 2, .BlockMap = 0b1011, .Color = ShapeColor::Green},
        M::FigurePlacementIntentChanged{
            .Type = Layered::PlacementIntentType::CanPlace, .FigureId = Kestrel::FigureId{3}, .Position = {9}}});
  EXPECT_EQ(hovered(), (std::map<int, float>{{9, 0.5f}, {10, 0.5f}, {18, 0.5f}}));
  Step({M::FigurePlacementIntentChanged{.Type = Layered::PlacementIntentType::WillPlace,
                                        .FigureId = Kestrel::FigureId{3}}});
  EXPECT_TRUE(hovered().empty());

  // A placement that would clear row 1 and column 6 lights both lines; the figure's own cells keep their hover.
  M::FigurePlacementIntentChanged clearing{.Type = Layered::PlacementIntentType::CanPlace,
                                           .FigureId = Kestrel::FigureId{3},
                                           .Position = {9},
                                           .ClearColor = ShapeColor::Green};
  // Row 1 is cells 8 to 15, and column 6 is 6, 14 and so on down to 62; they cross at 14.
  clearing.ClearPreviews = Layered::RentedArray<Layered::ClearPreviewData>::Detached(
      {{.Index = 1, .Type = Layered::ClearType::Horizontal}, {.Index = 6, .Type = Layered::ClearType::Vertical}});
  Step({clearing});
  const std::map<int, float> lit = hovered();
  EXPECT_EQ(lit.size(), 16u);  // 8 + 8 − the crossing + the figure's cell below the row
  for (const int cell : {8, 15, 6, 62, 18}) EXPECT_TRUE(lit.contains(cell)) << cell;
  EXPECT_EQ(lit.at(9), 0.5f);

  // A clear type that is neither horizontal nor vertical must throw, not light some line by
  // default.
  const std::array unknown{Layered::ClearPreviewData{.Index = 0, .Type = Layered::ClearType(2)}};
  EXPECT_THROW(layer.Facade().ShowClearPreviews(unknown, ShapeColor::Green), std::invalid_argument);
}

TEST_F(VisualLayerTest, AVerboseLayerNamesEachMessageItHandles) {
  VisualLayer& verbose = AddBareVisualLayer(Root(), "Verbose");
  // Built by hand without the shipped assets, which is enough here because the batch creates no
  // tile.
  auto config = std::make_shared<VisualLayerConfig>();
  config->VerboseLogging = true;
  verbose.Configure(config, BuildTileConfigs(), {.Layers = {MechanicBlockTypes::Normal}});
  verbose.Tick(kFrame, std::vector<Layered::Message>{Board(), M::BeginSequence{}}, {}, clicked);
  // The log carries the full type name, namespaces included, so renaming a message or its
  // namespace changes this text.
  EXPECT_TRUE(Logged("Handling message: Kestrel::Layered::Messages::Initialize"));
  EXPECT_TRUE(Logged("Handling message: Kestrel::Layered::Messages::BeginSequence"));
}

}  // namespace
}  // namespace Testing
