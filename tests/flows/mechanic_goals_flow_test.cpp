#include "gameplay/mechanics/apples.h"
#include "gameplay/mechanics/flowers.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct MechanicGoalsFlow : FlowTest {
  // A journey of one level with these goals, on a board whose bottom row lacks only its last block, under the given
  // row above it.
  void StartLevel(std::string_view goals, std::vector<std::string> bottomRow, std::vector<std::string> rowAbove = {}) {
    std::vector<std::string> grid(kBoardCells - 2 * kBoardSize, "0");
    rowAbove.resize(kBoardSize, "0");
    bottomRow.resize(kBoardSize, "0");
    grid.insert(grid.end(), rowAbove.begin(), rowAbove.end());
    grid.insert(grid.end(), bottomRow.begin(), bottomRow.end());
    levels = fmt::format(R"({{"levels":[{{"id":"mechanics","goals":{{"targets":{},"grid":["{}"]}}}}]}})", goals,
                         Join(grid, R"(",")"));
    StartAgain();
  }
  // Also after a kill: the journey comes from the server at each start.
  void StartAgain() { ASSERT_TRUE(StartJourneyOf(levels)); }

  std::string levels;
};

TEST_F(MechanicGoalsFlow, ClearingTheLineThatHoldsTheGemsWinsAGemLevel) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":2},)"
             R"({"enabled":true,"targetType":"gem_blue","targetValue":1}])",
             {"bg", "ab", "bg", "ab", "ba", "ab", "ab"});
  Json state = game->State();
  EXPECT_EQ(state["goals"].Dump(),
            R"([{"type":"gem_red","target":2,"left":2},{"type":"gem_blue","target":1,"left":1}])");
  EXPECT_EQ(state["board"][56].As<int>(), 26);

  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["board"][56].As<int>(), 0);
  EXPECT_TRUE(Logged("[GemsStateOnAllGemsCollected]"));  // The saved game knows the level is won.
}

TEST_F(MechanicGoalsFlow, TheBankDealsGemsOfTheKindStillWanted) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":9}])", {});
  const Json bank = game->State()["bank"];
  // Without gem settings the last shape always carries one.
  EXPECT_THAT(bank[2]["cells"].As<std::vector<int>>(), testing::Contains(26));
  for (int slot = 0; slot < 3; ++slot)
    for (const int cell : bank[slot]["cells"].As<std::vector<int>>()) EXPECT_TRUE(cell <= 8 || cell == 26) << cell;
}

TEST_F(MechanicGoalsFlow, AResumedLevelKeepsTheGemsItHadCollected) {
  StartLevel(R"([{"enabled":true,"targetType":"gem_red","targetValue":9}])",
             {"bg", "ab", "bg", "ab", "ab", "ab", "ab"});
  const auto left = [this] { return game->State()["goals"][0]["left"].As<int>(); };
  for (int move = 0; move < 20 && left() == 9; ++move) {
    const Json answer = game->Execute("play 1");
    ASSERT_EQ(answer["outcome"].As<std::string>(), "going") << game->State().Dump();
  }
  const int collected = 9 - left();
  ASSERT_GE(collected, 2);
  Kill();
  StartAgain();
  EXPECT_EQ(game->State()["scene"].As<std::string>(), "3-Game");
  EXPECT_EQ(left(), 9 - collected);
  EXPECT_EQ(game->State()["board"][56].As<int>(), 0);
}

// The shipped flower and apple kinds, found by the goals' texts: the board's layers are there for them, the rows count
// them, and a win reports every goal met although it sets the level's targets up afresh.
TEST_F(MechanicGoalsFlow, ClearingTheLineThatHoldsTheFlowerWinsAFlowerLevel) {
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])",
             {"ab|ib", "ab", "bg", "ab", "ab", "ab", "ab"});
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"flower_daisy","target":1,"left":1}])");
  ASSERT_TRUE(FlowerState::GoalTargets()[0]);

  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"flower_daisy","target":1,"left":0}])");
}

TEST_F(MechanicGoalsFlow, AnAppleThatFallsIntoTheClearedBottomRowWinsAnAppleLevel) {
  StartLevel(R"([{"enabled":true,"targetType":"apple_green","targetValue":1}])",
             {"ab", "ab", "bg", "ab", "ab", "ab", "ab"}, {"0", "0", "mb"});
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"apple_green","target":1,"left":1}])");
  EXPECT_EQ(game->State()["board"][50].As<int>(), 221);

  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["board"][50].As<int>(), 0);
  // The win has set the last level up again, with targets afresh; the level in play still reads as won.
  EXPECT_EQ(std::pair(AppleState::TotalApplesRequired(), AppleState::TotalApplesCollected()), std::pair(1, 0));
  EXPECT_EQ(game->State()["goals"].Dump(), R"([{"type":"apple_green","target":1,"left":0}])");
}

struct MechanicLevel {
  std::string name, goals;
  std::vector<std::string> bottomRow;
};

struct MechanicLevelFlow : MechanicGoalsFlow, testing::WithParamInterface<MechanicLevel> {};

// Each begins with its goal open and is won by what its cleared lines collect.
TEST_P(MechanicLevelFlow, IsWonThroughItsClearedLines) {
  StartLevel(GetParam().goals, GetParam().bottomRow);
  const Json left = game->State()["goals"][0]["left"];
  const Json played = game->Execute("play 60");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_GT(left.As<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachMechanic, MechanicLevelFlow,
    testing::Values(MechanicLevel{"Fireworks",
                                  R"([{"enabled":true,"targetType":"fireworks","targetValue":2}])",
                                  {"da", "ab", "da", "ab", "ab", "ab", "ab"}},
                    MechanicLevel{"Boxes",
                                  R"([{"enabled":true,"targetType":"box","targetValue":3}])",
                                  {"ab|ga2", "ab", "ab|ga1", "ab", "ab", "ab", "ab"}},
                    MechanicLevel{"Balloons",
                                  R"([{"enabled":true,"targetType":"balloon_green","targetValue":2}])",
                                  {"cb", "ab", "cb", "ab", "ab", "ab", "ab"}},
                    MechanicLevel{"Butterflies",
                                  R"([{"enabled":true,"targetType":"butterfly_yellow","targetValue":1}])",
                                  {"ab|fb", "ab", "ab", "ab", "ab", "ab", "ab"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Testing
