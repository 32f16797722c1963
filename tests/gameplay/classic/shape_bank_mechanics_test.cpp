/*
 * Covers what a dealt bank carries besides plain blocks: gems, boxes, x2 blocks and apples. A test
 * starts a level with its goals, replaces the mechanics settings through Configure, deals, and
 * then reads the blocks of the bank. The order matters, as goals and settings have to be in place
 * when the bank is dealt. Depending on the mechanic, the checks look at the block's value, the
 * shape's record, the mechanic values and the view nodes, because these must agree.
 */
#include "gameplay/classic/shape_bank_mechanics.h"

#include "gameplay/core/journey_level.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/presentation/ui_manager.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

// A bank from DealFresh has six blocks, and the counts asked of it are to be read against that:
// one gem leaves five blocks for other things, and Exactly(6) leaves none.
struct BankMechanics : MechanicsTest {
  // Deals a fresh bank of three two-block bars.
  void DealFresh() {
    std::vector<std::shared_ptr<ShapeDTO>> shapes;
    for (int slot = 0; slot < 3; ++slot) {
      auto shape = Shape({"11"});
      // A shape that is not marked as saved is open to new mechanics. One that is marked brings
      // its own, as the restored shape in the apple test does.
      shape->isSavedShape = false;
      shapes.push_back(shape);
    }
    Deal(shapes);
  }
  // The values of the bank's blocks, and what its records hold.
  std::vector<int> Blocks() const {
    std::vector<int> values;
    for (const auto& shape : bank->GetCurrentShapes()) {
      for (const auto& block : shape->BlockCtrls()) {
        values.push_back(block->DataValue);
        // Reading the bank also checks it: the block's value must equal the one in the shape's
        // record at the block's index. A test that calls this fails when the two drift apart,
        // whatever it goes on to count.
        EXPECT_EQ(shape->ShapeDto->shapeData->at(block->PartsDataIdx), block->DataValue);
      }
    }
    return values;
  }
  static int CountOf(const std::vector<int>& values, auto matches) { return std::ranges::count_if(values, matches); }
  // The red gem has the value 26 in these tests, both on a block and in SetGemCollected.
  static bool IsGem(int value) { return value == 26; }

  // Each call starts from a new MechanicsConfigModel and replaces the current one as a whole, so a
  // test that configures twice has to repeat the settings it still wants.
  void Configure(const std::function<void(MechanicsConfigModel&)>& change) {
    auto config = std::make_shared<MechanicsConfigModel>();
    change(*config);
    MechanicsState::SetCurrent(config);
  }
  // Curves that always give `count`.
  static std::vector<Curve> Exactly(int count) {
    // The curve at index n - 1 is the chance of n, so Exactly(4) gives 0, 0, 0, 1. The count must
    // be at least 1: for 0, count - 1 is negative and would turn into a huge unsigned size.
    std::vector<Curve> curves(count - 1, Curve::Constant(0));
    curves.push_back(Curve::Constant(1));
    return curves;
  }
};

TEST_F(BankMechanics, AGemLevelDealsAsManyGemsAsItsCurvesGiveOfAKindStillWanted) {
  // The goal of 5 is above the 4 that the curves ask for, so it does not hold back the first bank.
  PlayLevel({JourneyTest::Goal("gem_red", 5)});
  ASSERT_TRUE(GemsState::IsGemLevel());
  Configure([](auto& config) {
    config.gemSpawningConfig = std::make_shared<JourneyGemSpawningDataModel>();
    config.gemSpawningConfig->enabled = true;
    config.gemSpawningConfig->probabilities = Exactly(4);
  });
  DealFresh();
  EXPECT_EQ(CountOf(Blocks(), IsGem), 4);
  EXPECT_EQ(CountOf(Blocks(), [](int value) { return value == 0; }), 0);

  // Once the gems are all collected, the bank has none.
  GemsState::SetGemCollected(26, 5);
  // The curves still ask for 4 here, so the empty result comes from the goal of 5 being met.
  DealFresh();
  EXPECT_EQ(CountOf(Blocks(), IsGem), 0);
}

TEST_F(BankMechanics, WithoutGemSettingsTheLastShapeAlwaysHasAGem) {
  // Nothing is configured here, and the goal of 50 stays unmet over the four banks, so each of
  // them has to bring its gem.
  PlayLevel({JourneyTest::Goal("gem_red", 50)});
  for (int bankIndex = 0; bankIndex < 4; ++bankIndex) {
    DealFresh();
    const auto& last = bank->GetCurrentShapes()[2];
    EXPECT_EQ(std::ranges::count_if(last->BlockCtrls(), [](const auto& block) { return block->DataValue == 26; }), 1);
  }
}

TEST_F(BankMechanics, ABoxLevelPutsItsRolledLayersOnBlocks) {
  PlayLevel({JourneyTest::Goal("box", 10)});
  Configure([](auto& config) {
    config.boxMechanicConfig = std::make_shared<BoxMechanicDataModel>();
    config.boxMechanicConfig->probabilities = Exactly(3);
    // With 0 for one layer and 1 for two, every box must come with two layers, which shows below
    // as value / 1000 == 2.
    config.boxMechanicConfig->probability1Layer = 0;
    config.boxMechanicConfig->probability2Layer = 1;
  });
  DealFresh();
  EXPECT_EQ(CountOf(Blocks(), [](int value) { return value / 1000 == 2 && BlockTypes::IsStandardCell(value); }), 3);
  // The three boxes are counted again in the mechanic values and once more in the view nodes, so a
  // box that is in the numbers but not on the screen is noticed.
  int boxes = 0, crates = 0;
  for (const auto& shape : bank->GetCurrentShapes()) {
    for (const auto& block : shape->BlockCtrls()) {
      boxes += block->MechanicValues.Find(Box) != nullptr;
      crates += block->GetNode().Find<BoxBankViewCtrl>() != nullptr;
    }
  }
  EXPECT_EQ(boxes, 3);
  EXPECT_EQ(crates, 3);

  // Placed, a box block brings its box onto the board.
  Place(0, 7, 0);
  // Which of the two cells has the box is not fixed, so the values and box layers of both are
  // added up. Two plain blocks of 1 and one box of 2000 give 2002, and a second box would raise
  // the sum.
  const int placed = Value(7, 0) + Layer(Box, 7, 0) + Value(7, 1) + Layer(Box, 7, 1);
  EXPECT_GE(placed, 2002);
}

TEST_F(BankMechanics, TheX2BlockGoesOnAPlainBlockOnly) {
  PlayLevel({JourneyTest::Goal("gem_red", 50)});
  Configure([](auto& config) {
    config.x2Config = std::make_shared<MultiplierConfig>(MultiplierConfig{true, 5, Curve::Constant(1)});
    config.gemSpawningConfig = std::make_shared<JourneyGemSpawningDataModel>();
    config.gemSpawningConfig->enabled = true;
    config.gemSpawningConfig->probabilities = Exactly(1);
  });
  // The level has an x2 setting of its own beside the one in the mechanics config, and the test
  // turns both on before it deals.
  JourneyLevel::Get().level->x2Config.emplace().enabled = true;
  DealFresh();
  const auto blocks = Blocks();
  EXPECT_EQ(CountOf(blocks, [](int value) { return BlockTypes::IsMultiplierCell(value); }), 1);
  EXPECT_EQ(GameStates::Get().MultiplierCells, 1);

  // Where every block is a gem, there is none.
  Configure([](auto& config) {
    config.x2Config = std::make_shared<MultiplierConfig>(MultiplierConfig{true, 5, Curve::Constant(1)});
    config.gemSpawningConfig = std::make_shared<JourneyGemSpawningDataModel>();
    config.gemSpawningConfig->enabled = true;
    config.gemSpawningConfig->probabilities = Exactly(6);
  });
  // The first bank left this counter at 1. It is set back by hand so that the 0 expected below
  // speaks of the second bank alone.
  GameStates::Get().MultiplierCells = 0;
  DealFresh();
  EXPECT_EQ(CountOf(Blocks(), IsGem), 6);
  EXPECT_EQ(GameStates::Get().MultiplierCells, 0);
}

TEST_F(BankMechanics, AnAppleStandsOnABlockOfItsOwnShapeAndIsShownAgainOnARestoredShape) {
  PlayLevel({JourneyTest::Goal("apple_red", 6)});
  const auto red = AppleDataService::GetDataModelFromId("apple_red");
  // The target is 6 like the level's goal, and it is the number that SetCollected has to reach at
  // the end for the apples to stop.
  AppleState::SetMultiTargets({std::make_shared<AppleTargetRTO>(6, red)});
  // The UiManager is shared through Instance, so one is added just when there is none yet. Either
  // way it is then pointed at this test's grid.
  if (!UiManager::Instance()) Root().AddChild("Ui").Add<UiManager>();
  UiManager::Instance()->GridCtrl = grid;
  Configure([](auto& config) {
    config.appleSpawningConfig = std::make_shared<JourneyAppleSpawningDataModel>();
    config.appleSpawningConfig->probabilities = Exactly(2);
  });
  const auto deal = [](std::vector<Picture> pictures, bool saved) {
    std::vector<std::shared_ptr<ShapeDTO>> shapes;
    for (const Picture& picture : pictures) {
      shapes.push_back(Shape(picture));
      shapes.back()->isSavedShape = saved;
    }
    return shapes;
  };
  // Lists where the apples are and checks each on the way: a block with the value 220 must have
  // the same value among its mechanic values and an apple view in its node.
  const auto apples = [this] {
    std::vector<std::tuple<int, int, int>> found;  // Slot, row, column.
    for (const auto& shape : bank->GetCurrentShapes())
      for (const auto& block : shape->BlockCtrls())
        if (block->DataValue == 220) {
          EXPECT_EQ(block->MechanicValues.ValueOr(Apple, 0), 220);
          EXPECT_TRUE(block->GetNode().Find<AppleBankViewCtrl>());
          found.emplace_back(shape->shapeIdx, block->RowIdx, block->ColIdx);
        }
    return found;
  };
  // Only the top blocks of the column and of the square stand on a block of their own shape.
  Deal(deal({{"1", "1"}, {"111"}, {"11", "11"}}, false));
  // Three blocks qualify, the top of the column and the two tops of the square, and the curves ask
  // for 2 apples. So slot 1 must have none, and each apple must be in row 0.
  const auto dealt = apples();
  EXPECT_EQ(dealt.size(), 2u);
  for (const auto& [slot, row, col] : dealt) EXPECT_TRUE(slot != 1 && row == 0) << slot << row << col;

  // A saved shape keeps its apple, and shows it again.
  auto restored = deal({{"1", "1"}, {"1"}, {"1"}}, true);
  // A saved apple is recorded twice, as the block's value and in the mechanics data for the same
  // cell. Index 0 is the top cell of the column in both.
  restored[0]->shapeData->at(0) = 220;
  restored[0]->shapeMechanicsData.emplace()[Apple] = {220, 0};
  Deal(restored);
  EXPECT_EQ(apples(), (std::vector<std::tuple<int, int, int>>{{0, 0, 0}}));

  // Once the goal is met, no bank carries apples.
  AppleState::SetCollected(220, 6);
  // Each of the three columns has a block that an apple could stand on, so it is the met goal that
  // keeps them away.
  Deal(deal({{"1", "1"}, {"1", "1"}, {"1", "1"}}, false));
  EXPECT_TRUE(apples().empty());
}

TEST_F(BankMechanics, AClassicBankHasNoMechanicBlocksWithoutX2Settings) {
  // Neither a level nor any settings are made before this deal. Besides having plain values, the
  // shapes must have no mechanics record at all, not just an empty one.
  DealFresh();
  EXPECT_EQ(CountOf(Blocks(), [](int value) { return value > BlockTypes::StandardIdxMax; }), 0);
  for (const auto& shape : bank->GetCurrentShapes()) EXPECT_FALSE(shape->ShapeDto->shapeMechanicsData);
}

}  // namespace
}  // namespace Testing
