#include "gameplay/classic/grid_codes.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

// What a new mechanic's descriptor and its line in the table must agree on with the others.
TEST(MechanicTable, EachKindOfGoalLayerAndCellLetterBelongsToOneMechanicListedInEveryOrder) {
  const MechanicList all = AllMechanics();
  EXPECT_TRUE(std::ranges::is_permutation(all, MechanicsInProgressOrder()));
  EXPECT_TRUE(std::ranges::is_permutation(all, MechanicsInCollectOrder()));
  for (const JourneyGoalType kind : EnumValues<JourneyGoalType>()) {
    const auto count = std::ranges::count(all, kind, &Mechanic::goal);
    EXPECT_EQ(count, kind == JourneyGoalType::None || kind == JourneyGoalType::Score ? 0 : 1) << EnumName(kind);
  }
  std::set<char> letters{'a', 'e'};  // The plain blocks' and the multipliers'.
  std::set<MechanicBlockTypes> layers;
  for (const Mechanic* mechanic : all) {
    EXPECT_EQ(MechanicOfGoal(mechanic->goal), mechanic);
    EXPECT_TRUE(layers.insert(mechanic->layer).second) << EnumName(mechanic->layer);
    EXPECT_TRUE(mechanic->collector) << EnumName(mechanic->layer);
    EXPECT_EQ(!mechanic->goalContainer, !mechanic->goalShown) << EnumName(mechanic->layer);
    if (!mechanic->goalKey.empty()) {
      EXPECT_EQ(MechanicOfGoalText(std::string(mechanic->goalKey) + "_blue"), mechanic) << mechanic->goalKey;
      EXPECT_TRUE(mechanic->allCollected && mechanic->goalCompleted) << mechanic->goalKey;
    }
    for (const CellCode& code : mechanic->cellCodes) {
      EXPECT_TRUE(letters.insert(code.letter).second) << code.letter;
      EXPECT_EQ(GetMechanicBlockTypeFromCellStringValueQry::Execute(std::string{code.letter, 'a'}), code.layer);
    }
  }
}

// Every kind of tile is the layered engine's once, with its archetype and its views, and each mechanic's cells are
// tiles of their kind there: what a level's grid writes of a cell of its layer reads on that engine as a tile of the
// same kind, which writes back the same value.
TEST(MechanicTable, EachMechanicsCellsAreTilesOfTheirKindOnTheLayeredEngine) {
  using namespace Kestrel::Layered;
  std::set<MechanicBlockTypes> kinds;
  std::set<std::string_view> names;
  std::set<char> keys;
  for (const TileKind* kind : AllTileKinds()) {
    const std::string name = EnumName(kind->type);
    EXPECT_TRUE(kinds.insert(kind->type).second) << name;
    EXPECT_TRUE(kind->archetype && kind->views) << name;
    EXPECT_EQ(kind->shortName.size(), 3u) << name;
    EXPECT_TRUE(names.insert(kind->shortName).second) << name;
    if (kind->debugKey) EXPECT_TRUE(keys.insert(kind->debugKey).second) << name;
  }
  EXPECT_EQ(kinds.size() + 1, EnumValues<MechanicBlockTypes>().size()) << "every kind but None";
  const auto archetypes = StandardArchetypes();
  for (const Mechanic* mechanic : AllMechanics()) {
    EXPECT_TRUE(kinds.contains(mechanic->layer)) << EnumName(mechanic->layer);
    // Every goal counts the tiles of its mechanic's layer, but the curtains': those count the blocks that land on a
    // curtain's sign (the game state's absorption goals).
    const TileArchetype* counted = archetypes->Get(mechanic->goal);
    if (mechanic->layer == MechanicBlockTypes::Curtain) {
      EXPECT_FALSE(counted) << EnumName(counted->Type) << " tiles count toward the curtains' goal";
    } else {
      EXPECT_NE(mechanic->goal, JourneyGoalType::None) << EnumName(mechanic->layer);
      ASSERT_TRUE(counted) << "no tile counts toward the goal of " << EnumName(mechanic->layer);
      EXPECT_EQ(counted->Type, mechanic->layer) << "the tiles that its goal counts";
    }
    for (const CellCode& code : mechanic->cellCodes) {
      const int value = code.value(std::string{code.letter, 'a'});
      SCOPED_TRACE(fmt::format("{} {}", code.letter, value));
      ASSERT_NE(value, 0);
      const DecodedTileState tile = CellValueDecoder::DecodeTypedCellValue(code.layer, {value});
      EXPECT_EQ(BoardStateEncoder::EncodeTileState(
                    code.layer,
                    {.Variant = tile.Variant, .Hp = tile.TileHp, .Shield = tile.TileShield, .GroupId = tile.GroupId})
                    .value,
                value);
      if (!archetypes->Get(code.layer).HasFlags(TileFlags::Scalable))
        EXPECT_EQ(CellValueDecoder::DecodeCellValue({value}).at(0).Type, code.layer);
    }
  }
}

// Float sums, the collectors' and the hits' turns on a cleared line and what the board draws over what depend on each
// order, so a wrong rank in the table changes the game.
TEST(MechanicTable, KeepsEachOrder) {
  using enum MechanicBlockTypes;
  const auto layers = [](MechanicList mechanics) {
    std::vector<MechanicBlockTypes> layers;
    for (const Mechanic* mechanic : mechanics) layers.push_back(mechanic->layer);
    return layers;
  };
  using testing::ElementsAre;
  EXPECT_THAT(layers(AllMechanics()), ElementsAre(Gem, Balloon, Firework, Butterfly, Box, Flower, Apple, Curtain));
  EXPECT_THAT(layers(MechanicsInProgressOrder()),
              ElementsAre(Balloon, Gem, Firework, Butterfly, Box, Flower, Apple, Curtain));
  EXPECT_THAT(layers(MechanicsInViewOrder()),
              ElementsAre(Gem, Apple, Butterfly, Box, Firework, Balloon, Flower, Curtain));
  EXPECT_THAT(layers(MechanicsOnBoard()), ElementsAre(Flower, Apple, Butterfly, Firework, Balloon, Box, Curtain, Gem));
  EXPECT_THAT(layers(MechanicsInCollectOrder()),
              ElementsAre(Gem, Butterfly, Firework, Balloon, Box, Flower, Apple, Curtain));
  EXPECT_THAT(layers(MechanicsInHitOrder()),
              ElementsAre(Curtain, Balloon, Box, Apple, Firework, Gem, Butterfly, Flower));
  // The layered board's layers, from the bottom.
  std::vector<MechanicBlockTypes> tiles(AllTileKinds().size());
  for (const TileKind* kind : AllTileKinds()) tiles.at(kind->layer) = kind->type;
  EXPECT_THAT(tiles, ElementsAre(Normal, Gem, Balloon, Firework, Multiplier, Apple, Flower, Vine, Butterfly, Box,
                                 AppleCrate, Curtain));
}

}  // namespace
}  // namespace Testing
