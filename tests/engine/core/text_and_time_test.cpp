/*
 * Pins down exact results for dates, number and placeholder formatting, pattern matching and
 * random draws. The date tests run on a virtual clock and the repeatable draws start from fixed
 * seeds, so the expected values don't depend on the machine's time or zone. The string tests need
 * no running app.
 */
#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "engine/core/random_streams.h"
#include "engine/core/regex.h"
#include "engine/core/strings.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using testing::ElementsAre;
using Dates = AppTest;
using Randomness = AppTest;

TEST_F(Dates, ReadAndWriteIsoTextByKind) {
  // The local offset of two hours decides the third case: 23:00 at -03:30 is 02:30 UTC the next
  // day, written as 04:30+02:00. Digits past the seventh are cut, not rounded, and a text without
  // a zone is written without one.
  Clock::Get().SetVirtual(DateTime::Of(2026, 3, 4), TimeSpan::FromHours(2));
  const std::pair<const char*, const char*> cases[] = {
      {"2024-02-29T10:20:30.1234567Z", "2024-02-29T10:20:30.1234567Z"},
      {"2024-05-01T10:20:30.500999999Z", "2024-05-01T10:20:30.5009999Z"},
      {"2024-05-01T23:00:00-03:30", "2024-05-02T04:30:00+02:00"},
      {"2024-05-01 10:20", "2024-05-01T10:20:00"},
      {"05/01/2024 12:05:00 AM", "2024-05-01T00:05:00"},
      {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
      {"9999-12-31T23:59:59.9999999", "9999-12-31T23:59:59.9999999"}};
  for (auto [text, iso] : cases) EXPECT_EQ(DateTime::Parse(text).value().ToIso(), iso);
  for (const char* bad : {"", "2023-02-29", "2024-13-01", "2024-05-01T24:00", "2024-05-01T10:00+99", "2024-05-01x"})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;

  const DateTime date = DateTime::Of(2026, 3, 4, 15, 6, 7, DateKind::Local);
  EXPECT_EQ(date.Format("MM/dd/yyyy h:mm:ss tt zz"), "03/04/2026 3:06:07 PM +02");
  EXPECT_EQ(date.ToUtc().Format("R"), "Wed, 04 Mar 2026 13:06:07 GMT");
  EXPECT_EQ(DateTime::ParseExact("20260304_1506", "yyyyMMdd_HHmm"), date.AddSeconds(-7));
  EXPECT_EQ(date.UnixSeconds(), 1772629567);
}

TEST_F(Dates, ArithmeticStopsAtTheEnds) {
  // Results out of range are clamped to the last or first date instead of overflowing.
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX), DateTime::Max());
  EXPECT_EQ(DateTime::UtcNow().AddDays(-1e300), DateTime::Min());
  EXPECT_EQ(TimeSpan::Parse("-1.02:03:04.5").value().ToString(), "-1.02:03:04.5000000");
}

TEST_F(Dates, TheVirtualClockFollowsRealTimeAcrossARestart) {
  Time::Get().scale = 0;
  // This hour passes although the scale is 0, and it survives the restart. With the 2 s run
  // afterwards, a start at 12:00:00 gives 13:00:02.
  app->Sleep(3600);
  Restart();
  RunSeconds(2);
  EXPECT_EQ(DateTime::UtcNow().Format("s"), "2026-03-04T13:00:02");
}

TEST(Strings, NumbersAreWrittenShortAndReadStrictly) {
  const std::pair<float, const char*> cases[] = {{0.1f, "0.1"},    {3, "3"},        {0.0001f, "0.0001"},
                                                 {1e-5f, "1E-05"}, {1e7f, "1E+07"}, {-INFINITY, "-Infinity"}};
  for (auto [value, text] : cases) {
    EXPECT_EQ(ToText(value), text);
    EXPECT_EQ(ParseFloat(text), value);
  }
  // The lowest value has no positive counterpart in 64 bits, so a plain negation could not drop
  // its sign.
  EXPECT_EQ(WithThousands(INT64_MIN), "-9,223,372,036,854,775,808");
  EXPECT_EQ(ParseInt(" +12 "), 12);
  for (const char* bad : {"", "1.5", "12x", "+-1", "2147483648"}) EXPECT_FALSE(ParseInt(bad)) << bad;
}

TEST(Strings, RunTimeFormatsSurviveBadPlaceholders) {
  // The half in 1234.5 rounds up to 1,235, and -0.001 loses its minus sign once it rounds to zero.
  EXPECT_EQ(FormatText("{1} {0:D2} {2:n0} {3:0.0#} {0:X2} {4}", 11, "a", 1234.5, -0.001f, true),
            "a 11 1,235 0.0 0B True");
  EXPECT_EQ(FormatText("{0:d MMMM yyyy} {1:000}", DateTime::Of(2026, 3, 4), 7), "4 March 2026 007");
  // Inserted values are not expanded again, and a placeholder that is malformed or has no argument
  // stays as written.
  EXPECT_EQ(FormatText("{{0}} {0} {1} {-1} {x} {", "{0}"), "{0} {0} {1} {-1} {x} {");
  EXPECT_THAT(Split(",a,,b", ","), ElementsAre("", "a", "", "b"));
  EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
}

TEST(Strings, RegularExpressionsRefuseWhatWouldOverflowTheStack) {
  const Regex address(R"(^https?:\/\/(?:www\.)?[-a-z0-9@:%._\+~#=]{1,256}\.[a-z]{1,6}\b(?:[-a-z0-9_\+.~#?&\/=]*)$)");
  EXPECT_TRUE(address.IsMatch("https://a.test/" + std::string(2000, 'x')));
  // The pattern itself would accept this text; its length alone makes the answer false.
  EXPECT_FALSE(address.IsMatch("https://a.test/" + std::string(1'000'000, 'x')));
  EXPECT_FALSE(address.IsMatch("ftp://a.test"));
  EXPECT_THROW(Regex("("), std::invalid_argument);
}

TEST_F(Randomness, OneSeedRepeatsEverythingDrawnFromIt) {
  const auto run = [](int seed) {
    Random::Seed(seed);
    return std::tuple{NewGuid(), Random().Next(), RandomStream("leagues").NextBits()};
  };
  EXPECT_EQ(run(7), run(7));
  // Each part is compared by itself, since whole tuples already differ when one part does.
  EXPECT_NE(std::get<0>(run(7)), std::get<0>(run(8)));
  EXPECT_NE(std::get<1>(run(7)), std::get<1>(run(8)));
  EXPECT_NE(std::get<2>(run(7)), std::get<2>(run(8)));
  EXPECT_TRUE(IsGuid(NewGuid()));
  // However many identifiers a run makes, or draws a feature makes from its own stream, the game's own draws stay the
  // same; and each feature's stream is its own.
  Random::Seed(7);
  for (int i = 0; i < 5; ++i) NewGuid(), RandomStream("leagues").NextBits();
  EXPECT_EQ(Random().Next(), std::get<1>(run(7)));
  Random::Seed(7);
  EXPECT_NE(RandomStream("puzzles").NextBits(), std::get<2>(run(7)));
}

TEST_F(Randomness, DrawsCoverTheirRangeAndShufflesEveryOrder) {
  Random random(1);
  std::set<int> drawn;
  std::map<std::string, int> orders;
  for (int i = 0; i < 6000; ++i) {
    drawn.insert(random.Next(-1, 2));
    std::string order = "abc";
    random.Shuffle(order);
    ++orders[order];
  }
  EXPECT_THAT(drawn, ElementsAre(-1, 0, 1));
  EXPECT_EQ(orders.size(), 6u);
  // Six orders share 6000 shuffles, so each is due about 1000, and the fixed seed keeps the counts
  // the same from run to run.
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 100) << order;
  // An empty range gives its lower bound, and the widest one spans more values than an int can
  // count.
  EXPECT_EQ(random.Next(4, 4), 4);
  EXPECT_LT(random.Next(INT_MIN, INT_MAX), INT_MAX);
}

}  // namespace
}  // namespace Testing
