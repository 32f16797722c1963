// What the league targets share: a clock that they set, names from a list, and the standings that a league gives.
#pragma once

#include "fuzz/fuzz_app.h"
#include "meta/leagues/core/league_bots.h"

namespace Fuzzing {

using namespace Kestrel::LeaderboardsModule;

struct SetClock final : Kestrel::IDateTimeProvider {
  Kestrel::DateTime Now() const override { return now.ToLocal(); }
  Kestrel::DateTime now;
};

struct ListedNames final : ILeagueParticipantDataService {
  Kestrel::Task<> GenerateBotNames(int, int count, std::shared_ptr<std::vector<std::string>> output) override {
    for (std::size_t i = 0; std::ssize(*output) < count && !names.empty(); ++i)
      output->push_back(names[i % names.size()]);
    return Kestrel::CompletedTask();
  }
  Kestrel::Task<std::optional<std::string>> GeneratePlayerName(int) override {
    return Kestrel::CompletedTask(names.empty() ? std::optional<std::string>() : names.front());
  }
  std::vector<std::string> names;
};

// Before, during and after the league: one line for each bot, highest score first, each between none and its target.
inline void RequireStandings(const ActiveLeagueData& league) {
  const auto clock = std::make_shared<SetClock>();
  Bots::LeaguesBotsDataProvider provider(clock);
  const Kestrel::DateTime start = league.StartDate.ToUtc(), end = league.EndDate.ToUtc(),
                          middle = start + Kestrel::TimeSpan::FromMilliseconds((end - start).TotalMilliseconds() / 2);
  for (const Kestrel::DateTime now : {start - Kestrel::TimeSpan::FromDays(1), middle, end}) {
    clock->now = now;
    std::vector<LeagueParticipantData> standings;
    provider.FillWithDataSortedByScore(league, standings, true);
    Require(standings.size() == league.Bots.size());
    for (std::size_t i = 1; i < standings.size(); ++i) Require(standings[i - 1].Score >= standings[i].Score);
  }
  clock->now = middle;
  for (const auto& bot : league.Bots) {
    const int score = provider.GetScoreForBot(bot, start, end);
    Require(score >= std::min(0, bot.TargetScore) && score <= std::max(0, bot.TargetScore));
  }
}

}  // namespace Fuzzing
