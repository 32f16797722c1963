/*
 * Tests how a journey's levels are split into lobby pages and how other code asks which page a
 * level is on. Pages come from the installed levels file or, when that has none or gives
 * impossible counts, from built-in layouts chosen by level count. The pagination state holds pages
 * by journey id, and installing a journey replaces the entry of that journey. The page queries,
 * the data provider and the return-to-lobby decision all work from that state together with the
 * current level index. So a test installs levels first, then sets an index, then asks.
 */
#include "gameplay/core/journey_level.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/lobby_page_queries.h"
#include "meta/journey/saga/lobby_page_grids.h"
#include "shared/data/journey.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Reduces pages to their level counts, in order, so that whole layouts can be compared as plain
// lists.
std::vector<int> LevelCounts(const JourneyPages& pages) {
  std::vector<int> counts;
  for (const auto& page : pages) counts.push_back(page.levelCount);
  return counts;
}

TEST_F(JourneyTest, AJourneyWithoutPagesGetsBuiltInOnesByItsLevelCount) {
  // No value in pages means that no layout is made, as for 0 or -4 levels. The path cells are the
  // cells equal to 1 in each page's grid.
  struct Case {
    int levels;
    std::optional<std::vector<int>> pages;
    std::vector<int> pathCells;
  };
  // The path's length need not match the page's level count. For 250 levels there are five pages
  // of 50, yet their grids hold 51, 52, 48, 50 and 50 path cells.
  const Case cases[] = {
      {0, std::nullopt, {}},
      {-4, std::nullopt, {}},
      {20, std::vector{20}, {20}},
      {32, std::vector{32}, {32}},
      {40, std::vector{40}, {40}},
      {100, std::vector{24, 26, 50}, {24, 26, 50}},
      {250, std::vector{50, 50, 50, 50, 50}, {51, 52, 48, 50, 50}},
      // Its last 20 page levels have no level behind them.
      {30, std::vector{50}, {51}},
  };
  for (const Case& c : cases) {
    const auto pages = CreateLobbyPaginationFromLevelsQry::Execute(c.levels);
    // This has to stop the test on a mismatch, because the pages are dereferenced right after it.
    ASSERT_EQ(pages.has_value(), c.pages.has_value()) << c.levels;
    if (!pages) continue;
    EXPECT_EQ(LevelCounts(*pages), *c.pages) << c.levels;
    std::vector<int> pathCells;
    for (const auto& page : *pages) {
      ASSERT_EQ(page.grid.size(), LobbyPaginationGridDataModel::kPageCells) << c.levels;
      EXPECT_TRUE(std::ranges::all_of(page.grid, [](int cell) { return cell == 0 || cell == 1; }));
      pathCells.push_back(std::ranges::count(page.grid, 1));
    }
    EXPECT_EQ(pathCells, c.pathCells) << c.levels;
  }
  // A count without a layout of its own, such as 30, falls back to one page of 50 and logs it. A
  // count with one, such as 100, logs nothing.
  EXPECT_TRUE(Logged("NOT IMPLEMENTED YET!!!! -> levelCount: 30"));
  EXPECT_FALSE(Logged("levelCount: 100"));
  // The top row comes first: the first 20-level grid's path starts on its second row.
  EXPECT_EQ(CreateLobbyPaginationFromLevelsQry::Execute(20)->front().grid[12], 1);
}

// Starts each test with two stored journeys, the first of them current and no levels file
// installed, so there are no pages until a test adds some.
struct JourneyPagesTest : JourneyTest {
  void SetUp() override {
    Fresh();
    StoreEvents({Event(1, "1"), Event(2, "2")});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
  }
  static void Install(const std::string& levels, int journeyId = 1) {
    JourneyState::SetGameServerJourneyDataModelFromResources(JourneyFiles::ReadLevels(levels), journeyId, true);
  }
  // No pages reads as an empty list, which lets tests compare without checking for a missing value
  // first.
  static std::vector<int> Current() {
    const auto pages = JourneyPaginationState::CurrentJourneyPagination();
    return pages ? LevelCounts(*pages) : std::vector<int>();
  }
};

TEST_F(JourneyPagesTest, TheCurrentJourneysPagesComeFromTheLevelsFileInForce) {
  EXPECT_FALSE(JourneyPaginationState::CurrentJourneyPagination());
  // The lobby's copy from an older file of the journey is replaced by the installed file's pages.
  JourneyPaginationState::AddPaginationDataFromJourney(JourneyFiles::ReadLevels(Levels(10, {10})).get(), 1);
  EXPECT_EQ(Current(), std::vector{10});
  Install(Levels(50, {24, 26}));
  EXPECT_EQ(Current(), (std::vector{24, 26}));
  EXPECT_EQ(JourneyPaginationState::CurrentJourneyId(), 1);

  struct Case {
    int level, pageBefore, page;
  };
  // With pages of 24 and 26, levels 0 to 23 are on page 0 and 24 to 49 on page 1. GetPagination
  // gives the last page that lies wholly before the level, so level 23 gives -1 and level 24 gives
  // 0. Level 50 is past the end and gives -1 from both.
  for (const Case c : {Case{0, -1, 0}, {23, -1, 0}, {24, 0, 1}, {49, 0, 1}, {50, -1, -1}}) {
    EXPECT_EQ(JourneyPaginationState::GetPagination(c.level), c.pageBefore) << c.level;
    EXPECT_EQ(GetPageIdxBasedOnLevelIdxQry::Execute(c.level), c.page) << c.level;
  }
  JourneyState::SetCurrentLevelIndex(30);
  EXPECT_EQ(JourneyDataProvider().CurrentPageIndex(), 1);

  // Without pages of its own, the journey gets the built-in ones.
  Install(Levels(100));
  EXPECT_EQ(Current(), (std::vector{24, 26, 50}));
}

// A damaged levels file may give its pages any count, as far as the largest int, which summing them overflowed.
TEST_F(JourneyPagesTest, PagesOfMoreLevelsThanAnySagaAreLaidOutAfresh) {
  // The second case shows that a single page above the limit is enough for the whole layout to be
  // dropped. The 50 levels then get the built-in single page.
  for (const std::vector<int>& pages : {std::vector{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                                        std::vector{20, kMostSagaLevels + 1}}) {
    Install(Levels(50, pages));
    EXPECT_EQ(Current(), std::vector{50}) << pages.back();
  }
  EXPECT_TRUE(Logged("a page holds more levels than any saga: the pages are laid out afresh"));
  // These pages cover 40 of the 50 levels and are kept, so only an impossible count leads to a new
  // layout, not a sum that falls short.
  Install(Levels(50, {20, 20}));
  EXPECT_EQ(Current(), (std::vector{20, 20})) << "pages that do not add up to the levels are the file's own";
}

TEST_F(JourneyPagesTest, AListWithoutPagesNeitherAddsNorReplacesOne) {
  const auto none = JourneyFiles::ReadLevels(Levels(5));
  JourneyPaginationState::AddPaginationDataFromJourney(none.get(), 7);
  EXPECT_FALSE(JourneyPaginationState::GetJourneyPagination(7));
  // The raw pointer is good only until this statement ends, when the levels object is released.
  // The later checks still find the page of 5, so the state does not rely on that object.
  JourneyPaginationState::AddPaginationDataFromJourney(JourneyFiles::ReadLevels(Levels(5, {5})).get(), 7);
  JourneyPaginationState::AddPaginationDataFromJourney(none.get(), 7);
  EXPECT_TRUE(Logged("[AddPaginationDataFromJourney] -> paginationData is null for 7"));
  JourneyPaginationState::AddPaginationDataFromJourney(nullptr, 7);
  EXPECT_TRUE(Logged("[AddPaginationDataFromJourney] -> 7 -> journey is null"));
  EXPECT_EQ(LevelCounts(*JourneyPaginationState::GetJourneyPagination(7)), std::vector{5});
}

TEST_F(JourneyPagesTest, AfterTheLastJourneyTheFinishedOneDoesNotReadAsNext) {
  // Journey 2's pages are added while it is still the next journey, so the same entry can be
  // looked for again once it has become the current one.
  JourneyPaginationState::AddPaginationDataFromJourney(JourneyFiles::ReadLevels(Levels(8, {8})).get(), 2);
  EXPECT_EQ(JourneyPaginationState::NextJourneyId(), 2);
  EXPECT_TRUE(JourneyPaginationState::NextJourneyPagination());

  // The completed mark is stored before a new journey is asked for, since journey 1 would
  // otherwise still be open to choice.
  MarkCompleted(1);
  ActivationJourneyState::Clear();
  JourneyGameServerState::JourneyCompletedGetNewJourney();
  EXPECT_EQ(JourneyPaginationState::CurrentJourneyId(), 2);
  EXPECT_EQ(Current(), std::vector{8});
  // With no third journey there is no next one. The answer has to be -1 and no pages, rather than
  // the journey that was just finished.
  EXPECT_EQ(JourneyPaginationState::NextJourneyId(), -1);
  EXPECT_FALSE(JourneyPaginationState::NextJourneyPagination());
}

TEST_F(JourneyPagesTest, TheLastLevelOfAPageIsKnownToTheProvider) {
  // One provider is made before any pages exist and is used throughout, so it must look up the
  // pages and the level index on every call.
  const JourneyDataProvider provider;
  EXPECT_FALSE(provider.IsCurrentLevelLastInPage()) << "no pages";
  Install(Levels(50, {24, 26}));
  struct Case {
    int level;
    bool last;
  };
  // Pages of 24 and 26 end at indexes 23 and 49, because indexes start at 0 and the second page
  // ends at 24 + 26 - 1.
  for (const Case c : {Case{0, false}, {22, false}, {23, true}, {24, false}, {49, true}}) {
    JourneyState::SetCurrentLevelIndex(c.level);
    EXPECT_EQ(provider.IsCurrentLevelLastInPage(), c.last) << c.level;
  }
  JourneyPagesPtr pages;
  EXPECT_TRUE(provider.TryGetJourneyPaginationData(1, pages));
  EXPECT_EQ(pages->size(), 2u);
  EXPECT_FALSE(provider.TryGetJourneyPaginationData(2, pages));
  EXPECT_EQ(provider.PageColumnsNumber() * provider.PageRowsNumber(), 100);
}

TEST_F(JourneyTest, AWinReturnsToTheLobbyAfterTheLastLevelOfAPageOrOfTheJourney) {
  struct Case {
    std::vector<int> pages;
    std::vector<int> returningLevels;
  };
  // Pages of 2, 3 and 1 end at levels 1, 4 and 5. A single page of 2 ends at level 1, and level 5
  // still returns to the lobby because it ends the journey, although no page reaches that far.
  for (const auto& [pages, returning] :
       {Case{{}, {5}}, Case{{6}, {5}}, Case{{2, 3, 1}, {1, 4, 5}}, Case{{2}, {1, 5}}}) {
    // Each case starts from fresh data, so pages from the case before cannot affect it.
    PlayJourney(Levels(6, pages));
    for (int level = 0; level < 6; ++level) {
      JourneyState::SetCurrentLevelIndex(level);
      const bool expected = std::ranges::find(returning, level) != returning.end();
      EXPECT_EQ(GetShouldReturnToLobbyAfterGameSuccessQry::Execute(), expected)
          << "level " << level << " on pages " << Join(pages, ",");
    }
  }
}

}  // namespace
}  // namespace Testing
