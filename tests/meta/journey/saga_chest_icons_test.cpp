/*
 * Checks which levels of a page get a chest icon and on which cell it lands. Each test fills the
 * fake's tier table, has the generator lay icons over a 1000 by 1000 picture and reads their
 * positions back as cell coordinates. The test keeps a pointer to the registered table, so it can
 * change the tiers between two generations.
 */
#include "meta/journey/chests/saga_chest_icons.h"

#include "meta/journey/chests/saga_chests.h"
#include "tests/meta/journey/chests_fixture.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Chest tiers by level number.
struct FakeViewData : ISagaChestViewDataProvider {
  std::optional<SagaChestViewData> TryGetChestViewDataForLevel(int levelNumber) override {
    if (!tiers.contains(levelNumber)) return std::nullopt;
    // Tier first, then level number: both are int, so a swap would still compile.
    return SagaChestViewData{tiers.at(levelNumber), levelNumber};
  }
  // Left empty, so the icons in these tests rest on the per-level lookup alone.
  void FillWithChestViewDataForLevelsInRange(int, int, std::vector<SagaChestViewData>*) override {}
  std::map<int, int> tiers;
};

struct SagaChestIconsTest : Testing::ChestsTest {
  // views has a default initializer and so exists before this body runs. The scope with the
  // provider starts before the scene that holds the generator.
  SagaChestIconsTest() {
    StartScope([this](Container& builder) { builder.RegisterInstance(views).As<ISagaChestViewDataProvider>(); });
    LoadScene([this](Node& root) {
      picture = root.AddChild("Picture").Place({}, {1000, 1000});
      auto& made = root.Add<SagaChestIconsGenerator>();
      made.sagaChestIconTemplate = BuildSagaChestIcon;
      generator = made;
    });
  }
  // A path along the rows from the bottom, one cell a step: (column, row from the bottom).
  static PageHighlightedCellsData Path(int cells, float cellsPerLevel) {
    PageHighlightedCellsData path{.NumberOfCellsPerLevel = cellsPerLevel};
    for (int i = 0; i < cells; ++i) path.Cells.push_back({.Row = i / 10, .Column = i % 10});
    return path;
  }
  void Picture(ChapterLevelsData levels, const PageHighlightedCellsData& path, bool current) {
    // Clears the icons of the previous call, so that Cells lists those of this call alone.
    generator->DestroyAllChests();
    generator->GenerateChestIconsForImage(*picture, levels, PageCellsData{0.01f, 10, 10}, path, current);
  }
  // "column,row" of each icon's cell, in creation order.
  std::vector<std::string> Cells() const {
    std::vector<std::string> cells;
    for (const auto& icon : generator->ExistingChests()) {
      const Vec2 at = icon->GetNode().position;
      EXPECT_EQ(icon->GetNode().anchorMin, Anchor::BottomLeft);
      // A cell is 100 wide and its centre lies at 50 + 100 * column, so x = 450 gives 4. An icon
      // off the centre would give a fraction and fail the comparison.
      cells.push_back(fmt::format("{},{}", (at.x - 50) / 100, (at.y - 50) / 100));
    }
    return cells;
  }

  std::shared_ptr<FakeViewData> views = std::make_shared<FakeViewData>();
  Handle<Node> picture;
  Handle<SagaChestIconsGenerator> generator;
};

TEST_F(SagaChestIconsTest, AnIconSitsOnTheLastCellOfEachLaterChestLevelOfThePage) {
  // Saga levels 11 to 20 are the page's levels 1 to 10.
  views->tiers = {{11, 1}, {13, 3}, {15, 9}, {20, 2}, {21, 4}};
  // Saga level 13 is page level 13 - 10 = 3 and ends on cell 3 * 5 - 1 = 14, which is row 1,
  // column 4. Level 21 has a chest but lies past the page's ten levels.
  Picture({.GeneralSagaLevel = 10, .CurrentPageLevel = 0, .LevelsInPage = 10}, Path(50, 5), true);
  EXPECT_THAT(Cells(), ElementsAre("4,0", "4,1", "4,2", "9,4")) << "cells 5p - 1, nothing at position 0";

  // Level 13 is the one just won; its icon is wanted, and stops wobbling.
  Picture({.GeneralSagaLevel = 13, .CurrentPageLevel = 3, .LevelsInPage = 10}, Path(50, 5), true);
  // Level 11 is behind the player now and has no icon any more.
  EXPECT_THAT(Cells(), ElementsAre("4,1", "4,2", "9,4"));
  EXPECT_FALSE(generator->ExistingChests()[0]->button->interactable);
  EXPECT_TRUE(generator->ExistingChests()[1]->button->interactable);
  generator->HideChestForCurrentLevel();
  // Gives the hiding time to finish before the nodes are looked at.
  RunSeconds(0.5);
  EXPECT_FALSE(generator->ExistingChests()[0]->GetNode().IsActive());
  EXPECT_TRUE(generator->ExistingChests()[1]->GetNode().IsActive());

  // Not wanted: no icon there, and nothing to hide.
  Picture({.GeneralSagaLevel = 13, .CurrentPageLevel = 3, .LevelsInPage = 10}, Path(50, 5), false);
  EXPECT_THAT(Cells(), ElementsAre("4,2", "9,4"));
  generator->HideChestForCurrentLevel();
  RunSeconds(0.5);
  for (const auto& icon : generator->ExistingChests()) EXPECT_TRUE(icon->GetNode().IsActive());
}

TEST_F(SagaChestIconsTest, CellsRoundHalvesToEvenAndACellOffThePathHasNoIcon) {
  views->tiers = {{1, 1}, {3, 1}, {4, 1}};
  Picture({.GeneralSagaLevel = 1, .CurrentPageLevel = 1, .LevelsInPage = 4}, Path(10, 2.5f), true);
  EXPECT_THAT(Cells(), ElementsAre("1,0", "7,0", "9,0")) << "round(2.5) - 1 = 1, round(7.5) - 1 = 7";

  // Levels 3 and 4 end on round(1.2) - 1 = 0 and round(1.6) - 1 = 1.
  Picture({.GeneralSagaLevel = 1, .CurrentPageLevel = 1, .LevelsInPage = 4}, Path(5, 0.4f), true);
  EXPECT_THAT(Cells(), ElementsAre("0,0", "1,0")) << "the first level would end on cell round(0.4) - 1 = -1";
  // Here the halves go both ways: round(1.5) - 1 = 1 and round(4.5) - 1 = 3.
  Picture({.GeneralSagaLevel = 1, .CurrentPageLevel = 1, .LevelsInPage = 4}, Path(5, 1.5f), true);
  EXPECT_THAT(Cells(), ElementsAre("1,0", "3,0")) << "the fourth level would end on cell 5, past the path";
}

TEST_F(SagaChestIconsTest, TheLobbysGridCountsItsRowsFromTheTop) {
  views->tiers = {{1, 2}};
  // Two path cells: grid row 0 (top), then row 9, and a cell off the path between them.
  const std::vector<SagaChestGridCell> cells = {{0, 3, 0}, {5, 5, -1}, {9, 6, 1}};
  // At one cell a level, level 1 ends on path cell 0, at grid row 0 and column 3. With ten rows,
  // the top one is row 9 from the bottom.
  generator->GenerateChestIconsForImage(*picture, {.GeneralSagaLevel = 0, .CurrentPageLevel = 0, .LevelsInPage = 2}, 10,
                                        10, 1, cells, false);
  EXPECT_THAT(Cells(), ElementsAre("3,9"));
  EXPECT_EQ(generator->ExistingChests()[0]->GetNode().scale, Vec2(SagaChestIconView::kLobbyScale));
  generator->DestroyAllChests();
  // Frames run before the count, so the nodes need not be gone at once.
  RunFrames();
  EXPECT_THAT(Cells(), IsEmpty());
  EXPECT_EQ(picture->ChildCount(), 0);
}

}  // namespace
}  // namespace Kestrel
