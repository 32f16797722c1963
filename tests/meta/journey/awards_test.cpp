/*
 * Checks how winning journey levels collects awards, and what reaches the awards file. Install
 * puts a levels file in place and makes the award set from it; Win sets the current level and runs
 * the level-won command. Most results are read through Stored, which parses the file again, so
 * they prove what was saved and not just what is in memory. The later tests cover refreshed sets,
 * colour repair, unreadable files and the change from an offline to an online journey.
 */
#include "app/services/screen_analytics.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using namespace Kestrel;

// An empty award makes a page without one.
struct Page {
  int levels;
  std::string award;
};

// A levels file of score levels on the given pages, with banner colours when given.
std::string AwardLevels(const std::vector<Page>& pages, std::string_view colors = "") {
  int levels = 0;
  std::vector<std::string> pageTexts;
  // One grid text of a hundred ones, reused for each page.
  const std::string grid = fmt::format("[{}]", Join(std::vector<int>(100, 1), ","));
  for (const Page& page : pages) {
    // The levels array gets as many entries as the pages claim together, so pages of 2 and 3 make
    // five levels.
    levels += page.levels;
    pageTexts.push_back(
        fmt::format(R"({{"levelCount":{},"awardImageName":"{}","grid":{}}})", page.levels, page.award, grid));
  }
  std::vector<std::string> levelTexts(
      levels, R"({"goals":{"targets":[{"enabled":true,"targetType":"score","targetValue":9}]}})");
  std::string text =
      fmt::format(R"({{"levels":[{}],"lobbyPaginationGridData":[{}])", Join(levelTexts, ","), Join(pageTexts, ","));
  // The colours are inserted as raw JSON, so the caller passes a whole object. When empty, the
  // member is left out altogether.
  if (!colors.empty()) text += fmt::format(R"(,"journeyBannerColors":{})", colors);
  return text + "}";
}

struct AwardsTest : JourneyTest {
  void SetUp() override { Start(); }
  // Kept apart from SetUp so that a test can start afresh between its cases.
  void Start() {
    Fresh();
    StoreEvents({Event(1, "1", 3, R"({"levels_file_id":5})"), Event(2, "2")});
    // Chooses journey 1, the event with a levels file, which the tests then look up by that id.
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
  }
  // As the levels' loading does: the file, then the award set.
  static void Install(const std::string& levels) {
    // Must come first, as the award set is made from the journey data placed here.
    JourneyState::SetGameServerJourneyDataModelFromResources(JourneyFiles::ReadLevels(levels), 1, true);
    AwardsState::SetCurrentAwardSet();
  }
  static void Win(int level) {
    // Levels are counted from 0, so the last level of a first page with two levels is 1.
    JourneyState::SetCurrentLevelIndex(level);
    HandleJourneyLevelWonCmd::Execute();
  }
  // As the file holds it, so as a killed game would find it.
  static AwardSet Stored() {
    const auto model = ParseJson<AwardsDataModel>(Read("user-awards.json"), JsonFlags::Fields);
    EXPECT_EQ(model.awardSets.size(), 1u);
    // A missing set has already failed the check above. The empty set returned here avoids calling
    // front on an empty vector.
    return model.awardSets.empty() ? AwardSet() : *model.awardSets.front();
  }
};

TEST_F(AwardsTest, TheLastLevelOfAPageCollectsItsAwardIntoTheFile) {
  RecordingTracker analytics;
  analytics.Start();
  // The analytics listen as the persistent root has them do.
  AwardsEvents::Get().CurrentAwardUnlocked.Subscribe(WholeRun(), TriggerReceiveRewardEventCmd::Execute);
  Install(AwardLevels({{2, "medal-a"}, {3, " medal-b "}}));
  const AwardSet made = Stored();
  EXPECT_EQ(made.lastCollectedIndex, -1);
  // The spaces around " medal-b " in the levels file are trimmed before the name is stored.
  EXPECT_EQ(made.awardNames, (std::vector<std::string>{"medal-a", "medal-b"}));
  EXPECT_EQ(made.pages, (std::vector{2, 3}));
  EXPECT_EQ(made.gameServerJourneyVariantId, 1);
  EXPECT_EQ(made.gameServerJourneyPriority, 3);
  EXPECT_EQ(made.gameServerJourneyType, 2);
  EXPECT_EQ(made.totalAwards, 2);
  EXPECT_EQ(made.bannerMainColor, "#BF3449") << "no colours of its own";

  struct Step {
    int level;
    AwardRevealType reveal;
    int collected;
    bool completed;
  };
  // Pages of 2 and 3 levels end at indexes 1 and 4. Winning 1 collects award 0, and winning 4
  // collects award 1 and completes the journey, so both flags are set. Level 2 expects None again,
  // so the reveal from level 1 must not carry over to the next win.
  const Step steps[] = {
      {0, AwardRevealType::None, -1, false},
      {1, AwardRevealType::RevealAward, 0, false},
      {2, AwardRevealType::None, 0, false},
      {4, AwardRevealType::RevealAward | AwardRevealType::JourneyComplete, 1, true},
  };
  for (const Step& step : steps) {
    Win(step.level);
    EXPECT_EQ(AwardsState::GetAwardRevealType(), step.reveal) << step.level;
    EXPECT_EQ(Stored().lastCollectedIndex, step.collected) << step.level;
    EXPECT_EQ(JourneyState::JourneyCompleted(), step.completed) << step.level;
  }
  EXPECT_TRUE(AwardsState::NeedToCollectAward());
  EXPECT_TRUE(SagaState::IsJourneyCompleted(1));
  // One event for each of the two awards, and none for the wins that collected nothing.
  EXPECT_EQ(analytics.Take(),
            (std::vector<std::string>(2, "Receive_Reward Journey Journey_Awards_Screen reason=event")));

  // The flags live in memory only; the set comes back from the file.
  Restart();
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  EXPECT_EQ(AwardsState::GetAwardRevealType(), AwardRevealType::None);
  EXPECT_FALSE(AwardsState::NeedToCollectAward());
  ASSERT_TRUE(AwardsState::GetAwardSetForJourneyId(1));
  EXPECT_EQ(AwardsState::GetAwardSetForJourneyId(1)->lastCollectedIndex, 1);
}

TEST_F(AwardsTest, AnUnlockCollectsEveryPageThatTheLevelReaches) {
  struct Case {
    std::vector<Page> pages;
    int level, collected;
  };
  // The pages end at levels 19, 49 and 99, so 48 still leaves only the first collected. In the
  // last case the middle page counts 0 levels, the running totals are 20, 20 and 70, and level 19
  // reaches the first two pages at once.
  const Case cases[] = {
      {{{20, "a"}, {30, "b"}, {50, "c"}}, 19, 0},
      {{{20, "a"}, {30, "b"}, {50, "c"}}, 49, 1},
      {{{20, "a"}, {30, "b"}, {50, "c"}}, 48, 0},
      {{{20, "a"}, {30, "b"}, {50, "c"}}, 99, 2},
      // A page without an award counts no levels, so it is reached with the page before it.
      {{{20, "a"}, {30, ""}, {50, "c"}}, 19, 1},
  };
  for (const Case& c : cases) {
    Start();
    Install(AwardLevels(c.pages));
    // Each case first unlocks at level 19. A second unlock at the same level must change nothing.
    JourneyState::SetCurrentLevelIndex(19);
    AwardsState::UnlockCurrentAward();
    JourneyState::SetCurrentLevelIndex(c.level);
    AwardsState::UnlockCurrentAward();
    EXPECT_EQ(Stored().lastCollectedIndex, c.collected) << c.level;
  }
  // Reads the set of the last case: the page without an award is stored with 0 and not with its 30
  // levels.
  EXPECT_EQ(Stored().pages, (std::vector{20, 0, 50}));
}

TEST_F(AwardsTest, AJourneysSetIsMadeOnceAndRefreshedFromItsNewestFile) {
  Install(AwardLevels({{3, "old"}}));
  JourneyState::SetCurrentLevelIndex(2);
  AwardsState::UnlockCurrentAward();
  // The same journey with a changed file: names and colours are replaced, while the collected
  // index 0 from the old file must survive. The main colour is given without "#" and stored with
  // it.
  Install(AwardLevels({{3, "new"}}, R"({"mainColor":"00FF00","highlightColor":"#112233"})"));
  // The refresh reaches the file with the next save.
  AwardsService::SaveData();
  const AwardSet set = Stored();
  EXPECT_EQ(set.awardNames, std::vector<std::string>{"new"});
  EXPECT_EQ(set.bannerMainColor, "#00FF00");
  EXPECT_EQ(set.bannerHighlightColor, "#112233");
  EXPECT_EQ(set.lastCollectedIndex, 0);
  // Both lookups must give the same set, so the refresh did not add a second one.
  EXPECT_EQ(AwardsState::CurrentAwardSet(), AwardsState::GetAwardSetForJourneyId(1));

  // Its dates arrive once the journey has started.
  EXPECT_EQ(set.journeyStart, 0);
  // Starting the journey writes the dates to the file by itself, without SaveData. The copy in set
  // was taken earlier, so the file is read again.
  ActivationJourneyState::StartActivationJourney();
  EXPECT_EQ(Stored().journeyStart, ActivationJourneyState::GetStartTime()->ticks);
  EXPECT_EQ(Stored().journeyEnd, ActivationJourneyState::GetEndTime()->ticks);
}

TEST_F(AwardsTest, BannerColoursAreRepaired) {
  struct Case {
    std::string given, stored;
  };
  // Empty and all-zero colours fall back to the default, six digits without a "#" gain one, and an
  // eight-digit value with its alpha is kept.
  for (const Case& c : {Case{"", "#BF3449"},
                        {"#00000000", "#BF3449"},
                        {"00000000", "#BF3449"},
                        {"A1B2C3", "#A1B2C3"},
                        {"#A1B2C3FF", "#A1B2C3FF"}}) {
    AwardSet set{.bannerMainColor = c.given, .bannerHighlightColor = c.given};
    ValidateAndFixAwardsCmd::Execute(&set);
    EXPECT_EQ(set.bannerMainColor, c.stored) << c.given;
    EXPECT_EQ(set.bannerHighlightColor, c.stored) << c.given;
  }
}

TEST_F(AwardsTest, AnUnreadableAwardsFileIsSetAsideAndTheSetsStartAgain) {
  // Valid JSON of the wrong shape: a number where the list of sets belongs.
  Write("user-awards.json", R"({"awardSets":7})");
  // The sets are read from the file on this call, and a failure gives an empty list, not a null
  // one.
  ASSERT_TRUE(AwardsState::GetAwardSets());
  EXPECT_TRUE(AwardsState::GetAwardSets()->empty());
  EXPECT_TRUE(Logged("[LoadData] -> "));
  Install(AwardLevels({{2, "a"}}));
  // The old content is kept unchanged beside the new file, which holds the set just installed.
  EXPECT_EQ(Read("user-awards.json.corrupt"), R"({"awardSets":7})");
  EXPECT_EQ(Stored().gameServerJourneyVariantId, 1);

  // An empty file is a new one, saved at once.
  Start();
  Write("user-awards.json", " ");
  // Asking for the sets is enough to write the fresh file that the next line reads.
  EXPECT_TRUE(AwardsState::GetAwardSets()->empty());
  EXPECT_EQ(Read("user-awards.json"), R"({"version":"2024-06-21","awardSets":[]})");
}

TEST_F(AwardsTest, AnOnlineJourneyThatReplacesTheOfflineOneDropsItsSet) {
  Install(AwardLevels({{2, "a"}}));
  AwardsState::RemoveAwardSetIfPOnlineReplacedOffline();
  EXPECT_FALSE(AwardsState::GetAwardSetForJourneyId(1));
  EXPECT_EQ(Read("user-awards.json"), R"({"version":"2024-06-21","awardSets":[]})");
  // The set is already gone, so a second removal logs a line and changes nothing.
  AwardsService::RemoveAwardSet(1);
  EXPECT_TRUE(Logged("[RemoveAwardSet] -> cant find "));
}

TEST_F(AwardsTest, ChoosingTheSameJourneyOnlineKeepsItsSetAndAnotherDropsIt) {
  Install(AwardLevels({{2, "a"}}));
  // Collects award 0, which tells a kept set from a newly made one, whose index would be -1.
  Win(1);
  JourneyGameServerState::ClearAndSetOnlineJourney();
  ASSERT_EQ(JourneyGameServerState::GetCurrentJourney()->ID, 1);
  ASSERT_TRUE(AwardsState::GetAwardSetForJourneyId(1));
  EXPECT_EQ(Stored().lastCollectedIndex, 0);

  // With journey 1 completed, the online choice falls on journey 2, and the set of journey 1 goes
  // with the change.
  MarkCompleted(1);
  JourneyGameServerState::ClearAndSetOnlineJourney();
  EXPECT_EQ(JourneyGameServerState::GetCurrentJourney()->ID, 2);
  EXPECT_FALSE(AwardsState::GetAwardSetForJourneyId(1));
}

}  // namespace
}  // namespace Testing
