// The standings of a league of 100 bots and the player, with places, marks and chests, as every league screen asks for
// them: rebuilt from the saved bots and the clock on each request.
#include <benchmark/benchmark.h>

#include "meta/leagues/players/standings.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// A fixed instant, three and a half days into the league's seven (2 to 9 March), so that each
// request works from the same time, whenever the benchmark runs.
struct MidLeagueClock final : IDateTimeProvider {
  DateTime Now() const override { return DateTime::Of(2026, 3, 5, 14, 30, 0, DateKind::Utc).ToLocal(); }
};

// The player's record in memory, so that only the standings are measured.
struct HeldPlayer final : ISavedValue<LeaguePlayerData> {
  std::optional<LeaguePlayerData>& Value() override { return value; }
  // Takes whatever it is given, an empty value too, and reports success; the flag makes no
  // difference here.
  bool SetValue(std::optional<LeaguePlayerData> newValue, bool) override {
    value = std::move(newValue);
    return true;
  }
  void ClearAndBlock() override {}
  std::optional<LeaguePlayerData> value = LeaguePlayerData{.LeagueParticipantData = {"Me", 1, 0, 240}};
};

// The seed is fixed and braces evaluate their items left to right, so the three draws for each bot
// give the same league on each run.
ActiveLeagueData HundredBots() {
  Random random(7);
  std::vector<Bots::LeagueBotIdentityParameters> bots;
  // Bot 0 gets 1000 and bot 99 gets 109; `i % 12` stays within the twelve avatar names that
  // LeagueStandings makes.
  for (int i = 0; i < 100; ++i)
    bots.push_back({fmt::format("Bot{}", i), i % 12, 1000 - 9 * i, random.NextDouble() * 16,
                    0.5 + random.NextDouble() * 8, 0.3 + random.NextDouble() * 0.4});
  std::vector<ChestRewardMetadata> rewards;
  for (int rank = 1; rank <= 10; ++rank) {
    Corvane::Reward chest;
    chest.RewardType = "chest";
    chest.Quantity = 1;
    rewards.push_back({chest, rank});
  }
  ActiveLeagueData league = ActiveLeagueData::FromTier({0})
                                .WithBots(std::move(bots))
                                .WithRewards(std::move(rewards))
                                .BeginsAt(DateTime::Of(2026, 3, 2, 0, 0, 0, DateKind::Utc))
                                .EndsAt(DateTime::Of(2026, 3, 9, 0, 0, 0, DateKind::Utc))
                                .Create();
  // Set on the finished league, after Create.
  league.PromotionZone = 10;
  league.DemotionZone = 90;
  return league;
}

void LeagueStandings(benchmark::State& state) {
  const ActiveLeagueData league = HundredBots();
  std::vector<std::string> avatars;
  for (int i = 0; i < 12; ++i) avatars.push_back(fmt::format("avatar_{}", i));
  // Built once, ahead of the loop, so its setup is not timed.
  LeagueParticipantProvider participants(
      std::make_shared<Bots::LeaguesBotsDataProvider>(std::make_shared<MidLeagueClock>()),
      std::make_shared<LeagueAvatarProvider>(std::move(avatars)),
      std::make_shared<LeaguesPlayerDataSaveManager>(std::make_shared<HeldPlayer>()));
  std::vector<ParticipantViewData> rows;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so later iterations need not grow it again.
    rows.clear();
    participants.LoadParticipantData(league, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  // A hundred bots and the player make 101; this checks the last iteration's rows, off the clock.
  if (rows.size() != 101) state.SkipWithError("The standings lost a row");
}
BENCHMARK(LeagueStandings)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
