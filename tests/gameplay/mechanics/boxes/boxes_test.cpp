/*
 * Checks how boxes and fireworks are counted as lines are cleared, and with what chances boxes are
 * rolled. A test sets a goal, loads a row and clears it, then reads the cell layers, the collected
 * count in the shared state and the event counters that the fixtures hold as references. That
 * state lives on from one clear to the next, so a test compares with a count taken before, or
 * resets the values before it restores saved progress.
 */
#include "gameplay/mechanics/boxes/boxes.h"

#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "shared/data/saved_game.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

struct Boxes : MechanicsTest {
  const int& collected = Count(BoxMechanicEvents::Get().BoxCollected);
  const int& completions = Count(BoxMechanicEvents::Get().AllBoxesCollected);
  int Collected() const { return BoxMechanicState::Get().CollectedCount; }
};

TEST_F(Boxes, EachLineThroughABoxBreaksLayersButOnlyTheFirstCountsThem) {
  PlayLevel({JourneyTest::Goal("box", 20)});
  struct Case {
    std::string name;
    std::vector<std::string> row;
    bool crossing;
    // The box layer holds a thousand for each layer left, so ga3 after one hit goes from 3000 to
    // 2000; counted is what the case adds to the collected count.
    int left, counted;
  };
  const Case cases[] = {
      {"one hit", {"ac|ga3"}, false, 2000, 1},
      {"two hits", {"ac|ga3", "ea"}, false, 1000, 2},
      {"more hits than layers", {"ac|ga1", "ea"}, false, 0, 1},
      {"a row and a column", {"ac|ga3"}, true, 1000, 1},
  };
  for (const auto& [name, row, crossing, left, counted] : cases) {
    const int before = Collected();
    LoadRow(row);
    // A crossing clears column 0 along with row 0: the box in the corner loses two layers, 3000 to
    // 1000, but the count rises by 1.
    Clear(0, crossing ? std::optional(0) : std::nullopt);
    EXPECT_EQ(Layer(Box, 0, 0), left) << name;
    EXPECT_EQ(Value(0, 0), 3) << name;  // The block beneath stays.
    EXPECT_EQ(Collected() - before, counted) << name;
  }
  // The four cases add 1 + 2 + 1 + 1, well short of the target of 20, so nothing completes.
  EXPECT_EQ(collected, 5);
  EXPECT_EQ(BoxMechanicState::GetTargetBoxCount(), 20);
  EXPECT_FALSE(BoxMechanicState::DidTriggerCompleted());
}

TEST_F(Boxes, TheCountStaysWithinTheTargetAndCompletesOnce) {
  PlayLevel({JourneyTest::Goal("Box", 3)});
  BoxMechanicState::SetBoxCollected(-2);
  EXPECT_EQ(Collected(), 0);
  // The x2 block strikes both boxes twice and breaks 2 + 2 = 4 layers, of which the count takes 3.
  LoadRow({"ac|ga3", "ac|ga2", "ea"});
  Clear(0);
  EXPECT_EQ(Collected(), 3);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(BoxMechanicState::AreAllBoxesCollectedUnlessGoalIsMinus1());
  BoxMechanicState::SetBoxCollected(1);
  EXPECT_EQ(completions, 1);

  // The reset also rearms the completion, so restored progress that meets the target raises it
  // again. The saved 9 is cut to 3.
  BoxMechanicState::ResetValues();
  const BoxMechanicGoalStateDto saved{9};
  BoxMechanicState::SetGoalProgress(&saved);
  EXPECT_EQ(Collected(), 3);
  EXPECT_EQ(completions, 2);
}

// Kept as it is: boxes may still come in the bank of such a level.
TEST_F(Boxes, WithoutABoxGoalOneLayerDropsTheCountToMinusOneAndCompletesIt) {
  PlayLevel({JourneyTest::Goal("score", 100)});
  EXPECT_EQ(BoxMechanicState::GetTargetBoxCount(), -1);
  EXPECT_FALSE(BoxMechanicState::AreAllBoxesCollectedUnlessGoalIsMinus1());
  // The count is held to the target, which is -1 without a goal, so the broken layers leave it at
  // -1 and not above 0.
  LoadRow({"ac|ga2", "ac|ga2"});
  Clear(0);
  EXPECT_EQ(Collected(), -1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(BoxMechanicState::AreAllBoxesCollectedUnlessGoalIsMinus1());
}

TEST_F(Boxes, RolledBoxesFollowTheirSettings) {
  // Takes a plain function pointer, so the rollers handed in must not capture. The fixed seed
  // makes the shares repeat, and an outcome that was not rolled reads as 0 from the map.
  const auto shares = [](int (*roll)(Random&), std::vector<int> outcomes) {
    Random random(3);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[roll(random)];
    std::vector<float> result;
    for (const int outcome : outcomes) result.push_back(seen[outcome] / 4000.0f);
    return result;
  };
  const auto layers = [](Random& random) { return GetBoxTypeFromProbabilitiesQry::Execute(random); };
  const auto onGems = [](Random& random) { return GetBoxOnGemsSpawnCountFromProbabilitiesQry::Execute(random); };
  const auto near = [](std::vector<float> expected) {
    // Over 4000 rolls a share has a standard deviation of at most 0.008, so 0.03 allows for chance
    // and still tells 0.3 from 0.4.
    return testing::Pointwise(testing::FloatNear(0.03f), std::move(expected));
  };

  // Without settings only the layers have their own chances.
  EXPECT_THAT(shares(layers, {1000, 2000, 3000}), near({0.3f, 0, 0.7f}));
  EXPECT_EQ(GetBoxOnGemsSpawnCountFromProbabilitiesQry::Execute(), -1);
  EXPECT_EQ(GetBoxSpawnCountFromProbabilitiesQry::Execute(0), -1);
  EXPECT_FALSE(MustSpawnBoxesOnApplesInBankQry::Execute());

  auto config = std::make_shared<MechanicsConfigModel>();
  config->boxMechanicConfig = std::make_shared<BoxMechanicDataModel>();
  MechanicsState::SetCurrent(config);
  EXPECT_THAT(shares(layers, {1000, 2000, 3000}), near({0.3f, 0.3f, 0.4f}));
  // Entry i is the chance of exactly i + 1, and what is left the chance of none.
  EXPECT_THAT(shares(onGems, {0, 1, 2, 3}), near({0.1f, 0.3f, 0.3f, 0.3f}));
  Random random(5);
  EXPECT_EQ(GetBoxSpawnCountFromProbabilitiesQry::Execute(0, random), 1);
  EXPECT_EQ(GetBoxSpawnCountFromProbabilitiesQry::Execute(10, random), -1);  // The curve reads 0 at the most boxes.
}

struct Fireworks : MechanicsTest {
  const int& collected = Count(FireworksEvents::Get().FireworkCollected);
  const int& completions = Count(FireworksEvents::Get().AllFireworksCollected);
  int Collected() const { return FireworksState::Get().CollectedCount; }
};

TEST_F(Fireworks, EachClearedFireworkCountsUpToTheTargetButNotUnderABox) {
  PlayLevel({JourneyTest::Goal("fireworks", 3)});
  // Three fireworks lie open and one lies under a single box layer, which takes the hits of this
  // clear and leaves the firework in place.
  LoadRow({"da", "da", "da|ga1", "ea", "da"});
  Clear(0);
  EXPECT_EQ(Collected(), 3);
  EXPECT_EQ(collected, 6);  // The x2 block hits each of the three twice, and each hit takes off.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Layer(Firework, 0, 2), 50);
  EXPECT_FLOAT_EQ(FireworksState::GetCompletionPercentage(), 1);

  FireworksState::ResetValues();
  const FireworksGoalStateDTO saved{2};
  FireworksState::SetGoalProgress(&saved);
  EXPECT_EQ(Collected(), 2);
  EXPECT_EQ(completions, 1);
  // The restored 2 fell short of the target; 8 is cut to 3 and completes the goal a second time,
  // as the reset allows.
  const FireworksGoalStateDTO beyond{8};
  FireworksState::SetGoalProgress(&beyond);
  EXPECT_EQ(Collected(), 3);
  EXPECT_EQ(completions, 2);
}

TEST_F(Fireworks, WithoutAFireworksGoalOneFireworkDropsTheCountToMinusOneAndCompletesIt) {
  PlayLevel({JourneyTest::Goal("gem_red", 3)});
  LoadRow({"da", "da"});
  Clear(0);
  EXPECT_EQ(FireworksState::GetTargetFireworksCount(), -1);
  EXPECT_EQ(Collected(), -1);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace Testing
