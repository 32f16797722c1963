/*
 * Checks how a bot's score grows through a league and how bots are made from score groups. The
 * first test moves a clock by hand and asks the data provider for the score at chosen moments. The
 * others run the factory through a fixture with a fixed list of names and two avatars, so that for
 * the same groups only the seed can change the bots.
 */
#include "meta/leagues/core/league_bots.h"

#include "meta/leagues/core/league_avatars.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule::Bots {
namespace {

const DateTime kStart = DateTime::Of(2026, 3, 2, 0, 0, 0, DateKind::Utc);

DateTime At(double days, double hours = 0) { return kStart + TimeSpan::FromDays(days) + TimeSpan::FromHours(hours); }

struct ManualClock final : IDateTimeProvider {
  DateTime Now() const override { return now.ToLocal(); }
  DateTime now = kStart;
};

TEST(LeagueBotScore, FollowsItsCurveWithinItsDailyWindow) {
  const auto clock = std::make_shared<ManualClock>();
  const LeaguesBotsDataProvider provider(clock);
  const auto scoreAt = [&](const LeagueBotIdentityParameters& bot, DateTime end, DateTime now) {
    clock->now = now;
    return provider.GetScoreForBot(bot, kStart, end);
  };
  const LeagueBotIdentityParameters bot{
      .TargetScore = 700, .DailyPlayTimeStartHour = 2, .DailyPlayTimeInHours = 4, .Curvature = 0.5};
  struct Case {
    double leagueDays, days, hours;
    int target, expected;
  };
  // Each day is worth the target divided by the league's length in days, earned within that day's
  // window, here hours 2 to 6, and evenly at curvature 0.5. For 700 over 7 days that is 100 a day,
  // so day 1 at hour 4 gives 100 + 50 = 150. Over 6.5 days a day is worth 107.69: six days give
  // 646.15 and a quarter of the window 26.92, which makes 673.
  const Case cases[] = {
      {7, 0, 0, 700, 0},                           // At the start.
      {7, 1, 4, 700, 150},                         // Half way through the second day's window.
      {7, 1, 10, 700, 200},                        // After that window: it stands still.
      {7, 3, 0, 700, 300},                         // Whole days only.
      {7, 7, 0, 700, 700},                         // At the end.
      {7, 6.99999, 0, 700, 700},                   // A second before the end: the curve, which is full by now.
      {6.5, 6, 10, 700, 700},                      // A league of part of a day more never passes its target.
      {6.5, 6, 3, 700, 673},     {7, 3, 4, 0, 0},  // A target of 0 stays 0.
  };
  for (const Case& c : cases) {
    LeagueBotIdentityParameters scored = bot;
    scored.TargetScore = c.target;
    EXPECT_EQ(scoreAt(scored, At(c.leagueDays), At(c.days, c.hours)), c.expected)
        << c.leagueDays << " days, at " << c.days << " d " << c.hours << " h";
  }
  // Just before the end of a league with a partial last day the score never drops back.
  int last = 0;
  // The league ends at hour 12 of this day, so the half-hour steps cross both the end of the
  // window at hour 6 and the end of the league.
  for (double hour = 0; hour <= 13; hour += 0.5) {
    const int score = scoreAt(bot, At(6.5), At(6, hour));
    EXPECT_GE(score, last) << hour;
    last = score;
  }
}

struct FixedNames final : ILeagueParticipantDataService {
  Task<> GenerateBotNames(int, int count, std::shared_ptr<std::vector<std::string>> output) override {
    // The modulo repeats the list from its start. An empty list ends the loop before the modulo is
    // reached, so nothing is added and nothing is divided by zero.
    for (int i = 0; std::ssize(*output) < count && !names.empty(); ++i) output->push_back(names[i % names.size()]);
    return CompletedTask();
  }
  Task<std::optional<std::string>> GeneratePlayerName(int) override {
    return CompletedTask(std::optional<std::string>());
  }
  std::vector<std::string> names{"Ada", "Bo", "Cy"};
};

struct LeagueBotFactory : Testing::AppTest {
  std::vector<LeagueBotIdentityParameters> Create(
      std::vector<BotsMetadata> groups, int seed = 42,
      std::optional<LeaguesBotParameters> parameters = LeaguesBotParameters()) {
    return factory.Create(std::move(groups), seed, parameters).Result();
  }
  // Declared before the factory, whose initialiser uses it. The factory shares this object, so a
  // test can empty the list that the bots are named from.
  std::shared_ptr<FixedNames> names = std::make_shared<FixedNames>();
  LeaguesBotsDataFactory factory{names, std::make_shared<LeagueAvatarProvider>(std::vector<std::string>{"a", "b"})};
};

TEST_F(LeagueBotFactory, TheSameSeedMakesTheSameBots) {
  const auto bots = Create({{1, 0, 990}, {4, 0, 495}});
  ASSERT_EQ(bots.size(), 5u);
  EXPECT_EQ(bots, Create({{1, 0, 990}, {4, 0, 495}}));
  EXPECT_NE(bots, Create({{1, 0, 990}, {4, 0, 495}}, 43));
  EXPECT_EQ(bots[0].TargetScore, 990);  // The only bot of its group.
  EXPECT_EQ(bots[1].TargetScore, 495);
  EXPECT_EQ(bots[3].Name, "Ada");  // Names repeat in order.
  for (const auto& bot : bots) {
    EXPECT_LT(bot.DailyPlayTimeStartHour + bot.DailyPlayTimeInHours, 24);
    EXPECT_GE(bot.Curvature, 0.3f);
    EXPECT_LT(bot.Curvature, 0.7f);
    EXPECT_LT(bot.AvatarIndex, 2);
  }
  // The first two targets are pinned above, so the order is checked from the third bot on: equal
  // targets may follow each other, a higher one may not.
  for (std::size_t i = 2; i < bots.size(); ++i) EXPECT_LE(bots[i].TargetScore, bots[i - 1].TargetScore);
}

TEST_F(LeagueBotFactory, TheGroupSummaryHasALinePerGroup) {
  // The number in brackets is the place of a group's first bot: 1, then 1 + 1 = 2, then 2 + 4 = 6.
  Create({{1, 0, 990}, {4, 0, 495}, {2, 0, 100}});
  EXPECT_THAT(log, testing::Contains(testing::HasSubstr(
                       "Generating (7) bots from sample points\n - [1] 990\n - [2] 495\n - [6] 100\n")));
}

TEST_F(LeagueBotFactory, NoNamesOrNoParametersMakeNoBots) {
  EXPECT_THROW(Create({{2, 0, 100}}, 1, std::nullopt), std::invalid_argument);
  // The exception is checked while there still are names, so only the absent parameters can have
  // caused it.
  names->names.clear();
  EXPECT_TRUE(Create({{2, 0, 100}}).empty());
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule::Bots
