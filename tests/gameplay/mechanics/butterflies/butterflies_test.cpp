/*
 * Checks the rules for butterflies without their views: which kind a cell holds, how hits count
 * towards the targets, where and how often new ones enter, and how they are written to the grid.
 * The fixture sets up a Journey level with a yellow and a blue target and an empty slot between
 * them, which the rules have to cope with. Tests either load a row, which gives the grid a
 * butterfly layer, or fill a plain board without one, where the butterfly is part of the block's
 * own value. Counts live in the target models and the shared state, so ResetValues separates one
 * case from the next.
 */
#include "gameplay/mechanics/butterflies/butterflies.h"

#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/butterflies/butterfly_spawning.h"
#include "shared/data/saved_game.h"
#include "shared/shell/app_state.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

struct Butterflies : MechanicsTest {
  Butterflies() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    // The targets are members with initialisers, so they exist before this body runs, although
    // they are declared further down.
    ButterflyState::SetMultiGoalTarget({yellow, nullptr, blue});
  }
  // A board of plain blocks without a butterfly layer, changed in place so that the board's own butterflies stay out
  // of the rules' way.
  void LoadPlainBoard(int colour) {
    grid->SetGridDataLayers({});
    grid->SetGridData(std::vector<int>(kBoardCells, colour), true);
  }
  // Empties the queue: GetNewTarget hands out a cell once, so the spawning has no target left
  // afterwards.
  std::vector<std::pair<int, int>> Queue(ButterflySpawning& spawning) {
    std::vector<std::pair<int, int>> cells;
    while (const auto cell = spawning.GetNewTarget()) cells.emplace_back(cell->RowIdx, cell->ColIdx);
    return cells;
  }
  // Puts a fresh config in place, in which whatever the change does not touch keeps its default.
  static void Configure(const std::function<void(ButterflyMechanicDataModel&)>& change) {
    auto config = std::make_shared<MechanicsConfigModel>();
    config->butterflyConfig = std::make_shared<ButterflyMechanicDataModel>();
    change(*config->butterflyConfig);
    MechanicsState::SetCurrent(config);
  }

  std::shared_ptr<ButterflyTargetDataModel> yellow = TargetOf(&ButterflyTargetDataModel::butterfly, "butterfly_yellow",
                                                              150, 2),
                                            blue = TargetOf(&ButterflyTargetDataModel::butterfly, "butterfly_blue", 170,
                                                            1);
  const int& collected = Count(ButterflyEvents::Get().ButterflyCollected);
  const int& completions = Count(ButterflyEvents::Get().AllButterfliesCollected);
};

TEST(ButterflyValues, TheKindIgnoresTheColourBeneathAndABoxAbove) {
  // The ones digit is the colour of the block and the thousands are box layers. So 3161 loses 3000
  // and then 1, which leaves kind 160.
  const std::pair<int, int> cases[] = {{150, 150}, {173, 170}, {1153, 150}, {189, 180}, {3161, 160}};
  for (const auto& [value, kind] : cases) EXPECT_EQ(GetButterflyTypeFromCellValue::Execute(value), kind) << value;
}

TEST_F(Butterflies, AClearedLineCountsEachButterflyOnceForEachOfItsHits) {
  struct Case {
    std::string name;
    std::vector<std::string> row;
    bool crossing;
    int yellow, blue, events;
  };
  const Case cases[] = {
      {"one", {"ac|fa"}, false, 1, 0, 1},
      {"two kinds, two hits", {"ac|fa", "ea", "ab|fc"}, false, 2, 1, 4},  // The full counts still fly.
      {"a row and a column", {"ac|fa"}, true, 1, 0, 1},
      {"a kind without a target", {"ac|fb"}, false, 0, 0, 0},
  };
  for (const auto& [name, row, crossing, yellowCount, blueCount, events] : cases) {
    ButterflyState::ResetValues();
    // The reset clears the counts in the targets but not this event counter, so each case measures
    // from here.
    const int before = collected;
    LoadRow(row);
    Clear(0, crossing ? std::optional(0) : std::nullopt);
    EXPECT_EQ(std::pair(yellow->CollectedCount, blue->CollectedCount), std::pair(yellowCount, blueCount)) << name;
    EXPECT_EQ(collected - before, events) << name;
    // The layer is emptied even for the kind that no target wants; such a butterfly is only logged
    // and not counted.
    EXPECT_EQ(Layer(Butterfly, 0, 0), 0) << name;
  }
  EXPECT_TRUE(Logged("Cant find matched Butterfly with imageLutIdx: 160"));
  // Only the case with two kinds meets both targets at once.
  EXPECT_EQ(completions, 1);

  ButterflyState::ResetValues();
  LoadPlainBoard(0);
  // 173 is kind 170 on colour 3. The clear must find the butterfly in the block's value, as there
  // is no layer to read.
  Tile(0, 0).SetCellValue(173);  // Without a layer, on a block of colour 3.
  Clear(0);
  EXPECT_EQ(blue->CollectedCount, 1);
}

TEST_F(Butterflies, EveryTargetMustBeMetAndARestoredCountStaysWithinItsTarget) {
  // Yellow is full with this, but blue still stands at 0, so the goal is not complete.
  ButterflyState::SetButterflyCollected(150, 2);
  EXPECT_EQ(completions, 0);
  ButterflyState::SetButterflyCollected(170, -3);
  EXPECT_EQ(blue->CollectedCount, 0);

  ButterflyState::ResetValues();
  // The saved 5 for yellow is more than its target and is cut to 2; the two restored counts
  // together complete the goal.
  const ButterflyGoalsStateDTO saved{{{{"butterfly_yellow", "", 5}, {"butterfly_blue", "", 1}}}};
  ButterflyState::SetGoalProgress(&saved);
  EXPECT_EQ(std::pair(yellow->CollectedCount, blue->CollectedCount), std::pair(2, 1));
  EXPECT_EQ(completions, 1);
  ButterflyState::SetButterflyCollected(150, 1);
  EXPECT_EQ(completions, 1);

  const auto progress = ButterflyState::GetGoalProgress();
  ASSERT_TRUE(progress && progress->butterflies);
  // The targets have three slots, but the empty one is not saved.
  EXPECT_EQ(progress->butterflies->size(), 2u);
  EXPECT_FALSE(ButterflyState::GetButterflyTargetForLutIndex(170));  // The empty slot comes first.
  EXPECT_EQ(ButterflyState::GetButterflyTargetForLutIndex(150), yellow);
  // The id is matched without regard to case.
  EXPECT_EQ(GetButterflyTargetDataFromIdQry::Execute("BUTTERFLY_BLUE"), blue);
}

TEST_F(Butterflies, OnlyBlocksOfTheFirstSevenColoursOutsideCurtainsAreLandingCells) {
  // Columns 0, 3 and 7 qualify. A box over a block does not rule it out, and ag is the seventh
  // colour while ah is the eighth; an empty cell, a cell with a butterfly and one under a curtain
  // are left out.
  LoadRow({"ac", "ah", "", "ac|ga1", "ca", "ac|fa", "ac|na", "ag"});
  ButterflySpawning spawning;
  spawning.SetFreeTargetCells(*grid);
  auto cells = Queue(spawning);
  // The queue comes out shuffled, so it is put in order before the comparison.
  std::ranges::sort(cells);
  EXPECT_THAT(cells, testing::ElementsAre(std::pair(0, 0), std::pair(0, 3), std::pair(0, 7)));
}

TEST_F(Butterflies, TheQueueOfFreeCellsIsShuffledFromTheSeed) {
  LoadPlainBoard(1);
  const auto queueOf = [this](std::uint64_t seed) {
    Random random(seed);
    ButterflySpawning spawning(random);
    spawning.SetFreeTargetCells(*grid);
    return Queue(spawning);
  };
  const auto first = queueOf(7);
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(queueOf(7), first);
  EXPECT_NE(queueOf(8), first);
  EXPECT_FALSE(std::ranges::is_sorted(first));
}

TEST_F(Butterflies, FewerEnterTheMoreAreLiveAndOnlyOfKindsStillWanted) {
  ButterflySpawning spawning;
  const auto entering = [&spawning] {
    int entered = 0;
    // GetSpawnCount is a roll whose chance falls as more butterflies are live, so the sum over
    // 1000 rolls shows the chance in thousandths.
    for (int i = 0; i < 1000; ++i) entered += spawning.GetSpawnCount() == 1;
    return entered;
  };
  EXPECT_EQ(entering(), 1000);
  for (int i = 0; i < 4; ++i) spawning.IncrementButterflySpawnCount(150);
  // Four live ones make 0.5, so eight are the full number, at which the chance is 0.
  EXPECT_FLOAT_EQ(spawning.GetNormalizedButterflyCount(), 0.5f);
  // At a chance of one half the standard deviation is about 16, so 60 is nearly four of them.
  EXPECT_NEAR(entering(), 500, 60);
  for (int i = 0; i < 4; ++i) spawning.IncrementButterflySpawnCount(170);
  EXPECT_EQ(entering(), 0);

  // Yellow wants 2, has 1 and 1 live; blue wants 1.
  for (int i = 0; i < 3; ++i) spawning.DecrementButterflySpawnCount(150);
  for (int i = 0; i < 4; ++i) spawning.DecrementButterflySpawnCount(170);
  yellow->CollectedCount = 1;
  EXPECT_EQ(spawning.GetSpawnedCountForType(150), 1);
  // Yellow is left out because 1 collected and 1 live already make up its 2.
  EXPECT_THAT(spawning.AvailableKinds(), testing::ElementsAre(170));
  // With the limit off, live butterflies no longer count against a target, so yellow with 1 of 2
  // collected is wanted again.
  Configure([](auto& config) { config.noMoreButterfliesThanGoal = false; });
  EXPECT_THAT(spawning.AvailableKinds(), testing::ElementsAre(150, 170));
  // Once the collected counts meet the targets no kind is left, even with the limit off.
  blue->CollectedCount = 1;
  yellow->CollectedCount = 2;
  EXPECT_TRUE(spawning.AvailableKinds().empty());
}

TEST_F(Butterflies, ANewLevelStartsWithButterfliesOnItsBlocksAndAMoveBringsMore) {
  LoadPlainBoard(3);
  ButterflySpawning spawning;
  spawning.SpawnInitialButterflies(*grid);
  const auto butterflies = [this] {
    int count = 0;
    for (const int value : grid->GetGridDataAsBuffer()) count += BlockTypes::IsButterflyCell(value);
    return count;
  };
  EXPECT_EQ(butterflies(), 1);  // The default curve lets exactly one in on an empty board.
  EXPECT_EQ(spawning.FreeTargetCellsCount(), 63);

  const auto spawns = spawning.SpawnAfterMove(*grid);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_TRUE(spawns[0].kind == 150 || spawns[0].kind == 170);
  // The spawn is only reported: the block still reads 3, without a kind added to it.
  EXPECT_EQ(Value(spawns[0].cell.RowIdx, spawns[0].cell.ColIdx), 3);  // Not the one taken.
  EXPECT_EQ(spawning.GetTotalSpawnedCount(), 1);

  ChangeAppStateCmd::Execute("default", "game-success");
  EXPECT_TRUE(spawning.SpawnAfterMove(*grid).empty());

  GameStates::Get().GameStartType = GameStartTypes::Continue;
  // Filling the board again wipes out the butterfly from before, so the count below starts from 0.
  LoadPlainBoard(3);
  spawning.SpawnInitialButterflies(*grid);
  EXPECT_EQ(butterflies(), 0);
}

TEST_F(Butterflies, AButterflyIsWrittenIntoItsLayerOrElseOntoTheBlock) {
  LoadPlainBoard(3);
  SetButterflyCellValueCmd::Execute(*grid, 160, 2, 5);
  // With no layer the kind is added to the block, 160 + 3, and the reset takes it off again
  // without harming the colour.
  EXPECT_EQ(Value(2, 5), 163);
  ResetButterflyCellValueCmd::Execute(*grid, 160, 2, 5);
  EXPECT_EQ(Value(2, 5), 3);

  LoadRow({"ad|fa"});
  ResetButterflyCellValueCmd::Execute(*grid, 150, 0, 0);
  // With a layer, only the layer changes and the block keeps its 4.
  EXPECT_EQ(std::pair(Value(0, 0), Layer(Butterfly, 0, 0)), std::pair(4, 0));
  SetButterflyCellValueCmd::Execute(*grid, 170, 0, 0);
  EXPECT_EQ(std::pair(Value(0, 0), Layer(Butterfly, 0, 0)), std::pair(4, 170));
}

}  // namespace
}  // namespace Testing
