/*
 * Checks the way from a live event to a league: bot settings become a curve of points, the points
 * become groups of bots, and an event with its leaderboard activity becomes league metadata with
 * one tier. Small builders make valid input, and each test changes the one part it is about. Input
 * that cannot make a league has to throw, not give a partial league. The last tests cover the
 * records themselves: the displayed score and a league written to JSON and read back.
 */
#include "meta/leagues/core/league_conversion.h"

#include <gtest/gtest.h>

namespace Kestrel::LeaderboardsModule {
namespace {

using Corvane::LiveOps::CachedItemContent;
using Corvane::LiveOps::RankedRewardsModel;
using Corvane::LiveOps::RawObject;
using Points = std::vector<std::pair<int, int>>;

// One set of bots as the server sends it. The settings are JSON text; the tests that leave them
// out expect the basic group and the default habits.
LeaderboardBotModel BotSet(int bots, int maximum, std::string settings = "") {
  LeaderboardBotModel set;
  set.BotsNumber = bots;
  set.MaximumRange = maximum;
  set.ParametersSettingsModel.Payload = RawObject{std::move(settings)};
  return set;
}

// Fills the config's place and score pairs in order through pointers to members, so a test can
// list its points as plain pairs. It takes at most five, one for each row of kPoints; the pairs
// not given keep the config's defaults.
BotsConfigModel CurvePoints(std::vector<std::pair<int, float>> points) {
  using M = BotsConfigModel;
  constexpr std::pair<int M::*, float M::*> kPoints[] = {{&M::BotPositionA, &M::BotPositionMaxScoreA},
                                                         {&M::BotPositionB, &M::BotPositionMaxScoreB},
                                                         {&M::BotPositionC, &M::BotPositionMaxScoreC},
                                                         {&M::BotPositionD, &M::BotPositionMaxScoreD},
                                                         {&M::BotPositionE, &M::BotPositionMaxScoreE}};
  BotsConfigModel config;
  for (std::size_t i = 0; i < points.size(); ++i)
    std::tie(config.*kPoints[i].first, config.*kPoints[i].second) = points[i];
  return config;
}

TEST(LeagueBotCurve, PointsGiveGroupsThatCoverEveryPlace) {
  struct Case {
    int bots;
    std::vector<std::pair<int, float>> configured;
    Points expected;
  };
  // The curve starts at place 1 with the full score and ends one place after the last bot with 0,
  // so 4 bots end at place 5. A configured score is a share of the top: 0.5 of 990 is 495 at place
  // 3. With no bots the start and the end would share place 1, and only the start is kept.
  const Case cases[] = {
      {4, {{3, 0.5f}}, {{1, 990}, {3, 495}, {5, 0}}},
      {4, {{1, 0.8f}}, {{1, 792}, {5, 0}}},  // A point at place 1 wins over 1.0.
      {4, {{3, 0.2f}, {3, 0.6f}, {0, 0.9f}, {6, 0.9f}}, {{1, 990}, {3, 594}, {5, 0}}},  // Larger kept, outside dropped.
      {4, {{2, 1.5f}, {3, -1.f}}, {{1, 990}, {2, 990}, {3, 0}, {5, 0}}},                // Clamped to 0..1.
      {0, {}, {{1, 990}}},
  };
  for (const Case& c : cases) {
    // The top of 990 is passed in beside a maximum of 1000, so no random deviation enters and the
    // points can be compared exactly.
    const Points points = LeagueTierConverter::GenerateBotsCurve(BotSet(c.bots, 1000), CurvePoints(c.configured), 990);
    EXPECT_EQ(points, c.expected) << c.bots << " bots";
  }
  // Each pair of neighbouring points makes one group, so three points make two. Its count is the
  // distance between the places, 3 - 1 = 2, and its scores run from the later point's up to the
  // earlier point's.
  EXPECT_EQ(LeagueTierConverter::BuildBotsCurve({{1, 990}, {3, 495}, {5, 0}}),
            (std::vector<BotsMetadata>{{2, 495, 990}, {2, 0, 495}}));
}

TEST(LeagueBotCurve, ExtendedSettingsDeviateTheTopAndClampTheHabits) {
  // Both ranges are given with the minimum above the maximum and with values outside the limits.
  // They have to come out in order and within them: 0.5 to 16 hours of play and a curvature of 0.3
  // to 0.7.
  const std::string settings = R"({"bot_position_a": 3, "bot_position_a_max_score": 0.5,
      "bots_daily_playtime_min": 20, "bots_daily_playtime_max": 0.1,
      "bots_progression_curves_min": 0.9, "bots_progression_curves_max": 0.1})";
  const BotGroups bots = LeagueTierConverter::ConvertBotSets({BotSet(4, 1000, settings)});
  ASSERT_EQ(bots.groups.size(), 2u);
  // The top score deviates at random by up to 2 percent below the maximum, so the test can check
  // only the range of 980 to 1000.
  EXPECT_GE(bots.groups[0].MaximumRange, 980);
  EXPECT_LE(bots.groups[0].MaximumRange, 1000);
  EXPECT_EQ(bots.groups[0].Count + bots.groups[1].Count, 4);
  EXPECT_EQ(bots.parameters, (Bots::LeaguesBotParameters{0, 24, 0.5, 16, 0.3f, 0.7f}));
}

TEST(LeagueBotCurve, SimpleSettingsStillGiveBotsTheirHabits) {
  const BotGroups simple = LeagueTierConverter::ConvertBotSets({BotSet(20, 500)});
  // Without curve points there is one group from 0 to the maximum, and its top is exactly 500,
  // with no deviation.
  EXPECT_EQ(simple.groups, (std::vector<BotsMetadata>{{20, 0, 500}}));
  EXPECT_EQ(simple.parameters, Bots::LeaguesBotParameters());
  // No bots at all: one point only, so the basic group of none.
  EXPECT_EQ(LeagueTierConverter::ConvertBotSets({BotSet(0, 500, R"({"bot_position_a": 1})")}).groups,
            (std::vector<BotsMetadata>{{0, 0, 500}}));
  EXPECT_TRUE(LeagueTierConverter::ConvertBotSets({}).groups.empty());
}

TEST(LeagueBotCurve, ABotCountOutOfRangeMakesNoLeague) {
  // Both sides of the range are tried, and the largest count allowed is accepted below, so the
  // limit itself belongs to the range.
  EXPECT_THROW(LeagueTierConverter::ConvertBotSets({BotSet(-1, 500)}), std::invalid_argument);
  EXPECT_THROW(LeagueTierConverter::ConvertBotSets({BotSet(ActiveLeagueData::MaxBots + 1, 500)}),
               std::invalid_argument);
  EXPECT_EQ(LeagueTierConverter::ConvertBotSets({BotSet(ActiveLeagueData::MaxBots, 500)}).groups[0].Count,
            ActiveLeagueData::MaxBots);
}

// A valid event with its leaderboard activity, lasting 604,800 seconds or seven days. It is kept
// apart from the test fixture so that a test can make several fresh ones and spoil each in its own
// way.
struct LeagueEvent {
  LeagueEvent() {
    event.Id = 7;
    event.ParametersModel.Payload = RawObject{R"({"unlock_condition": "journey_level_reached", "unlock_value": 3})"};
    activity.Type = ActivityType::Leaderboard;
    activity.ConfigRef = "week";
    activity.StartAt = 1'772'000'000;
    activity.EndAt = 1'772'604'800;
    LeaderboardModel& model = activity.Leaderboard.emplace();
    model.ParametersSettingsModel.Payload = RawObject{
        R"({"leaderboard_colour": "Blue", "colour_probability_game_a": 2, "colour_probability_value_a": 0.25})"};
    model.Bots = {BotSet(10, 300)};
    CachedItemContent chest;
    chest.Payload = RawObject{R"({"reward_type": "chest", "quantity": 1})"};
    model.RankedRewards = {RankedRewardsModel{1, {chest}}};
  }
  // Converts the members as they are at the time of the call, so a test changes them first.
  RemoteLeagueMetadata Convert() const { return RemoteLeagueConverter().Convert({event, activity}); }

  EventModel event;
  ActivityModel activity;
};

struct LeagueEventConversion : testing::Test, LeagueEvent {};

TEST_F(LeagueEventConversion, GivesOneTierWithTheEventsRules) {
  const RemoteLeagueMetadata league = Convert();
  EXPECT_EQ(league.EventId, 7);
  EXPECT_EQ(league.ConfigRef, "week");
  EXPECT_EQ(league.UnlockCondition, UnlockConditionEnum::JourneyLevelReached);
  EXPECT_EQ(league.UnlockValue, 3);
  EXPECT_EQ(league.StartAt.UnixSeconds(), 1'772'000'000);
  EXPECT_EQ(league.EndAt.UnixSeconds(), 1'772'604'800);
  ASSERT_EQ(league.TierCount(), 1);
  const LeagueTierMetadata& tier = *league.GetBaseTier();  // Converted as tier 1; the base tier finds it.
  EXPECT_EQ(tier.Tier().id, 1);
  EXPECT_EQ(tier.Color(), "Blue");
  EXPECT_EQ(tier.NumberOfBots(), 10);
  EXPECT_EQ(tier.ColorProbabilities().front(), (ColorProbability{2, 0.25f}));
  EXPECT_EQ(tier.Rewards().at(0).Rank, 1);
  int place = 0;
  // No zone is set for the only tier, and the calls below show that moving up or down from tier 0
  // stays at tier 0.
  EXPECT_FALSE(tier.TryGetPromotionZone(place) || tier.TryGetDemotionZone(place));
  EXPECT_EQ(league.GetNextTier({0}).id, 0);
  EXPECT_EQ(league.GetPreviousTier({0}).id, 0);
}

TEST_F(LeagueEventConversion, AnActivityWithoutEndEndsAtTheLargestDate) {
  activity.EndAt.reset();
  EXPECT_EQ(Convert().EndAt, DateTime::Max());
}

TEST_F(LeagueEventConversion, BadInputFailsTheConversion) {
  // Each change is made to a fresh event, so a failure comes from that change alone and not from
  // an earlier one.
  const auto fails = [](auto change) {
    LeagueEvent broken;
    change(broken);
    EXPECT_ANY_THROW(broken.Convert());
  };
  fails([](auto& c) { c.event.ParametersModel.Payload = RawObject{R"({"unlock_condition": "moon"})"}; });
  fails([](auto& c) { c.activity.Leaderboard->RankedRewards[0].Rewards.clear(); });
  fails([](auto& c) { c.activity.Leaderboard->ParametersSettingsModel.Payload = RawObject{}; });
  fails([](auto& c) { c.activity.Leaderboard.reset(); });
}

// An entry whose first reward is null, or has no payload, holds no chest: it is refused as one with no rewards is,
// with the same log line, rather than read as an empty reward.
TEST_F(LeagueEventConversion, ARankWithoutAChestPayloadIsRefusedAndLogged) {
  std::vector<std::string> lines;
  const Object listener;
  // The callback writes to lines, which is declared before the listener and therefore outlives it.
  Log::OnLine().SubscribeDuring(listener, lines,
                                [&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
  for (const char* entry : {R"({"rank": 1, "rewards": []})", R"({"rank": 1, "rewards": [null]})",
                            R"({"rank": 1, "rewards": [{"item_type": "chest"}]})"}) {
    SCOPED_TRACE(entry);
    LeagueEvent broken;
    broken.activity.Leaderboard->RankedRewards = {ParseJson<RankedRewardsModel>(entry)};
    // Cleared for each entry, or the line logged for an earlier one would satisfy the check below.
    lines.clear();
    try {
      broken.Convert();
      ADD_FAILURE() << "converted";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "Config has no valid chest reward.");
    }
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
      return line.find("Leaderboard Convert Rewards issue - Config has no valid chest reward.") != line.npos;
    }));
  }
}

TEST(LeagueRecords, ScoresShowAtMostFiveDigits) {
  EXPECT_EQ((ParticipantViewData{.Score = 99999}).ScoreToDisplay(), "99999");
  EXPECT_EQ((ParticipantViewData{.Score = 100000}).ScoreToDisplay(), "99999+");
}

TEST(LeagueRecords, ASavedLeagueReadsBackWithItsBots) {
  ActiveLeagueData league = ActiveLeagueData::FromTier({0})
                                .WithBots({{"Mira", 2, 400, 8.5, 3, 0.4}})
                                .WithColor("Red")
                                .AsPartOfEvent(5)
                                .BeginsAt(DateTime::Of(2026, 3, 2, 0, 0, 0, DateKind::Utc))
                                .Create();
  // Set on the finished record, so the value read back shows that this field is written too.
  league.PromotionZone = 3;
  const auto read = ParseJson<ActiveLeagueData>(ToJsonText(league));
  EXPECT_EQ(read.Bots, league.Bots);
  EXPECT_EQ(read.PromotionZone, 3);
  EXPECT_EQ(read.EventId, 5);
  // Compared in UTC, so it does not matter in which kind of time the date was read back.
  EXPECT_EQ(read.StartDate.ToUtc(), league.StartDate.ToUtc());
  EXPECT_TRUE(ActiveLeagueData::FromTier({0}).Create().Bots.empty());
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule
