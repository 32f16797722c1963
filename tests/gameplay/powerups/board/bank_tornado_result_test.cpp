/*
 * Pours the blocks of the shapes in the bank into other shapes of the pool and checks that every
 * block can be traced from its old cell to its new one. The fixture builds pool shapes and bank
 * records, hands them over as a BankTornadoGame and reads banks back as sorted lists or as a map
 * of blocks. A test that runs Execute calls Remember first, so that the history in GameStates ends
 * with the bank under test. The last two tests call the shuffle and the colour choice by
 * themselves, without Execute.
 */
#include "gameplay/powerups/board/bank_tornado_result.h"

#include <ranges>

#include "gameplay/classic/board_utils.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "tests/driver/bot_games.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using Records = std::vector<std::shared_ptr<ShapeDTO>>;
using Tornado = GetBankTornadoPowerupResultsQry;

// A block as the player sees it: its value and its mechanics.
using Block = std::pair<int, MechanicMap<int>>;

struct BankTornadoResultTest : AppTest {
  BankTornadoResultTest() { config.enabled = true; }

  // The name doubles as the Guid, so a test can compare a record's shapeGuid with a pool shape's
  // name. The parts run row by row, one entry for each cell of the rows by cols box.
  static std::shared_ptr<ShapeData> PoolShape(std::string name, int rows, int cols, std::vector<int> parts) {
    auto shape = std::make_shared<ShapeData>();
    shape->name = shape->Guid = std::move(name);
    shape->Rows = rows;
    shape->Cols = cols;
    shape->Parts = std::move(parts);
    shape->Edges = 4;
    shape->Modifier = 1;
    shape->IsAvailable = true;
    return shape;
  }

  // The shape in the bank, painted in one colour.
  static std::shared_ptr<ShapeDTO> Record(const ShapeData& shape, int colour) {
    auto record = std::make_shared<ShapeDTO>(shape.ToDto());
    // Only filled cells take the colour; a zero is a gap in the shape and has to stay one.
    for (int& value : *record->shapeData)
      if (value > 0) value = colour;
    record->shapeColor = static_cast<ShapeColor>(colour);
    return record;
  }

  // Counts filled cells only, from 0 and row by row: in {1, 0, 1} the block number 1 is the cell
  // at index 2. The emplace starts the mechanics map afresh, so layers the shape already had are
  // dropped.
  static void PutApple(ShapeDTO& shape, int nthBlock) {
    std::vector<int> layer(shape.shapeData->size());
    for (int i = 0, seen = 0; i < std::ssize(layer); ++i)
      if ((*shape.shapeData)[i] > 0 && seen++ == nthBlock) layer[i] = 1;
    shape.shapeMechanicsData.emplace().insert_or_assign(MechanicBlockTypes::Apple, std::move(layer));
  }

  // The key is shape, row and column, the same three numbers a move record holds for each of its
  // ends, so either end can be looked up directly.
  static std::map<std::tuple<int, int, int>, Block> BlocksAt(const Records& shapes) {
    std::map<std::tuple<int, int, int>, Block> blocks;
    for (const BaseCell& cell : GetBaseCellsFromShapesQry::Execute(shapes))
      blocks[{cell.ShapeIdx(), cell.RowIdx(), cell.ColIdx()}] = {cell.CellValue, cell.MechanicValues};
    return blocks;
  }

  // An empty slot counts as an empty string and the list is sorted, so two banks compare equal
  // when they hold the same shapes in whatever slots.
  static std::vector<std::string> Guids(const Records& shapes) {
    std::vector<std::string> guids;
    for (const auto& shape : shapes) guids.push_back(shape ? shape->shapeGuid : "");
    std::ranges::sort(guids);
    return guids;
  }

  // Empty slots are left out here, so the length is the number of shapes: a three, an empty slot
  // and a five give {3, 5}.
  static std::vector<int> Sizes(const Records& shapes) {
    std::vector<int> sizes;
    for (const auto& shape : shapes)
      if (shape) sizes.push_back(GetCellsInShapeQry::Execute(*shape));
    std::ranges::sort(sizes);
    return sizes;
  }

  // Makes new ShapeDTO objects instead of sharing the pointers, or a change made through a shared
  // record would alter both sides of a later comparison.
  static Records Copies(const Records& shapes) {
    Records copies;
    for (const auto& shape : shapes) copies.push_back(shape ? std::make_shared<ShapeDTO>(*shape) : nullptr);
    return copies;
  }

  // A set bit in the mask is a filled cell, so the open cells are the set bits of its complement.
  // The bank is passed as shared pointers: the query sees the very records the test holds.
  BankTornadoGame Game(ShapeList pool, Records bank, BoardMask filled = 0) const {
    auto database = std::make_shared<ShapeDatabase>();
    database->Data = std::move(pool);
    return {.currentShapes = std::move(bank),
            .database = database,
            .invisibleHand = invisibleHand,
            .board = {filled},
            .openCells = std::popcount(~filled)};
  }

  // The last bank on record is the current one, as it is in a game.
  static void Remember(const Records& bank) {
    std::vector<std::string> guids;
    for (const auto& shape : bank) guids.push_back(shape ? shape->shapeGuid : "");
    GameStates::Get().ShapeBankHistory = {guids};
  }

  BankTornadoPowerupConfig config;
  // Has to stay above invisibleHand, whose initialiser reads games.config; members are initialised
  // in the order they are declared.
  BotGames games;
  std::shared_ptr<const InvisibleHandConfigData> invisibleHand =
      std::make_shared<InvisibleHandConfigData>(games.config);
};

// The parts of a split never descend, which is why 2 + 6 appears and 6 + 2 does not. The empty
// cases fail by arithmetic: 10 in one shape is over the maximum of 9, 3 in two shapes is short of
// 2 * 2, and 16 in three is over 3 * 5.
TEST_F(BankTornadoResultTest, ListsEachSplitOfTheBlocksOnceInOrderOfDiscovery) {
  const struct {
    int total, amount, minimum, maximum;
    std::vector<CellDistribution> splits;
  } cases[] = {
      {8, 2, 2, 6, {{2, 6}, {3, 5}, {4, 4}}},
      {9, 3, 2, 5, {{2, 2, 5}, {2, 3, 4}, {3, 3, 3}}},
      {6, 3, 2, 5, {{2, 2, 2}}},
      {1, 1, 2, 9, {{1}}},  // A single shape keeps a total below the minimum.
      {10, 1, 2, 9, {}},
      {3, 2, 2, 9, {}},
      {16, 3, 2, 5, {}},
      {0, 0, 2, 5, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Tornado::GetAllPossibleCellDistributions(c.total, c.amount, c.minimum, c.maximum), c.splits)
        << c.total << " in " << c.amount;
}

TEST_F(BankTornadoResultTest, SplitsThreeAndFiveIntoTwoFoursWhenNoShapeHasTwoBlocks) {
  const ShapeList pool{PoolShape("Dot", 1, 1, {1}),
                       PoolShape("Bar3", 1, 3, {1, 1, 1}),
                       PoolShape("Square", 2, 2, {1, 1, 1, 1}),
                       PoolShape("Bar4", 1, 4, {1, 1, 1, 1}),
                       PoolShape("Bar5", 1, 5, {1, 1, 1, 1, 1}),
                       PoolShape("Ell", 2, 3, {1, 1, 1, 1, 1, 1})};
  Random random(3);
  for (int round = 0; round < 20; ++round) {
    // Eight blocks in two shapes could go 2 + 6, 3 + 5 or 4 + 4. The pool has no shape of two, and
    // its only three and five are the ones already in the bank, which leaves 4 + 4 in every round.
    // The empty middle slot must stay empty.
    const Records bank{Record(*pool[1], 2), nullptr, Record(*pool[4], 5)};
    Remember(bank);
    const auto result = Tornado::Execute(config, Game(pool, bank), random);
    ASSERT_TRUE(result);
    const Records& after = result->shapeBankDto.shapes;
    ASSERT_EQ(Sizes(after), (std::vector{4, 4})) << "round " << round;
    EXPECT_FALSE(after[1]);
    EXPECT_EQ(result->movedShapeCells.size(), 8u);
  }
}

TEST_F(BankTornadoResultTest, ALastShapeBecomesAnotherOfItsSizeWithTheSameBlocks) {
  const ShapeList pool{PoolShape("Square", 2, 2, {1, 1, 1, 1}), PoolShape("Bar4", 1, 4, {1, 1, 1, 1}),
                       PoolShape("Bar3", 1, 3, {1, 1, 1})};
  Random random(8);
  for (int round = 0; round < 20; ++round) {
    // The round's parity picks the square or the bar of four as the current shape, and 1 - round %
    // 2 below is then the other. Bar3 is in the pool but has the wrong size.
    const Records bank{nullptr, Record(*pool[round % 2], 4), nullptr};
    Remember(bank);
    const auto result = Tornado::Execute(config, Game(pool, bank), random);
    ASSERT_TRUE(result);
    const Records& after = result->shapeBankDto.shapes;
    ASSERT_TRUE(after[1]);
    EXPECT_FALSE(after[0] || after[2]);
    EXPECT_EQ(after[1]->shapeGuid, pool[1 - round % 2]->name) << "round " << round;
    // With parentheses this is four elements of value 4, the colour the record was painted in.
    EXPECT_EQ(*after[1]->shapeData, std::vector(4, 4));
  }
}

// Banks that a competent player is dealt, some carrying apples and some all apples, which no new shape can hold with a
// block beneath each: every split then fails, and the current shapes are kept with their blocks poured anew.
TEST_F(BankTornadoResultTest, KeepsEveryBlockOfSeededBotBanksAndRestoresSelectionsOverrides) {
  std::vector<std::pair<BoardMask, Records>> dealt;
  games.OnDealt.Subscribe(WholeRun(), [&](BoardMask filled, const ShapeList& shapes) {
    Records bank;
    // Colours run from 1 to 7 and shift with each deal, so the shapes of one bank differ in colour
    // and a block that went astray is likely to show.
    for (int slot = 0; slot < 3; ++slot) bank.push_back(Record(*shapes[slot], 1 + (slot + dealt.size()) % 7));
    dealt.emplace_back(filled, std::move(bank));
  });
  // One game gives many deals, so the last may run past 240; the resize cuts the list to a fixed
  // length that the totals at the end rely on.
  for (int seed = 0; dealt.size() < 240; ++seed) games.Play(CompetentMove, seed);
  dealt.resize(240);

  Random random(11);
  int changed = 0, same = 0, kept = 0, unsplittable = 0;
  for (int i = 0; i < std::ssize(dealt); ++i) {
    auto& [filled, bank] = dealt[i];
    const bool allApples = i % 4 == 3;
    // The slot must be emptied before the apples are placed. Banks 1, 4 and 7 lose slots 0, 1 and
    // 2 in turn, and as no more than one slot is emptied, slot 2 is there whenever slot 0 is not.
    if (i % 3 == 1) bank[i / 3 % 3] = nullptr;  // A placed shape.
    if (i % 4 == 1) PutApple(bank[0] ? *bank[0] : *bank[2], 0);
    if (allApples)
      for (const auto& shape : bank)
        if (shape) shape->shapeMechanicsData.emplace().insert_or_assign(MechanicBlockTypes::Apple, *shape->shapeData);
    Remember(bank);
    // Taken after the apples are placed, so that it is the exact input of the query.
    const Records before = Copies(bank);
    OverrideStates& overrides = OverrideStates::Get();
    // The values vary with the bank's number, so an override that came back as a fixed default
    // would fail for some banks. The two amounts start at 7 and, unlike the others, must end at
    // zero.
    overrides.CanGenerateTerminators = i % 2;
    overrides.TerminatorBlockerClearingIn = 5;
    overrides.ForcePerfectFit = i % 2 == 0;
    overrides.ForcePerfectFitClearingIn = 3;
    overrides.ForcedPerfectFitAmount = overrides.ForcedComplimentaryFitAmount = 7;
    config.forcedPerfectFitMaxAmount = {{1, i % 3}};
    config.forcedComplimentaryFitMaxAmount = {{1, i % 2}, {1, 2}};

    const auto result = Tornado::Execute(config, Game(games.pool, bank, filled), random);
    const std::string where = fmt::format("bank {}", i);
    // Two shapes or more need two blocks each.
    const std::vector<int> sizes = Sizes(bank);
    // Three shapes of 1, 1 and 3 blocks have 5 in all, short of the 6 they need, so no result is
    // due. A single shape is exempt from this minimum.
    if (sizes.size() > 1 && std::reduce(sizes.begin(), sizes.end()) < 2 * std::ssize(sizes)) {
      EXPECT_FALSE(result) << where;
      ++unsplittable;
      continue;
    }
    ASSERT_TRUE(result) << where;
    EXPECT_EQ(overrides.CanGenerateTerminators, i % 2 == 1) << where;
    EXPECT_EQ(overrides.TerminatorBlockerClearingIn, 5) << where;
    EXPECT_EQ(overrides.ForcePerfectFit, i % 2 == 0) << where;
    EXPECT_EQ(overrides.ForcePerfectFitClearingIn, 3) << where;
    EXPECT_EQ(overrides.ForcedPerfectFitAmount + overrides.ForcedComplimentaryFitAmount, 0) << where;
    EXPECT_FALSE(overrides.ForceComplimentaryFit) << where;
    for (int slot = 0; slot < 3; ++slot) {
      ASSERT_EQ(bank[slot] == nullptr, before[slot] == nullptr);
      if (bank[slot]) ASSERT_EQ(ToJsonText(*bank[slot]), ToJsonText(*before[slot])) << where << ": the bank changed";
    }

    const Records& after = result->shapeBankDto.shapes;
    ASSERT_EQ(after.size(), 3u) << where;
    for (int slot = 0; slot < 3; ++slot) ASSERT_EQ(after[slot] == nullptr, bank[slot] == nullptr) << where;
    // Each block is found where its record says it went, and no block is made or lost.
    const auto from = BlocksAt(bank), to = BlocksAt(after);
    ASSERT_EQ(result->movedShapeCells.size(), from.size()) << where;
    // A set drops repeats, so when it is as large as the new bank's map, each block there has a
    // record that leads to it.
    std::set<std::tuple<int, int, int>> targets;
    for (const auto& move : result->movedShapeCells) {
      const std::tuple origin{move.originalShapeBankIndex, move.originalPosition.x, move.originalPosition.y};
      const std::tuple target{move.currentShapeBankIndex, move.currentPosition.x, move.currentPosition.y};
      ASSERT_TRUE(from.contains(origin) && to.contains(target)) << where;
      ASSERT_EQ(from.at(origin), to.at(target)) << where;
      targets.insert(target);
    }
    ASSERT_EQ(targets.size(), to.size()) << where;

    EXPECT_TRUE(result->shapeBankDto.isPowerupBank) << where;
    for (const auto& shape : after) {
      if (!shape) continue;
      EXPECT_TRUE(shape->isPowerupShape);
      EXPECT_EQ(shape->shapeType, ShapeTypes::Powerup);
      EXPECT_EQ(std::ranges::count(shape->debugList, "Bank Tornado!"), 1) << where;
      std::map<int, int> colours;
      for (const int value : *shape->shapeData)
        if (value > 0) ++colours[value];
      // On a tie any of the leading colours passes: with two blocks of 2 and two of 5, most is 2
      // and both colours have that count.
      const int most = std::ranges::max(colours | std::views::values);
      EXPECT_EQ(colours[static_cast<int>(shape->shapeColor)], most) << where << ": the colour of most blocks";
    }
    if (allApples) {
      EXPECT_EQ(Guids(after), Guids(bank)) << where << ": every split fails, so the shapes are kept";
      ++kept;
    } else {
      EXPECT_TRUE(Tornado::AreMechanicPositionsValid(result->shapeBankDto)) << where;
      // The same shapes only where every split failed: a nine-block square beside a full board, say.
      ++(Guids(after) != Guids(bank) ? changed : same);
    }
  }
  // Every fourth of the 240 banks is all apples, which makes 60. Fewer than 10 banks may go
  // without a result, so more than 50 must have come through here.
  EXPECT_GT(kept, 50);
  EXPECT_LT(unsplittable, 10);
  // Guards against a query that falls back to the old shapes too readily: 5 unchanged banks would
  // call for more than 100 changed ones.
  EXPECT_GT(changed, 20 * same) << same << " banks kept their shapes";
}

TEST_F(BankTornadoResultTest, MovesAnAppleOffTheBottomRowOntoABlockWithOneBeneathIt) {
  const ShapeList pool{PoolShape("Square", 2, 2, {1, 1, 1, 1}), PoolShape("Bar3", 1, 3, {1, 1, 1})};
  // The square has an upper row where the apple can go. The bar of three has a single row, so no
  // block has another beneath it and the shuffle can't find a valid place.
  for (const bool room : {true, false}) {
    BankTornadoPowerupResultsDataModel result;
    const Records source{Record(*pool[0], 3)};
    // Block 2 of the square is the left cell of its lower row, at index 2.
    PutApple(*source[0], 2);  // Pour in this order: the apple lands where it was, in the bottom row.
    result.shapeBankDto.shapes = {Record(*(room ? pool[0] : pool[1]), 1)};
    const std::vector<BaseCell> blocks = GetBaseCellsFromShapesQry::Execute(source);
    for (const BaseCell& block : blocks)
      result.movedShapeCells.push_back({block.ShapeIdx(), {block.RowIdx(), block.ColIdx()}});
    Random random(4);
    // The bar takes just the first three blocks, and the apple's is the third of them, so it is
    // poured in both cases.
    Tornado::ShuffleShapeValues(result, std::span(blocks).first(room ? 4 : 3), random);

    EXPECT_EQ(Tornado::AreMechanicPositionsValid(result.shapeBankDto), room);
    if (!room) continue;
    const ShapeDTO& shape = *result.shapeBankDto.shapes[0];
    const std::vector<int>& apples = shape.shapeMechanicsData->at(MechanicBlockTypes::Apple);
    EXPECT_EQ(std::ranges::count(apples, 1), 1);
    EXPECT_EQ(apples[2] + apples[3], 0);
    // Records were added in the order of the blocks, so the apple's is number 2. Once its row is
    // known to be 0, its column is also its index in the layer.
    const auto& move = result.movedShapeCells[2];
    EXPECT_EQ(move.currentPosition.x, 0) << "the apple's record follows it";
    EXPECT_EQ(apples[move.currentPosition.y], 1);
  }
}

TEST_F(BankTornadoResultTest, AShapeTakesTheColourMostOfItsBlocksHaveBeneathTheirBoxes) {
  // A box adds thousands to a value, so 1002 counts as colour 2 and 2004 as 4; the first case has
  // 2 twice against a single 3. The value 12 counts for no colour, so the shape takes its slot's
  // forced colour, or a random one where that is zero or not given. A colour of -1 in the table
  // stands for any from 1 to 7.
  const struct {
    std::vector<int> cells;
    std::vector<int> forced;
    int colour;
  } cases[] = {
      {{1002, 1002, 3, 0}, {}, 2},    {{3, 5, 5, 3}, {}, 3},            // A tie goes to the colour met first.
      {{0, 2004, 6, 6}, {}, 6},       {{12, 12, 0, 0}, {0, 0, 0}, -1},  // No colour: a random one.
      {{12, 12, 0, 0}, {7, 0, 0}, 7},
  };
  for (const auto& c : cases) {
    ShapeBankDTO bank;
    bank.shapes = {std::make_shared<ShapeDTO>(ShapeDTO{.rows = 2, .cols = 2, .shapeData = c.cells})};
    Random random(1);
    Tornado::AssignMostCommonShapeColours(bank, c.forced, random);
    const int colour = static_cast<int>(bank.shapes[0]->shapeColor);
    if (c.colour > 0)
      EXPECT_EQ(colour, c.colour) << c.cells[0];
    else
      EXPECT_TRUE(colour >= 1 && colour <= 7) << colour;
  }
}

}  // namespace
}  // namespace Testing
