/*
 * Checks how the figure bank stores figures in the state and reports each change as a message.
 * Setting a figure whose id is already present overwrites that entry and keeps its position, and
 * the list of blocks is sent as a bit map.
 */
#include "gameplay/logic/layered/systems/figure_bank_system.h"

#include "tests/gameplay/logic/layered/systems/systems_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;

struct FigureBankTest : SystemsTest {
  FigureBankSystem bank{context};
};

TEST_F(FigureBankTest, AFigureIsReportedWithItsBlockMapAndReplacedInItsPlace) {
  const std::vector<int> corners{1, 0, 1, 0, 0, 0, 1, 0, 1};
  bank.SetFigure(FigureId{1}, 3, 3, ShapeColor::Red, corners);
  bank.SetFigure(FigureId{2}, 1, 1, ShapeColor::Gold, std::vector{4});
  bank.SetFigure(FigureId{1}, 1, 2, ShapeColor::Blue, std::vector{1, 1});
  ASSERT_EQ(state.Figures.size(), 2u);
  EXPECT_EQ(state.Figures[0].FigureId, FigureId{1});
  EXPECT_EQ(state.Figures[0].Height, 2);
  const auto set = Sent<Messages::SetFigure>();
  ASSERT_EQ(set.size(), 3u);
  // Entries 0, 2, 6 and 8 of the list are set, which gives 1 + 4 + 64 + 256 = 325.
  EXPECT_EQ(set[0].BlockMap, 0b101000101);
  EXPECT_EQ(set[0].Color, ShapeColor::Red);
  EXPECT_EQ(set[1].Color, ShapeColor::Gold);  // 8, the last colour, is kept.
  EXPECT_EQ(set[2].BlockMap, 0b11);
}

TEST_F(FigureBankTest, AColourOutsideTheBankColoursBecomesARandomOne) {
  for (const int colour : {0, 9, -1})
    for (int draw = 0; draw < 20; ++draw) {
      // The replacement lies between 1 and 7, so 8 is accepted when passed in but is not drawn.
      // The draw is repeated because its outcome is random.
      const int valid = static_cast<int>(FigureBankSystem::ValidateShapeColor(static_cast<ShapeColor>(colour)));
      EXPECT_TRUE(valid >= 1 && valid <= 7) << colour << " gave " << valid;
    }
}

TEST_F(FigureBankTest, RemovingIsReportedEvenForAnUnknownFigureAndClearingReportsEachInOrder) {
  bank.SetFigure(FigureId{1}, 1, 1, ShapeColor::Red, std::vector{1});
  bank.SetFigure(FigureId{2}, 1, 1, ShapeColor::Red, std::vector{1});
  // No figure 7 exists: the bank stays at two, yet its removal message comes first in the list
  // below.
  bank.RemoveFigure(FigureId{7});
  EXPECT_EQ(state.Figures.size(), 2u);
  bank.ClearFigures();
  EXPECT_TRUE(state.Figures.empty());
  std::vector<FigureId> removed;
  for (const auto& message : Sent<Messages::RemoveFigure>()) removed.push_back(message.FigureId);
  EXPECT_THAT(removed, testing::ElementsAre(FigureId{7}, FigureId{1}, FigureId{2}));
}

}  // namespace
}  // namespace Testing
