/*
 * Checks the rules that decide whether an interstitial may show, by playing short scripts against
 * configurations put together from JSON pieces. Group wraps rules and Frequency wraps groups, each
 * with its own operator, and Play puts the result into placement "p". Preferences, manager and
 * start count are renewed for each script, whereas the steps within a script build on each other.
 * The last test calls the check directly and reads the verdicts it reports.
 */
#include "engine/io/preferences.h"
#include "tests/kit/ads/ads_test.h"

namespace Testing {
namespace {

// Plays scripts such as "yes wait=30 no", where "yes" and "no" ask for an interstitial of "p" and say what must happen.
class AdRules : public AdsTest {
 protected:
  // The restrictions become the members of the "interstitial" object of "p", while "more" is a
  // further member of the whole configuration. "never" has no probability set, and "other" can
  // show without any restriction of its own.
  void Play(const std::string& restrictions, std::string_view script, const std::string& more = R"("unused": 0)") {
    SCOPED_TRACE(restrictions);
    // Also used by the "restart" step, because the new run needs the same configuration and the
    // custom counter registered again.
    const auto start = [&] {
      Start({Interstitials({"a"}), more,
             R"("placements": {"other": {"interstitial_probability": 1}, "never": {},
                               "p": {"interstitial_probability": 1, "interstitial": {)" +
                 restrictions + "}}}"});
      Ads().RegisterCustomCounter("games", [this] { return games; });
    };
    // Stored state goes before the restart, so the new run cannot pick up what the previous script
    // left. The "restart" step keeps the preferences, which lets a script test what lasts into the
    // next run.
    Preferences::DeleteAll();
    Restart();
    Corvane::SDK::Stats().SetAppStartCount(0);
    start();

    int index = 0;
    for (const std::string& step : Split(script, " ")) {
      const std::vector<std::string> words = Split(step, "=");
      const std::string& verb = words[0];
      // A step without a number gives 0, as "yes" and "other" do not parse; the verbs that show
      // ads ignore the amount.
      const int amount = ParseInt(words.back()).value_or(0);
      ++index;
      if (verb == "yes" || verb == "no") {
        EXPECT_EQ(ShowInterstitial(words.size() > 1 ? words[1] : "p").WasShown, verb == "yes")
            << "step " << index << " of " << script;
      } else if (verb == "video") {
        EXPECT_TRUE(ShowRewardedVideo("unlisted").WasShown);
      } else if (verb == "wait") {
        // Time spent in the app, as opposed to "away", which passes in the background. The time
        // rules treat the two differently.
        app->Sleep(amount);
        RunFrames();
      } else if (verb == "away") {
        Background(amount);
      } else if (verb == "games") {
        games += amount;
      } else {
        // Any other word is a typing error in the script and ends it here.
        ASSERT_EQ(verb, "restart");
        Restart();
        start();
      }
      // Runs after every step, so that an open ad is never the reason for the next "no".
      CloseAd();
    }
  }

  // The doubled braces are literal ones for fmt. The operator here joins the groups, while the one
  // in Group joins the rules inside a group.
  static std::string Frequency(std::string_view groups, std::string_view op = "and") {
    return fmt::format(R"("ad_frequency_restrictions": {{"operator": "{}", "rules": [{}]}})", op, groups);
  }
  static std::string Group(std::string_view rules, std::string_view op = "and") {
    return fmt::format(R"({{"operator": "{}", "rules": [{}]}})", op, rules);
  }
  // The extra members follow a comma, so there has to be at least one for the JSON to stay valid;
  // the default is a placeholder.
  static std::string Minute(std::string_view more = R"("unused": 0)") {
    return fmt::format(R"({{"type": "time_based", "min_time_between_interstitials": 60, {}}})", more);
  }
  // The count must exceed the configured 2: after two games the answer is still no, and the third
  // allows the ad.
  static std::string ThreeGames(bool resetByVideo = false) {
    return fmt::format(R"({{"type": "custom", "key": "games", "min_count_between_interstitials": 2,
                           "reset_timer_after_rewarded_video": {}}})",
                       resetByVideo);
  }

  // Not reset between scripts. The fourth script of the counter test starts with 12 games and
  // still gets a "no", so the rule has to count from where the run began.
  int games = 0;
};

TEST_F(AdRules, TimeBetweenInterstitials) {
  // Each interstitial lengthens the next wait: 60 * 1.5 + 10 = 100 seconds, then 100 * 1.5 + 10 =
  // 160. The waits of 99 and 159 seconds fall just short, and two more seconds pass the limit.
  const std::string growing = R"("min_time_multiplier": 1.5, "min_time_adjustment": 10)";
  // Waits come in pairs around a limit, such as 59 and then 2 for 60 seconds. An ad at "other"
  // restarts the timer for "p" too, unless "min_time_placements" leaves it out; "any" lets even a
  // video start it. With growth, a maximum of 80 cuts the 100 seconds, and a minimum of 130 wins
  // over that maximum. A per-network time replaces the grown one, 5 seconds for "placeholder", and
  // an empty network table brings back the plain 60.
  const std::pair<std::string, const char*> cases[] = {
      {Minute(), "yes wait=59 no wait=2 video yes wait=61 yes=other no restart yes"},
      {Minute(), "yes away=100 no wait=61 yes"},
      {Minute(R"("timer_counts_in_background": true)"), "yes away=59 no away=2 yes"},
      {Minute(R"("reset_timer_after_rewarded_video": true)"), "video no wait=61 yes no"},
      {Minute(R"("reset_timer_after_interstitial": false)"), "yes yes"},
      {Minute(R"("min_time_placements": [])"), "yes yes"},
      {Minute(R"("min_time_placements": ["other"])"), "yes yes yes=other no"},
      {Minute(R"("min_time_placements": ["any"])"), "video no wait=61 yes=other no"},
      {Minute(growing), "yes wait=99 no wait=2 yes wait=159 no wait=2 yes"},
      {Minute(growing + R"(, "min_time_max_value": 80)"), "yes wait=79 no wait=2 yes"},
      {Minute(growing + R"(, "min_time_max_value": 80, "min_time_min_value": 130)"), "yes wait=129 no wait=2 yes"},
      {Minute(growing + R"(, "min_time_between_interstitials_per_network": {"placeholder": 5})"),
       "yes wait=4 no wait=2 yes"},
      {Minute(growing + R"(, "min_time_between_interstitials_per_network": {})"), "yes wait=59 no wait=2 yes"},
  };
  for (const auto& [rule, script] : cases) Play(Frequency(Group(rule)), script);
}

TEST_F(AdRules, CountersAndOperators) {
  // Rules with an unregistered key or an unknown type do not block. With "and" both the minute and
  // the games are needed, with "or" one is enough, within a group or between groups. An empty list
  // follows logic: "and" over nothing allows and "or" over nothing refuses. An unknown operator
  // refuses even a first ad, which the time rule alone would allow.
  const std::pair<std::string, const char*> cases[] = {
      {Frequency(Group(ThreeGames())), "games=2 no games=1 video yes games=3 yes=other no"},
      {Frequency(Group(ThreeGames(true))), "games=3 video no games=3 yes"},
      {Frequency(Group(R"({"type": "custom", "key": "unregistered"}, {"type": "unknown"})")), "yes yes"},
      {Frequency(Group(Minute() + "," + ThreeGames())), "no games=3 yes games=3 no wait=61 yes"},
      {Frequency(Group(Minute() + "," + ThreeGames(), "or")), "yes no games=3 yes wait=61 yes"},
      {Frequency(Group(Minute()) + "," + Group(ThreeGames()), "or"), "yes no games=3 yes wait=61 yes"},
      {Frequency(""), "yes"},
      {Frequency("", "or"), "no"},
      {Frequency(Group(Minute()), "xor"), "no"},
  };
  for (const auto& [restrictions, script] : cases) Play(restrictions, script);
}

TEST_F(AdRules, NewcomersPricesAndPlacements) {
  const auto newcomers = [](std::string_view members) {
    return fmt::format(R"("newcomers_restrictions": {{{}}})", members);
  };
  // The start count of 0 makes the script's first run a first session, so the restart lifts the
  // newcomers' block. An ad earning 0.01 has a CPM of 10, which meets a minimum of 10 but not one
  // of 10.5.
  const std::pair<std::string, const char*> cases[] = {
      {"", "no=unlisted no=never yes=debug_always_show yes"},
      {newcomers(R"("block_first_impressions": 9, "first_session_only": true)"), "wait=1 no restart yes"},
      {R"("impression_restrictions": {"min_cpm_value": 10})", "yes"},
      {R"("impression_restrictions": {"min_cpm_value": 10.5})", "no"},
  };
  for (const auto& [restrictions, script] : cases) Play(restrictions, script);

  // The floors are 30, 12.5 and 5, against a CPM of 10.
  Play("", "no no yes", R"("newcomers_cpm_restrictions": {"initial_floor": 30, "static_decrease": 5,
                           "multiplier_decrease": 0.5, "applies_for_first_n_ad_checks": 9})");
  // The floor of 30 covers the first check only. That check counts although it was refused, so the
  // second meets no floor and passes.
  Play("", "no yes", R"("newcomers_cpm_restrictions": {"initial_floor": 30, "applies_for_first_n_ad_checks": 1})");
}

TEST_F(AdRules, TheCheckReportsEveryVerdictAndADeveloperCanBypassIt) {
  Start({Interstitials({"a"}), R"("placements": {"p": {"interstitial_probability": 0.25}})"});
  int allowed = 0;
  // A quarter of 400 draws is 100, with a standard deviation of about 8.7, so the tolerance of 30
  // leaves some 3.5 deviations for chance.
  for (int i = 0; i < 400; ++i) allowed += Ads().rules.CheckIfInterstitialAvailableForPlacement("p", nullptr);
  EXPECT_NEAR(allowed, 100, 30);

  Configure({R"("placements": {"p": {}})"});
  Ads().RegisterCustomInterstitialRestriction("own_result", [](const std::string& id) { return id == "p"; });
  EXPECT_FALSE(Ads().TryGetDelayedInterstitialWrapper("p"));
  // The text is compared whole, member order included. The probability fails, yet the verdicts
  // after it are still worked out, and the custom rule reports under the name it was registered
  // with.
  EXPECT_EQ(LastPayload("Ad_Check").Dump(),
            R"({"newcomers_result":true,"frequency_result":true,"probability_result":false,)"
            R"("interstitial_cpm_result":true,"newcomers_cpm_result":true,"own_result":true,)"
            R"("placement_id":"p","date_time":"03/04/2026 12:00:00","show_ad":false})");

  // Takes effect at the next ask without a new configuration; "unlisted" is a placement that the
  // rules refuse otherwise.
  Preferences::SetInt(AdsConfigManager::RulesBypassEnabledPrefsKey, 1);
  EXPECT_TRUE(ShowInterstitial("unlisted").WasShown);
}

}  // namespace
}  // namespace Testing
