/*
 * Checks how a page spreads its levels over its 100 cells, how the cells look, and how newly won
 * cells are revealed. LobbyPageGrid holds one page whose record the tests edit: SetGrid changes
 * the data, and Progress sets the markers and then the level, which makes the page update and
 * raise the cells to reveal. That fixture only records them in raised. LobbyPageGridReveal adds
 * the reveal controller, hands it cells directly and collects the events it raises, in order, in
 * heard. Most progress lives in shared static states, so the order of calls within a test matters.
 */
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/group.h"
#include "gameplay/scoring/board_clear_ctrls.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/pages/grid_cell_image_animations.h"
#include "meta/lobby/pages/lobby_journey_page_grid_reveal.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "meta/lobby/pages/page_grid_cell.h"
#include "shared/data/block_looks.h"
#include "tests/meta/journey/journey_fixture.h"

namespace Kestrel {
namespace {

using Cells = std::vector<Handle<EndlessScrollGridItemCellCtrl>>;

// Each call makes its own one-pixel texture, so the sprites can be told apart when a test asks
// which one a cell took.
Sprite Plain(Color color) {
  return Sprite{std::make_shared<Texture>(Bitmap({1, 1}, color)), Rect{{0, 0}, {1, 1}}, {1, 1}};
}

// One page of two of the journey in progress, with its 100 cells, four block sprites and a lock.
struct LobbyPageGrid : Testing::JourneyTest {
  LobbyPageGrid() {
    for (const Color color : {kWhite, kBlack, kClear, Color::Hex(0xFF0000)}) blocks.push_back(Plain(color));
    Node& node = Root().AddChild("Page");
    page = node.Add<LobbyJourneyPageCtrl>();
    visual = node.Add<LobbyJourneyPageVisualCtrl>();
    page->visualCtrl = visual;
    visual->gridParent = node.AddChild("Grid");
    visual->lockedObj = node.AddChild("Locked");
    visual->txtUnlockAt = visual->lockedObj->Add<Text>();
    // The mask takes its own material as it wakes, from the image it is given by then.
    Node& picture = node.AddChild("Picture").SetActive(false);
    auto& mask = picture.Add<LobbyJourneyPageGridAlphaMapCtrl>();
    mask.gridImage = picture.Add<Image>();
    picture.SetActive(true);
    visual->gridAlphaMapCtrl = mask;
    // The order of creation is the cell's index: 0 is the bottom-left cell, 9 the bottom-right one
    // and 10 starts the row above.
    for (int i = 0; i < 100; ++i) {
      Node& cellNode = visual->gridParent->AddChild("Cell");
      auto& cell = cellNode.Add<EndlessScrollGridItemCellCtrl>();
      cell.canvasGroup = cellNode.Add<Group>();
      cell.img = cellNode.Add<Image>(defaultSprite);
      cell.defaultSprite = defaultSprite;
      cell.blocksRevealed = blocks;
      for (Handle<Node>* border : {&cell.borderLeft, &cell.borderRight, &cell.borderTop, &cell.borderBottom})
        *border = cellNode.AddChild("Border");
      visual->cells.emplace_back(cell);
    }
    pages->resize(2);
    data->associatedJourney = std::make_shared<PlayerSagaJourney>();
    // The record shares this vector with the fixture, so what SetGrid writes later reaches the
    // page without another SetData.
    data->paginationDataModels = pages;
    data->activeJourney = true;
    // Deliberately unlike the page's index in its journey, which is 0 by default here, so the
    // check in the subscription shows that the event carries the list-wide index.
    data->totalDataIndex = 7;
    visual->SetData(data);
    // Subscribed after SetData, so raised begins empty whatever the first update does.
    LobbyJourneyEvents::Get().BeginLobbyJourneyCellReveal.Subscribe(node, [this](Cells cells, int index) {
      // Adds an entry even when the event brings no cells, so a reveal with an empty list differs
      // from no reveal at all.
      raised.emplace_back();
      for (const auto& cell : cells) raised.back().push_back(cell->gridIdx);
      EXPECT_EQ(index, 7);
    });
  }
  // Grid rows from the top; values by the row's columns from the left, the rest 0.
  void SetGrid(int pageIndex, int levels, const std::map<int, std::vector<int>>& rows) {
    auto& entry = (*pages)[pageIndex];
    entry.levelCount = levels;
    // Clears all 100 values first, so that no row of an earlier call stays behind. Data rows run
    // from the top and cells from the bottom: row 9, column 0 is cell 0, and row 8, column 0 is
    // cell 10.
    entry.grid.assign(100, 0);
    for (const auto& [row, values] : rows)
      for (int column = 0; column < std::ssize(values); ++column) entry.grid[row * 10 + column] = values[column];
  }
  // The level's change updates the grid, as a level won in the lobby's scene would.
  void Progress(int level, int lastSeenPage, int lastSeenCell, int lastRevealedCell) {
    // The markers go in before the level, since the level's change starts the update that compares
    // against them. A marker of -1 means that nothing has been seen or revealed.
    JourneyState::SetLobbyLastSeenPageIdx(lastSeenPage);
    JourneyState::SetLobbyLastSeenCellIdx(lastSeenCell);
    JourneyState::SetLobbyLastRevealedCellIdx(lastRevealedCell);
    JourneyState::SetCurrentLevelIndex(level);
  }
  // A letter a cell, in index order from the bottom-left: off the path, default, block or revealed.
  std::string Looks(int count) const {
    std::string looks;
    for (int i = 0; i < count; ++i) {
      const EndlessScrollGridItemCellCtrl& cell = *visual->cells[i];
      // The first match wins. An invisible group is off the path whatever its image holds, and a
      // disabled image is revealed whatever sprite it still has.
      looks += cell.canvasGroup->alpha == 0        ? '.'
               : !cell.img->IsEnabled()            ? 'r'
               : cell.img->sprite == defaultSprite ? 'o'
                                                   : 'b';
    }
    return looks;
  }
  // The level of each path cell, in fill order.
  std::vector<int> Levels() const {
    std::vector<int> levels;
    // Cells off the path have a negative activeGridIdx and are skipped.
    for (const auto& cell : visual->cells)
      if (cell->activeGridIdx >= 0) levels.push_back(cell->journeyLevelIdx);
    return levels;
  }

  Sprite defaultSprite = Plain(Color::Hex(0x3A3590));
  std::vector<Sprite> blocks;
  Handle<LobbyJourneyPageCtrl> page;
  Handle<LobbyJourneyPageVisualCtrl> visual;
  std::shared_ptr<JourneyPages> pages = std::make_shared<JourneyPages>();
  LobbyPagePtr data = std::make_shared<LobbyJourneyPageDataModel>();
  std::vector<std::vector<int>> raised;
};

TEST_F(LobbyPageGrid, ThePageLevelsShareThePathCellsOutInFillOrder) {
  const std::vector<int> ones(10, 1);
  struct Case {
    std::string what;
    int levels;
    std::map<int, std::vector<int>> rows;
    std::vector<int> expected;
  };
  // In the first case a cell's level is its index divided by 2.5, rounded down: cell 7 gives 2.8
  // and so level 2, cell 8 gives 3.2 and so level 3. In the third case none of the four cells has
  // the value 1, so the levels run up to 3 although the page has only 0 to 2.
  const std::vector<Case> cases{
      {"30 cells of 12 levels, 2.5 each, the extra cell a level early",
       12,
       {{7, ones}, {8, ones}, {9, ones}},
       {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5, 5, 6, 6, 6, 7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 11, 11}},
      {"fewer cells than levels: a cell each", 8, {{9, {1, 1, 1, 1, 1}}}, {0, 1, 2, 3, 4}},
      {"no cell of value 1: a cell each", 3, {{9, {2, 2, 2, 2}}}, {0, 1, 2, 3}},
      {"no levels: a cell each, no division by zero", 0, {{9, {1, 1, 1}}}, {0, 1, 2}},
  };
  Progress(0, -1, -1, -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetGrid(0, c.levels, c.rows);
    // Called directly, because the level stays at 0 between the cases and so starts no update.
    visual->UpdateGrid();
    EXPECT_EQ(Levels(), c.expected);
  }
  // The page still has the last case's zero levels, for which the answer is 0 and not a division.
  EXPECT_EQ(GetPageLevelBoundQry::CellsPerLevel((*pages)[0]), 0);
}

TEST_F(LobbyPageGrid, NewlyWonCellsGoToTheRevealOnceAndTheMarkersRememberThem) {
  // 15 path cells of 5 levels: the bottom row holds levels 0 to 2 and the first cell of 3, the row above the rest.
  SetGrid(0, 5, {{8, {1, 1, 1, 1, 1}}, {9, std::vector<int>(10, 1)}});
  SetGrid(1, 5, {{9, {1}}});
  // With 15 cells for 5 levels each level has 3 cells. Levels 0 to 2 are won, which makes cells 0
  // to 8 new. Cell 9 belongs to level 3, so the bottom row stays unfinished.
  Progress(3, -1, -1, -1);
  EXPECT_EQ(raised, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5, 6, 7, 8}}));
  EXPECT_EQ(JourneyState::LobbyLastSeenCellIdx(), 8);
  EXPECT_EQ(JourneyState::LobbyLastRevealedCellIdx(), -1) << "the bottom row is not finished";
  // The update only hands the new cells over. They keep the default look until a reveal changes
  // them, and nothing plays one in this fixture.
  EXPECT_EQ(Looks(15), "ooooooooooooooo");

  raised.clear();
  // The marker now stands at 8, so the same nine cells are drawn as blocks straight away and no
  // event is raised.
  visual->UpdateGrid();
  EXPECT_TRUE(raised.empty()) << "a second visit replays nothing";
  EXPECT_EQ(Looks(15), "bbbbbbbbboooooo");
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().PagesToReveal, -1);

  // The page's last two levels: both rows finish, and the page lies before the current one.
  JourneyState::SetCurrentLevelIndex(5);
  // Only cells beyond the marker are raised, 9 to 14, though the bottom row that they complete
  // began with cell 0.
  EXPECT_EQ(raised, (std::vector<std::vector<int>>{{9, 10, 11, 12, 13, 14}}));
  EXPECT_EQ(JourneyState::LobbyLastRevealedCellIdx(), 14) << "the last row to finish";
  EXPECT_EQ(JourneyState::LobbyLastSeenPageIdx(), 0);
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().PagesBeingRevealed, std::vector{0});
  // Cells 9 to 14 make six.
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().CellsToReveal, 6);

  raised.clear();
  visual->UpdateGrid();
  EXPECT_TRUE(raised.empty());
  // A page already seen shows its whole picture, so its grid is switched off.
  EXPECT_TRUE(visual->PageIsRevealed());
  EXPECT_FALSE(visual->gridParent->IsActiveSelf());
}

TEST_F(LobbyPageGrid, AFinishedPageWhoseCellsWereAllShownStillAsksForItsReveal) {
  SetGrid(0, 1, {{9, {1, 1}}});
  SetGrid(1, 1, {{9, {1}}});
  // Both cells are marked as seen and revealed, but the page itself is not. One event with no
  // cells follows, the form in which the reveal controller goes straight to the page's own reveal.
  Progress(1, -1, 1, 1);
  EXPECT_EQ(raised, (std::vector<std::vector<int>>{{}}));
  EXPECT_EQ(Looks(2), "rr");
  EXPECT_EQ(JourneyState::LobbyLastSeenPageIdx(), 0);
}

TEST_F(LobbyPageGrid, APageAheadIsLockedUntilItsFirstLevelWithTheSagaWideNumber) {
  SetGrid(0, 5, {{9, {1, 1, 1, 1, 1}}});
  SetGrid(1, 5, {{9, {1, 1, 1, 1, 1}}});
  data->journeyPageIndex = 1;
  // Page 0 has 5 levels, so page 1 starts at level 5 of the journey, three levels after the
  // current one.
  Progress(2, -1, -1, -1);
  EXPECT_TRUE(visual->lockedObj->IsActiveSelf());
  // The three levels still to go, 5 - 2, are added to the saga-wide index, and 1 more because
  // players count from one. A saga index of 20 would read "Unlock at level 24".
  EXPECT_EQ(visual->txtUnlockAt->text, fmt::format("Unlock at level {}", 5 + SagaState::GetLevelIdx() - 2 + 1));
  EXPECT_EQ(Levels(), (std::vector{5, 6, 7, 8, 9}));
  // Reaching the page's first level is enough to unlock it; none of its levels has to be won.
  JourneyState::SetCurrentLevelIndex(5);
  EXPECT_FALSE(visual->lockedObj->IsActiveSelf());
}

TEST_F(LobbyPageGrid, APathCellHasABorderTowardsTheEdgeAndEmptyNeighboursOnly) {
  // A column of three cells whose middle one has a -1 to its right: off the path, yet no border.
  SetGrid(0, 1, {{7, {1}}, {8, {1, -1}}, {9, {1}}});
  Progress(0, -1, -1, -1);
  visual->UpdateGrid();
  const auto borders = [&](int index) {
    const EndlessScrollGridItemCellCtrl& cell = *visual->cells[index];
    std::string sides;
    for (const auto& [name, border] :
         {std::pair{'l', cell.borderLeft}, {'r', cell.borderRight}, {'t', cell.borderTop}, {'b', cell.borderBottom}})
      if (border->IsActiveSelf()) sides += name;
    return sides;
  };
  // Cell 0 has the grid's edge to its left and below, an empty cell to its right and a path cell
  // above, hence no top border.
  EXPECT_EQ(borders(0), "lrb");
  // The -1 at cell 11 removes the right border here, where a 0 would have left one.
  EXPECT_EQ(borders(10), "l");
  EXPECT_EQ(borders(20), "lrt");
  EXPECT_EQ(borders(1), "") << "off the path";
}

TEST_F(LobbyPageGrid, ACellMakesTheBordersThatItShowsAndNoOthers) {
  SetGrid(0, 1, {{7, {1}}, {8, {1, -1}}, {9, {1}}});
  Progress(0, -1, -1, -1);
  std::vector<std::pair<int, Vec2>> made;
  for (const auto& cell : visual->cells) {
    // Empties the border handles set by the fixture, so the cell has to ask makeBorder for each
    // side that it needs.
    cell->borderLeft = cell->borderRight = cell->borderTop = cell->borderBottom = {};
    cell->makeBorder = [&made](Node& node, Vec2 side) {
      made.emplace_back(node.Get<EndlessScrollGridItemCellCtrl>()->gridIdx, side);
      return Handle<Node>(node.AddChild("Border"));
    };
  }
  visual->UpdateGrid();
  // The same sides as in the border test above, in the order left, right, top or bottom of each
  // cell: 3 + 1 + 3 = 7 borders and no request for a hidden one.
  EXPECT_EQ(made, (std::vector<std::pair<int, Vec2>>{{0, Anchor::Left},
                                                     {0, Anchor::Right},
                                                     {0, Anchor::Bottom},
                                                     {10, Anchor::Left},
                                                     {20, Anchor::Left},
                                                     {20, Anchor::Right},
                                                     {20, Anchor::Top}}));
  // A second update finds the borders that it made before, so the count stays at 7.
  visual->UpdateGrid();
  EXPECT_EQ(made.size(), 7u) << "made once";
}

TEST_F(LobbyPageGrid, CompletedCellsTakeTheBlockSpritesInTurnAcrossPages) {
  // The turn is kept in shared state and not in a page, which lets the colours run on from one
  // page to the next. It is set to 0 to give the test a known start.
  LobbyJourneyPageRevealState::Get().LevelSpriteIdx = 0;
  std::vector<int> taken;
  for (int i = 0; i < 8; ++i) {
    visual->cells[i]->SetLevelComplete(true);
    // The sprite's place in blocks. A sprite that is not among them would give 4, which the
    // expected list does not contain.
    taken.push_back(static_cast<int>(std::ranges::find(blocks, visual->cells[i]->GetCellSprite()) - blocks.begin()));
  }
  EXPECT_EQ(taken, (std::vector{0, 1, 2, 3, 0, 1, 2, 3}));

  EndlessScrollGridItemCellCtrl& cell = *visual->cells[0];
  cell.SetAllBorders(true);
  // A diagonal is not one of the four sides, so nothing may be switched off.
  cell.SetBorderActive({1, 1}, false);
  EXPECT_TRUE(cell.borderLeft->IsActiveSelf() && cell.borderRight->IsActiveSelf() && cell.borderTop->IsActiveSelf() &&
              cell.borderBottom->IsActiveSelf());
  // With its animation switched off a swept cell still opens, at once.
  auto& fade = cell.GetNode().Add<GridCellImageAnimationFadeOutCtrl>();
  fade.cellImage = cell.img;
  fade.SetEnabled(false);
  cell.cellImageRevealAnimationCtrl = fade;
  cell.SetCellActive(false);
  cell.AnimateCellReveal();
  // The group is visible while the image is clear, which is how an opened cell lets the picture
  // through.
  EXPECT_EQ(cell.canvasGroup->alpha, 1);
  EXPECT_EQ(cell.img->color.a, 0);
}

TEST_F(LobbyPageGrid, ASaveBatchWritesTheJourneyFileOnceAtItsEnd) {
  const auto saved = [] { return Testing::JourneyTest::Read("user-journey-data.json"); };
  // Written at once, as no batch is alive. This gives the file the 3 that the check inside the
  // outer batch still finds.
  JourneyState::SetLobbyLastSeenCellIdx(3);
  {
    // The batches need names: an unnamed object would end on the same line, before the change it
    // is meant to cover.
    const JourneyState::SaveBatch outer;
    {
      // The end of the inner batch writes nothing; the 5 reaches the file when the outer one ends.
      const JourneyState::SaveBatch inner;
      JourneyState::SetLobbyLastSeenCellIdx(5);
    }
    EXPECT_THAT(saved(), testing::HasSubstr(R"("lobbyLastSeenCellIdx":3)")) << "the outer batch still lives";
  }
  EXPECT_THAT(saved(), testing::HasSubstr(R"("lobbyLastSeenCellIdx":5)"));
}

// The grid reveal with its defaults and no pooled effects, on the page of the fixture.
struct LobbyPageGridReveal : LobbyPageGrid {
  LobbyPageGridReveal() {
    // The frames at the end of this constructor let the controller start before a test hands it
    // any cells.
    reveal = Root().AddChild("Reveal").Add<LobbyJourneyPageGridRevealCtrl>();
    auto& events = LobbyJourneyEvents::Get();
    events.LobbyRevealAnimationActive.Subscribe(Root(), [this](bool on) { heard += on ? "active " : "inactive "; });
    events.LobbyPageRevealAnimationMiddle.Subscribe(Root(), [this](LobbyPageHandle) { heard += "middle "; });
    events.LobbyPageRevealAnimationComplete.Subscribe(Root(), [this](LobbyPageHandle) { heard += "complete "; });
    JourneyEvents::Get().LobbyRowRevealComplete.Subscribe(Root(), [this] { heard += "row "; });
    RunFrames();
  }
  // Passes the first cells of the page straight to the controller, in fill order from the
  // bottom-left. The event recorded in raised does not start a reveal here.
  void Reveal(int count) {
    Cells cells(visual->cells.begin(), visual->cells.begin() + count);
    reveal->ProcessJourneyCellReveal(cells, page);
  }
  // Reads the image's alpha, not the group's: 1 is still covered, 0 swept open.
  std::string Alphas(int count) const {
    std::string alphas;
    for (int i = 0; i < count; ++i) alphas += visual->cells[i]->img->color.a == 0 ? '0' : '1';
    return alphas;
  }

  Handle<LobbyJourneyPageGridRevealCtrl> reveal;
  std::string heard;
};

TEST_F(LobbyPageGridReveal, BlocksPopInTheRowSweepsOpenAndTheFinishedPageIsRevealed) {
  SetGrid(0, 1, {{9, {1, 1, 1, 1}}});
  SetGrid(1, 1, {{9, {1}}});
  // The page's single level is won, so its four cells complete both the row and the page.
  Progress(1, -1, -1, -1);
  ASSERT_EQ(raised, (std::vector<std::vector<int>>{{0, 1, 2, 3}}));
  Reveal(4);
  EXPECT_EQ(heard, "active ");
  // A block every 0.05 s, the first at once.
  RunSeconds(0.025);
  // The blocks come at 0, 0.05, 0.10 and 0.15 s. Checking from 0.025 s on at the same interval
  // falls midway between two blocks, away from the frame in which one appears.
  for (const std::string expected : {"booo", "bboo", "bbbo", "bbbb"}) {
    EXPECT_EQ(Looks(4), expected);
    RunSeconds(0.05);
  }
  EXPECT_EQ(Alphas(4), "1111") << "the sweep starts 0.05 s after the last block, and moves a frame later";
  RunSeconds(0.07);
  EXPECT_EQ(Alphas(4), "0111") << "column 0 on its first moving frame";
  RunSeconds(0.3);
  EXPECT_EQ(Alphas(4), "0000") << "column 3 once a third of the sweep is done";
  // About 1.2 s in. The sweep began at 0.2 s and ended at 0.95 s, and the page's reveal follows at
  // 1.45 s, so no further event may have come yet.
  RunSeconds(0.6);
  EXPECT_EQ(heard, "active ") << "the sweep runs 0.75 s, and the page reveal waits 0.5 s more";
  RunSeconds(0.5);
  EXPECT_EQ(heard, "active middle complete inactive ");
  EXPECT_EQ(visual->gridAlphaMapCtrl->gridImage->material->Get<float>("_ClippedAlpha"), 1) << "the whole picture";
  EXPECT_FALSE(visual->cells[0]->borderLeft->IsActiveSelf());
}

TEST_F(LobbyPageGridReveal, ARowThatIsNotThePagesLastEndsAloneAndAnEmptyListRevealsThePageAtOnce) {
  SetGrid(0, 2, {{8, {1, 1}}, {9, {1, 1}}});
  SetGrid(1, 1, {{9, {1}}});
  // Two levels share four cells, so level 0 owns cells 0 and 1. They finish the bottom row but not
  // the page, so the row event comes without the page's middle and complete.
  Progress(1, -1, -1, -1);
  ASSERT_EQ(raised, (std::vector<std::vector<int>>{{0, 1}}));
  Reveal(2);
  RunSeconds(2);
  EXPECT_EQ(Alphas(2), "00") << "uncovered without a pooled sweep";
  EXPECT_EQ(heard, "active row inactive ");

  heard.clear();
  // With no cells there is no pop-in or sweep and no "active", just the 0.5 s wait before the
  // page: silent at 0.45 s, over by 0.55 s.
  reveal->ProcessJourneyCellReveal({}, page);
  RunSeconds(0.45);
  EXPECT_EQ(heard, "");
  RunSeconds(0.1);
  EXPECT_EQ(heard, "middle complete inactive ");
}

// The list starts a second reveal before the first has ended: the lobby hears the end once, when both are over.
TEST_F(LobbyPageGridReveal, ARevealStartedWhileAnotherRunsEndsOnceWhenBothHave) {
  SetGrid(0, 2, {{8, {1, 1}}, {9, {1, 1}}});  // Cells 0 and 1 end the bottom row, 10 and 11 the page.
  SetGrid(1, 1, {{9, {1}}});
  Progress(1, -1, -1, -1);
  struct Case {
    std::string what;
    std::vector<int> first;
    double after;
    std::vector<int> second;
    std::string heard;
  };
  // Two cells pop in at 0 and 0.05 s, their sweep runs from 0.1 to 0.85 s and a page reveal waits
  // until 1.35 s. So 0.025, 0.3 and 1 s fall in the three stages. The first case reveals cell 0
  // alone, which does not end its row, so it has no "row".
  const std::vector<Case> cases{
      {"while the first's blocks pop in", {0}, 0.025, {10, 11}, "active active middle complete inactive "},
      {"while the first's row is swept", {0, 1}, 0.3, {10, 11}, "active active row middle complete inactive "},
      {"while the first's page is revealed", {10, 11}, 1, {0, 1}, "active active middle complete row inactive "},
  };
  const auto cellsAt = [this](const std::vector<int>& indices) {
    Cells cells;
    for (const int index : indices) cells.push_back(visual->cells[index]);
    return cells;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    // Each case gets a controller of its own, so no count of running reveals carries over from the
    // case before.
    reveal = Root().AddChild("Reveal").Add<LobbyJourneyPageGridRevealCtrl>();
    reveal->ProcessJourneyCellReveal(cellsAt(c.first), page);
    RunSeconds(c.after);
    reveal->ProcessJourneyCellReveal(cellsAt(c.second), page);
    RunSeconds(3);
    EXPECT_EQ(heard, c.heard);
  }
}

// The pages of a finished journey are revealed together (here one page twice), and their page reveals play on the one
// board-clear animation, each replacing the one before: every page is still revealed, and the lobby hears the end once.
TEST_F(LobbyPageGridReveal, PageRevealsPlayedTogetherEachCompleteAndTheEndComesOnce) {
  Node& board = Root().AddChild("Board");
  auto& grid = board.Add<BoardClearGridCtrl>();
  grid.blocksContainer = board;
  grid.spriteLookup = std::make_shared<ShapeImageLutDataModel>(std::vector(3, Sprite::Find("blocks/blue")));
  for (int i = 0; i < 4; ++i) {
    auto& cell = board.AddChild("Cell").Add<BoardClearItemAnimationCtrl>();
    cell.cellImage = cell.GetNode().Add<Image>();
  }
  board.Add<BoardClearConfigRunnerCtrl>().boardClearConfigs = {{.gridLayouts = {{2, {1, 1, -1, -1}}},
                                                                .entryPattern = std::make_shared<RowGridAnimation>(),
                                                                .exitPattern = std::make_shared<RowGridAnimation>(),
                                                                .entryStepDelay = 0.1f,
                                                                .exitStepDelay = 0.1f}};
  // With this set, the page's reveal plays on the board-clear animation, which can run only one at
  // a time.
  reveal->lobbyPageRevealCtrl = board.Add<LobbyPageRevealCtrl>();
  SetGrid(0, 2, {{8, {1, 1}}, {9, {1, 1}}});
  SetGrid(1, 1, {{9, {1}}});
  Progress(1, -1, -1, -1);
  const Cells lastRow{visual->cells[10], visual->cells[11]};
  // Both calls are made in the same frame, so the two page reveals come due together and the
  // second replaces the first.
  reveal->ProcessJourneyCellReveal(lastRow, page);
  reveal->ProcessJourneyCellReveal(lastRow, page);
  RunSeconds(5);
  EXPECT_EQ(heard, "active active middle complete middle complete inactive ");
}

// The list recycles the page for another record while its four cells are popping in, or while their row is swept.
struct LobbyPageGridRecycled : LobbyPageGridReveal, testing::WithParamInterface<double> {};

TEST_P(LobbyPageGridRecycled, LeavesTheOtherRecordsCellsAloneAndStillEndsTheReveal) {
  SetGrid(0, 1, {{9, {1, 1, 1, 1}}});
  SetGrid(1, 1, {{9, {1}}});
  Progress(1, -1, -1, -1);
  Reveal(4);
  RunSeconds(GetParam());
  // The state at the moment of recycling. Any later difference would mean that the old reveal
  // touched cells which now belong to another record.
  const std::string looks = Looks(4), alphas = Alphas(4);
  // Had the reveal already finished, there would be nothing left to stop and the comparisons below
  // would prove nothing.
  ASSERT_NE(looks + alphas, "bbbb0000") << "recycled before the reveal has done all";
  // A copy that differs only in its list-wide index, so the reveal has to tell the two records
  // apart by more than their contents.
  auto other = std::make_shared<LobbyJourneyPageDataModel>(*data);
  other->totalDataIndex = 8;
  visual->SetData(other);
  // Long enough for the whole reveal, which would end at about 1.45 s if left undisturbed.
  RunSeconds(2);
  EXPECT_EQ(Looks(4), looks);
  EXPECT_EQ(Alphas(4), alphas);
  EXPECT_TRUE(visual->cells[0]->borderLeft->IsActiveSelf()) << "the other record's borders";
  EXPECT_NE(visual->gridAlphaMapCtrl->gridImage->material->Get<float>("_ClippedAlpha"), 1) << "nor its picture";
  EXPECT_EQ(heard, "active middle complete inactive ") << "the lobby still hears the page's reveal to its end";
}

// At 0.075 s two of the four blocks are in; at 0.35 s the sweep that began at 0.2 s is under way.
INSTANTIATE_TEST_SUITE_P(, LobbyPageGridRecycled, testing::Values(0.075, 0.35));

TEST_F(LobbyPageGrid, ABlockSwellsSettlesAndFadesAndAPageRevealOutGivesItsScaleBack) {
  Node& node = Root().AddChild("Block");
  auto& block = node.Add<GridCellImageAnimationBlockRevealCtrl>();
  block.cellImage = node.Add<Image>(blocks[3]);
  block.flashImage = node.AddChild("Flash").Add<Image>();
  block.duration = 0.2f;
  int completed = 0;
  block.onAnimationCompleted.Subscribe(node, [&] { ++completed; });
  block.AnimateCellImage(blocks[1]);
  EXPECT_EQ(block.cellImage->sprite, blocks[1]);
  // The checks follow one run: the flash is gone at 0.1 s, the block is at its largest, 1.3, at
  // 0.2 s, and by 0.45 s it is back at scale 1 and clear.
  RunSeconds(0.1);
  EXPECT_NEAR(block.flashImage->color.a, 0, 0.01);
  RunSeconds(0.1);
  EXPECT_NEAR(node.scale.x, 1.3f, 0.05f);
  RunSeconds(0.25);
  EXPECT_EQ(node.scale, Vec2(1));
  EXPECT_EQ(block.cellImage->color.a, 0);
  EXPECT_EQ(completed, 1);
  block.AnimateCellImage();
  EXPECT_EQ(block.cellImage->sprite, blocks[1]) << "no sprite keeps the image's own";

  auto& bare = Root().AddChild("Bare").Add<GridCellImageAnimationBlockRevealCtrl>();
  // Counts into the same variable as the first block. This one has no cell image, so only the
  // first block's second run may raise the count to 2.
  bare.onAnimationCompleted.Subscribe(node, [&] { ++completed; });
  bare.AnimateCellImage(blocks[0]);
  RunSeconds(0.6);
  EXPECT_EQ(completed, 2) << "the block again; the bare block never starts";
}

}  // namespace
}  // namespace Kestrel
