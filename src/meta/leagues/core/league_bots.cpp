/*
 * Makes a league's bots from a seed and later works out their scores from the clock alone. The
 * factory fetches the names first, then draws each bot's habits and target from one random
 * sequence. The provider stores no running score: it places the present moment within the league
 * and derives each score from the bot's parameters, so the same moment gives the same result.
 */
#include "meta/leagues/core/league_bots.h"

#include <numeric>

#include "meta/leagues/core/league_avatars.h"
#include "shared/services/logger.h"

namespace Kestrel::LeaderboardsModule::Bots {
namespace {

constexpr auto kLog = LogContext::Leaderboards;

double NextDouble(Random& random, double min, double max) { return min + (max - min) * random.NextDouble(); }

}  // namespace

LeaguesBotsDataFactory::LeaguesBotsDataFactory(Container& container)
    : LeaguesBotsDataFactory(container.Resolve<ILeagueParticipantDataService>(),
                             container.Resolve<ILeagueAvatarProvider>()) {}

// Cuts the group's range into Count steps from the top down and draws within the step of this
// index. For 4 bots between 100 and 200, index 0 gets exactly 200, index 1 falls between 175 and
// 200, and index 3 between 125 and 150. A group of 0 is kept from dividing by zero.
int LeaguesBotsDataFactory::InterpolateBotScore(Random& random, const BotsMetadata& group, int index) {
  const auto n = static_cast<float>(group.Count);
  const float a = group.Count ? std::clamp(static_cast<float>(index) / n, 0.f, 1.f) : 0.f;
  const float b = group.Count ? std::clamp(static_cast<float>(index - 1) / n, 0.f, 1.f) : 0.f;
  const auto lo = static_cast<float>(group.MinimumRange), hi = static_cast<float>(group.MaximumRange);
  const float low = hi + (lo - hi) * a, high = hi + (lo - hi) * b;
  return static_cast<int>(std::nearbyint(static_cast<float>(NextDouble(random, low, high))));
}

Task<std::vector<LeagueBotIdentityParameters>> LeaguesBotsDataFactory::Create(
    std::vector<BotsMetadata> groups, int seed, std::optional<LeaguesBotParameters> parameters) {
  std::vector<LeagueBotIdentityParameters> bots;
  int total = 0;
  for (const BotsMetadata& group : groups) total += group.Count;
  const auto names = std::make_shared<std::vector<std::string>>();
  // Names are requested for all groups together, so the count has to be known first.
  co_await names_->GenerateBotNames(seed, total, names);
  // Also protects the remainder by the number of names below.
  if (names->empty()) {
    ZentrioLogger::LogError("Bot name list is empty, no bots generated", kLog);
    co_return bots;
  }
  // All draws come from this one sequence, so their order is part of the result: adding, removing
  // or moving one changes the bots that follow for the same seed.
  Random random(static_cast<std::uint32_t>(seed));
  std::string summary = fmt::format("Generating ({}) bots from sample points\n", total);
  for (int first = 1; const BotsMetadata& group : groups) {
    summary += fmt::format(" - [{}] {}\n", first, group.MaximumRange);
    first += group.Count;
  }
  ZentrioLogger::Log(summary, kLog);
  const int avatars = std::ssize(avatars_->GetAllAvatars());
  for (const BotsMetadata& group : groups)
    for (int i = 0; i < group.Count; ++i) {
      // Checked only when there is a bot to make, so groups without bots need no parameters.
      if (!parameters) throw std::invalid_argument("Bots cannot be made without their parameters");
      LeagueBotIdentityParameters& bot = bots.emplace_back();
      // The bot is already in the list, hence the - 1. Too few names are used again from the
      // start: with 3 names the fifth bot gets the second.
      bot.Name = (*names)[(bots.size() - 1) % names->size()];
      const double hours = NextDouble(random, parameters->MinDailyPlayTimeInHours, parameters->MaxDailyPlayTimeInHours);
      const double start =
          NextDouble(random, parameters->MinDailyPlayTimeStartHour, parameters->MaxDailyPlayTimeStartHour);
      // A playing time that would reach the limit is moved earlier as a whole, not shortened. If
      // it runs 2 hours over, the start moves back by 2 hours and Epsilon, so that it ends just
      // before the limit.
      bot.DailyPlayTimeStartHour =
          start + hours < PlayTimeStartHourLimit ? start : start - (start + hours - PlayTimeStartHourLimit + Epsilon);
      bot.DailyPlayTimeInHours = hours;
      bot.AvatarIndex = random.Next(0, avatars);
      bot.TargetScore = InterpolateBotScore(random, group, i);
      bot.Curvature = NextDouble(random, parameters->MinCurvature, parameters->MaxCurvature);
      ZentrioLogger::Log(fmt::format("Created {} bot ({}. in local group of {})\nName: {} \nDaily play time start hour "
                                     "{} \nDaily play time hours {} \nAvatar Index {} \nTarget Score {} \nCurvature {}",
                                     bots.size(), i + 1, group.ToString(), bot.Name, bot.DailyPlayTimeStartHour,
                                     bot.DailyPlayTimeInHours, bot.AvatarIndex, bot.TargetScore, bot.Curvature),
                         kLog);
    }
  co_return bots;
}

namespace {

// Where `now` stands in a league: what every bot's score is computed from.
struct LeagueMoment {
  bool started, ended;
  double days = 0, wholeDays = 0, hour = 0;  // The league's length, the whole days gone, the hour of this one.

  LeagueMoment(DateTime start, DateTime end, DateTime now) : started(now > start), ended(now >= end) {
    // Outside the running league the numbers stay 0, so ScoreAt must deal with those cases before
    // it divides by the days.
    if (!started || ended) return;
    const TimeSpan elapsed = now - start;
    days = static_cast<double>((end - start).ticks) / TimeSpan::kDay;
    wholeDays = std::floor(static_cast<double>(elapsed.ticks) / TimeSpan::kDay);
    // Hours are counted from the league's start, not from midnight: 51 hours in means 2 whole days
    // and hour 3.
    hour = std::fmod(elapsed.TotalHours(), 24.0);
  }
};

// The share of the target is capped at 1, as a league need not last whole days; a target of 0 stays 0.
int ScoreAt(const LeagueBotIdentityParameters& bot, const LeagueMoment& moment) {
  if (!moment.started) return 0;
  // Once the league has ended a bot has its full target, whatever its playing hours.
  if (moment.ended || bot.TargetScore == 0) return moment.ended ? bot.TargetScore : 0;
  // The part of today's playing time that is over: starting at hour 10 for 4 hours, hour 12 gives
  // 0.5, and from 14 on it stays 1 until the next day takes over. Without a duration it jumps from
  // 0 to 1 at the starting hour.
  const double progress =
      bot.DailyPlayTimeInHours > 0
          ? std::clamp((moment.hour - bot.DailyPlayTimeStartHour) / bot.DailyPlayTimeInHours, 0.0, 1.0)
          : (moment.hour >= bot.DailyPlayTimeStartHour ? 1.0 : 0.0);
  const double share = std::min(1.0, (moment.wholeDays + progress) / moment.days);
  // Curvature 0.5 gives exponent 1, an even climb; a larger one holds the score back until late.
  // Halfway through, a target of 100 stands at 50 with curvature 0.5, and at 6 with curvature 1,
  // whose exponent is 4.
  const double exponent = (2 * bot.Curvature) * (2 * bot.Curvature);
  return static_cast<int>(std::nearbyint(bot.TargetScore * std::pow(share, exponent)));
}

}  // namespace

LeaguesBotsDataProvider::LeaguesBotsDataProvider(Container& container)
    : LeaguesBotsDataProvider(container.Resolve<IDateTimeProvider>()) {}

int LeaguesBotsDataProvider::GetScoreForBot(const LeagueBotIdentityParameters& bot, DateTime leagueStart,
                                            DateTime leagueEnd) const {
  return ScoreAt(bot, LeagueMoment(leagueStart.ToUtc(), leagueEnd.ToUtc(), clock_->Now().ToUtc()));
}

void LeaguesBotsDataProvider::FillWithData(const ActiveLeagueData& league, std::vector<LeagueParticipantData>& output,
                                           bool shouldClearBeforeFill) const {
  if (shouldClearBeforeFill) output.clear();
  // Taken once for the whole list, so all bots are scored at the same instant.
  const LeagueMoment moment(league.StartDate.ToUtc(), league.EndDate.ToUtc(), clock_->Now().ToUtc());
  output.reserve(output.size() + league.Bots.size());
  for (const LeagueBotIdentityParameters& bot : league.Bots)
    output.push_back({bot.Name, bot.AvatarIndex, 0, ScoreAt(bot, moment)});
}

void LeaguesBotsDataProvider::FillWithDataSortedByScore(const ActiveLeagueData& league,
                                                        std::vector<LeagueParticipantData>& output,
                                                        bool shouldClearBeforeFill,
                                                        std::optional<LeagueParticipantDataComparer> overrideComparer) {
  // Without clearing, the rows already in the output are sorted together with the bots.
  FillWithData(league, output, shouldClearBeforeFill);
  // A stable sort of the places rather than of the rows, which carry their names: the rows move once, into place.
  const LeagueParticipantDataComparer before = overrideComparer.value_or(LeagueParticipantDataComparer());
  std::vector<int> order(output.size());
  std::iota(order.begin(), order.end(), 0);
  // The sort itself does not keep the order of equals, so rows that neither comparison puts first
  // are ordered by their old place.
  std::ranges::sort(
      order, [&](int a, int b) { return before(output[a], output[b]) || (!before(output[b], output[a]) && a < b); });
  std::vector<LeagueParticipantData> sorted;
  sorted.reserve(output.size());
  for (const int index : order) sorted.push_back(std::move(output[index]));
  output = std::move(sorted);
}

}  // namespace Kestrel::LeaderboardsModule::Bots
