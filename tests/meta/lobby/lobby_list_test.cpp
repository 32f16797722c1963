/*
 * Builds the lobby's page list over a saga of three journeys and checks which pages it holds,
 * where it opens, how it scrolls and what follows a finished page or journey. The fixture writes
 * the event, saga and levels files first; a test then caches the art it wants, sets the progress
 * with Play and calls Open, and that order matters because the list is built from the state it
 * finds. After that the tests raise events on LobbyJourneyEvents, let time run, and read the
 * result from the controller or the shared static states. Two tests drive the pagination dots
 * without any list.
 */
#include "engine/di/lifetime_scope.h"
#include "meta/journey/awards/award_views.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/lobby_page_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/animations/pagination_indicator.h"
#include "meta/lobby/list/lobby_journey_list_ctrl.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "shared/content/network_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/shell/popup_sequence.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/test_bundles.h"

namespace Kestrel {
namespace {

using Testing::JourneyTest;

// Journeys 1, 2 and 3 of 3, 2 and 4 pages of ten levels: the first two finished, the third in progress.
struct LobbyList : Testing::BundleTest {
  LobbyList() {
    NetworkState::SetIsOfflineMode(false);
    List({"j1-main", "j2-main", "j3-main"});
    JourneyTest::StoreEvents({Event(1), Event(2), Event(3)});
    // The page counts 3, 2 and 4 must agree with the pairs in the loop below, which write the
    // levels files with the same number of pages.
    JourneyTest::StoreSaga(3, 3, 0, 50,
                           fmt::format("[{},{},{}]", Saga(1, true, 3), Saga(2, true, 2), Saga(3, false, 4)), 2);
    // Each page's medallion is named after its journey.
    for (const auto& [id, pages] : {std::pair{1, 3}, {2, 2}, {3, 4}}) {
      // Ten levels a page, so journey 3 gets 40 levels in four pages: 0 to 9, 10 to 19, 20 to 29
      // and 30 to 39. The tests choose their levels by these bounds.
      std::string levels = JourneyTest::Levels(10 * pages, std::vector<int>(pages, 10), id);
      const std::string name = fmt::format(R"("awardImageName":"medal-{}",)", id);
      // After an insertion the key found has moved right by name.size(). The extra 1 steps past
      // its opening quote, so the next search cannot match the same key again and loop for ever.
      for (size_t at = 0; (at = levels.find(R"("levelCount")", at)) != std::string::npos; at += name.size() + 1)
        levels.insert(at, name);
      JourneyTest::Write(fmt::format("journey-file-caches/journey-{}.json", id), levels);
    }
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    // A page's reveal waits for the pop-ups; there are none.
    Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("AppScope");
      node.Add<LifetimeScope>().configure = [](Container& builder) {
        builder.Register<NoPopups>().As<IPopupSequenceCtrl>();
      };
      return node;
    });
  }
  // Answering false to every state means that code which asks first has no sequence to wait for.
  struct NoPopups : IPopupSequenceCtrl {
    void TryTriggerPopupSequence(const std::string&) override {}
    bool PopupSequenceWillRunOnState(const std::string&) override { return false; }
  };
  // The one id serves as event id, sequence number, bundle number and levels file id: Event(2)
  // names j2-main and levels file 2. Doubled braces are fmt's way of writing a literal brace.
  static std::string Event(int id) {
    return fmt::format(R"({{"id":{0},"sequence_number":{0},"asset_bundle_main":"j{0}-main",)"
                       R"("config":{{"levels_file_id":{0}}}}})",
                       id);
  }
  // The bool is formatted as true or false without quotes, which is valid JSON as it stands.
  static std::string Saga(int id, bool completed, int pages) {
    return fmt::format(R"({{"journeyId":{0},"sequenceIdx":{0},"assetBundleMain":"j{0}-main",)"
                       R"("assetBundleRewards":"j{0}-rewards","pageCount":{1},"isCompleted":{2}}})",
                       id, pages, completed);
  }
  // Makes journey 3 the current one from its cached levels file, then sets the level and the last
  // page seen, both counted from 0 within that journey. A lastSeenPage of -1 means that none has
  // been seen. Call it before Open, as the opening page depends on these values.
  void Play(int level, int lastSeenPage) {
    JourneyState::SetGameServerJourneyDataModelFromCache(
        JourneyFiles::ReadLevels(JourneyTest::Read("journey-file-caches/journey-3.json")), 3, true);
    JourneyState::SetCurrentLevelIndex(level);
    JourneyState::SetLobbyLastSeenPageIdx(lastSeenPage);
  }
  // Serves the bundle and then downloads it, so that it is in the cache before a list is built. A
  // test leaves a journey's art missing simply by not calling this for it.
  void Cache(const std::string& id) {
    Serve(id);
    Download(id);
  }
  // The page list as the lobby builds it, in a view of three pages.
  LobbyJourneyRecyclableScrollRectCtrl& Open() {
    // The view is 1080 wide and the spacing 360, which gives 1080 / 360 = 3 pages in view.
    Node& node = Root().AddChild("Pages").Place({}, {1080, 800});
    auto& list = node.Add<LobbyJourneyRecyclableScrollRect>();
    list.content = node.AddChild("Content");
    list.spacing = 360;
    list.cellTemplate = [](Node& parent) -> Node& {
      Node& page = parent.AddChild("Page").Place({}, {300, 300});
      auto& cell = page.Add<LobbyJourneyPageCtrl>();
      auto& visual = page.Add<LobbyJourneyPageVisualCtrl>();
      visual.lockedObj = page.AddChild("Lock");
      visual.gridAlphaMapCtrl = page.Add<LobbyJourneyPageGridAlphaMapCtrl>();
      cell.visualCtrl = visual;
      return page;
    };
    // The controller gets its list before any frame runs. The pages and the opening position can
    // be read once the two frames have passed.
    auto& ctrl = node.Add<LobbyJourneyRecyclableScrollRectCtrl>();
    ctrl._recyclableScrollRect = list;
    RunFrames(2);
    return ctrl;
  }
  // Gives one id for each page, not for each journey, so the repeats show the page count: 2, 2
  // stands for a journey of two pages. The offline page shows up as 0.
  static std::vector<int> JourneysOf(const LobbyJourneyRecyclableScrollRectCtrl& ctrl) {
    std::vector<int> ids;
    for (const auto& record : ctrl.lobbyJourneyPages) ids.push_back(record->JourneyId());
    return ids;
  }
};

TEST_F(LobbyList, ListsFinishedJourneysThenTheCurrentOneAndOpensOnItsFirstUnseenPage) {
  for (const char* id : {"j1-main", "j2-main", "j3-main"}) Cache(id);
  // Level 25 is on page 2 of journey 3 (levels 20 to 29), and page 1 is the last one seen.
  // Journeys 1 and 2 fill indices 0 to 4, so the list should open at 5 + 2 = 7.
  Play(25, 1);
  auto& ctrl = Open();
  EXPECT_EQ(JourneysOf(ctrl), (std::vector{1, 1, 1, 2, 2, 3, 3, 3, 3}));
  EXPECT_EQ(ctrl.lobbyLastSeenPageIndex, 7);
  const auto& pages = ctrl.lobbyJourneyPages;
  EXPECT_TRUE(pages[0]->isFirstPage);
  EXPECT_FALSE(pages[0]->leftConnector);
  EXPECT_TRUE(pages[1]->leftConnector);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(pages[i]->totalDataIndex, i);
    // The journey in progress starts at index 5, after the 3 + 2 pages of the finished ones.
    EXPECT_EQ(pages[i]->activeJourney, i >= 5) << i;
    EXPECT_EQ(pages[i]->isFinalPage, i == 8) << i;
    EXPECT_EQ(pages[i]->rightConnector, i == 8) << i;
    // Only the page that the list opens on is marked for synchronous loading.
    EXPECT_EQ(pages[i]->forceSynchronousLoad, i == 7) << i;
  }
  // Two ways of counting meet here: 7 is the place in the whole list, 2 the place within journey
  // 3.
  EXPECT_EQ(pages[7]->journeyPageIndex, 2);
  EXPECT_EQ(ctrl._recyclableScrollRect->MiddleIndex(), 7);
  EXPECT_EQ(RecyclingLobbyJourneyState::CurrentlyViewedJourneyId(), 3);
  EXPECT_EQ(RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue(), 2);
}

TEST_F(LobbyList, AFinishedJourneyWithoutItsArtIsLeftOutAndFetched) {
  Cache("j2-main");
  Cache("j3-main");
  Play(0, -1);
  // Forgets the requests made while caching, so that a match for j1-main below can only come from
  // the list.
  requests.clear();
  auto& ctrl = Open();
  // Indices are given after the missing journey is dropped: journey 2 takes 0 and 1, journey 3
  // takes 2 to 5, and the first-page mark moves to journey 2.
  EXPECT_EQ(JourneysOf(ctrl), (std::vector{2, 2, 3, 3, 3, 3}));
  EXPECT_TRUE(ctrl.lobbyJourneyPages[0]->isFirstPage);
  EXPECT_EQ(ctrl.lobbyJourneyPages[5]->totalDataIndex, 5);
  EXPECT_EQ(ctrl.lobbyLastSeenPageIndex, 2) << "the first page of the journey in progress";
  RunFrames(10);
  EXPECT_TRUE(std::ranges::any_of(requests, [](const std::string& url) { return Contains(url, "j1-main"); }));
}

TEST_F(LobbyList, ACurrentJourneyThatCannotShowEndsTheListOnTheOfflinePage) {
  for (const char* id : {"j1-main", "j2-main"}) Cache(id);
  // The art of journey 3 is not cached. Unlike a finished journey it is not just left out: one
  // page with journey id 0 takes its place at index 3 + 2 = 5, and the list opens there.
  Play(0, -1);
  auto& ctrl = Open();
  EXPECT_EQ(JourneysOf(ctrl), (std::vector{1, 1, 1, 2, 2, 0}));
  EXPECT_TRUE(ctrl.lobbyJourneyPages.back()->isOfflinePage);
  EXPECT_EQ(ctrl.lobbyLastSeenPageIndex, 5);
  EXPECT_EQ(RecyclingLobbyJourneyState::CurrentlyViewedJourneyId(), 0);
}

TEST_F(LobbyList, TheViewedJourneyMovesTheDotsUntilTheJourneyIsFullyRevealed) {
  Cache("j3-main");
  // Level 12 is on page 1, so page 0 with its levels 0 to 9 is the one completed page.
  Play(12, 0);
  Node& node = Root().AddChild("Viewed");
  auto& viewed = node.Add<RecyclingLobbyJourneyPrimaryViewedJourneyCtrl>();
  Node& dots = node.AddChild("Dots");
  auto& indicator = dots.Add<RecyclingLobbyJourneyPaginationIndicatorCtrl>();
  indicator.pageContainer = dots;
  // Fewer dots than the journey's four pages, so the indicator has to make two more from the
  // template.
  indicator.paginationPrewarmAmount = 2;
  indicator.pageTemplate = [](Node& parent) -> Node& {
    Node& dot = parent.AddChild("Dot");
    auto& item = dot.Add<RecyclingLobbyJourneyPaginationItemCtrl>();
    item.completedObj = dot.AddChild("Completed").SetActive(false);
    item.selectedObj = dot.AddChild("Selected").SetActive(false);
    item.rightConnectorObj = dot.AddChild("Connector").SetActive(false);
    return dot;
  };
  viewed.paginationIndicatorCtrl = indicator;
  RunFrames();
  int changes = 0;
  LobbyJourneyEvents::Get().ViewedJourneyChanged.Subscribe(node, [&](int) { ++changes; });
  // Writes one word for each active dot, done or open, followed by a dash where its connector to
  // the next dot shows and a space where it does not. Inactive dots are skipped, as the indicator
  // may hold more than the journey needs.
  const auto looks = [&] {
    std::string text;
    for (const auto& item : indicator.JourneyPaginationItemCtrls())
      if (item->GetNode().IsActiveSelf())
        text += std::string(item->completedObj->IsActiveSelf() ? "done" : "open") +
                (item->rightConnectorObj->IsActiveSelf() ? "-" : " ");
    return text;
  };

  // Setting the same id twice must raise ViewedJourneyChanged once, for the change alone.
  RecyclingLobbyJourneyState::SetCurrentlyViewedJourneyId(3);
  RecyclingLobbyJourneyState::SetCurrentlyViewedJourneyId(3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(looks(), "done-open-open-open ") << "four dots from two prewarmed; the page before the level's is done";
  RecyclingLobbyJourneyState::SetCurrentlyViewedJourneyId(0);
  EXPECT_FALSE(dots.IsActiveSelf()) << "the offline page hides the dots";
  RecyclingLobbyJourneyState::SetCurrentlyViewedJourneyId(3);
  EXPECT_TRUE(dots.IsActiveSelf());

  LobbyJourneyEvents::Get().CurrentJourneyFullyRevealed.Raise();
  EXPECT_EQ(looks(), "done-done-done-done ");
  // Journey 1 has three pages, so four dots in the text prove that the indicator did not switch to
  // it.
  RecyclingLobbyJourneyState::SetCurrentlyViewedJourneyId(1);
  EXPECT_EQ(looks(), "done-done-done-done ") << "the dots stay on the journey being revealed";
}

TEST_F(LobbyList, TheDotsShowTheirSpinnersUntilTheJourneysMedallionsArrive) {
  Cache("j3-main");
  Play(12, 0);
  Node& dots = Root().AddChild("Dots");
  auto& indicator = dots.Add<RecyclingLobbyJourneyPaginationIndicatorCtrl>();
  indicator.pageContainer = dots;
  indicator.pageTemplate = [](Node& parent) -> Node& {
    Node& dot = parent.AddChild("Dot");
    auto& item = dot.Add<RecyclingLobbyJourneyPaginationItemCtrl>();
    item.loadedContainer = dot.AddChild("Loaded").SetActive(false);
    item.loadingSpinnerContainer = dot.AddChild("Spinner");
    Node& medallion = item.loadedContainer->AddChild("Medallion");
    item.awardImageCtrl = medallion.Add<AwardImageCtrl>();
    item.awardImageCtrl->mainImage = medallion.AddChild("Picture").SetActive(false).Add<Image>().GetNode();
    return dot;
  };
  RunFrames();
  // The order of the checks matters: a turning spinner counts before the picture, and a missing
  // sprite before the picture's visibility. So "hidden" means that the sprite has arrived but its
  // node is off.
  const auto looks = [&] {
    std::string text;
    for (const auto& item : indicator.JourneyPaginationItemCtrls()) {
      if (!item->GetNode().IsActiveSelf()) continue;
      const Image& picture = *item->awardImageCtrl->mainImage->Get<Image>();
      text += item->loadingSpinnerContainer->IsActiveSelf()     ? "spin "
              : !picture.sprite                                 ? "none "
              : item->awardImageCtrl->mainImage->IsActiveSelf() ? "shown "
                                                                : "hidden ";
    }
    return text;
  };

  indicator.SetJourneyId(3);
  RunFrames(3);
  EXPECT_EQ(looks(), "spin spin spin spin ") << "the rewards bundle is still to come";
  // The rewards bundle has to be listed and served before it can be downloaded. Its atlas holds
  // medal-3, the name that the constructor wrote into the pages of journey 3, and AddBundle then
  // makes the loaded bundle known to the waiting dots.
  List({"j1-main", "j2-main", "j3-main", "j3-rewards"});
  Serve("j3-rewards", Testing::AtlasFiles("Award", "medal-3"));
  Download("j3-rewards");
  VisualDataAssetBundleState::AddBundle("j3-rewards", Bundles().LoadCachedAssetBundle("j3-rewards"));
  RunFrames(5);
  EXPECT_EQ(looks(), "shown hidden hidden hidden ") << "only the finished page's medallion shows";

  // A journey whose rewards never come: its dots keep spinning, and are cleared of the last journey's pictures.
  indicator.SetJourneyId(2);
  // Journey 2 has two pages, so two of the four dots are parked. The text leaves those out, which
  // is why the loop below checks the sprite of every dot.
  RunFrames(3);
  EXPECT_EQ(looks(), "spin spin ");
  for (const auto& item : indicator.JourneyPaginationItemCtrls())
    EXPECT_FALSE(item->awardImageCtrl->mainImage->Get<Image>()->sprite) << "a parked dot keeps no picture";
}

TEST_F(LobbyList, AnAnimatedScrollIsClampedAndOnlyTheLatestOneCompletes) {
  for (const char* id : {"j1-main", "j2-main", "j3-main"}) Cache(id);
  // Opens on index 5, the first page of journey 3, in a list with indices 0 to 8.
  Play(0, -1);
  LobbyJourneyRecyclableScrollRect& list = *Open()._recyclableScrollRect;
  std::string completed;
  // The callback runs after this lambda has returned, so it keeps its own copy of the name and
  // refers only to the string that outlives the scroll.
  const auto scroll = [&](int index, std::string name) {
    list.ScrollToIndex(index, [&completed, name] { completed += name + " "; });
  };
  struct Case {
    int index, centred;
  };
  // Out-of-range targets end at the nearest page, 42 at 8 and -3 at 0, and their callbacks still
  // run.
  for (const Case c : {Case{42, 8}, {-3, 0}, {4, 4}}) {
    scroll(c.index, std::to_string(c.index));
    EXPECT_TRUE(list.scrolling);
    EXPECT_FALSE(list.horizontal) << "the player cannot drag it meanwhile";
    RunSeconds(1);
    EXPECT_FALSE(list.scrolling);
    EXPECT_EQ(list.MiddleIndex(), c.centred) << c.index;
  }
  EXPECT_EQ(completed, "42 -3 4 ");

  // The list already rests on 4 from the last case, so the callback runs within the call, before
  // any frame.
  scroll(4, "same");
  EXPECT_EQ(completed, "42 -3 4 same ") << "already centred: at once";
  // Five frames leave this scroll unfinished when the next one starts. Its callback is dropped,
  // not run early or late.
  scroll(8, "replaced");
  RunFrames(5);
  scroll(1, "latest");
  RunSeconds(1);
  EXPECT_EQ(completed, "42 -3 4 same latest ");
  EXPECT_EQ(list.MiddleIndex(), 1);
  EXPECT_TRUE(list.horizontal);
}

TEST_F(LobbyList, AFinishedPageMovesTheListOnToTheNextPage) {
  for (const char* id : {"j1-main", "j2-main", "j3-main"}) Cache(id);
  // The level is on page 1, but no page has been seen, so the list opens on page 0 of journey 3,
  // index 5, and has a page to move on to.
  Play(12, -1);
  auto& ctrl = Open();
  auto& list = *ctrl._recyclableScrollRect;
  list.SetSnappingEnabled(true);
  EXPECT_EQ(list.MiddleIndex(), 5);
  std::string heard;
  auto& events = LobbyJourneyEvents::Get();
  events.NewJourneyPageBeingRevealed.Subscribe(ctrl, [&] { heard += "revealing "; });
  events.NewJourneyPageFinishedRevealing.Subscribe(ctrl, [&] { heard += "finished "; });
  // Raised by hand with the cell of index 5, in place of a played reveal. Snapping goes off while
  // the list moves itself and must be on again at the end.
  events.LobbyGridRevealComplete.Raise(list.GetCellFromDataIndex(5));
  EXPECT_EQ(heard, "revealing ");
  EXPECT_FALSE(list.SnappingEnabled());
  // Taken from the controller's delay and the list's scroll time, plus 0.2 s to spare, so the test
  // follows a change to either.
  RunSeconds(ctrl.delayAfterReveal + list.scrollDuration + 0.2);
  EXPECT_EQ(heard, "revealing finished ");
  EXPECT_EQ(list.MiddleIndex(), 6);
  EXPECT_TRUE(list.SnappingEnabled());
}

TEST_F(LobbyList, AFinishedJourneyWithNothingLeftToRevealMovesOnByItselfASecondLater) {
  for (const char* id : {"j1-main", "j2-main", "j3-main"}) Cache(id);
  // Level 39 is the last of 40 and its page 3 is already seen, so no cell or page reveal is left
  // that could trigger the next step. The checks at 0.8 s and 1.2 s enclose the one-second wait.
  Play(39, 3);
  JourneyState::SetJourneyCompleted(true);
  int revealing = 0;
  LobbyJourneyEvents::Get().NewJourneyBeingRevealed.Subscribe(Root(), [&] { ++revealing; });
  Open();
  RunSeconds(0.8);
  EXPECT_EQ(revealing, 0);
  RunSeconds(0.4);
  EXPECT_EQ(revealing, 1);
}

TEST_F(LobbyList, TheLastPageOfTheLastJourneyReloadsTheLobbyInsteadOfRevealingAnother) {
  for (const char* id : {"j1-main", "j2-main", "j3-main"}) Cache(id);
  // Page 2 is the last one seen, so page 3, at list index 8, still has its reveal ahead.
  Play(39, 2);
  JourneyState::SetJourneyCompleted(true);
  SagaState::SetCurrentJourneyCompleted(true);  // The saga has no journey left.
  int revealing = 0, reloads = 0;
  LobbyJourneyEvents::Get().NewJourneyBeingRevealed.Subscribe(Root(), [&] { ++revealing; });
  JourneyEvents::Get().ForceReloadLobby.Subscribe(Root(), [&] { ++reloads; });
  auto& ctrl = Open();
  LobbyJourneyPageRevealState::Get().PagesToReveal = 1;  // The page's own reveal is under way.
  LobbyJourneyEvents::Get().LobbyGridRevealComplete.Raise(ctrl._recyclableScrollRect->GetCellFromDataIndex(8));
  RunSeconds(2);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(revealing, 0);
  // One past the last page index 3, so no page of the journey counts as unseen.
  EXPECT_EQ(JourneyState::LobbyLastSeenPageIdx(), 4);
}

TEST_F(LobbyList, ANextJourneyThatNeverArrivesReloadsTheLobbyWithinThirtySeconds) {
  for (const char* id : {"j1-main", "j2-main", "j3-main"}) Cache(id);
  Play(0, -1);
  Open();
  // The flag stays on for the whole test, so only the time limit can end the wait.
  // JustLoadedNewJourney serves as the sign of the reload: off at 29 s, on by 31 s.
  LobbyJourneyPageRevealState::Get().WaitingOnJourneyDataSet = true;  // Its levels file never comes.
  LobbyJourneyEvents::Get().LobbyJourneyRevealComplete.Raise();
  RunSeconds(29);
  EXPECT_FALSE(SagaState::Get().JustLoadedNewJourney) << "still waiting";
  RunSeconds(2);
  EXPECT_TRUE(SagaState::Get().JustLoadedNewJourney) << "the lobby reloaded";
}

TEST_F(LobbyList, ANextJourneyWhoseLevelsLoadEndsWithoutAJourneyReloadsTheLobbyAtOnce) {
  for (const char* id : {"j1-main", "j2-main", "j3-main"}) Cache(id);
  Play(0, -1);
  Open();
  LobbyJourneyPageRevealState::Get().WaitingOnJourneyDataSet = true;
  LobbyJourneyEvents::Get().LobbyJourneyRevealComplete.Raise();
  RunFrames(2);
  // Confirms the starting point: with a journey model still present, clearing the flag below would
  // look like a successful load.
  ASSERT_FALSE(JourneyState::GetJourneyDataModel()) << "the finished journey's levels are gone";
  // The levels file failed and no stored copy gave a journey: the load ends all the same.
  LobbyJourneyPageRevealState::Get().WaitingOnJourneyDataSet = false;
  // Two frames, far short of the thirty-second limit, so the reload must come from the ended load
  // and not from the timeout.
  RunFrames(2);
  EXPECT_TRUE(SagaState::Get().JustLoadedNewJourney) << "the lobby reloaded";
  EXPECT_TRUE(Logged("the new journey did not arrive"));
}

}  // namespace
}  // namespace Kestrel
