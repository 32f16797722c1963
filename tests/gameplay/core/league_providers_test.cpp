// What a game finds of the leagues when the app has none: no scope at all (a test's board, or the app before its
// scope starts) and a scope without them both leave the grid and the bank to play as they would without leagues.
#include "gameplay/core/league_providers.h"

#include "engine/di/lifetime_scope.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using LeagueGettersTest = Testing::AppTest;

TEST_F(LeagueGettersTest, AnswerNoneWithoutAnAppScopeAndWithoutTheLeaguesInIt) {
  const auto none = [] {
    return !ILeaderboardGameScoreCalculator::GetLeaderboardGameScoreCalculator() &&
           !IGameColorProbabilityProvider::GetGameColorProbabilityProvider();
  };
  ASSERT_FALSE(LifetimeScope::HasRoot());
  EXPECT_TRUE(none());
  Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
    parent.AddChild("Scope").Add<LifetimeScope>();
    return parent;
  });
  ASSERT_TRUE(LifetimeScope::HasRoot());
  EXPECT_TRUE(none());
}

}  // namespace
}  // namespace Kestrel
