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

// The start pop-up says in words what each kind of goal asks: every kind has a mechanic, and each mechanic's kind its
// line in the text table, with a place on the panel wherever a target can name it.
TEST(MechanicViews, EveryKindOfGoalSaysWhatToDo) {
  EXPECT_TRUE(HasTerm("Goals/Score"));
  for (const JourneyGoalType goal : EnumValues<JourneyGoalType>())
    if (goal != JourneyGoalType::None && goal != JourneyGoalType::Score)
      EXPECT_NE(MechanicOfGoal(goal), nullptr) << EnumName(goal);
  for (const Mechanic* mechanic : AllMechanics()) {
    if (mechanic->goal == JourneyGoalType::None) continue;
    const std::string term(mechanic->views->goalKindTerm);
    EXPECT_TRUE(!term.empty() && HasTerm("Goals/" + term)) << EnumName(mechanic->goal);
    if (mechanic->goalKey.empty()) continue;
    EXPECT_TRUE(mechanic->views->goalKindSlot) << EnumName(mechanic->goal);
    EXPECT_TRUE(HasTerm("GoalKind/" + std::string(mechanic->goalKey))) << mechanic->goalKey;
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
