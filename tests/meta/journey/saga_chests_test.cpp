/*
 * Checks the saga's chests from the JSON schedule to the stored container. A provider turns
 * milestones and a repeating cycle into the chest of a level; the progress count, the list for a
 * range of levels and the awarder build on that lookup. The awarder tests put a table of levels in
 * place of the schedule and a plain counter in place of the journey. They play out a killed app
 * with Restart and Start, where the last saga win kept in the store decides which levels are still
 * owed a chest.
 */
#include "meta/journey/chests/saga_chests.h"

#include "gameplay/core/game_events.h"
#include "kit/core/file_downloader.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "shared/services/saved_values.h"
#include "tests/meta/journey/chests_fixture.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct FakePowerups : IPowerupsConfigState {
  bool AnyEnabled() override { return enabled; }
  // Empty throughout, and chests are still found, so AnyEnabled alone opens or shuts the schedule
  // here.
  std::vector<std::shared_ptr<BasePowerupConfig>> GetAll() override { return {}; }
  bool enabled = true;
};

// A chest reward of that id and tier holding two shuffles, or the given items.
std::string ChestJson(int id, std::string_view tier,
                      std::string_view content = R"([{"reward_type":"shuffle_powerup","quantity":2}])") {
  // The tier goes in as raw JSON text: 2 makes a number, a quoted "4" makes a string. Doubled
  // braces are fmt's way to write literal ones.
  return fmt::format(R"({{"id":{},"reward_type":"chest","attributes":{{"tier":{}}},"content":{}}})", id, tier, content);
}

struct Provider {
  explicit Provider(const std::string& json) : provider(nullptr, powerups) {
    // Set directly on the provider, so no loading takes part in the schedule tests.
    provider.config = std::make_shared<SagaRewardsConfig>(ParseJson<SagaRewardsConfig>(json));
  }
  // "id/tier" of each level's chest, "-" for none.
  std::string Chests(std::initializer_list<int> levels) {
    std::string text;
    for (const int level : levels) {
      const auto chest = provider.TryGetAndValidateChestDataForLevel(level);
      // The reward's name comes out as its id, so "3/4" is reward 3 of tier 4. A space ends each
      // entry, the last one included.
      text += chest ? fmt::format("{}/{} ", chest->reward->Name, chest->tier) : "- ";
    }
    return text;
  }

  // Declared before provider, whose constructor takes it. Members are initialized in order of
  // declaration, so with the two swapped the provider would be handed a pointer that is not yet
  // made.
  std::shared_ptr<FakePowerups> powerups = std::make_shared<FakePowerups>();
  SagaChestConfigDataProvider provider;
};

// H is the highest milestone, and the cycle's steps add up from there and repeat: after H = 20,
// steps of 3 and 5 give 23, 28, 31, 36, 39 and 44. With an empty "chests" list H is 0, so a step
// of 2 gives levels 2, 4 and 6. With that list absent the cycle gives nothing.
TEST(SagaChestSchedule, MilestonesThenACycleFromTheHighestMilestone) {
  // An invalid chest is passed over and the next entry for the level is tried: on level 5, reward
  // 2 holds no power-up, so reward 3 is given. An invalid chest still counts towards H: reward 1
  // with empty content leaves level 4 bare, yet the cycle starts from 4 and gives chests on 6 and
  // 8.
  struct Case {
    std::string_view name;
    // Joined at run time, so the case has to own it; the other texts are literals, which a view
    // can point at.
    std::string config;
    // Only refers to an array behind the braces. Written inside the table's own initializer, that
    // array lives as long as the table; a case filled from a temporary list would outlive its
    // levels.
    std::initializer_list<int> levels;
    std::string_view chests;
  } cases[] = {
      {"milestones and a cycle of [3, 5] after H = 20",
       R"({"chests":[{"reward":)" + ChestJson(1, "2") +
           R"(,"levels_milestones":[3,10]},)"
           R"({"reward":)" +
           ChestJson(2, "3", R"([{"reward_type":"chest","quantity":1}])") +
           R"(,"levels_milestones":[5]},)"
           R"({"reward":)" +
           ChestJson(3, "\"4\"") +
           R"(,"levels_milestones":[5,20]}],)"
           R"("chest_for_all_next_levels":[{"reward":)" +
           ChestJson(7, "1") +
           R"(,"levels_iterations":3},)"
           R"({"reward":)" +
           ChestJson(8, "5") + R"(,"levels_iterations":5}]})",
       {-1, 0, 1, 3, 5, 10, 20, 21, 22, 23, 24, 28, 31, 36, 39, 44},
       "- - - 1/2 3/4 1/2 3/4 - - 7/1 - 8/5 7/1 8/5 7/1 8/5 "},
      {"level H takes no cycle chest, H + S does",
       R"({"chests":[{"reward":)" + ChestJson(1, "2", "[]") +
           R"(,"levels_milestones":[4]}],)"
           R"("chest_for_all_next_levels":[{"reward":)" +
           ChestJson(7, "1") + R"(,"levels_iterations":2}]})",
       {4, 5, 6, 8},
       "- - 7/1 7/1 "},
      {"no milestones: every second level",
       R"({"chests":[],"chest_for_all_next_levels":[{"reward":)" + ChestJson(7, "1") + R"(,"levels_iterations":2}]})",
       {1, 2, 3, 4, 6},
       "- 7/1 - 7/1 7/1 "},
      {"a cycle without milestone entries",
       R"({"chest_for_all_next_levels":[{"reward":)" + ChestJson(7, "1") + R"(,"levels_iterations":2}]})",
       {2, 4},
       "- - "},
      {"a cycle of zero steps",
       R"({"chests":[],"chest_for_all_next_levels":[{"reward":)" + ChestJson(7, "1") + R"(,"levels_iterations":0}]})",
       {1, 2, 3},
       "- - - "},
      {"damaged entries: null, no milestones, a negative step",
       R"({"chests":[null,{"reward":)" + ChestJson(1, "2") + R"(},{"reward":)" + ChestJson(2, "2") +
           R"(,"levels_milestones":[2]}],"chest_for_all_next_levels":[null,{"reward":)" + ChestJson(7, "1") +
           R"(,"levels_iterations":-3},{"reward":)" + ChestJson(8, "3") + R"(,"levels_iterations":2}]})",
       {1, 2, 3, 4, 6},
       "- 2/2 - 8/3 8/3 "},
      {"invalid chests: no tier, an unparsable tier, no power-up quantity, another type",
       R"({"chests":[{"reward":{"id":1,"reward_type":"chest","content":[{"reward_type":"shuffle_powerup","quantity":1}]},)"
       R"("levels_milestones":[1]},{"reward":)" +
           ChestJson(2, "\"x\"") +
           R"(,"levels_milestones":[1,2]},)"
           R"({"reward":)" +
           ChestJson(3, "1", R"([{"reward_type":"anvil_powerup","quantity":0}])") +
           R"(,"levels_milestones":[1,2,3]},{"reward":{"id":4,"reward_type":"Chest","attributes":{"tier":1},)"
           R"("content":[{"reward_type":"shuffle_powerup","quantity":1}]},"levels_milestones":[1,2,3,4]},)"
           R"({"reward":)" +
           ChestJson(5, "1",
                     R"([{"reward_type":"chest","quantity":1},{"reward_type":"tornado_powerup","quantity":1}])") +
           R"(,"levels_milestones":[4]}]})",
       {1, 2, 3, 4},
       "- - - 5/1 "},
  };
  // Damaged entries are skipped singly: after H = 2 the null entry and the step of -3 drop out,
  // and the step of 2 still gives 4 and 6. A valid chest needs a readable tier, the exact type
  // "chest" and a power-up with a quantity above 0. Reward 5 passes although its first item is no
  // power-up, since the second one is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Provider(std::string(c.config)).Chests(c.levels), c.chests);
  }
}

TEST(SagaChestSchedule, NoChestWithoutAConfigurationOrAnEnabledPowerUp) {
  Provider provider(R"({"chests":[{"reward":)" + ChestJson(1, "2") + R"(,"levels_milestones":[1]}]})");
  EXPECT_EQ(provider.Chests({1}), "1/2 ");
  // The provider shares the powerups object and has its config replaced below, so each lookup must
  // read both afresh and keep no earlier answer.
  provider.powerups->enabled = false;
  EXPECT_EQ(provider.Chests({1}), "- ");
  provider.powerups->enabled = true;
  provider.provider.config = nullptr;
  EXPECT_EQ(provider.Chests({1}), "- ");
}

// The cycle starts from level 0 and has the steps `first` and 1. A length of 2147483647 + 1 is
// past the largest int, so parsing throws. 2147483646 + 1 just fits, and its two chests fall on
// the last two level numbers.
TEST(SagaChestSchedule, ACycleLongerThanALevelNumberCanCountIsRefused) {
  const auto cycle = [](std::string_view first) {
    return fmt::format(R"({{"chests":[],"chest_for_all_next_levels":[{{"reward":{},"levels_iterations":{}}},)"
                       R"({{"reward":{},"levels_iterations":1}}]}})",
                       ChestJson(7, "1"), first, ChestJson(8, "2"));
  };
  EXPECT_THROW(ParseJson<SagaRewardsConfig>(cycle("2147483647")), JsonError);
  EXPECT_EQ(Provider(cycle("2147483646")).Chests({1, 2147483646, 2147483647}), "- 7/1 8/2 ")
      << "the longest cycle that fits";
}

// Chest levels given by number, counting the lookups.
struct CountingChests : ISagaChestConfigDataProvider {
  std::optional<SagaChest> TryGetAndValidateChestDataForLevel(int levelNumber) override {
    // Counted before the table is asked, so a level without a chest costs a lookup too.
    ++lookups;
    if (!levels.contains(levelNumber)) return std::nullopt;
    // The level number serves as the reward's id, so the ids found in the store tell which levels
    // gave a chest.
    auto reward = std::make_shared<Corvane::Reward>(
        ParseJson<Corvane::Reward>(ChestJson(levelNumber, std::to_string(levels.at(levelNumber)))));
    return SagaChest{reward, levels.at(levelNumber)};
  }
  bool ChestsPlaced() override { return placed; }
  std::map<int, int> levels;  // Level number to tier.
  bool placed = true;
  int lookups = 0;
};

struct FakeJourney : IJourneyDataProvider {
  std::shared_ptr<PlayerSagaJourney> SagaJourneyFromCurrentJourney() const override { return nullptr; }
  int CurrentPageIndex() const override { return 0; }
  int PageColumnsNumber() const override { return 10; }
  int PageRowsNumber() const override { return 10; }
  int GetCurrentJourneyLevel() const override { return generalSagaLevel; }
  int GetGeneralSagaLevel() const override { return generalSagaLevel; }
  bool TryGetJourneyPaginationData(int, JourneyPagesPtr&) const override { return false; }
  bool IsCurrentLevelLastInPage() const override { return false; }
  // The number of levels won; the level being played is one more.
  int generalSagaLevel = 0;
};

struct SagaChestProgressionTest : testing::Test {
  std::optional<Progression<int>> Playing(int levelNumber) {
    journey->generalSagaLevel = levelNumber - 1;
    return progression.GetSagaChestProgression(GameModes::Journey);
  }

  // Each of these four members is built from those above it, so their order has to stay.
  std::shared_ptr<CountingChests> config = std::make_shared<CountingChests>();
  std::shared_ptr<FakeJourney> journey = std::make_shared<FakeJourney>();
  std::shared_ptr<SagaChestDataProvider> chests = std::make_shared<SagaChestDataProvider>(
      config, std::make_shared<ItemContainersFactory>(std::make_shared<InventoryItemsFactory>()));
  SagaChestProgressionProvider progression{chests, journey};
};

// Level 18 lies between chests 10 and 25, so it is step 18 - 10 = 8 of 25 - 10 = 15. The next
// chest may be on the level itself but the previous one may not: level 10 counts from 0, which
// gives 10 of 10.
TEST_F(SagaChestProgressionTest, CountsFromThePreviousChestToTheNext) {
  config->levels = {{10, 1}, {25, 2}};
  EXPECT_EQ(Playing(18), (Progression<int>{8, 15}));
  EXPECT_EQ(Playing(10), (Progression<int>{10, 10}));
  EXPECT_EQ(Playing(11), (Progression<int>{1, 15}));
  EXPECT_EQ(Playing(3), (Progression<int>{3, 10})) << "the start of the saga counts as the previous chest";
  journey->generalSagaLevel = 17;
  EXPECT_EQ(progression.GetSagaChestProgression(GameModes::Classic), std::nullopt);

  config->levels = {{100, 1}};
  EXPECT_EQ(Playing(5), std::nullopt) << "no chest within the next 30 levels";
  // Level 100 is only 25 ahead, but a count needs both ends, and levels 44 to 74 hold no chest.
  EXPECT_EQ(Playing(75), std::nullopt) << "no chest within the 31 levels before";
  EXPECT_EQ(Playing(100), std::nullopt);
  // The search goes 31 levels back. From 31 it just reaches the start, 0; from 32 it ends at level
  // 1, which counts only if it has a chest.
  EXPECT_EQ(chests->TryGetPreviousChestLevel(31), 0);
  EXPECT_EQ(chests->TryGetPreviousChestLevel(32), std::nullopt) << "past 31 the start never counts";
  config->levels = {{1, 1}};
  EXPECT_EQ(chests->TryGetPreviousChestLevel(32), 1);
  EXPECT_EQ(chests->TryGetNextChestLevel(1), 1);
}

TEST_F(SagaChestProgressionTest, AWinLooksUpAtMost61Levels) {
  config->levels = {{40, 1}, {300, 2}};
  int most = 0;
  // From level 71 the search looks at 70 down to 40, then at 71 to 100, where it gives up, as the
  // next chest is on 300. The counter is reset for each level so that it holds the lookups of one
  // win.
  for (int level = 1; level <= 320; ++level) {
    config->lookups = 0;
    Playing(level);
    most = std::max(most, config->lookups);
  }
  EXPECT_EQ(most, 61) << "31 back from level 71 to 40, then 30 ahead";
}

TEST(SagaChestViewData, ListsTheChestLevelsOfARangeInAscendingOrder) {
  auto config = std::make_shared<CountingChests>();
  config->levels = {{3, 2}, {5, 9}, {8, 1}};
  SagaChestViewDataProvider views(config);
  std::vector<SagaChestViewData> buffer = {{4, 1}};
  // Results are added after what the buffer already holds. The bounds may come in either order: 6
  // and 2 cover levels 2 to 6, which leaves out the chest on 8. The call below shows that a null
  // buffer is accepted.
  views.FillWithChestViewDataForLevelsInRange(6, 2, &buffer);
  EXPECT_THAT(buffer, ElementsAre(SagaChestViewData{4, 1}, SagaChestViewData{2, 3}, SagaChestViewData{9, 5}));
  views.FillWithChestViewDataForLevelsInRange(1, 2, nullptr);
  EXPECT_EQ(views.TryGetChestViewDataForLevel(4), std::nullopt);
}

struct SagaChestAwarderTest : Testing::ChestsTest {
  // The fakes are members of the test and outlive the scope, so after a Restart they still hold
  // the progress and schedule, as saved data would.
  void Start() {
    StartScope([this](Container& builder) {
      builder.RegisterInstance(config).As<ISagaChestConfigDataProvider>();
      builder.RegisterInstance(journey).As<IJourneyDataProvider>();
      builder.Register<SagaChestDataProvider>().As<ISagaChestDataProvider>();
      builder.Register<SagaChestAwarder>().As<ISagaChestAwarder>();
    });
  }
  // Wins the level being played, as the journey does: its win is saved first.
  void Win() {
    // Raised while generalSagaLevel still counts the wins before this one, so the chest due is
    // that of generalSagaLevel + 1: the first win is raised at 0 and is for level 1.
    GameEvents::Get().GameFinished.Raise(GameModes::Journey, Corvane::GameEndReason::Win);
    ++journey->generalSagaLevel;
  }
  static std::vector<int> StoredIds() {
    std::vector<int> ids;
    // Empties the store as it reads: opening a container makes way for the next, so a later call
    // lists only what came since. The number is taken once up front because it shrinks inside the
    // loop.
    for (int i = 0, n = Store()->GetNumberOfContainers(); i < n; ++i) {
      const auto first = Store()->GetFirstOrDefaultContainer();
      ids.push_back(first->Id);
      EXPECT_EQ(first->Source, ItemSourceType::Saga);
      Store()->TryOpenContainer(*first);
    }
    return ids;
  }

  std::shared_ptr<CountingChests> config = std::make_shared<CountingChests>();
  std::shared_ptr<FakeJourney> journey = std::make_shared<FakeJourney>();
};

TEST_F(SagaChestAwarderTest, AJourneyWinStoresTheLevelsChest) {
  config->levels = {{2, 1}, {3, 4}};
  Start();
  Win();  // Level 1 has none.
  EXPECT_EQ(Store()->GetNumberOfContainers(), 0);
  // Level 2 is being played and has a chest, so a loss or a classic win that wrongly earned one
  // would show.
  GameEvents::Get().GameFinished.Raise(GameModes::Journey, Corvane::GameEndReason::Lose);
  GameEvents::Get().GameFinished.Raise(GameModes::Classic, Corvane::GameEndReason::Win);
  EXPECT_EQ(Store()->GetNumberOfContainers(), 0);
  Win();
  Win();
  EXPECT_EQ(Store()->GetFirstOrDefaultContainer()->Tier, 1);
  Get<ISagaChestAwarder>()->AwardChestForLevel(3);
  EXPECT_THAT(StoredIds(), ElementsAre(2, 3, 3)) << "winning a level twice gives two chests";
}

TEST_F(SagaChestAwarderTest, AWinSavedBeforeAKillGetsItsChestAtTheNextStart) {
  config->levels = {{4, 2}};
  journey->generalSagaLevel = 3;
  Start();
  EXPECT_EQ(Store()->GetNumberOfContainers(), 0) << "the first start only takes note of the progress";

  // Level 4's win was saved, and the app died before the game announced it.
  Restart();
  journey->generalSagaLevel = 4;
  Start();
  EXPECT_THAT(StoredIds(), ElementsAre(4));
  // The start above has settled level 4, so the same progress of 4 owes nothing.
  Restart();
  Start();
  EXPECT_THAT(StoredIds(), IsEmpty()) << "once only";

  // The journey's saved progress may be read only after the start, when its levels load.
  config->levels = {{5, 3}};
  Restart();
  Start();
  journey->generalSagaLevel = 5;
  JourneyEvents::Get().OnJourneyLevelsLoaded.Raise();
  // The second event finds level 5 settled by the first and must add no second chest.
  JourneyEvents::Get().OnJourneyLevelsLoaded.Raise();
  EXPECT_THAT(StoredIds(), ElementsAre(5));
}

// Before a file has placed the chests no level's chest is known, so a win then is not recorded: once one is read, at
// that moment or at a later start, the levels won meanwhile get their chests. A longer run of them than any play makes
// between two starts is damaged progress, which earns none.
TEST_F(SagaChestAwarderTest, AWinBeforeAnyFilePlacesTheChestsGetsItsChestOnceOneDoes) {
  config->levels = {{4, 2}, {5, 3}, {40, 1}};
  config->placed = false;
  journey->generalSagaLevel = 2;
  Start();
  // Wins levels 3 and 4. The last saga win stays at 2, which is how both remain owed across the
  // restart.
  Win();
  Win();
  EXPECT_THAT(StoredIds(), IsEmpty());
  EXPECT_EQ(Store()->GetLastSagaWin(), 2);
  Restart();
  Start();
  EXPECT_THAT(StoredIds(), IsEmpty());
  config->placed = true;
  // Settles levels 3 and 4 together. Only 4 has a chest, and 5 is not won yet.
  JourneyEvents::Get().SagaChestsPlaced.Raise();
  EXPECT_THAT(StoredIds(), ElementsAre(4));
  EXPECT_EQ(Store()->GetLastSagaWin(), 4);
  Restart();
  Start();
  EXPECT_THAT(StoredIds(), IsEmpty()) << "once only";

  Restart();
  // One win more than is caught up. Level 5 is part of the run and has a chest, so an empty store
  // shows that the whole run is refused and not cut down to the limit. The last saga win moves up
  // all the same.
  journey->generalSagaLevel = 4 + SagaChestAwarder::MostWinsToCatchUp + 1;
  Start();
  EXPECT_THAT(StoredIds(), IsEmpty());
  EXPECT_EQ(Store()->GetLastSagaWin(), journey->generalSagaLevel);
}

// A level set by hand one past the last win looks like a win saved just before a kill; it is no win.
TEST_F(SagaChestAwarderTest, ALevelSetByHandIsNoWinAtTheNextStart) {
  config->levels = {{8, 2}, {9, 3}};
  journey->generalSagaLevel = 7;
  Start();
  journey->generalSagaLevel = 8;
  // Raised after the level is changed, so that the awarder can take 8 as settled. Level 8 has a
  // chest, which the next start would otherwise store.
  JourneyEvents::Get().CurrentLevelSetByHand.Raise();
  Restart();
  Start();
  EXPECT_THAT(StoredIds(), IsEmpty());

  // A win after it is still kept across a kill.
  Restart();
  // One past the settled 8, so level 9 alone is owed.
  journey->generalSagaLevel = 9;
  Start();
  EXPECT_THAT(StoredIds(), ElementsAre(9));
}

// The journey's last level stays current once won: its win shows as the journey's completion, and the next journey
// goes on from one past it.
TEST_F(SagaChestAwarderTest, AWinOfAJourneysLastLevelSavedBeforeAKillGetsItsChest) {
  // Progress is 39 wins, and a completed journey counts as one more, so level 40 is owed. Later
  // the same 40 comes from the counter with the flag off, and nothing new is due. The chest on 41
  // would give away a completion counted twice.
  config->levels = {{40, 5}, {41, 1}};
  journey->generalSagaLevel = 39;
  Start();
  Restart();
  JourneyState::SetJourneyCompleted(true);
  Start();
  EXPECT_THAT(StoredIds(), ElementsAre(40));
  Restart();
  journey->generalSagaLevel = 40;
  JourneyState::SetJourneyCompleted(false);
  Start();
  EXPECT_THAT(StoredIds(), IsEmpty()) << "the next journey begins";

  // Completing the journey by hand wins nothing.
  Restart();
  journey->generalSagaLevel = 39;
  JourneyState::SetJourneyCompleted(false);
  Start();
  JourneyState::SetJourneyCompleted(true);
  JourneyEvents::Get().CurrentLevelSetByHand.Raise();
  Restart();
  // Set again for the new run, so that this start sees the progress that was settled by hand.
  JourneyState::SetJourneyCompleted(true);
  Start();
  EXPECT_THAT(StoredIds(), IsEmpty());
}

// Reads a level's chest as it starts, before the schedule's provider would if it were a service started in turn.
struct EarlyChestReader : IStartable {
  explicit EarlyChestReader(Container& container) : config(container.Resolve<ISagaChestConfigDataProvider>()) {}
  void Start() override { chestAtStart = config->TryGetAndValidateChestDataForLevel(1).has_value(); }

  std::shared_ptr<ISagaChestConfigDataProvider> config;
  bool chestAtStart = false;
};

TEST_F(SagaChestAwarderTest, TheCachedScheduleIsInPlaceBeforeAnyServiceStarts) {
  const std::string url = "https://cdn.test/saga_rewards_config.json";
  // The path at which the downloader keeps its copy for this address. A file written there stands
  // in for an earlier download.
  const auto file = Corvane::FileDownloader::Instance().LocalFilenameForUrl(url);
  Files::CreateFolder(file.parent_path());
  Files::Write(file, R"({"chests":[{"reward":)" + ChestJson(5, "3") + R"(,"levels_milestones":[1]}]})");
  PreferencesSaveService().SetString("saga_chest_rewards_url", url);
  // The file and the saved address have to be in place before the scope starts. The reader is
  // registered ahead of the installer, so a schedule loaded only in a service's Start could come
  // too late for it.
  StartScope([this](Container& builder) {
    builder.Register<EarlyChestReader>();
    builder.Register<PreferencesSaveService>().As<ISaveService>();
    builder.Register<ConfigLoadJobFactory>();
    builder.RegisterInstance(journey).As<IJourneyDataProvider>();
    SagaChestInstaller::Install(builder);
  });
  EXPECT_TRUE(Get<EarlyChestReader>()->chestAtStart);
}

}  // namespace
}  // namespace Kestrel
