/*
 * Runs pending absorptions through the absorption system and checks the messages sent and the hit
 * points left on the board. Absorbers are covering tiles with an entry in the state's goal list;
 * the system counts them down by colour and removes those used up. It shares a culling system,
 * which hides tiles under large covers and shows them again before the absorption is announced.
 */
#include "gameplay/logic/layered/systems/culling_and_absorption.h"

#include "tests/gameplay/logic/layered/systems/systems_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using enum MechanicBlockTypes;
using testing::ElementsAre;

struct CullingAndAbsorptionTest : SystemsTest {
  CullingSystem culling{context};
  // This takes the culling system, so culling has to be declared first: members are built in order
  // of declaration.
  TileAbsorptionSystem absorption{context, culling};

  // A curtain of that colour.
  TileId Absorber(int cell, int hp, TileSize size = {}) {
    const TileId id = Add(Curtain, cell, {.Hp = TileHp{hp}}, size);
    // The order of these entries decides between absorbers with equal hit points.
    state.TileAbsorptionGoals.push_back({id, ShapeColor::Green});
    return id;
  }
  void Absorb(int cells) {
    std::vector<PendingAbsorption> pending;
    for (int cell = 0; cell < cells; ++cell) pending.push_back({CellPosition{cell}, ShapeColor::Green});
    pending.push_back({CellPosition{40}, ShapeColor::Red});  // No absorber takes red.
    absorption.ProcessTileAbsorptions(pending);
  }
  int Hp(TileId id) const { return board.GetTileStateRef(board.GetTileIndex(id)).Hp.value; }
};

// Absorbers of a colour count down together, and the cells go to the one nearest its end until it leaves.
TEST_F(CullingAndAbsorptionTest, AbsorbersOfAColourCountDownTogetherAndTheLowestTakesTheCells) {
  // Each green cell takes one point from both. Cells 0 to 2 bring them from 5 and 3 to 2 and 0, so
  // the second leaves; cell 3 then goes to the first, which ends at 1.
  const TileId five = Absorber(60, 5), three = Absorber(62, 3);
  Absorb(4);
  const auto absorbed = Sent<Messages::AbsorbTiles>();
  ASSERT_EQ(absorbed.size(), 2u);
  EXPECT_EQ(absorbed[0].MainAbsorberTileId, three);
  EXPECT_TRUE(absorbed[0].ShouldClear);
  EXPECT_EQ(absorbed[0].TilesToAbsorb.Length(), 3);
  EXPECT_EQ(absorbed[0].TilesToAbsorb.GetSpan()[2], (TileToAbsorb{CellPosition{2}, TileVariant{2}}));
  EXPECT_THAT(absorbed[0].RelatedAbsorberIds.GetSpan(), ElementsAre(five));
  EXPECT_EQ(absorbed[1].MainAbsorberTileId, five);
  EXPECT_FALSE(absorbed[1].ShouldClear);
  EXPECT_EQ(absorbed[1].TilesToAbsorb.Length(), 1);
  EXPECT_EQ(absorbed[1].RelatedAbsorberIds.Length(), 0);
  EXPECT_EQ(Hp(five), 1);
  EXPECT_FALSE(board.IsTilePresent(CellPosition{62}, Curtain));
}

TEST_F(CullingAndAbsorptionTest, EqualHitPointsGoToTheAbsorberListedFirst) {
  const TileId first = Absorber(60, 2);
  Absorber(62, 2);
  Absorb(1);
  EXPECT_EQ(Sent<Messages::AbsorbTiles>().at(0).MainAbsorberTileId, first);
}

// The view hides what a covering tile lies on, and shows it again as a large one leaves; a 1 × 1 one hides nothing.
TEST_F(CullingAndAbsorptionTest, ALargeCoveringTileCullsWhatLiesBeneathUntilItIsUsedUp) {
  std::vector<TileId> blocks;
  for (const int cell : {0, 1, 8, 9}) blocks.push_back(Add(Normal, cell));
  Absorber(0, 1, {2, 2});
  Absorber(30, 1);
  culling.CullTiles();
  std::vector<std::pair<TileId, bool>> culled;
  for (const auto& message : Sent<Messages::SetTileCullState>())
    culled.emplace_back(message.TileId, message.IsCullEnabled);
  EXPECT_THAT(culled, ElementsAre(std::pair{blocks[0], true}, std::pair{blocks[1], true}, std::pair{blocks[2], true},
                                  std::pair{blocks[3], true}));

  funnel.Clear();
  Absorb(1);
  std::string order;
  // 'A' stands for any message that is not a cull change, so the expected string also rules out
  // further messages.
  for (const auto& message : funnel.Enumerate())
    order += std::holds_alternative<Messages::SetTileCullState>(message) ? 'L' : 'A';
  EXPECT_EQ(order, "LLLLA");
  EXPECT_FALSE(Sent<Messages::SetTileCullState>().at(0).IsCullEnabled);
}

}  // namespace
}  // namespace Testing
