#include "gameplay/mechanics/gems/gems.h"

#include "gameplay/core/level_goal_queries.h"
#include "gameplay/mechanics/level_goals.h"
#include "shared/data/saved_game.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

struct Gems : MechanicsTest {
  Gems() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    GemsState::SetMultiGemTargetDataModels({red, nullptr, blue});
  }
  std::pair<int, int> Counts() const { return {red->CollectedCount, blue->CollectedCount}; }

  std::shared_ptr<GemTargetDataModel> red = TargetOf(&GemTargetDataModel::gem, "gem_red", 20, 5),
                                      blue = TargetOf(&GemTargetDataModel::gem, "gem_blue", 21, 3);
  const int& completions = Count(GemEvents::Get().AllGemsCollected);
  const int& collected = Count(GemEvents::Get().GemCollected);
};

TEST_F(Gems, EachGemCountsForItsKindUpToItsTargetAndTheGoalCompletesOnce) {
  struct Step {
    int kind, amount;
    std::pair<int, int> counts;
    int completions;
  };
  const Step steps[] = {
      {20, 5, {5, 0}, 0},  {21, 2, {5, 2}, 0}, {25, 1, {5, 2}, 0},   // A kind without a target changes nothing.
      {21, -4, {5, 0}, 0},                                           // Never below 0.
      {21, 3, {5, 3}, 1},  {21, 2, {5, 3}, 1}, {20, 1, {5, 3}, 1}};  // Full, and completed only once.
  for (const auto& [kind, amount, counts, expected] : steps) {
    GemsState::SetGemCollected(kind, amount);
    EXPECT_EQ(Counts(), counts) << kind << " " << amount;
    EXPECT_EQ(completions, expected) << kind << " " << amount;
  }
  EXPECT_EQ(collected, 0);  // The layered engine's counts fly nothing.
  EXPECT_EQ(GemsState::GetCollectedGemsCount(GemsState::GetGemTargetsArr()), 8);
  EXPECT_EQ(GemsState::GetTargetGemsCount(GemsState::GetGemTargetsArr()), 8);

  GemsState::ResetValues();
  EXPECT_EQ(Counts(), std::pair(0, 0));
  EXPECT_FALSE(GemsState::DidCompleteGemsGoal());
  EXPECT_EQ(GemsState::GetGemTargetsArr().size(), 3u);
}

TEST_F(Gems, AClearedLineCountsItsGemsOnceForEachOfItsHitsButNotUnderABox) {
  LoadRow({"ba", "bb", "bb", "ba|ga1", "ab"});
  Clear(0);
  EXPECT_EQ(Counts(), std::pair(1, 2));
  EXPECT_EQ(collected, 3);
  EXPECT_EQ(Value(0, 1), 0);
  EXPECT_EQ(Layer(MechanicBlockTypes::Gem, 0, 1), 0);
  EXPECT_EQ(Value(0, 3), 20);  // Its box broke, and now it waits for the next clear.

  LoadRow({"ba", "ea"});  // A row with an x2 block hits twice.
  Clear(0);
  EXPECT_EQ(Counts(), std::pair(3, 2));
  EXPECT_EQ(collected, 5);
}

TEST_F(Gems, ASavedGameBringsItsCountsBackWithinTheirTargets) {
  GemsState::SetGemCollected(20, 2);
  const GemGoalsStateDTO saved = GemsState::GetGoalProgress();
  ASSERT_TRUE(saved.gems);
  EXPECT_EQ(saved.gems->size(), 2u);  // No entry for the empty slot.
  GemsState::ResetValues();
  GemsState::SetGoalProgress(&saved);
  EXPECT_EQ(Counts(), std::pair(2, 0));

  const GemGoalsStateDTO beyond{{{{"gem_red", "", 9}, {"gem_blue", "", 3}, {"gem_green", "", 4}}}};
  GemsState::SetGoalProgress(&beyond);
  EXPECT_EQ(Counts(), std::pair(5, 3));
  EXPECT_EQ(completions, 1);

  GemsState::SetMultiGemTargetDataModels({});
  EXPECT_FALSE(GemsState::GetGoalProgress().gems);
  // A saved game of a level without gems brings nothing back, and no error.
  std::vector<std::string> errors;
  const Object listener;
  Log::OnLine().SubscribeDuring(listener, errors, [&errors](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  GemsState::SetGoalProgress(&beyond);
  EXPECT_EQ(errors, std::vector<std::string>());
  EXPECT_EQ(completions, 1);
}

TEST_F(Gems, AGoalsTextFindsItsTargetByIdWhenItHasADigitElseByIcon) {
  blue->gem->guid = "Gem-2";
  const std::pair<const char*, const GemTargetDataModel*> cases[] = {
      {"gem_red", red.get()}, {"GEM_BLUE", blue.get()}, {"gem-2", blue.get()}, {"gem_red1", nullptr}, {"", nullptr}};
  for (const auto& [text, target] : cases) EXPECT_EQ(GetGemTargetDataFromIdQry::Execute(text).get(), target) << text;

  EXPECT_TRUE(GemsState::IsGemLevel());
  GameStates::Get().SetGameMode(GameModes::Classic);
  EXPECT_FALSE(GemsState::IsGemLevel());
}

// A goal may name a gem that the game does not ship: its slot stays empty, and no reader trips over it.
TEST_F(Gems, AGoalOfAnUnknownGemIsNeverMetAndHarmsNoOther) {
  PlayLevel({JourneyTest::Goal("gem_ruby", 2), JourneyTest::Goal("gem_red", 1)});
  ASSERT_EQ(GemsState::GetGemTargetsArr().size(), 2u);
  EXPECT_FALSE(GemsState::GetGemTargetsArr()[0]);
  const JourneyGoalTargetDataModel unknown{.enabled = true, .targetType = "gem_ruby", .targetValue = 2};
  EXPECT_EQ(GetJourneyGoalTargetProgressQry::Execute(&unknown), 0);
  EXPECT_FLOAT_EQ(GetCompletionPercentageAcrossEnabledGoalsQry::Execute(), 0);
  GemsState::SetGemCollected(26, 1);
  EXPECT_TRUE(GemsState::DidCompleteGemsGoal());  // The known target was all there was to collect.

  PlayLevel({JourneyTest::Goal("gem_ruby", 2)});
  GemsState::ResetValues();
  GemsState::SetGemCollected(26, 5);
  EXPECT_FALSE(GemsState::DidCompleteGemsGoal());
  EXPECT_EQ(DidCompleteAllMultiGoalsQry::Execute(), false);
}

}  // namespace
}  // namespace Testing
