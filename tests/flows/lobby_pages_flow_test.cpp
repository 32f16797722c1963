#include "engine/audio/audio.h"
#include "engine/io/files.h"
#include "engine/render/bitmap.h"
#include "engine/ui/group.h"
#include "engine/ui/input.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/journey/core/journey_state.h"
#include "meta/lobby/animations/award_reveals.h"
#include "meta/lobby/animations/journey_reveal.h"
#include "meta/lobby/animations/pagination_indicator.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "meta/lobby/list/lobby_journey_recyclable_scroll_rect.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "meta/lobby/pages/page_grid_cell.h"
#include "shared/palefern/math_utils.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/journey_flow.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

// The lobby's pages of the shipped journeys.
struct LobbyPagesFlow : Testing::JourneyFlow {
  static LobbyJourneyRecyclableScrollRect* Pages() {
    return Scenes::Get().Active()->Root().Find<LobbyJourneyRecyclableScrollRect>();
  }
  static int ViewedPage() { return RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue(); }
  bool Shows(std::string_view text) {
    const auto texts = game->State()["texts"].As<std::vector<std::string>>();
    return std::ranges::find(texts, text) != texts.end();
  }
};

TEST_F(LobbyPagesFlow, TheLobbyOpensOnThePageInPlayAndTheFingerOrTheWheelTurnsThePages) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Pages());
  EXPECT_EQ(ViewedPage(), 0);
  EXPECT_EQ(RecyclingLobbyJourneyState::CurrentlyViewedJourneyId(), 1);

  Run("reach journey 14");
  Run("reach lobby");
  ASSERT_TRUE(Pages());
  EXPECT_EQ(ViewedPage(), 1) << "level 14 is on the second page";

  // A drag of two thirds of a page to the left glides on to the next page.
  game->DragBetween({700, 960}, {100, 960}, 20);
  game->Wait(1.5);
  EXPECT_EQ(ViewedPage(), 2);
  game->DragBetween({300, 960}, {900, 960}, 20);
  game->Wait(1.5);
  EXPECT_EQ(ViewedPage(), 1);
  Input::Get().QueueWheel({540, 960}, {0, -1});  // One notch down, which a sideways list takes as right.
  game->Wait(1.5);
  EXPECT_EQ(ViewedPage(), 2);
  Run("monkey 200");
  Run("reach lobby");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The next journey's teaser stands beyond the journey's last page, and its icon lies on a page of art that the
// journey's pages do not draw. That page is prepared while the teaser waits beyond the edge, so that it is not uploaded
// whole in the frame that a drag first brings the teaser in.
TEST_F(LobbyPagesFlow, TheNextJourneysTeaserHasItsArtPreparedBeforeADragBringsItIn) {
  Start();
  Run("reach journey 14");
  Run("reach lobby");
  const std::shared_ptr<Texture> art = Sprite::Find("lobby/next_journey").texture;
  ASSERT_TRUE(art);
  const auto teaserShows = [] {
    const Node* teaser = Scenes::Get().Active()->Root().FindNode("NextJourneyTeaser");
    if (!teaser || !teaser->IsActive()) return false;
    const Rect shown = teaser->WorldRect();
    return shown.min.x < kScreenSize.x && shown.max.x > 0;
  };
  for (int turn = 0; turn < 4 && !teaserShows(); ++turn) {
    SCOPED_TRACE(ViewedPage());
    EXPECT_TRUE(Testing::PreparesPage(art)) << "ahead of the teaser";
    game->DragBetween({900, 960}, {100, 960}, 20);
    game->Wait(1.5);
  }
  EXPECT_TRUE(teaserShows()) << "beside the journey's last page";
  EXPECT_EQ(ViewedPage(), 3) << "the first journey's fourth page";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(LobbyPagesFlow, WinningAJourneysLastLevelRevealsTheNextJourneyAndTheLobbyReloadsOnIt) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Win(39));
  // The gradient's reveal plays on the next journey's first page, placed behind the last page, and ends the wait. The
  // lobby reloads soon after, so what the reveal shows is taken as it happens.
  const Object listener;
  LobbyPageHandle revealed;
  std::vector<std::string> seen;
  auto& events = LobbyJourneyEvents::Get();
  events.LobbyJourneyReveal.Subscribe(listener, [&](const LobbyPageHandle& page) {
    revealed = page;
    const LobbyJourneyPageVisualCtrl* visual = page ? page->PageVisualCtrl() : nullptr;
    if (!visual || !page->GetData()) return seen.push_back("no page");
    seen.push_back(fmt::format("journey {} of reveal {} in {}, veiled {}", page->GetData()->JourneyId(),
                               visual->IsNextJourneyReveal, page->GetNode().Parent()->name,
                               visual->lobbyJourneyRevealItemCtrl->journeyRevealGradientImage->GetNode().IsActive()));
  });
  events.LobbyJourneyRevealComplete.Subscribe(listener, [&] {
    const LobbyJourneyPageVisualCtrl* visual = revealed ? revealed->PageVisualCtrl() : nullptr;
    if (!visual) return seen.push_back("complete without a page");
    const Image& gradient = *visual->lobbyJourneyRevealItemCtrl->journeyRevealGradientImage;
    const auto* animation = Scenes::Get().Active()->Root().Find<LobbyJourneyRevealAnimationCtrl>();
    seen.push_back(fmt::format("complete, veiled {}, by the gradient {}", gradient.GetNode().IsActive(),
                               gradient.material == animation->MaterialInstance()));
  });
  Run("reach lobby");
  ASSERT_TRUE(Await([&] { return seen.size() >= 2; }));
  EXPECT_THAT(seen, testing::ElementsAre("journey 2 of reveal true in NextJourneyReveal, veiled true",
                                         "complete, veiled false, by the gradient true"));
  ASSERT_TRUE(Await([&] { return JourneyId() == 2; }));
  // The reloaded lobby centres the new journey's first page.
  ASSERT_TRUE(Await([] { return RecyclingLobbyJourneyState::CurrentlyViewedJourneyId() == 2; }));
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 0);
  EXPECT_EQ(ViewedPage(), 0);
  EXPECT_EQ(Pages()->MiddleIndex(), 4) << "after the four pages of the first journey";

  // The level button steps back over the finished journey's pages.
  const auto playLevelAlpha = [] { return Scenes::Get().Active()->Root().FindNode("PlayLevel")->Get<Group>()->alpha; };
  EXPECT_EQ(playLevelAlpha(), 1);
  game->DragBetween({300, 960}, {900, 960}, 20);
  game->Wait(1.5);
  EXPECT_LT(playLevelAlpha(), 1);
}

// On the page in view, a player sees at a glance which of its path's cells are won: drawn, they show the picture (or a
// block, while their row is still open), and stand clearly apart from the violet cells of the levels still to win.
TEST_F(LobbyPagesFlow, AWonCellStandsApartFromTheCellsStillToWin) {
  Start();
  Run("reach journey 13");
  Run("reach lobby");
  game->Wait(4);
  ASSERT_EQ(ViewedPage(), 1);
  const LobbyJourneyPageVisualCtrl* page = nullptr;
  for (const Handle<LobbyJourneyPageCtrl>& each : Scenes::Get().FindAll<LobbyJourneyPageCtrl>())
    if (each->GetData() && each->GetData()->journeyPageIndex == 1)
      page = each->GetNode().Get<LobbyJourneyPageVisualCtrl>();
  ASSERT_TRUE(page);
  const Files::Path file = temp.path / "lobby.png";
  ASSERT_TRUE(game->Execute("shot " + file.string())["ok"].As<bool>());
  const auto shot = Bitmap::Decode(Files::Read(file).value_or(""));
  ASSERT_TRUE(shot);
  // The mean colour of a cell's middle, and of the won cells and those still to win but for the next one, which
  // carries the level's number.
  const auto middle = [&](const Node& cell) {
    const Rect rect = cell.WorldRect();
    Vec4 sum{};
    for (int dy = -12; dy <= 12; dy += 6)
      for (int dx = -12; dx <= 12; dx += 6) {
        const Color pixel = shot->At(Vec2i(rect.Center() + Vec2(dx, dy)));
        sum += Vec4(pixel.r, pixel.g, pixel.b, 0) / 25.f;
      }
    return sum;
  };
  std::vector<Vec4> won, toWin;
  for (const Handle<EndlessScrollGridItemCellCtrl>& cell : page->cells) {
    if (cell->journeyLevelIdx < 0 || cell->journeyLevelIdx == 13) continue;
    (cell->journeyLevelIdx < 13 ? won : toWin).push_back(middle(cell->GetNode()));
  }
  ASSERT_GE(won.size(), 3u) << "levels 11 to 13";
  ASSERT_GE(toWin.size(), 5u);
  Vec4 unwon{};
  for (const Vec4& cell : toWin) unwon += cell / static_cast<float>(toWin.size());
  for (std::size_t i = 0; i < won.size(); ++i)
    EXPECT_GT(glm::distance(won[i], unwon), 0.2f) << "won cell " << i << " looks like a cell still to win";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(LobbyPagesFlow, AFinishedPagesMedallionFliesToItsDotAndTheDotPops) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Win(9)) << "the first page's last level";
  Run("reach lobby");
  Node& root = Scenes::Get().Active()->Root();
  LobbyPageHandle firstPage;
  for (const Handle<LobbyJourneyPageCtrl>& page : Scenes::Get().FindAll<LobbyJourneyPageCtrl>())
    if (page->GetData() && page->GetData()->associatedJourney && page->GetData()->journeyPageIndex == 0)
      firstPage = page;
  ASSERT_TRUE(firstPage);
  auto* indicator = root.Find<RecyclingLobbyJourneyPaginationIndicatorCtrl>();
  ASSERT_TRUE(indicator);
  Node& dot = indicator->JourneyPaginationItemCtrls().at(0)->GetNode();
  Node& medallion = root.Find<NewLobbyAwardRevealCtrl>(Search::IncludeInactive)->GetNode();

  // The page's picture reveal ends as the grid reveal ends it; the medallion takes over from there.
  std::optional<Vec2> landedAt;
  LobbyJourneyEvents::Get().LobbyAwardLanded.Subscribe(root, [&](const LobbyPageHandle& page) {
    if (page == firstPage) landedAt = medallion.position;
  });
  LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete.Raise(firstPage);
  ASSERT_TRUE(Await([&] { return landedAt.has_value(); }));
  const Vec2 dotCentre = Palefern::VectorUtils::GetRelativePosition(&dot, medallion.Parent());
  EXPECT_NEAR(landedAt->x, dotCentre.x, 2);
  EXPECT_NEAR(landedAt->y, dotCentre.y, 2);
  game->Wait(0.15);
  EXPECT_GT(dot.scale.x, 1.05f) << "the dot pops as the medallion lands";
  for (const auto& other : indicator->JourneyPaginationItemCtrls())
    if (other.Get() != indicator->JourneyPaginationItemCtrls().at(0).Get())
      EXPECT_FLOAT_EQ(other->GetNode().scale.x, 1);
  game->Wait(1);
  EXPECT_FLOAT_EQ(dot.scale.x, 1);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(LobbyPagesFlow, AfterTheLastJourneyTheLobbyShowsThatMoreAreComingSoon) {
  Start();
  Run("reach lobby");
  for (int journey = 1; journey <= 3; ++journey) {
    SCOPED_TRACE(journey);
    ASSERT_EQ(JourneyId(), journey);
    ASSERT_TRUE(Win(39));
    Run("reach lobby");
    if (journey < 3)
      ASSERT_TRUE(Await([&] { return JourneyId() == journey + 1 && !LobbyState::LobbyAnimationActive(); }));
  }
  ASSERT_TRUE(Await([&] { return Shows(Term("Lobby/ComingSoon")) && !LobbyState::LobbyAnimationActive(); }));
  EXPECT_EQ(Pages()->MiddleIndex(), 12) << "after the twelve pages of the three journeys";
  EXPECT_FALSE(Shows("Play Level 121")) << "no level is left to play";
  // A later start opens on it again, and nothing is revealed twice.
  Start();
  Run("reach lobby");
  game->Wait(3);
  EXPECT_TRUE(Shows(Term("Lobby/ComingSoon")));
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().PagesToReveal, 0);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The page pictures keep the name that the game ships them under when their art changes; what tells a changed bundle
// is its address, which carries its version. A player whose cache holds an older version, under the address that the
// server gave before, has the new one downloaded at the next start, and the old one goes.
TEST_F(LobbyPagesFlow, AChangedPictureBundleReplacesTheOneInTheCache) {
  Start();
  Run("reach lobby");
  const Files::Path versions = options.dataDirectory / "cache" / "AssetBundles" / "harbour-lights-main";
  ASSERT_TRUE(Await([&] { return Files::ListFolders(versions).size() == 1; }));
  const std::string current = Files::ListFolders(versions).front().filename().string(), old(32, '0');
  Quit();

  // As the old version was cached: under another address and another hash.
  const Files::Path records = options.dataDirectory / "files" / "SimpleStorage";
  for (const char* record : {"asset_bundle_config.json", "asset_bundle_manifest_cache.json"}) {
    const std::string text = Files::ReadText(records / record).value_or("");
    const std::size_t at = text.find("/AssetBundles/Android/harbour-lights-main\"");
    ASSERT_NE(at, std::string::npos) << record;
    const std::string address = text.substr(text.rfind('@', at), at - text.rfind('@', at));
    Files::Write(records / record, Replace(Replace(text, address, "@00000000"), current, old));
  }
  std::filesystem::rename(versions / current, versions / old);

  Start();
  Run("reach lobby");
  ASSERT_TRUE(Await([&] { return Files::Exists(versions / current) && !Files::Exists(versions / old); }));
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// Against the stand-in servers over HTTP, so that a download can be held back.
struct ServedLobbyPagesFlow : LobbyPagesFlow {
  ServedLobbyPagesFlow() { options.server = server.Url(); }
  ~ServedLobbyPagesFlow() override { Quit(); }
  Testing::TestServer server;
};

// The second journey in progress, whose art the cache has lost: offline, the lobby shows the offline page; online, it
// shows that page until the art has come, and then reloads once onto the journey's pages.
TEST_F(ServedLobbyPagesFlow, TheSecondJourneyWithoutItsArtWaitsOnTheOfflinePageAndReloadsOnceItArrives) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Win(39));
  Run("reach lobby");
  ASSERT_TRUE(Await([&] { return JourneyId() == 2 && !LobbyState::LobbyAnimationActive(); }));
  Quit();
  ASSERT_TRUE(Files::Delete(options.dataDirectory / "cache" / "AssetBundles" / "meadow-trail-main"));

  // Counted from here on.
  const auto counter = [&](std::string_view text) {
    return [&, text, from = std::ssize(log)] {
      return std::count_if(log.begin() + from, log.end(),
                           [&](const std::string& line) { return Contains(line, text); });
    };
  };
  const auto pagesOfTheSecond = counter("In Progress Journey: 2"), offlinePages = counter("has no art: bundle");
  options.offline = true;
  Start();
  Run("reach lobby");
  game->Wait(3);
  EXPECT_TRUE(Shows(Term("Lobby/Offline")));
  EXPECT_EQ(pagesOfTheSecond(), 0);
  EXPECT_EQ(offlinePages(), 1);
  Quit();

  options.offline = false;
  // Its first tries stall beyond the loading screen's patience, and beyond the download's own, which tries again.
  server.Delay("meadow-trail-main", 10, 2);
  Start();
  Run("reach lobby");
  for (int second = 0; second < 60 && pagesOfTheSecond() == 0; ++second) game->Wait(1);
  ASSERT_EQ(pagesOfTheSecond(), 1) << "the journey's pages, once its art has come";
  EXPECT_EQ(offlinePages(), 2) << "the offline page came first";
  game->Wait(5);
  EXPECT_EQ(pagesOfTheSecond(), 1) << "one reload";
  EXPECT_FALSE(Shows(Term("Lobby/Offline")));
  EXPECT_EQ(RecyclingLobbyJourneyState::CurrentlyViewedJourneyId(), 2);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(LobbyPagesFlow, WithTheJourneyOffTheLobbyHasNoPages) {
  Files::Write(options.remoteConfig, R"({"journeyConfig": {"enabled": false}})");
  Start();
  Run("reach lobby");
  EXPECT_FALSE(Pages());
}

// The first journey's first page, won up to its last level by a player who has not been to the lobby since the start:
// online and offline, as journey 1 ships.
struct LobbyRevealFlow : LobbyPagesFlow, testing::WithParamInterface<bool> {
  LobbyRevealFlow() { options.offline = GetParam(); }
  void WinTheFirstPage() {
    Start();
    Run("reach lobby");
    Run(fmt::format("reach journey {}", FirstPageLevels() - 1));
    JourneyState::SetLobbyLastSeenPageIdx(-1);
    JourneyState::SetLobbyLastSeenCellIdx(-1);
    JourneyState::SetLobbyLastRevealedCellIdx(-1);
    ASSERT_TRUE(Win());
    // Online this level gives a chest, opened here at the end of the game. Left for the lobby, its pop-up would come
    // first there, and `reach lobby`, which waits for the lobby's buttons, would wait out the reveal that follows it.
    ASSERT_TRUE(AwaitButton("ToLobby"));
  }
  static int FirstPageLevels() {
    return JourneyState::GetGameServerJourneyDataModel()->lobbyPaginationGridData.front().levelCount;
  }
  // The level cells of the first page that the lobby shows.
  static std::vector<Handle<EndlessScrollGridItemCellCtrl>> FirstPageCells() {
    std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells;
    for (const auto& cell : Scenes::Get().FindAll<EndlessScrollGridItemCellCtrl>())
      if (cell->IsJourneyLevel() && cell->journeyLevelIdx < FirstPageLevels()) cells.push_back(cell);
    return cells;
  }
};

TEST_P(LobbyRevealFlow, AWinPopsTheCellsInSweepsTheRowsRevealsThePageAndARestartReplaysNothing) {
  WinTheFirstPage();
  Run("reach lobby");
  const auto cells = FirstPageCells();
  ASSERT_FALSE(cells.empty());
  const auto count = [&](auto test) {
    return std::ranges::count_if(cells, [&](const auto& cell) { return test(*cell); });
  };
  const auto block = [](const EndlessScrollGridItemCellCtrl& cell) { return cell.img->sprite != cell.defaultSprite; };
  const auto open = [](const EndlessScrollGridItemCellCtrl& cell) { return cell.img->color.a == 0; };
  EXPECT_TRUE(Await([&] { return count(block) > 0 && count(block) < std::ssize(cells); })) << "block by block";
  EXPECT_TRUE(Await([&] { return count(open) > 0 && count(open) < std::ssize(cells); })) << "row by row";
  EXPECT_TRUE(Await([&] { return count(open) == std::ssize(cells); }));
  int landed = 0;
  LobbyJourneyEvents::Get().LobbyAwardLanded.Subscribe(Scenes::Get().Active()->Root(), [&](auto) { ++landed; });
  ASSERT_TRUE(Await([&] { return landed == 1; })) << "the page is revealed and its medallion flies";
  EXPECT_TRUE(Await([] { return RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue() == 1; }));
  EXPECT_EQ(JourneyState::LobbyLastSeenPageIdx(), 0);
  const int lastCell = cells.back()->gridIdx;
  EXPECT_EQ(JourneyState::LobbyLastSeenCellIdx(), lastCell);
  EXPECT_EQ(JourneyState::LobbyLastRevealedCellIdx(), lastCell);
  std::set<std::string> heard;
  for (const Audio::Played& played : Audio::Get().history) heard.insert(played.name);
  for (const char* cue : {"lobby-block", "lobby-line", "lobby-reveal"}) EXPECT_TRUE(heard.contains(cue)) << cue;
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);

  Start();
  Run("reach lobby");
  game->Wait(1);
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().CellsToReveal, 0);
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().PagesToReveal, 0);
  EXPECT_EQ(RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue(), 1);
}

TEST_P(LobbyRevealFlow, RandomInputDuringTheRevealsLeavesNoFault) {
  WinTheFirstPage();
  Run("reach lobby");
  Run("monkey 600");
  Run("reach lobby");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(, LobbyRevealFlow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Offline" : "Online"; });

}  // namespace
}  // namespace Kestrel
