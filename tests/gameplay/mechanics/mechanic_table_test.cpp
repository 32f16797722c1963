#include "gameplay/classic/grid_codes.h"
#include "gameplay/mechanics/mechanic.h"
#include "gameplay/mechanics/mechanic_views.h"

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
}

}  // namespace
}  // namespace Testing
