#include "gameplay/logic/layered/systems/gameplay_core_system.h"

#include "gameplay/mechanics/gems/gems.h"
#include "shared/data/goals.h"
#include "tests/gameplay/logic/layered/systems/systems_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;
namespace M = Kestrel::Layered::Messages;

struct CoreSystemTest : GameplaySystemsTest {
  std::vector<M::FigurePlacementIntentChanged> Intents() const { return Sent<M::FigurePlacementIntentChanged>(); }
};

TEST_F(CoreSystemTest, ADragIsReportedOncePerPositionUntilInvalidated) {
  Deal(FigureId{1}, {3, 3});
  core.SetActiveFigure(FigureId{1});
  funnel.Clear();
  EXPECT_TRUE(core.UpdateFigurePlacementIntent(FigureId{1}, {2, 2}, false));
  EXPECT_TRUE(core.UpdateFigurePlacementIntent(FigureId{1}, {2, 2}, false));
  ASSERT_EQ(Intents().size(), 1u);
  EXPECT_EQ(Intents()[0].Type, PlacementIntentType::CanPlace);
  EXPECT_EQ(Intents()[0].Position, CellPosition{18});
  core.InvalidateFigurePlacementIntent();
  EXPECT_TRUE(core.UpdateFigurePlacementIntent(FigureId{1}, {2, 2}, false));
  EXPECT_EQ(Intents().size(), 2u);
  EXPECT_FALSE(board.IsCellFilled(CellPosition{18}));

  // Past the edge it does not fit, and letting go there places nothing.
  EXPECT_FALSE(core.UpdateFigurePlacementIntent(FigureId{1}, {7, 2}, true));
  EXPECT_EQ(Intents().back().Type, PlacementIntentType::CannotPlace);
  EXPECT_EQ(Intents().back().ClearPreviews.Length(), 0);
  EXPECT_EQ(state.Figures.size(), 1u);
  EXPECT_TRUE(board.IsBoardEmpty());
}

// The preview lists the row before the column; letting go where the last report was still places the figure.
TEST_F(CoreSystemTest, AFittingDragPreviewsItsClearsAndDroppingThereMakesTheMove) {
  for (int x = 1; x < 8; ++x) Put(x, 3);
  for (int y = 1; y < 8; ++y) Put(y * 8, 3);
  Deal(FigureId{2}, {5});
  core.SetActiveFigure(FigureId{2});
  funnel.Clear();
  core.UpdateFigurePlacementIntent(FigureId{2}, {0, 0}, false);
  ASSERT_EQ(Intents().size(), 1u);
  const auto previews = Intents()[0].ClearPreviews.GetSpan();
  ASSERT_EQ(previews.size(), 2u);
  EXPECT_EQ(previews[0], (ClearPreviewData{0, ClearType::Horizontal}));
  EXPECT_EQ(previews[1], (ClearPreviewData{0, ClearType::Vertical}));
  EXPECT_TRUE(board.IsTilePresent(CellPosition{1}, Normal));

  EXPECT_TRUE(core.UpdateFigurePlacementIntent(FigureId{2}, {0, 0}, true));
  EXPECT_EQ(Intents()[1].Type, PlacementIntentType::WillPlace);
  EXPECT_TRUE(board.IsBoardEmpty());
  EXPECT_EQ(Sent<M::SequenceClear>().size(), 2u);
}

TEST_F(CoreSystemTest, CancellingADragReportsItCannotPlaceEvenForAnotherFigure) {
  Deal(FigureId{1}, {3});
  core.SetActiveFigure(FigureId{1});
  funnel.Clear();
  core.UnsetActiveFigure(FigureId{9});
  EXPECT_EQ(state.ActiveFigureId, FigureId{1});
  ASSERT_EQ(Intents().size(), 1u);
  EXPECT_EQ(Intents()[0].Type, PlacementIntentType::CannotPlace);
  EXPECT_EQ(Intents()[0].FigureId, FigureId{9});
  EXPECT_EQ(static_cast<int>(Intents()[0].ClearColor), std::numeric_limits<int>::min());
  core.UnsetActiveFigure(FigureId{1});
  EXPECT_EQ(state.ActiveFigureId, NoFigure);
}

TEST_F(CoreSystemTest, SynchronisingTheViewCreatesEveryTileAtOnce) {
  Put(3, 101);
  Put(40, 5);
  state.Score = 120;
  funnel.Clear();
  core.SynchronizeView();
  const auto init = Sent<M::Initialize>();
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].CurrentScore, 120);
  EXPECT_EQ(init[0].PossibleMechanics.Length(), std::ssize(state.PresentMechanics));
  const auto created = Sent<M::CreateTile>();
  ASSERT_EQ(created.size(), 3u);
  EXPECT_TRUE(std::ranges::all_of(created, &M::CreateTile::SkipEntranceAnimation));
  EXPECT_EQ(Kinds()[1], KindOf<M::BeginSequence>());
  EXPECT_EQ(Kinds().back(), KindOf<M::EndSequence>());
}

// A shuffle or magnet moves every tile of a cell; one that moves nothing still settles the board, tagged.
TEST_F(CoreSystemTest, AMovementPowerUpMovesWholeCellsAndSettlesTheBoard) {
  Put(19, 101);
  const std::vector<CellPositionChangedDataModel> magnet{{{2, 3}, {7, 3}}};
  funnel.Clear();
  core.UseMagnetPowerup(magnet);
  EXPECT_FALSE(board.IsCellFilled(CellPosition{19}));
  EXPECT_TRUE(board.IsTilePresent(CellPosition{59}, Balloon) && board.IsTilePresent(CellPosition{59}, Normal));
  const auto used = Sent<M::UseMovementPowerup>();
  ASSERT_EQ(used.size(), 1u);
  EXPECT_FALSE(used[0].Shuffle);
  ASSERT_EQ(used[0].Movements.Length(), 2);
  EXPECT_EQ(used[0].Movements.GetSpan()[0].CurrentPosition, CellPosition{19});
  EXPECT_EQ(used[0].Movements.GetSpan()[0].NewPosition, CellPosition{59});
  EXPECT_EQ(Sent<M::EndSequence>().back().SequenceTag, SequenceTag::PowerupComplete);

  funnel.Clear();
  core.UseShufflePowerup({});
  EXPECT_TRUE(Sent<M::UseMovementPowerup>().empty());
  EXPECT_EQ(Sent<M::EndSequence>().back().SequenceTag, SequenceTag::PowerupComplete);
}

// The plain blocks collected, as the league counts them.
struct PlainBlocks : IGameplayTelemetryReceiver {
  int counted = 0;
  void OnCellChanged(CellPosition, TileSize) override {}
  void OnCellCollected(ShapeColor, MechanicBlockTypes type) override { counted += type == Normal; }
};

// A move that meets the level's last goal may end the game, which then banks the league's blocks: the goal hears of
// the move only once every block of it is counted, though the higher layer, the gem, is collected first.
TEST_F(CoreSystemTest, AGoalThatAMoveMeetsIsMetOnceAllItsBlocksAreCounted) {
  auto gem = std::make_shared<GemTargetDataModel>();
  gem->gem = std::make_shared<GemDataModel>();
  gem->gem->imageLutIdx = 22;
  gem->targetCount = 1;
  GemsState::SetMultiGemTargetDataModels({gem});
  const auto blocks = std::make_shared<PlainBlocks>();
  telemetry = TelemetryBroadcaster({blocks});
  std::optional<int> countedWhenMet;
  GemEvents::Get().AllGemsCollected.Subscribe(WholeRun(), [&] { countedWhenMet = blocks->counted; });

  Put(56, 22);
  for (int x = 1; x < 7; ++x) Put(56 + x, 3);
  Deal(FigureId{3}, {3});
  core.SetActiveFigure(FigureId{3});
  ASSERT_TRUE(core.UpdateFigurePlacementIntent(FigureId{3}, {7, 7}, true));
  EXPECT_EQ(blocks->counted, 7);
  EXPECT_EQ(countedWhenMet, 7);
  EXPECT_EQ(gem->CollectedCount, 1);
}

// Free tiles are for debug mode alone: a letter picks the mechanic (the first in layer order wins), a click places
// it, with Left Shift a whole row, and a row that does not fit is taken back from the bank.
TEST_F(CoreSystemTest, DebugPlacementNeedsDebugMode) {
  core.Tick({false, "N", false, CellPosition{9}});
  EXPECT_TRUE(board.IsBoardEmpty());
  EXPECT_TRUE(funnel.Enumerate().empty());

  core.Tick({true, "GN", false, CellPosition{9}});
  EXPECT_TRUE(board.IsTilePresent(CellPosition{9}, Normal));
  EXPECT_FALSE(board.IsTilePresent(CellPosition{9}, Gem));

  core.Tick({true, "", true, CellPosition{16}});
  for (int x = 0; x < 8; ++x) EXPECT_FALSE(board.IsCellFilled(CellPosition{16 + x})) << "cleared with its row";
  EXPECT_EQ(Sent<M::SequenceClear>().size(), 1u);

  funnel.Clear();
  core.Tick({true, "", true, CellPosition{17}});
  EXPECT_FALSE(board.IsCellFilled(CellPosition{17}));
  ASSERT_EQ(Sent<M::RemoveFigure>().size(), 1u);
  EXPECT_EQ(Sent<M::RemoveFigure>()[0].FigureId, NoFigure);
  EXPECT_TRUE(state.Figures.empty());
}

TEST_F(CoreSystemTest, EveryMechanicHasItsDebugLetter) {
  const auto keys = core.GetDebugKeys();
  ASSERT_EQ(keys.size(), 12u);
  EXPECT_EQ(keys.front(), std::pair('N', Normal));
  EXPECT_TRUE(Contains(keys, std::pair('T', AppleCrate)));
}

}  // namespace
}  // namespace Testing
