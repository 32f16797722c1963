#include "meta/journey/chapter/chapter_progression.h"

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/stage.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/journey/chapter/journey_image_progression.h"
#include "meta/journey/core/journey_state.h"
#include "platform/window.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using namespace ChapterProgression;

constexpr PageCellsData kPage{0.01f, 10, 10};

std::vector<PageHighlightedCellData> Cells(int count) {
  std::vector<int> grid(100, 0);
  for (int i = 0; i < count; ++i) grid[99 - i] = 1;  // From the bottom row's right end, as the count needs.
  std::vector<PageHighlightedCellData> cells;
  JourneyPageImageCellsDataGenerator::FillWithHighlightedCellsData(grid, cells, kPage);
  return cells;
}

// The list position at which each of a page's levels ends, and that each starts where the one before ended.
std::vector<int> Ends(int cells, int levels) {
  std::vector<int> ends;
  for (int level = 1; level <= levels; ++level) {
    const PageHighlightedCellsData shared = ShareHighlightedCells(Cells(cells), {0, level, levels}, 0.2f);
    EXPECT_EQ(shared.CurrentProgressionStartIndex, ends.empty() ? 0 : ends.back()) << "level " << level;
    ends.push_back(shared.CurrentProgressionEndIndex);
  }
  return ends;
}

TEST(ChapterProgression, APagesLevelsShareItsCellsWithHalvesGoingToTheEvenNeighbour) {
  EXPECT_EQ(Ends(45, 10), (std::vector<int>{4, 9, 14, 18, 22, 27, 32, 36, 40, 45}));
  EXPECT_EQ(Ends(100, 16), (std::vector<int>{6, 12, 19, 25, 31, 38, 44, 50, 56, 62, 69, 75, 81, 88, 94, 100}));
  EXPECT_EQ(Ends(3, 4), (std::vector<int>{1, 2, 2, 3})) << "fewer cells than levels: one level owns none";
  const PageHighlightedCellsData none = ShareHighlightedCells(Cells(45), {0, 1, 0}, 0.2f);
  EXPECT_EQ(none.NumberOfCellsPerLevel, 0) << "a page without levels";
  EXPECT_EQ(none.CurrentProgressionEndIndex, 0);
}

TEST(ChapterProgression, CellsRunFromTheBottomRowUpAndLeftToRight) {
  std::vector<int> grid(100, 0);
  for (int i = 0; i < 10; ++i) grid[i] = 1;  // The top row of the picture.
  grid[95] = 2;                              // The bottom row, sixth column.
  grid[50] = -1;                             // Takes no part.
  std::vector<PageHighlightedCellData> cells;
  JourneyPageImageCellsDataGenerator::FillWithHighlightedCellsData(grid, cells, kPage);
  ASSERT_EQ(cells.size(), 11u);
  EXPECT_EQ(cells[0].Index, 5);
  EXPECT_EQ(cells[0].Row, 0);
  for (int i = 1; i < 11; ++i) {
    EXPECT_EQ(cells[i].Row, 9);
    EXPECT_EQ(cells[i].Column, i - 1);
    EXPECT_EQ(cells[i].Index, 89 + i);
  }
  EXPECT_FLOAT_EQ(cells[1].ProgressionStartPoint, 0.9f);
}

TEST(ChapterProgression, TheMaskMarksThePathWithTheGridsTopRowOnTheTexturesTopRow) {
  EXPECT_FALSE(JourneyPageAlphaTextureFactory::Create(0, 10, std::vector<int>(100, 1)));
  EXPECT_FALSE(JourneyPageAlphaTextureFactory::Create(10, 0, std::vector<int>(100, 1)));
  std::vector<int> grid(6, 0);  // Two rows of three.
  grid[0] = 1;                  // Top left.
  grid[5] = 3;                  // Bottom right.
  const auto mask = JourneyPageAlphaTextureFactory::Create(2, 3, grid);
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->filter, TextureFilter::Point);
  const Bitmap pixels = mask->Read();
  EXPECT_EQ(pixels.Size(), Vec2i(3, 2));
  EXPECT_EQ(pixels.Format(), PixelFormat::Alpha);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pixels.At({x, y}).a, (x == 0 && y == 1) || (x == 2 && y == 0) ? 1 : 0) << x << "," << y;
}

TEST(ChapterProgression, APictureAloneInItsTextureMapsWholeAndAQuarterMapsOntoTheWholeMask) {
  const auto texture = std::make_shared<Texture>(Bitmap({1000, 1000}, kWhite));
  const Sprite alone{texture, Rect{{0.004f, 0.004f}, {0.996f, 0.996f}}, {992, 992}};
  const Sprite quarter{texture, Rect{{0.5f, 0}, {1, 0.5f}}, {500, 500}};
  const Sprite misplaced{texture, Rect{{0.3f, 0}, {0.8f, 0.5f}}, {500, 500}};
  const std::vector<std::tuple<const char*, const Sprite*, bool, Vec4>> cases{
      {"alone", &alone, true, {1, 1, 0, 0}},
      {"a quarter", &quarter, true, {2, 2, -1, 0}},
      {"off the quarters", &misplaced, false, {0, 0, 0, 0}},
  };
  for (const auto& [name, sprite, found, expected] : cases) {
    SCOPED_TRACE(name);
    Vec4 tilingOffset{7};
    EXPECT_EQ(
        ChapterProgressionTilingOffsetCalculator::TryGetTilingOffset(sprite->UvCorners(), tilingOffset, 2, 2, sprite),
        found);
    EXPECT_EQ(tilingOffset, expected);
  }
  Vec4 tilingOffset;
  EXPECT_FALSE(ChapterProgressionTilingOffsetCalculator::TryGetTilingOffset(std::span<const Vec2>(), tilingOffset, 2, 2,
                                                                            &alone));
  int index = 0;
  EXPECT_TRUE(ChapterProgressionTilingOffsetCalculator::TryGetThresholdIndex(0.55f, index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(ChapterProgressionTilingOffsetCalculator::TryGetThresholdIndex(0.1f, index));
  EXPECT_EQ(index, -1);
}

// The animator over a picture of its own, recording what it raises and each value of "_t" that it leaves at a cell's
// end.
struct CellAnimation : Testing::AppTest {
  CellAnimation() {
    Image& picture = Root().AddChild("Picture").Add<Image>();
    picture.material = std::make_shared<Material>("void main() { color = tint; }");
    picture.SetEnabled(false);
    image = picture;
    animator.OnHighlightedCellAnimationStarted.Subscribe(animator, [this](int cell) {
      started.push_back(cell);
      progressBefore.push_back(Progress());
    });
    animator.OnRowRevealAnimationStarted.Subscribe(animator,
                                                   [this](int cell, int row) { rows.emplace_back(cell, row); });
  }
  float Progress() const { return image->material->Get<float>(JourneyPageHighlightedCellsAnimator::ProgressKey); }
  // Cells at these indices, level `level` of `levels`, on page 2.
  Task<> Animate(std::vector<int> indices, int level, int levels) {
    std::vector<int> grid(100, 0);
    for (const int index : indices) grid[(9 - index / 10) * 10 + index % 10] = 1;
    std::vector<PageHighlightedCellData> cells;
    JourneyPageImageCellsDataGenerator::FillWithHighlightedCellsData(grid, cells, kPage);
    return animator.AnimateCells(0.1f, image, kPage, ShareHighlightedCells(cells, {0, level, levels}, 0.2f), 2);
  }

  std::shared_ptr<JourneyPageHighlightedCellsAnimator> keep = std::make_shared<JourneyPageHighlightedCellsAnimator>();
  JourneyPageHighlightedCellsAnimator& animator = *keep;
  Handle<Image> image;
  std::vector<int> started;
  std::vector<float> progressBefore;  // As each cell starts: where the one before it left "_t".
  std::vector<std::pair<int, int>> rows;
};

TEST_F(CellAnimation, ALevelFillsItsCellsInTurnAndARowItCompletesOpensToItsEnd) {
  // Three cells on the bottom row and two on the next, 2.5 a level: the second of two levels owns the last three.
  const Task<> run = Animate({2, 5, 7, 13, 14}, 2, 2);
  EXPECT_FLOAT_EQ(Progress(), 0.07f + ProgressionEpsilon) << "the earlier level's cells show from the first frame";
  EXPECT_FALSE(image->IsEnabled());
  RunFrames(2);
  EXPECT_TRUE(image->IsEnabled());
  RunSeconds(0.2);
  EXPECT_EQ(started, (std::vector<int>{207})) << "the global index, on page 2 of 100 cells";
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{207, 0}})) << "the bottom row's last cell";
  RunSeconds(0.5);
  EXPECT_TRUE(run.IsDone()) << "three cells of 0.2 s";
  EXPECT_EQ(started, (std::vector<int>{207, 213, 214}));
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{207, 0}, {214, 1}}));
  ASSERT_EQ(progressBefore.size(), 3u);
  EXPECT_FLOAT_EQ(progressBefore[1], 0.08f) << "mid-level, a row's last cell ends at its own end";
  EXPECT_FLOAT_EQ(progressBefore[2], 0.14f);
  EXPECT_FLOAT_EQ(Progress(), 0.2f + ProgressionEpsilon) << "the level's last cell opens its row to the next one";
}

TEST_F(CellAnimation, ALevelThatOwnsNoCellRevealsNothing) {
  // One cell shared by three levels: the first and the last own none, and at the last the list has run out.
  const std::vector<std::pair<int, float>> cases{{1, 0.02f + ProgressionEpsilon}, {3, 0.1f + ProgressionEpsilon}};
  for (const auto& [level, progress] : cases) {
    SCOPED_TRACE(level);
    const Task<> run = Animate({2}, level, 3);
    RunSeconds(1);
    EXPECT_TRUE(run.IsDone());
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_FLOAT_EQ(Progress(), progress) << "what came before shows; past the list its whole row does";
  }
}

// The end screen's picture as drawn: the path's cells show the picture once the progress has passed them, and the
// violet of a cell still to win before; the rest of the picture is no level's, and shows as the lobby's page shows it,
// from the start, so that a page of few won levels is not a dark grid.
struct PagePicture : Testing::AppTest {};

TEST_F(PagePicture, ItsCellsOffThePathShowBeforeAnyLevelIsWon) {
  constexpr Color kPicture{1, 0, 0};
  const Vec2i window(540, 960);
  Image& picture = Root().AddChild("Page").Stretch().Add<Image>(kPicture);
  picture.material = ChapterProgressionMaterial();
  // Two by two: the bottom row is the path.
  picture.material->Set("_Mask", JourneyPageAlphaTextureFactory::Create(2, 2, std::vector{0, 0, 1, 1}));
  const auto shown = [&](float progress) {
    picture.material->Set(JourneyPageHighlightedCellsAnimator::ProgressKey, progress);
    RunFrames();
    DrawList list;
    list.Clear();
    DrawScenes(list);
    const Bitmap shot = Platform::RenderCutOut(list, window);
    // The picture's rows from the bottom up, each by its left cell's middle.
    return std::pair(shot.At({window.x / 4, window.y / 4}), shot.At({window.x / 4, window.y * 3 / 4}));
  };
  const auto [pathBefore, restBefore] = shown(0);
  EXPECT_EQ(restBefore, kPicture);
  EXPECT_NEAR(pathBefore.b, 0.604f, 0.01f) << "the violet of a cell still to win";
  EXPECT_EQ(shown(0.5f + ProgressionEpsilon), std::pair(kPicture, kPicture));
}

// The model over a journey of four pages of ten levels, on its last page.
struct FakeJourney : IJourneyDataProvider {
  std::shared_ptr<PlayerSagaJourney> SagaJourneyFromCurrentJourney() const override { return journey; }
  int CurrentPageIndex() const override { return 3; }
  int PageColumnsNumber() const override { return 10; }
  int PageRowsNumber() const override { return 10; }
  int GetCurrentJourneyLevel() const override { return level; }
  int GetGeneralSagaLevel() const override { return 100 + level; }
  bool TryGetJourneyPaginationData(int, JourneyPagesPtr& found) const override {
    found = pages;
    return true;
  }
  bool IsCurrentLevelLastInPage() const override { return false; }

  std::shared_ptr<PlayerSagaJourney> journey = std::make_shared<PlayerSagaJourney>();
  JourneyPagesPtr pages = std::make_shared<JourneyPages>(4, LobbyPaginationGridDataModel{.levelCount = 10});
  int level = 0;
};

struct ChapterModel : Testing::AppTest {
  ChapterModel() {
    container.RegisterInstance(journey).As<IJourneyDataProvider>();
    container.Register<JourneyProgressionController>().As<IJourneyProgressionController>();
    container.Register<CurrentJourneyImageProgressionModel>().As<ICurrentJourneyImageProgressionModel>();
    container.Start();
    model = container.Resolve<ICurrentJourneyImageProgressionModel>();
  }
  ~ChapterModel() override { container.Dispose(); }

  std::shared_ptr<FakeJourney> journey = std::make_shared<FakeJourney>();
  Container container;
  std::shared_ptr<ICurrentJourneyImageProgressionModel> model;
};

TEST_F(ChapterModel, TheWonLevelsPlaceOnItsPageCountsPastAJourneysLastLevel) {
  EXPECT_EQ(model->JourneyPageIndex(), 3);
  EXPECT_FALSE(model->CanShowChapterProgression()) << "a journey without art";
  journey->level = 38;  // The win has moved the index past level 38 of 40.
  EXPECT_EQ(model->CreateChapterLevelsData(), (ChapterLevelsData{138, 8, 10}));
  // The journey's last level keeps its index when it is won, and marks the journey completed.
  journey->level = 39;
  JourneyState::SetJourneyCompleted(true);
  EXPECT_EQ(model->CreateChapterLevelsData(), (ChapterLevelsData{140, 10, 10}));
  JourneyState::SetJourneyCompleted(false);
  EXPECT_EQ(model->CreateChapterLevelsData(), (ChapterLevelsData{139, 9, 10}));

  const JourneyPages& pages = *journey->pages;
  EXPECT_EQ(CurrentJourneyImageProgressionModel::GetCurrentPageLevel(pages, 1), 1);
  EXPECT_EQ(CurrentJourneyImageProgressionModel::GetCurrentPageLevel(pages, 10), 10);
  EXPECT_EQ(CurrentJourneyImageProgressionModel::GetCurrentPageLevel(pages, 11), 1);
  EXPECT_EQ(CurrentJourneyImageProgressionModel::GetCurrentPageLevel(pages, 41), -1);
}

TEST_F(ChapterModel, EachRowSweepTakesTheNextParticleInTurnAndTheRowsCentre) {
  Node& node = Root().AddChild("View").SetActive(false);
  auto& view = node.Add<CurrentJourneyImageProgressionView>();
  view.currentJourneyImage = node.AddChild("Picture").Place({}, {600, 600}).Add<Image>();
  std::vector<Handle<Node>> sweeps;
  for (int i = 0; i < 3; ++i) {
    Node& sweep = node.AddChild("Sweep").SetActive(false);
    view.rowRevealParticle.emplace_back(sweep.Add<ChapterProgressionParticleCtrl>());
    sweeps.emplace_back(sweep);
  }
  const auto animator = std::make_shared<JourneyPageHighlightedCellsAnimator>();
  view.Construct(animator, model);
  node.SetActive(true);
  const std::vector<int> expected{1, 2, 0, 1};
  for (int row = 0; row < 4; ++row) {
    animator->OnRowRevealAnimationStarted.Raise(100 + row * 10 + 9, row);
    EXPECT_FLOAT_EQ(sweeps[expected[row]]->position.y, 30.f * static_cast<float>(2 * row + 1)) << row;
    EXPECT_FALSE(sweeps[expected[row]]->IsActiveSelf()) << "a sweep without its effect ends at once";
  }
  EXPECT_TRUE(Logged("ChapterProgression_MoveParticle: Missing references."));
  EXPECT_EQ(container.Resolve<IJourneyProgressionController>()->LobbyLastRevealedCellIndex(), 139);
}

}  // namespace
}  // namespace Kestrel
