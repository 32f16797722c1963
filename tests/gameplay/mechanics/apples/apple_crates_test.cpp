#include "gameplay/mechanics/apples/apple_crates.h"

#include "gameplay/classic/grid_codes.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/apples/apple_crate_views.h"
#include "gameplay/mechanics/apples/apple_tile_handlers.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/presentation/visuals/tiles/tile_templates.h"
#include "shared/data/board_mask.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

TEST(AppleCrateCells, CodesRoundTripAndOutOfRangePartsAreLimited) {
  const struct {
    int value;
    AppleCrateCellValue cell;
  } cases[] = {{1005, {0, 5, true}}, {212, {2, 12, false}}, {1999, {9, 99, true}}, {101, {1, 1, false}}};
  for (const auto& [value, cell] : cases) {
    EXPECT_EQ(DecodeAppleCrateCellValue::Execute(value), cell) << value;
    EXPECT_EQ(EncodeAppleCrateCellValue::Execute(cell.type, cell.count, cell.hasLid), value);
  }
  EXPECT_EQ(EncodeAppleCrateCellValue::Execute(12, 150, true), 1999);
  EXPECT_EQ(EncodeAppleCrateCellValue::Execute(-1, 0, false), 1);
}

TEST(ApplesFromCrates, CountsByValueUntilTheLastLeaves) {
  ApplesFromCratesModel crates;
  crates.AddApple(220, 3);
  crates.AddApple(221, 1);
  crates.RemoveApple(222, 1);
  crates.RemoveApple(220, 2);
  EXPECT_EQ(std::tuple(crates.GetAppleCount(220), crates.AppleCount()), std::tuple(1, 2));
  crates.RemoveApple(220, 5);
  EXPECT_EQ(std::tuple(crates.GetAppleCount(220), crates.AppleCount()), std::tuple(0, 1));
}

// A shake that lasts until the test ends it.
struct HeldShake : AppleCrateAnimationCtrl {
  bool shaking = false;
  int shakes = 0;
  bool IsShaking() const override { return shaking; }
  void Shake(int) override { shaking = true, ++shakes; }
  bool FlyApple(GridTileUiCtrl&, int, int, std::function<void()>) override { return false; }
};

struct Crates : BoardTest {
  Crates() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    spawner = Scenes::Get().Find<AppleCrateSpawnCtrl>();
    auto apple = std::make_shared<AppleDataModel>();
    apple->imageLutIdx = 220;
    spawner->appleDataModels = {apple};
    // Always as many as a crate has, up to five.
    auto config = std::make_shared<MechanicsConfigModel>();
    config->appleCrateSpawningConfig = std::make_shared<AppleCrateSpawningConfigDataModel>();
    config->appleCrateSpawningConfig->appleSpawnProbabilities = {
        Curve::Constant(0), Curve::Constant(0), Curve::Constant(0), Curve::Constant(0), Curve::Constant(1)};
    config->appleCrateSpawningConfig->appleSpawnRadius = 3;
    MechanicsState::SetCurrent(config);
  }
  // A crate in the top-left corner, and a full bottom row but for its last cell.
  void Load(const std::string& crate, const std::map<int, std::string>& cells = {}) {
    std::vector<std::string> codes(kBoardCells);
    for (const int index : {0, 1, 8, 9}) codes[index] = crate;
    for (int col = 0; col < kBoardSize - 1; ++col) codes[56 + col] = "aa";
    for (const auto& [index, code] : cells) codes[index] = code;
    HandleStringGridDataCmd::Execute(codes, *engine, true);
    GridCtrl::Layers layers = grid->GetGridDataLayers();
    layers.try_emplace(Apple, std::vector<int>(kBoardCells));
    grid->SetGridDataLayers(std::move(layers));
    grid->SetGridData(grid->GetGridDataAsBuffer(), false);  // Again, now that there is an apple layer.
  }
  // Fills what the first row lacks, and clears it.
  void ClearFirstRow() {
    for (int col = 0; col < kBoardSize; ++col)
      if (Tile(0, col).IsEmpty()) Tile(0, col).SetCellValue(1);
    grid->EvalCellValues();
    RunFrames(2);
  }
  AppleCrateCtrl& Crate() const { return *spawner->Crates().at(0); }
  int CrateValue() const { return grid->GetValueOfCellForMechanicType(AppleCrate, 1, 1); }
  int ApplesOnBoard() const { return std::ranges::count(*grid->GetGridDataLayerForMechanic(Apple), 220); }

  Handle<AppleCrateSpawnCtrl> spawner;
};

TEST_F(Crates, TheFirstClearTakesTheLidAndLaterOnesReleaseUntilTheCrateBreaks) {
  Load("oa3");
  ASSERT_EQ(spawner->Crates().size(), 1u);
  const int& landed = Count(AppleCrateEvents::Get().SpawnNewAppleOnCell);
  ClearFirstRow();
  EXPECT_FALSE(Crate().HasLid());
  EXPECT_EQ(std::tuple(landed, CrateValue()), std::tuple(0, 3));

  ClearFirstRow();
  // The apples are on their cells at once, and board apples once their flights have landed.
  EXPECT_EQ(std::tuple(landed, ApplesOnBoard()), std::tuple(0, 3));
  EXPECT_TRUE(DynamicGridElementState::SpecificDynamicElementsUpdating({"Mechanic_AppleCrates"}));
  RunSeconds(2);
  EXPECT_EQ(landed, 3);
  EXPECT_FALSE(DynamicGridElementState::SpecificDynamicElementsUpdating({"Mechanic_AppleCrates"}));
  EXPECT_EQ(CrateValue(), 0);
  EXPECT_FALSE(Crate().GetNode().IsActive());
  EXPECT_TRUE(grid->IsCellEmptyForAllLayers(0, 0));
}

// A crate of a kind that no apple of the level's list has releases the first kind's apples, and stays of its kind.
TEST_F(Crates, ACrateKeepsItsStoredKind) {
  Load("od4");
  ClearFirstRow();
  EXPECT_EQ(CrateValue(), 304);
  ClearFirstRow();
  EXPECT_EQ(ApplesOnBoard(), 4);
}

TEST_F(Crates, AnEmptyCrateBreaksWhenTheShakeThatIsPlayingEnds) {
  Load("oa2");
  auto& shake = Crate().GetNode().Add<HeldShake>();
  Crate().animationCtrl = shake;
  ClearFirstRow();  // The lid's shake goes on.
  ClearFirstRow();
  EXPECT_EQ(shake.shakes, 1);
  EXPECT_EQ(ApplesOnBoard(), 2);
  EXPECT_TRUE(Crate().GetNode().IsActive());

  shake.shaking = false;
  RunFrames(2);
  EXPECT_EQ(CrateValue(), 0);
  EXPECT_FALSE(Crate().GetNode().IsActive());
}

TEST_F(Crates, ReleasedApplesPreferCellsOnBlocksNearTheCrateAndAvoidTheBanksCells) {
  // A block at row 3, column 3: the cell on it is best, the one above it next, both near the crate.
  Load("oa9", {{27, "aa"}});
  EXPECT_THAT(Crate().GetTargetCellsForNewApples(2),
              testing::ElementsAre(grid->GridCells[2][3], grid->GridCells[1][3]));

  auto shape = std::make_shared<ShapeData>();
  shape->ShapePlaceableGroups.push_back({.Cells = CellMask(2, 3)});
  GameStates::Get().SelectedShapesThisRound = {shape};
  EXPECT_EQ(Crate().GetTargetCellsForNewApples(1).at(0), grid->GridCells[1][3]);
}

TEST_F(Crates, AHeapShowsUpToTenApplesWhichLeaveInTheirReleaseOrder) {
  Load("oa12");
  auto& views = *Crate().GetNode().Get<AppleCrateViewCtrl>();
  const auto inHeap = [&] {
    std::vector<int> slots;
    for (int slot = 0; slot < std::ssize(views.appleCtrls); ++slot)
      if (views.appleCtrls[slot] && views.appleCtrls[slot]->GetNode().IsWithin(Crate().GetNode()))
        slots.push_back(slot);
    return slots;
  };
  EXPECT_EQ(inHeap().size(), 10u);
  EXPECT_EQ(views.appleCounterText->text, "12");

  // Five released: the two beyond the pictures come out of the heap anew, then numbers 10, 9 and 8 leave it.
  ClearFirstRow();
  ClearFirstRow();
  EXPECT_EQ(views.appleCounterText->text, "7");
  EXPECT_THAT(inHeap(), testing::ElementsAre(0, 1, 2, 3, 6, 7, 8));

  // Of five shown, three lie below and two above; the top right one, number 5, leaves first.
  const auto slot = [&](int index) { return views.heap.SlotPosition(index, 5, Crate().GetNode().RectSize()); };
  for (int index = 0; index < 5; ++index) EXPECT_EQ(slot(index).y < 0, index < 3) << index;
  EXPECT_GT(slot(4).x, slot(3).x);
  EXPECT_EQ(AppleCrateReleaseNumbers(5)[4], 5);
}

// The layered engine's crate tile shows the apples of a crate of each count where the classic crate does.
TEST_F(Crates, BothEnginesLayACratesApplesInTheSamePlaces) {
  const std::vector<Visuals::TileConfig> configs = Visuals::BuildTileConfigs();
  Node& tile = Instantiate(Root(), configs.at(static_cast<std::size_t>(AppleCrate)).Template);
  auto& layered = *tile.Get<Visuals::AppleCrateHealthHandler>();
  // Each slot's place, where its apple shows.
  const auto shown = [](const auto& apples) {
    std::vector<std::optional<Vec2>> places;
    for (const auto& apple : apples)
      places.push_back(apple->GetNode().IsActiveSelf() ? std::optional(apple->GetNode().position) : std::nullopt);
    return places;
  };
  for (const int count : {1, 2, 3, 4, 5, 7, 9, 10, 12}) {
    Load(fmt::format("oa{}", count));
    const auto& classic = *Crate().GetNode().Get<AppleCrateViewCtrl>();
    tile.size = Crate().GetNode().RectSize();
    layered.Initialize({count});
    const auto places = shown(classic.appleCtrls);
    EXPECT_EQ(std::ranges::count_if(places, [](const auto& place) { return !place; }),
              std::max(0, kAppleCrateSlots - count))
        << count;
    EXPECT_EQ(shown(layered.apples), places) << count;
  }
}

}  // namespace
}  // namespace Testing
