// Temporary: measures league points per classic game with the driver's bot.
#include "gameplay/session/league_providers.h"
#include "meta/leagues/core/league_manager.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

// Quits the game when the fixture is destroyed, however the test ended.
struct LeagueMeasure : Testing::FlowTest {
  ~LeagueMeasure() override { Quit(); }
};

TEST_F(LeagueMeasure, PointsPerGame) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LeaderboardsModule::ILeagueManager::GetLeagueManager()->HasLeagueData(); }));
  // Without GAMES eight games are played; text that is no number becomes 0, and then none are.
  const int games = std::getenv("GAMES") ? std::atoi(std::getenv("GAMES")) : 8;
  for (int g = 0; g < games; ++g) {
    // Games 0 to 2 run before this call, so a run of three games or fewer never makes it.
    if (g == 3) LeaderboardsModule::ILeagueManager::GetLeagueManager()->StartCurrentLeague();
    Run("reach classic");
    int best = 0, moves = 0;
    // Plays in batches of four moves. A shorter batch means the game is over; otherwise the cap
    // stops it after 751 batches, at 3004 moves.
    for (;;) {
      const Json answer = Run("play 4");
      const int m = answer["moves"].As<int>();
      moves += m;
      // Read after each batch, keeping the highest score seen; without a calculator the batch adds
      // nothing.
      if (const auto score = ILeaderboardGameScoreCalculator::GetLeaderboardGameScoreCalculator())
        best = std::max(best, score->ScoreCollectedInGameplay());
      if (m < 4 || moves > 3000) break;
    }
    fmt::print("GAME {} moves {} points {}\n", g, moves, best);
    std::fflush(stdout);
    Run("reach lobby");
  }
}

}  // namespace
}  // namespace Kestrel
