#include "gameplay/mechanics/mechanic_views.h"

#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

// A mechanic left out of an order would have no views on the board, or no goal items and flights.
TEST(MechanicViews, EveryMechanicHasViewsAndStandsOnceInEachOrder) {
  EXPECT_TRUE(std::ranges::is_permutation(MechanicsInViewOrder(), AllMechanics()));
  EXPECT_TRUE(std::ranges::is_permutation(MechanicsOnBoard(), AllMechanics()));
  std::set<IndicatorType> flights;
  for (const Mechanic* mechanic : AllMechanics()) {
    ASSERT_TRUE(mechanic->views) << EnumName(mechanic->layer);
    if (mechanic->views->indicatorItem)
      EXPECT_TRUE(flights.insert(mechanic->views->indicator).second) << EnumName(mechanic->views->indicator);
  }
}

struct MechanicViewsTest : JourneyTest {};

// The goal display finds a target's item by the start of its type, which is the goal key of the mechanic that counts
// it.
TEST_F(MechanicViewsTest, EachCountedGoalHasItemsUnderItsGoalKey) {
  LoadScene([](Node&) {});
  for (const Mechanic* mechanic : AllMechanics()) {
    const MechanicViews& views = *mechanic->views;
    EXPECT_EQ(views.addGoalItems != nullptr, !mechanic->goalKey.empty()) << EnumName(mechanic->layer);
    if (!views.addGoalItems) continue;
    GoalHudGeneratorCtrl& generator = views.addGoalItems(Root());
    EXPECT_TRUE(generator.MatchesGoalType(std::string(mechanic->goalKey) + "_red")) << mechanic->goalKey;
    EXPECT_NE(generator.itemTemplate(Root()).Get<GoalHudItemViewCtrl>(), nullptr) << mechanic->goalKey;
  }
}

}  // namespace
}  // namespace Testing
