/*
 * Checks the standard table of tile kinds, looked up by kind, layer or goal, and the masks and
 * ranges worked out from it. The first test reads the standard set; the second builds a table from
 * settings it has changed itself, which must be done before the table is built.
 */
#include "gameplay/logic/layered/tile_archetypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/gameplay/logic/layered/layered_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;

MechanicConfigs Configs() {
  MechanicConfigs configs;
  configs.butterflyConfig = std::make_shared<ButterflyMechanicDataModel>();
  configs.flowerConfig = std::make_shared<FlowerConfigDataModel>();
  return configs;
}

TEST(TileArchetypesTest, TheStandardSetHasItsLayersAndDerivedTables) {
  const auto standard = StandardArchetypes();
  const TileArchetypes& archetypes = *standard;
  ASSERT_EQ(archetypes.Count(), 12);
  EXPECT_EQ(archetypes.Get(Box).Layer, TileLayer{9});
  EXPECT_EQ(archetypes.Get(Box).GoalType, JourneyGoalType::Boxes);
  EXPECT_EQ(&archetypes.Get(TileLayer{9}), &archetypes.Get(Box));
  EXPECT_EQ(archetypes.GetLayer(Curtain), TileLayer{11});
  EXPECT_EQ(archetypes.GetType(TileLayer{5}), Apple);
  EXPECT_EQ(archetypes.Get(JourneyGoalType::Curtain), nullptr);

  EXPECT_EQ(archetypes.GetLayersWhichContributeToClears().bits, 0x0EFE);
  EXPECT_THAT(archetypes.GetLayersWhichObscure(), testing::ElementsAre(TileLayer{9}, TileLayer{11}));
  // Each pair is a start and a count in the list of obscuring layers, 9 and 11: layer 0 lies under
  // both, layer 10 only under the second, layer 11 under none.
  EXPECT_EQ(archetypes.GetObscuringRangesForLayer(TileLayer{0}), (IndexRange{0, 2}));
  EXPECT_EQ(archetypes.GetObscuringRangesForLayer(TileLayer{10}), (IndexRange{1, 1}));
  EXPECT_EQ(archetypes.GetObscuringRangesForLayer(TileLayer{11}), (IndexRange{0, 0}));
  // Bits 1 to 9, then bits 1 to 11: the obscuring layer's own bit is included and that of layer 0
  // is not.
  EXPECT_EQ(archetypes.GetLayersWhichAreObscuredByObscuringLayerIndex(0).bits, 0x03FE);
  EXPECT_EQ(archetypes.GetLayersWhichAreObscuredByObscuringLayerIndex(1).bits, 0x0FFE);

  EXPECT_EQ(archetypes.CountArchetypesWithFlags(TileFlags::SpawnsTilesOnClear), 2);
  EXPECT_EQ(archetypes.CountArchetypesWithFlags(TileFlags::ObscuresLowerLayerTiles), 2);
  // A bool compares as 0 or 1, so these two kinds have exactly one spawn entry and the others
  // none.
  for (const TileArchetype& archetype : archetypes.GetAll())
    EXPECT_EQ(archetype.TileSpawnsFromClear.size(), archetype.Type == Flower || archetype.Type == AppleCrate)
        << TileUtils::GetLayerShort(archetype.Type);
  EXPECT_EQ(archetypes.Get(Normal).Flags, TileFlags(0x82B1));
  EXPECT_EQ(archetypes.Get(Curtain).Flags, TileFlags(0x32422));
  EXPECT_FALSE(archetypes.Get(Curtain).Size);
  EXPECT_EQ(archetypes.Get(AppleCrate).Size, (TileSize{2, 2}));
}

TEST(TileArchetypesTest, TheSettingsOfTheMomentShapeButterfliesAndFlowers) {
  MechanicConfigs configs = Configs();
  configs.flowerConfig->enabled = false;
  configs.butterflyConfig->butterflyMoveDelayInMoves = 260;  // Kept in a byte.
  const TileArchetypes archetypes = TileArchetypes::Standard(configs);
  // A disabled flower keeps its spawn entry, since at(0) would throw without one, but the entry
  // has no curves.
  EXPECT_FALSE(archetypes.Get(Flower).TileSpawnsFromClear.at(0).SpawnProbabilities);
  // 260 - 256 = 4: the value wraps instead of stopping at 255, whereas the negative bank delay
  // becomes 0.
  EXPECT_EQ(archetypes.Get(Butterfly).MovementCooldownInMoves, 4);
  EXPECT_EQ(archetypes.Get(Butterfly).MovementCooldownInBanks, 0);  // -1 by default.
  EXPECT_EQ(archetypes.Get(Butterfly).MovementSpeed, 600);
  EXPECT_THROW(TileArchetypes::GetLayerOrder(None), std::logic_error);
}

}  // namespace
}  // namespace Testing
