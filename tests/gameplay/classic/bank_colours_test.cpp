/*
 * Checks how a journey level chooses the colour for a bank of three shapes. The level's colours
 * are cut into overlapping windows, an attempt holds on to one window, and each bank draws a
 * position in it by weight. The fixture hands its models to the global game, mechanics and journey
 * states, and the tests then edit those same objects. The bank query writes its choice into the
 * level's colourConfig, and saved persistence data carries the place in the cycle over to the next
 * attempt.
 */
#include "gameplay/classic/bank_colours.h"

#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "meta/journey/core/journey_state.h"
#include "shared/data/journey.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using testing::Optional;
using enum ShapeColor;

// A journey level with bank colours, whose curves give the colour positions these weights at every bank.
struct BankColoursTest : Testing::AppTest {
  // The states share these models through pointers, so a test can change a field later and the
  // next query sees it without setting anything again.
  BankColoursTest() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    auto mechanics = std::make_shared<MechanicsConfigModel>();
    mechanics->colourConfig = journey;
    journey->enabled = true;
    MechanicsState::SetCurrent(mechanics);
    level->colourConfig = colours;
    colours->enabled = true;
    JourneyState::SetCurrentLevelData(level);
  }

  // One weight per colour position, replacing the earlier ones. The curves are constant, so the
  // result does not depend on how many banks have been dealt.
  void Weigh(std::initializer_list<float> weights) {
    journey->probabilities.clear();
    for (const float weight : weights) journey->probabilities.push_back(Curve::Constant(weight));
  }
  // A new attempt at the level, after the last one was saved.
  void NextAttempt() {
    // Save first, then clear: the saved copy tells the next query which window came last, and the
    // null config makes it choose a new one instead of keeping the old.
    GamePersistenceDataModel saved;
    saved.colourConfig = colours->colourConfig;
    GamePersistenceState::SaveJourneyBankColour(saved);
    colours->colourConfig = nullptr;
  }
  static std::vector<int> Values(std::initializer_list<ShapeColor> colours) {
    std::vector<int> values;
    for (const ShapeColor colour : colours) values.push_back(static_cast<int>(colour));
    return values;
  }
  // A seed whose first draw lies within the bounds.
  static std::uint64_t SeedDrawing(float low, float high) {
    // Tries seeds from 1 upwards and has no limit, so bounds that no first draw can meet would
    // hang the test.
    for (std::uint64_t seed = 1;; ++seed)
      if (const float draw = Random(seed).Value(); draw >= low && draw <= high) return seed;
  }

  // These initialisers run before the constructor body, which can therefore link the models
  // together.
  std::shared_ptr<BankColourJourneyConfigDataModel> journey = std::make_shared<BankColourJourneyConfigDataModel>();
  std::shared_ptr<BankColourLevelConfigDataModel> colours = std::make_shared<BankColourLevelConfigDataModel>();
  std::shared_ptr<LevelDataModel> level = std::make_shared<LevelDataModel>();
};

TEST(BankColourWindowsTest, EachWindowStartsWhereTheLastEnded) {
  // There is one window per colour, each starting on the last colour of the one before. Five
  // colours by 3 start at indexes 0, 2, 4, then 6 wrapped to 1, then 3. Size 1 still moves on by
  // one colour, size 0 gives empty windows, and a window longer than the list repeats its final
  // colour, as in ABB.
  const struct {
    std::vector<std::string> colours;
    int size;
    std::vector<std::string> windows;
  } cases[] = {
      {{"A", "B", "C", "D"}, 2, {"AB", "BC", "CD", "DA"}},
      {{"A", "B", "C", "D"}, 1, {"A", "B", "C", "D"}},
      {{"A", "B", "C", "D", "E"}, 3, {"ABC", "CDE", "EAB", "BCD", "DEA"}},
      {{"A", "B"}, 3, {"ABB", "BAA"}},
      {{"A", "B", "C"}, 0, {"", "", ""}},
      {{}, 2, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> windows;
    for (const auto& window : GetColourCombinationsQry::Execute(c.colours, c.size)) windows.push_back(Join(window, ""));
    EXPECT_EQ(windows, c.windows) << Join(c.colours, "") << " by " << c.size;
  }
}

TEST_F(BankColoursTest, TheDrawFindsThePositionWhoseRunningSumReachesIt) {
  // With weights 0.2 and 0.3 the running sums are 0.2 and 0.5, so a draw near 0.4 passes the first
  // and stops at position 1. In the last case the sums are 0.2, 0.2 and 0.5, so the zero weight in
  // the middle is passed over.
  const struct {
    std::vector<float> weights;
    float low, high;
    int position;
  } cases[] = {
      {{0.2f, 0.3f}, 0.05f, 0.15f, 0},
      {{0.2f, 0.3f}, 0.35f, 0.45f, 1},
      {{0.2f, 0.3f, 0}, 0.85f, 0.95f, 1},  // Beyond the sum: the last weight above 0.
      {{0.2f, 0, 0.3f}, 0.25f, 0.45f, 2},
  };
  for (const auto& c : cases) {
    // Seeds the shared generator so that the query's own first draw falls within the case's
    // bounds.
    Random::Shared() = Random(SeedDrawing(c.low, c.high));
    EXPECT_EQ(GetRandomColourIndexesFromCurvesQry::GetWeightedCurveIdx(c.weights), c.position) << c.low;
  }
  // With no weight above 0 just a range is required. Its top, 2, lies one past the two weights,
  // which the bank query can take because it wraps positions.
  for (int seed = 1; seed < 50; ++seed) {
    Random::Shared() = Random(seed);
    EXPECT_THAT(GetRandomColourIndexesFromCurvesQry::GetWeightedCurveIdx(std::vector<float>{0, 0}),
                testing::AllOf(testing::Ge(0), testing::Le(2)));
  }
}

TEST_F(BankColoursTest, EveryShapeOfABankTakesOneColourOfTheWindow) {
  colours->colours = {"Red", "Blue", "Green"};
  colours->numberOfColours = 2;
  Weigh({0, 1});
  const auto overrides = GetColourOverrideForBankQry::Execute();
  ASSERT_TRUE(overrides);
  ASSERT_TRUE(colours->colourConfig);
  // The order of the windows is not fixed, so the expectations read the chosen one back. This is a
  // reference into the live config and relies on the later calls leaving that config in place.
  const std::vector<std::string>& window = colours->colourConfig->colours;
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(*overrides, std::vector<int>(3, GetBlockValueFromStringQry::Execute(window[1])));
  EXPECT_EQ(colours->colourConfig->combinations.size(), 3u);

  // Later banks of the attempt keep the window; a drawn position past it wraps round the window's size.
  Weigh({0, 0, 0, 1});
  // All the weight is on position 3, and 3 modulo 2 is 1, the second colour.
  EXPECT_THAT(GetColourOverrideForBankQry::Execute(),
              Optional(std::vector<int>(3, GetBlockValueFromStringQry::Execute(window[1]))));
  // The kept window still has two colours, but the wrap follows this setting: 3 modulo 3 is 0, so
  // the first colour is expected, where the window's own length would give the second.
  colours->numberOfColours = 3;
  EXPECT_THAT(GetColourOverrideForBankQry::Execute(),
              Optional(std::vector<int>(3, GetBlockValueFromStringQry::Execute(window[0]))));
}

TEST_F(BankColoursTest, WithoutCurvesTheFirstColourOfTheWindowIsUsed) {
  colours->colours = {"Yellow", "Violet"};
  colours->numberOfColours = 2;
  const auto overrides = GetColourOverrideForBankQry::Execute();
  ASSERT_TRUE(overrides && colours->colourConfig);
  EXPECT_EQ(*overrides, std::vector<int>(3, GetBlockValueFromStringQry::Execute(colours->colourConfig->colours[0])));
  // Curves that are all 0 must end on the same colour as having no curves.
  Weigh({0, 0});
  EXPECT_THAT(GetColourOverrideForBankQry::Execute(), Optional(*overrides));
}

TEST_F(BankColoursTest, EachAttemptTakesTheNextWindowAndTheCycleStartsAfresh) {
  colours->colours = {"Red", "Blue", "Green", "Gold"};
  colours->numberOfColours = 2;
  Weigh({1});
  std::vector<std::vector<std::string>> windows;
  for (int attempt = 0; attempt < 6; ++attempt) {
    // The returned colours are ignored here; the call is needed because it fills in colourConfig,
    // which the next lines read.
    GetColourOverrideForBankQry::Execute();
    windows.push_back(colours->colourConfig->colours);
    // Four colours by 2 make four windows, so the six attempts have indexes 0, 1, 2, 3, 0, 1.
    EXPECT_EQ(colours->colourConfig->combinationIdx, attempt % 4);
    NextAttempt();
  }
  for (const int attempt : {1, 2, 3}) EXPECT_EQ(windows[attempt][0], windows[attempt - 1][1]) << attempt;
  // A new cycle of windows does not begin with the colour that the last attempt began with.
  EXPECT_NE(windows[4][0], windows[3][0]);
}

TEST_F(BankColoursTest, ASavedPlaceOutsideItsWindowsStartsANewCycle) {
  colours->colours = {"Red", "Blue"};
  colours->numberOfColours = 2;
  // Two windows allow indexes 0 and 1. The values lie above and below that, and the largest int
  // would overflow if it were advanced before being checked.
  for (const int saved : {7, -5, std::numeric_limits<int>::max()}) {
    colours->colourConfig = std::make_shared<ColourConfigDto>(ColourConfigDto{
        .colours = {"Blue"}, .combinationIdx = saved, .combinations = {{"Blue", "Red"}, {"Red", "Blue"}}});
    NextAttempt();
    EXPECT_TRUE(GetColourOverrideForBankQry::Execute()) << saved;
    EXPECT_EQ(colours->colourConfig->combinationIdx, 0);
    // The saved attempt began with Blue and a new cycle must not begin with the same colour, which
    // leaves Red.
    EXPECT_EQ(colours->colourConfig->colours.front(), "Red");
  }
}

TEST_F(BankColoursTest, ColoursWhoseCurtainsAreCollectedDropOut) {
  colours->colours = {"Red", "Blue"};
  colours->numberOfColours = 2;
  Weigh({0.5f, 0.5f});
  CurtainState& curtains = CurtainState::Get();
  CurtainState::AddCurtainColourCount(static_cast<int>(Red), 2);
  CurtainState::AddCurtainColourCount(static_cast<int>(Blue), 0);
  // Everything required is collected, so the counts per colour no longer matter and both colours
  // stay, even Blue with its count of 0.
  curtains.TotalRequired = curtains.TotalCollected = 4;
  GetColourOverrideForBankQry::Execute();
  EXPECT_THAT(colours->colourConfig->colours, testing::UnorderedElementsAre("Red", "Blue"));

  // Cleared so that the next call builds its window again; a config left in place would keep the
  // window chosen above.
  colours->colourConfig = nullptr;
  curtains.TotalCollected = 2;
  // With curtains outstanding, Blue's count of 0 drops it. The window shrinks to Red alone, so
  // either drawn position has to give Red.
  EXPECT_THAT(GetColourOverrideForBankQry::Execute(), Optional(Values({Red, Red, Red})));
  EXPECT_THAT(colours->colourConfig->colours, ElementsAre("Red"));
}

TEST_F(BankColoursTest, OnlyAnEnabledJourneyLevelForcesColours) {
  colours->colours = {"Orange"};
  // A copy of the generator's state: with a single colour and no curves the query must not use up
  // a random number, which would shift later draws.
  const Random before = Random::Shared();
  EXPECT_THAT(GetColourOverrideForBankQry::Execute(), Optional(Values({Orange, Orange, Orange})));
  EXPECT_EQ(Random::Shared(), before);
  EXPECT_TRUE(IsColorConfigEnabledForCurrentLevelQry::Execute());

  // Each switch is turned off by itself and restored before the next, so every check depends on
  // one condition.
  colours->enabled = false;
  EXPECT_EQ(GetColourOverrideForBankQry::Execute(), std::nullopt);
  EXPECT_FALSE(IsColorConfigEnabledForCurrentLevelQry::Execute());
  colours->enabled = true;
  journey->enabled = false;
  EXPECT_EQ(GetColourOverrideForBankQry::Execute(), std::nullopt);
  journey->enabled = true;
  GameStates::Get().SetGameMode(GameModes::Classic);
  EXPECT_EQ(GetColourOverrideForBankQry::Execute(), std::nullopt);
  EXPECT_FALSE(IsColorConfigEnabledForCurrentLevelQry::Execute());
}

TEST(RandomBlockColourTest, NeverGold) {
  std::set<int> drawn;
  // The set must match exactly, so a colour that never turns up fails too. If the seven are
  // equally likely, 500 draws miss a given one with a chance of (6/7)^500, which is negligible.
  for (int draw = 0; draw < 500; ++draw) drawn.insert(GetRandomNormalShapeColourQry::Execute());
  EXPECT_EQ(drawn, std::set<int>({1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace Kestrel
