/*
 * Drives the layered simulation on a small board and checks both the messages it sends and the
 * board it leaves. Some tests run a whole move or step, others call the clearing, dropping, flying
 * or simulation system directly. A move repeats steps until one finds nothing more to do, each
 * step in its own sequence, and ends with a final sequence. The funnel keeps its messages until it
 * is cleared, so tests empty it after their setup and then read what was sent by message type.
 */
#include "gameplay/logic/layered/systems/gameplay_simulation_system.h"

#include "gameplay/logic/layered/command_buffers.h"
#include "tests/gameplay/logic/layered/systems/systems_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;
namespace M = Kestrel::Layered::Messages;

struct SimulationTest : GameplaySystemsTest {
  // Cells are numbered row by row, eight to a row, so row 7 is cells 56 to 63. The default of -1
  // equals no column and fills the whole row.
  void FillRow(int row, int value, int except = -1) {
    for (int x = 0; x < 8; ++x)
      if (x != except) Put(row * 8 + x, value);
  }
  // Clearing first means that Sent afterwards shows this step alone, without the messages of the
  // setup. The empty argument makes it a step without a placed figure.
  void Step() {
    funnel.Clear();
    systems.Simulation.SimulateStep({});
  }
  std::vector<M::CollectTile> Collected() const { return Sent<M::CollectTile>(); }
};

// A placement that completes a row: the intent, the placement sequence, one sequence per step and the final one.
TEST_F(SimulationTest, APlacementThatClearsARowSendsItsSequencesInOrder) {
  // Cells 56 to 62 are filled; the figure dropped at column 7, row 7 fills cell 63 and completes
  // the row.
  FillRow(7, 3, 7);
  Deal(FigureId{4}, {2});
  core.SetActiveFigure(FigureId{4});
  funnel.Clear();
  ASSERT_TRUE(core.UpdateFigurePlacementIntent(FigureId{4}, {7, 7}, true));

  const std::vector expected{KindOf<M::FigurePlacementIntentChanged>(),
                             KindOf<M::BeginSequence>(),
                             KindOf<M::CreateTile>(),
                             KindOf<M::RemoveFigure>(),
                             KindOf<M::EndSequence>(),
                             KindOf<M::BeginSequence>()};
  const auto kinds = Kinds();
  ASSERT_GT(kinds.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), kinds.begin()));
  // Step 0 clears, step 1 finds nothing and settles, then the final sequence.
  EXPECT_EQ(std::ranges::count(kinds, KindOf<M::BeginSequence>()), 4);
  EXPECT_EQ(kinds.back(), KindOf<M::EndSequence>());
  EXPECT_EQ(Collected().size(), 8u);
  EXPECT_TRUE(std::ranges::all_of(Collected(), &M::CollectTile::ShouldClear));
  const auto lines = Sent<M::SequenceClear>();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Type, ClearType::Horizontal);
  EXPECT_EQ(lines[0].Origin, 7);
  EXPECT_EQ(lines[0].StartPosition, CellPosition{56});
  EXPECT_EQ(lines[0].EndPosition, CellPosition{63});
  EXPECT_EQ(lines[0].Color, ShapeColor::Blue);

  const auto scored = Sent<M::PostFigurePlacement>();
  ASSERT_EQ(scored.size(), 1u);
  EXPECT_GT(scored[0].ScoringData.ScoredPoints, 0);
  EXPECT_EQ(scored[0].ScoringData.OldScore, state.Score);
  EXPECT_EQ(scored[0].ScoringData.NewScore, state.Score);
  EXPECT_EQ(scored[0].LinesClearedCount, 1);
  EXPECT_EQ(scored[0].Origin, CellPosition{63});
  EXPECT_TRUE(board.IsBoardEmpty());
  EXPECT_EQ(state.TotalClears, 1);
  EXPECT_EQ(state.ActiveFigureId, NoFigure);
  EXPECT_TRUE(state.Figures.empty());
  const auto ends = Sent<M::EndSequence>();
  // The closing sequence carries the ids of the tiles left on the board, which is empty after this
  // move.
  ASSERT_TRUE(ends.back().StateCheck.has_value());
  EXPECT_TRUE(ends.back().StateCheck->TileIds.empty());
}

TEST_F(SimulationTest, ATileOnARowAndAColumnIsHitTwiceAndCollectedOnce) {
  FillRow(3, 3);
  for (int y = 0; y < 8; ++y)
    if (y != 3) Put(y * 8 + 3, 22);  // Gems.
  // Cell 27 is 3 × 8 + 3, where row 3 meets column 3. It holds a block of the row, as the loop
  // above leaves it out.
  const TileId crossing = board.GetTileId(board.GetTileIndex(CellPosition{27}, TileLayer{0}));
  std::vector<BoardLogic::SequenceClear> sequences;
  std::vector<TileClearingSystem::TileClear> clears;
  // This only gathers the clears and leaves the board as it is, so the step below finds the same
  // lines again.
  systems.Simulation.GetClearsOnBoard(state.PresentMechanics, sequences, clears);
  EXPECT_EQ(sequences, (std::vector<BoardLogic::SequenceClear>{{ClearType::Horizontal, 3}, {ClearType::Vertical, 3}}));
  // Row and column have 8 + 8 cells, but the shared tile gets one entry with two hits, which
  // leaves 15.
  EXPECT_EQ(clears.size(), 15u);
  const auto hit = std::ranges::find(clears, crossing, &TileClearingSystem::TileClear::TileId);
  ASSERT_NE(hit, clears.end());
  EXPECT_EQ(hit->CollectionTimes, 2);

  Step();
  const auto collected = Collected();
  EXPECT_EQ(collected.size(), 15u);
  const auto crossed = std::ranges::find(collected, crossing, &M::CollectTile::TileId);
  ASSERT_NE(crossed, collected.end());
  // Two hits meet a single hit point, so one is counted and the other is dropped.
  EXPECT_EQ(crossed->Collections, 1);
  EXPECT_EQ(crossed->HpChange, (HpChange{TileHp{0}, 1}));
  // The higher layer first: the gems, timed one after another; then the blocks, whose collections count at once.
  for (int i = 0; i < std::ssize(collected); ++i) EXPECT_EQ(collected[i].GoalCollectionTiming, i < 7 ? i : 0);
}

// A balloon takes one hit point per hit and keeps the block beneath from that clear; popping, it collects it.
TEST_F(SimulationTest, ABalloonProtectsItsBlockUntilItPops) {
  // Both values put a balloon over a normal block. One hit leaves 101 with one point, while 100
  // pops.
  for (const auto [value, pops] : {std::pair{101, false}, std::pair{100, true}}) {
    SCOPED_TRACE(value);
    FillRow(0, 3, 0);
    Put(0, value);
    const TileId balloon =
        board.GetTileId(board.GetTileIndex(CellPosition{0}, board.GetTileArchetypes().GetLayer(Balloon)));
    Step();
    const auto collected = Collected();
    ASSERT_FALSE(collected.empty());
    EXPECT_EQ(collected[0].TileId, balloon);
    EXPECT_EQ(collected[0].Collections, 1);
    EXPECT_EQ(collected[0].HpChange, (HpChange{TileHp{pops ? 0 : 1}, 1}));
    EXPECT_EQ(collected[0].ShouldClear, pops);
    EXPECT_EQ(board.IsTilePresent(CellPosition{0}, Normal), !pops);
    // Seven blocks and the balloon make 8; when it pops, the block beneath is collected as well,
    // which makes 9.
    EXPECT_EQ(collected.size(), pops ? 9u : 8u);
    // The balloon that survives the first round and its block are removed, so that the second
    // round can fill cell 0 afresh.
    for (const TileLayer layer : board.EnumerateTileLayersInCell(CellPosition{0}))
      board.DeleteTile(board.GetTileIndex(CellPosition{0}, layer), {});
  }
}

TEST_F(SimulationTest, AShieldTakesHitsBeforeTheHitPoints) {
  Put(5, 3);
  const TileId shielded = board.GetTileId(board.GetTileIndex(CellPosition{5}, TileLayer{0}));
  board.GetTileStateRef(board.GetTileIndex(shielded)).Shield = TileShield{2};
  std::vector<TileClearingSystem::TileClear> clears{{shielded, 1}};
  std::vector<PendingAbsorption> pending;
  TileSpawnFromClearsCommandBuffer buffer = board.GetTileSpawnFromClearsCommandBuffer(Random::Shared());
  funnel.Clear();
  const auto result = systems.Clearing.ProcessClears(clears, buffer, pending, ShapeColor::Red);
  // The hit counts in this total even though the shield took it, going from 2 to 1. The tile's own
  // message shows no collection and no change of hit points.
  EXPECT_EQ(result.TotalTileCollections, 1);
  ASSERT_EQ(Sent<M::SetTileShield>().size(), 1u);
  EXPECT_EQ(Sent<M::SetTileShield>()[0].NewValue, TileShield{1});
  EXPECT_EQ(Collected()[0].Collections, 0);
  EXPECT_FALSE(Collected()[0].HpChange);
  EXPECT_TRUE(board.IsCellFilled(CellPosition{5}));
}

TEST_F(SimulationTest, ResolvingHitsFollowsTheTileKind) {
  using R = TileClearingSystem;
  // For a damagable tile the result is the least of hits, hit points and cap: 2 hits on 1 point
  // give 1, and 2 hits on 3 points with a cap of 1 also give 1 and leave 2 points. Without damage
  // all 3 hits count and no change is reported. A tile that drops takes nothing from hits,
  // whatever its other values.
  const auto resolve = [](bool drops, bool damagable, int hp, int times, int cap) {
    const auto resolution = R::ResolveTileCollectionsAndHpChange(drops, damagable, TileHp{hp}, times, cap);
    return std::pair{resolution.Collections, resolution.Change};
  };
  EXPECT_EQ(resolve(true, true, 1, 3, 100), std::pair(0, std::optional<HpChange>()));
  EXPECT_EQ(resolve(false, true, 1, 2, 100), std::pair(1, std::optional(HpChange{TileHp{0}, 1})));
  EXPECT_EQ(resolve(false, false, 1, 3, 100), std::pair(3, std::optional<HpChange>()));           // A firework stays.
  EXPECT_EQ(resolve(false, true, 3, 2, 1), std::pair(1, std::optional(HpChange{TileHp{2}, 1})));  // A crate's cap.
}

TEST_F(SimulationTest, ApplesFallOutAtTheBottomAndStopWhenALineWillClear) {
  Put(60, 220);  // Already on the bottom row.
  Put(42, 221);  // Two rows above it.
  // The id is taken before the fall, because the tile is gone from the board afterwards and can no
  // longer be looked up.
  const TileId bottom =
      board.GetTileId(board.GetTileIndex(CellPosition{60}, board.GetTileArchetypes().GetLayer(Apple)));
  funnel.Clear();
  EXPECT_TRUE(systems.Dropping.SimulateTilesDropping());
  // Only the apple from cell 42 is listed: it falls from row 5 to row 7, and 42 + 16 = 58. The one
  // on cell 60 has nowhere to fall and goes out without a drop entry.
  const auto drops = Sent<M::DropTiles>();
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(drops[0].DropTargets.Length(), 1);
  EXPECT_EQ(drops[0].DropTargets.GetSpan()[0].CurrentCell, CellPosition{42});
  EXPECT_EQ(drops[0].DropTargets.GetSpan()[0].TargetCell, CellPosition{58});
  EXPECT_TRUE(drops[0].DropTargets.GetSpan()[0].DroppedToBottom);
  EXPECT_FALSE(drops[0].ClearsWillHappen);
  const auto out = Collected();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].TileId, bottom);
  EXPECT_EQ(out[0].Collections, 1);
  EXPECT_EQ(out[0].GoalCollections, 1);
  EXPECT_TRUE(board.IsBoardEmpty());

  // Falling into the gap of a row completes it: the fall stops for the clear.
  FillRow(6, 3, 2);
  // This apple starts in column 2 of row 1. It stops at cell 50, which is 6 × 8 + 2, although the
  // row below is empty, because row 6 is now full.
  Put(10, 220);
  funnel.Clear();
  EXPECT_TRUE(systems.Dropping.SimulateTilesDropping());
  ASSERT_EQ(Sent<M::DropTiles>().size(), 1u);
  EXPECT_TRUE(Sent<M::DropTiles>()[0].ClearsWillHappen);
  EXPECT_TRUE(board.IsTilePresent(CellPosition{50}, Apple));
}

// An apple falls into the gap of the bottom row; the next step clears the row, and the apple then falls out.
TEST_F(SimulationTest, AFallThatCompletesALineIsClearedInTheNextStep) {
  FillRow(7, 3, 2);
  Put(42, 220);
  const TileId apple = board.GetTileId(board.GetTileIndex(CellPosition{42}, board.GetTileArchetypes().GetLayer(Apple)));
  funnel.Clear();
  systems.Simulation.SimulateUntilBoardSettles({std::nullopt, {}, ShapeColor::Red, std::nullopt});
  EXPECT_EQ(std::ranges::count(Kinds(), KindOf<M::BeginSequence>()), 4);  // Three steps and the final sequence.
  // Falling out from the bottom row moves it no further, so only the first fall is a drop.
  ASSERT_EQ(Sent<M::DropTiles>().size(), 1u);
  EXPECT_TRUE(Sent<M::DropTiles>()[0].ClearsWillHappen);
  // The apple does land on the bottom row, at cell 58, yet the flag is off because a clear is
  // about to happen and it does not leave the board with this fall.
  EXPECT_FALSE(Sent<M::DropTiles>()[0].DropTargets.GetSpan()[0].DroppedToBottom);
  const auto collected = Collected();
  // A line can hit the apple without collecting it, since tiles that drop take nothing from hits.
  // Asking for ShouldClear picks the message with which it really leaves.
  const auto out = std::ranges::find_if(collected, [&](const auto& c) { return c.TileId == apple && c.ShouldClear; });
  ASSERT_NE(out, collected.end());
  EXPECT_EQ(out->Collections, 1);
  ASSERT_EQ(Sent<M::SequenceClear>().size(), 1u);
  EXPECT_EQ(Sent<M::SequenceClear>()[0].Origin, 7);
  EXPECT_TRUE(board.IsBoardEmpty());
  EXPECT_EQ(Sent<M::PostClearEffects>().size(), 1u);
  EXPECT_TRUE(Sent<M::PostClearEffects>()[0].HitStop);
}

TEST_F(SimulationTest, AVineGrowsIntoItsFlowerOverAnythingButAnApple) {
  Put(9, 3);
  Put(9, 200);
  Put(20, 220);
  // This vine lies over an apple, so it stays a vine and no flower is announced for its cell.
  Put(20, 201);
  funnel.Clear();
  systems.Simulation.ProcessTileTransformations();
  EXPECT_TRUE(board.IsTilePresent(CellPosition{9}, Flower));
  EXPECT_FALSE(board.IsTilePresent(CellPosition{9}, Vine));
  EXPECT_TRUE(board.IsTilePresent(CellPosition{20}, Vine));
  ASSERT_EQ(Sent<M::CreateTile>().size(), 1u);
  EXPECT_EQ(Sent<M::CreateTile>()[0].TileInitData.Type, Flower);
  EXPECT_EQ(Sent<M::CreateTile>()[0].TileInitData.Variant, TileVariant{210});

  // A level's vine layer may hold any number: one of the largest grows into nothing, where the sum overflowed.
  Put(30, 3);
  Add(Vine, 30, {.Variant = {std::numeric_limits<int>::max()}});
  funnel.Clear();
  systems.Simulation.ProcessTileTransformations();
  EXPECT_FALSE(board.IsTilePresent(CellPosition{30}, Vine));
  // The list also covers cell 20: its vine, still over the apple, does not grow on the second call
  // either.
  EXPECT_TRUE(Sent<M::CreateTile>().empty());
}

TEST_F(SimulationTest, LinesOfAMoveWithoutColourShareOneRandomColour) {
  funnel.Clear();
  const std::vector<BoardLogic::SequenceClear> lines{{ClearType::Horizontal, 2}, {ClearType::Vertical, 5}};
  systems.Simulation.ProcessSequenceClears(lines, ShapeColor::None, 3);
  const auto sent = Sent<M::SequenceClear>();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].Color, ShapeColor::None);
  EXPECT_EQ(sent[0].Color, sent[1].Color);
  EXPECT_EQ(sent[1].StartPosition, CellPosition{5});
  // A column runs from its own number in the top row to the bottom row, so column 5 ends at 7 × 8
  // + 5 = 61.
  EXPECT_EQ(sent[1].EndPosition, CellPosition{61});
  EXPECT_EQ(sent[1].StreakCount, 3);
}

// A step without a figure and without clears leaves the streak alone; one with clears counts them.
TEST_F(SimulationTest, FollowUpStepsCountForTheStreakOnlyWhenTheyClear) {
  state.StreakData = StreakData{1, 0, 3, 2, 0, 3};
  Step();
  // Nothing was cleared, so the streak stays at its starting 1 and no effects are sent. The full
  // row below then raises it to 2.
  EXPECT_EQ(state.StreakData.CurrentStreak, 1);
  EXPECT_TRUE(Sent<M::PostClearEffects>().empty());
  FillRow(4, 5);
  Step();
  EXPECT_EQ(state.StreakData.CurrentStreak, 2);
  const auto effects = Sent<M::PostClearEffects>();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].StreakChange, StreakChange::Increased);
  EXPECT_TRUE(effects[0].HitStop);
}

TEST_F(SimulationTest, AButterflyFliesWhenItsCooldownsRunOut) {
  Put(0, 3);
  Put(0, 150);
  Put(30, 3);
  const TileLayer layer = board.GetTileArchetypes().GetLayer(Butterfly);
  TileState& butterfly = board.GetTileStateRef(board.GetTileIndex(CellPosition{0}, layer));
  // The id is copied out because the tile has to be found again after the flight, when it is no
  // longer on cell 0.
  const TileId id = butterfly.Id;
  // The first call brings this from 2 to 1 and only switches a state flag on. The second brings it
  // to 0, switches the flag off and lets the butterfly fly, after which the count starts again
  // from the archetype's value.
  butterfly.MovementCooldownInMoves = 2;
  butterfly.MovementCooldownInBanks = 0;
  state.Figures.push_back({});  // The bank is not empty.
  funnel.Clear();
  systems.Flying.ProcessFlyingTiles();
  ASSERT_EQ(Sent<M::ChangeTileStateFlags>().size(), 1u);
  EXPECT_TRUE(Sent<M::ChangeTileStateFlags>()[0].Enable);
  EXPECT_TRUE(Sent<M::FlyTileToTarget>().empty());

  funnel.Clear();
  systems.Flying.ProcessFlyingTiles();
  ASSERT_EQ(Sent<M::ChangeTileStateFlags>().size(), 1u);
  EXPECT_FALSE(Sent<M::ChangeTileStateFlags>()[0].Enable);
  // The only other landing spot is the normal block at 30.
  ASSERT_EQ(Sent<M::FlyTileToTarget>().size(), 1u);
  EXPECT_EQ(Sent<M::FlyTileToTarget>()[0].TileId, id);
  EXPECT_TRUE(board.IsTilePresent(Sent<M::FlyTileToTarget>()[0].TargetCell, Butterfly));
  const TileState& flown = board.GetTileStateRef(board.GetTileIndex(id));
  EXPECT_EQ(flown.MovementCooldownInMoves, board.GetTileArchetypes().Get(Butterfly).MovementCooldownInMoves);
}

// A cleared crate gives out apples, announced as coming out of it one after another.
TEST_F(SimulationTest, AClearedCrateSpawnsApplesFromItself) {
  const TileId crate = Add(AppleCrate, 0, {.Variant = TileVariant{220}, .Hp = TileHp{3}}, {2, 2});
  // The crate covers cells 0, 1, 8 and 9, so it stands in for the block left out at column 0 and
  // row 0 is complete.
  FillRow(0, 3, 0);
  funnel.Clear();
  systems.Simulation.SimulateStep({});
  std::vector<M::CreateTile> spawned;
  for (const auto& created : Sent<M::CreateTile>())
    if (created.EntryType == TileEntryType::SpawnFromOtherTile) spawned.push_back(created);
  // The number of apples is not fixed here, but with none at all the loop below would pass without
  // checking anything.
  ASSERT_FALSE(spawned.empty());
  for (int i = 0; i < std::ssize(spawned); ++i) {
    EXPECT_EQ(spawned[i].OriginTile, crate);
    EXPECT_EQ(spawned[i].TileInitData.Type, Apple);
    EXPECT_EQ(spawned[i].Timing, i);
  }
}

// Flyers beyond the free landing spots wait, cooldowns spent, for the next move.
TEST_F(SimulationTest, FlyersBeyondTheLandingSpotsWait) {
  for (const int cell : {0, 1, 2}) {
    Put(cell, 3);
    Put(cell, 150);
  }
  Put(40, 3);
  Put(50, 3);
  const TileLayer layer = board.GetTileArchetypes().GetLayer(Butterfly);
  for (const int cell : {0, 1, 2}) {
    TileState& butterfly = board.GetTileStateRef(board.GetTileIndex(CellPosition{cell}, layer));
    // With both counts at zero all three are ready in the same call and compete for the blocks on
    // cells 40 and 50.
    butterfly.MovementCooldownInMoves = butterfly.MovementCooldownInBanks = 0;
  }
  funnel.Clear();
  systems.Flying.ProcessFlyingTiles();
  EXPECT_EQ(Sent<M::FlyTileToTarget>().size(), 2u);
  // Two have landed and one has stayed, so a flyer without a landing spot is not lost from the
  // board.
  EXPECT_EQ(board.CountCellsOfType(Butterfly), 3);
  EXPECT_TRUE(board.IsTilePresent(CellPosition{40}, Butterfly) && board.IsTilePresent(CellPosition{50}, Butterfly));
}

}  // namespace
}  // namespace Testing
