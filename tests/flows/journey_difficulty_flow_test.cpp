#include "engine/di/lifetime_scope.h"
#include "gameplay/scoring/machine_learning.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

// The server's journey difficulty in the running game, as the documented patch switches it on.
struct JourneyDifficultyFlow : Testing::FlowTest {
  // A won journey game on the first level of the saga, which took two attempts.
  testing::AssertionResult WinFirstLevel() {
    Task<> caching = LifetimeScope::Root().Resolve<IMachineLearningGameEndCacheHelper>()->CacheGameEndAsync(
        {.Name = "Game_End",
         .GameType = "Journey",
         .ArgumentType = "reason",
         .ArgumentValue = "win",
         .Payload = JsonObject{{"saga_level", "1"}, {"attempt_number", 2}}});
    return Await([&] { return caching.IsDone(); });
  }
  static float ExpectedOfSecondLevel() {
    return MachineLearningOutputProvider::GetMachineLearningOutputProvider()->GetExpectedAttempts(2, 9);
  }
};

TEST_F(JourneyDifficultyFlow, ThePatchLetsGameEndsSetTheExpectedAttemptsOfTheNextLevels) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(WinFirstLevel());
  EXPECT_EQ(ExpectedOfSecondLevel(), 9);

  options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "ml-difficulty.json";
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(WinFirstLevel());
  EXPECT_EQ(ExpectedOfSecondLevel(), 2);
  EXPECT_TRUE(Logged("Successful machine learning response"));
  EXPECT_TRUE(MachineLearningOutputProvider::GetMachineLearningOutputProvider()->GetMachineLearningInferenceId());
}

}  // namespace
}  // namespace Kestrel
