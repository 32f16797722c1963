/*
 * Checks the balloon rules without their views: how a cell's value encodes kind and count, how
 * clears pop balloons, and how pops reach targets, events and saved progress. The fixture keeps
 * one blue target and live counters for the three balloon events. These counters run on through a
 * whole test, so expectations inside loops are running totals.
 */
#include "gameplay/mechanics/balloons/balloons.h"

#include "shared/data/saved_game.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

struct Balloons : MechanicsTest {
  // The null entry checks that gaps in the list are tolerated. blue is initialised before this
  // body runs, so it can be passed on here.
  Balloons() { BalloonState::SetMultiBalloonTargetDataModels({nullptr, blue}); }

  std::shared_ptr<BalloonTargetDataModel> blue = TargetOf(&BalloonTargetDataModel::balloon, "balloon_blue", 110, 10);
  // A reference to a running counter, so each read gives the number of events raised so far.
  const int& collected = Count(BalloonEvents::Get().BalloonCollected);
  const int& withoutGoal = Count(BalloonEvents::Get().BalloonCollectedWithNoGoal);
  const int& completions = Count(BalloonEvents::Get().AllBalloonsCollected);
};

TEST(BalloonValues, AValueHoldsItsKindAndCount) {
  // A value is the kind plus the count less one: 112 is 110 with three balloons. The last digit
  // limits a kind to ten, as in 149.
  const std::array<int, 3> cases[] = {{100, 100, 1}, {112, 110, 3}, {149, 140, 10}, {131, 130, 2}};
  for (const auto& [value, kind, count] : cases) {
    EXPECT_EQ(BalloonState::GetBalloonTypeFromValue(value), kind) << value;
    EXPECT_EQ(GetBalloonsLeftOnCellQry::Execute(value), count) << value;
    EXPECT_EQ(kind + count - 1, value);
  }
}

TEST_F(Balloons, EachHitOfAClearedLinePopsABalloonAndCountsIt) {
  struct Case {
    std::string name;
    std::vector<std::string> row;
    bool crossing;
    int left, counted;
  };
  const Case cases[] = {
      {"three, one hit", {"cb3"}, false, 111, 1},
      {"three, two hits", {"cb3", "ea"}, false, 110, 2},
      {"two, two hits", {"cb2", "ea"}, false, 0, 2},
      {"one, one hit", {"cb"}, false, 0, 1},
      {"three, a row and a column", {"cb3"}, true, 110, 2},
      {"one, a row and a column", {"cb"}, true, 0, 1},  // The column finds it gone.
  };
  for (const auto& [name, row, crossing, left, counted] : cases) {
    BalloonState::ResetValues();
    LoadRow(row);
    Clear(0, crossing ? std::optional(0) : std::nullopt);
    EXPECT_EQ(Layer(Balloon, 0, 0), left) << name;
    // The cell keeps its special value while any balloon is left and becomes empty with the last
    // one.
    EXPECT_EQ(Value(0, 0), left == 0 ? 0 : BlockTypes::SpecialIdx) << name;
    EXPECT_EQ(blue->CollectedCount, counted) << name;
  }
  // The sum over the six cases, 1 + 2 + 2 + 1 + 2 + 1. ResetValues clears the target's count but
  // not this counter.
  EXPECT_EQ(collected, 9);
  EXPECT_EQ(withoutGoal, 0);
}

TEST_F(Balloons, ABalloonThatNoTargetWantsIsReportedWithoutAGoal) {
  LoadRow({"ca", "cb2"});
  Clear(0);
  EXPECT_EQ(withoutGoal, 1);
  EXPECT_TRUE(Logged("Cant find matched Balloon with imageLutIdx: 100"));

  BalloonState::SetMultiBalloonTargetDataModels({});
  LoadRow({"cb2"});
  Clear(0);
  EXPECT_EQ(withoutGoal, 2);
  EXPECT_EQ(collected, 1);
}

TEST_F(Balloons, TheLastBalloonsCompleteTheGoalOnceEvenWhenMoreArePopped) {
  blue->targetCount = 4;
  // Starts at 3 of 4 without raising BalloonCollected. The clear then pops two: the first fills
  // the target and the second is capped.
  BalloonState::SetBalloonCollected(110, 3);
  LoadRow({"cb2", "ea"});
  Clear(0);
  EXPECT_EQ(blue->CollectedCount, 4);
  EXPECT_EQ(collected, 2);  // Also for the balloon that came when the count was full.
  EXPECT_EQ(completions, 1);
}

// A stored count above its target would keep the sums from ever meeting.
TEST_F(Balloons, ASavedGameBringsItsCountsBackWithinTheirTargets) {
  struct Case {
    int saved, restored, completions;
  };
  // The case that completes the goal comes last because completions is never set back: 14 is cut
  // to 10 of 10, which announces the goal on loading, while -2 is raised to 0.
  for (const auto& [saved, restored, expected] : {Case{3, 3, 0}, {-2, 0, 0}, {14, 10, 1}}) {
    BalloonState::ResetValues();
    const BalloonGoalsStateDTO record{{{{"balloon_blue", "balloon_blue", saved}}}};
    BalloonState::SetGoalProgress(&record);
    EXPECT_EQ(blue->CollectedCount, restored) << saved;
    EXPECT_EQ(completions, expected) << saved;
  }
  const auto progress = BalloonState::GetGoalProgress();
  ASSERT_TRUE(progress && progress->balloons);
  // Entry 0 is blue although the list starts with null, so gaps are not saved.
  EXPECT_EQ(progress->balloons->at(0).collected, 10);

  BalloonState::SetMultiBalloonTargetDataModels({});
  EXPECT_FALSE(BalloonState::GetGoalProgress());
}

}  // namespace
}  // namespace Testing
