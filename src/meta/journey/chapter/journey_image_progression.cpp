/*
 * Plays the reveal of the cells that a won level adds to its page picture. The model fixes the
 * page at Start and receives the bundle's assets through a callback; the view asks it for levels
 * and cells, sets up the picture's material and hands the cell list to the animator. The animator
 * moves one progress value on that material and raises events for cells and finished rows, which
 * the view answers with a sound, the last seen positions and a particle line. The view's coroutine
 * ends after the cells and the latest line.
 */
#include "meta/journey/chapter/journey_image_progression.h"

#include "engine/render/material.h"
#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "meta/journey/chests/saga_chest_icons.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/visual_data_assets.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/palefern/vfx_extensions.h"

namespace Kestrel {

using namespace ChapterProgression;

CurrentJourneyImageProgressionModel::CurrentJourneyImageProgressionModel(Container& container)
    : provider_(container.Resolve<IJourneyDataProvider>()),
      progression_(container.Resolve<IJourneyProgressionController>()) {}

void CurrentJourneyImageProgressionModel::Start() {
  const auto journey = provider_->SagaJourneyFromCurrentJourney();
  JourneyPagesPtr pages;
  if (!journey || !provider_->TryGetJourneyPaginationData(journey->journeyId, pages)) return;
  const int pageIndex = provider_->CurrentPageIndex();
  if (pageIndex == -1) return;
  // Set only once journey, pages and index are all known, and before the asset request, since
  // BundleId reads it. Until the callback brings the assets, CanShowChapterProgression stays
  // false.
  page_ = Page{journey, pages, pageIndex};
  VisualDataAssetBundleState::GetRuntimeAssets<Kestrel::JourneyVisualDataRuntimeAssets>(
      *this, BundleId(), [this](std::shared_ptr<Kestrel::JourneyVisualDataRuntimeAssets> assets) {
        if (assets) assets_ = std::move(assets);
      });
}

void CurrentJourneyImageProgressionModel::Dispose() {
  // The id is built from page_ again, so page_ has to keep its journey until here to match the
  // request in Start.
  VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, BundleId());
}

std::string CurrentJourneyImageProgressionModel::BundleId() const {
  return page_ && page_->journey ? page_->journey->assetBundleMain : "";
}

bool CurrentJourneyImageProgressionModel::CanShowChapterProgression() const {
  return provider_->SagaJourneyFromCurrentJourney() && page_ && PaginationDataModel() && assets_;
}

int CurrentJourneyImageProgressionModel::GetCurrentPageLevel(const JourneyPages& pages, int journeyLevel) {
  int before = 0;
  for (const LobbyPaginationGridDataModel& page : pages) {
    // With pages of 5, 10 and 8 levels, journey level 12 passes the first page and gives 12 - 5 =
    // 7; level 5 stays on the first page as its last level. A level past 23 gives -1.
    if (before + page.levelCount >= journeyLevel) return journeyLevel - before;
    before += page.levelCount;
  }
  return -1;
}

ChapterLevelsData CurrentJourneyImageProgressionModel::CreateChapterLevelsData() const {
  // The win moves the index past the level just won, except on a journey's last level, which it keeps: the count
  // then goes one further by hand, so that the last level fills the rest of its picture and not the level before.
  const int pastLast = JourneyState::JourneyCompleted() ? 1 : 0;
  const LobbyPaginationGridDataModel* page = PaginationDataModel();
  const int pageLevel =
      page_ && page_->pages ? GetCurrentPageLevel(*page_->pages, provider_->GetCurrentJourneyLevel() + pastLast) : -1;
  // A page level of -1 makes both shared bounds zero or negative, and the animator then plays no
  // cell.
  return {provider_->GetGeneralSagaLevel() + pastLast, pageLevel, page ? page->levelCount : 0};
}

PageCellsData CurrentJourneyImageProgressionModel::CreatePageCellsData() const {
  const LobbyPaginationGridDataModel* page = PaginationDataModel();
  // Each grid entry is an equal share of the progress, highlighted or not: 12 entries give 1/12.
  // An empty grid gives 0 instead of a division by zero.
  const float fraction = page && !page->grid.empty() ? 1.f / static_cast<float>(page->grid.size()) : 0;
  return {fraction, provider_->PageRowsNumber(), provider_->PageColumnsNumber()};
}

PageHighlightedCellsData CurrentJourneyImageProgressionModel::CreatePageHighlightedCellsData(
    const std::vector<PageHighlightedCellData>& highlightedImageCellsData, const ChapterLevelsData& chapterLevelsData,
    float singleCellAnimationDuration) const {
  return ShareHighlightedCells(highlightedImageCellsData, chapterLevelsData, singleCellAnimationDuration);
}

// The parameters come by value because the coroutine outlives the call: `cells` and the lambdas
// refer to its own copies across each wait.
Task<> JourneyPageHighlightedCellsAnimator::AnimateCells(float delayBeforeStartingProgressionAnimation,
                                                         Handle<Image> image, PageCellsData pageCellsData,
                                                         PageHighlightedCellsData pageHighlightedCellsData,
                                                         int pageNumber) {
  const std::vector<PageHighlightedCellData>& cells = pageHighlightedCellsData.Cells;
  const int count = std::ssize(cells);
  const float fraction = pageCellsData.SingleCellFraction,
              duration = pageHighlightedCellsData.SingleFillAnimationDuration;
  const int first = pageHighlightedCellsData.CurrentProgressionStartIndex;
  const int end = pageHighlightedCellsData.CurrentProgressionEndIndex;
  const auto setProgress = [&image](float t) {
    if (image && image->material) image->material->Set(ProgressKey, t);
  };
  const auto rowEnd = [&](const PageHighlightedCellData& cell) {
    // The small excess puts the value just past the cell boundary. With 4 columns and 1/12 a cell,
    // row 0 ends at 4/12 plus that excess.
    return fraction * static_cast<float>(pageCellsData.ColumnsNumber * (cell.Row + 1)) + ProgressionEpsilon;
  };

  // A level that owns no cell reveals nothing: past the list all of it shows, and before it none.
  if (first >= count)
    setProgress(cells.empty() ? 0 : rowEnd(cells.back()));
  else
    setProgress(first < 0 ? 0 : cells[first].ProgressionStartPoint + ProgressionEpsilon);
  // The start value is in place before the image is enabled, so that enabling it does not show an
  // older progress.
  co_await NextFrame();
  if (!image) co_return;
  image->SetEnabled(true);
  co_await Seconds(delayBeforeStartingProgressionAnimation);

  float t = 0;
  for (int i = std::max(first, 0); i < std::min(end, count) && image; ++i) {
    const PageHighlightedCellData& cell = cells[i];
    const float start = cell.ProgressionStartPoint, stop = start + fraction;
    // Counts on over the earlier pages: index 5 on page 2, counted from 0, with 12 cells a page
    // gives 5 + 2 × 12 = 29.
    const int global = cell.Index + pageNumber * pageCellsData.RowsNumber * pageCellsData.ColumnsNumber;
    OnHighlightedCellAnimationStarted.Raise(global);
    // A row's line starts with its last highlighted cell, which is the last of the list or is
    // followed by a cell of a higher row.
    if (i == count - 1 || cells[i + 1].Row > cell.Row) OnRowRevealAnimationStarted.Raise(global, cell.Row);
    while (t < duration && image) {
      t += Time::Get().delta;
      setProgress(start + (stop - start) * std::clamp(t / duration, 0.f, 1.f));
      co_await NextFrame();
    }
    // Carries the overshoot into the next cell, so that slow frames do not stretch the whole
    // reveal. With a duration of 0.1 and a frame of 0.25, 0.15 is left, the next cell finishes
    // without waiting and 0.05 goes on to the third. A duration of 0 skips the loop and its
    // division.
    t -= duration;
    // The level's last cell, where it closes its row, counts the row's trailing cells as revealed too.
    const bool closesRow = end >= count ? i == count - 1 : cells[end].Row > cell.Row;
    // If column 2 of 4 holds row 0's last highlighted cell, progress goes on from 3/12 to the row
    // end at 4/12; otherwise the level stops at the cell's own end.
    setProgress(i + 1 == end && closesRow ? rowEnd(cell) : stop);
  }
}

void ChapterProgressionParticleCtrl::OnEnable() {
  // Found here rather than at start, which comes after the first activation.
  if (!uiParticle) uiParticle = GetNode().Get<UiParticle>();
  if (!particleEffect) particleEffect = GetNode().Find<ParticleSystem>(Search::IncludeInactive);
  particleRect = GetNode();
  Play();
}

bool ChapterProgressionParticleCtrl::CanPlay() const {
  return startPoint && endPoint && particleEffect && particleRect && uiParticle;
}

void ChapterProgressionParticleCtrl::Play() {
  if (CanPlay())
    MoveParticle();
  else
    Log::Error("ChapterProgression_MoveParticle: Missing references.");
}

void ChapterProgressionParticleCtrl::Play(float targetPositionY) {
  // Placed first, because activation runs OnEnable, which starts the movement. On a node already
  // active nothing would start, which is why PlayAsync switches it off at the end.
  GetNode().position.y = targetPositionY;
  GetNode().SetActive(true);
}

Task<> ChapterProgressionParticleCtrl::PlayAsync(float targetPositionY) {
  const Handle<Node> node = GetNode();
  Play(targetPositionY);
  co_await Palefern::ParticlesUtils::WaitForUiParticleAsync(node);
  // Ready for the next row.
  if (node) node->SetActive(false);
}

void ChapterProgressionParticleCtrl::MoveParticle() { MoveParticle_IE(); }

Routine ChapterProgressionParticleCtrl::MoveParticle_IE() {
  Node& node = GetNode();
  const Node* parent = node.Parent();
  // The node's position is relative to its parent, so the end points' world positions are
  // converted into the parent's space.
  const auto localX = [parent](const Node& point) {
    return parent ? parent->WorldToLocal(point.WorldPosition()).x : point.WorldPosition().x;
  };
  const float from = localX(*startPoint), to = localX(*endPoint);
  // No particles along the jump to the start.
  particleEffect->emissionEnabled = false;
  uiParticle->Play();
  node.position.x = from;
  Tweens::MoveX(node, to, moveDuration).SetEase(Ease::Linear);
  co_await NextFrame();
  if (particleEffect) particleEffect->emissionEnabled = true;
}

void CurrentJourneyImageProgressionView::Inject(Container& container) {
  Construct(container.Resolve<IJourneyPageHighlightedCellsAnimator>(),
            container.Resolve<ICurrentJourneyImageProgressionModel>());
}

void CurrentJourneyImageProgressionView::Construct(
    std::shared_ptr<IJourneyPageHighlightedCellsAnimator> journeyPageHighlightedCellsAnimator,
    std::shared_ptr<ICurrentJourneyImageProgressionModel> currentJourneyImageProgressionModel) {
  animator_ = std::move(journeyPageHighlightedCellsAnimator);
  model_ = std::move(currentJourneyImageProgressionModel);
}

void CurrentJourneyImageProgressionView::OnEnable() {
  // Construct has to come before the view is enabled for these subscriptions to be made.
  if (!animator_) return;
  Listen(this, animator_->OnHighlightedCellAnimationStarted, [this](int cellIndex) {
    WithAudio(&AudioManager::PlayLobby01BlockReveal);
    model_->SetLobbyLastSeenCellIndex(cellIndex);
  });
  Listen(this, animator_->OnRowRevealAnimationStarted,
         [this](int cellIndex, int rowIndex) { OnRowRevealAnimationStarted(cellIndex, rowIndex); });
}

void CurrentJourneyImageProgressionView::OnRowRevealAnimationStarted(int cellIndex, int rowIndex) {
  model_->SetLobbyLastRevealedCellIndex(cellIndex);
  lineAnimationTask = PlayParticleForRow(rowIndex, model_->PageRowsNumber());
}

Task<> CurrentJourneyImageProgressionView::PlayParticleForRow(int row, int rowsNumber) {
  if (rowRevealParticle.empty() || rowsNumber <= 0 || !currentJourneyImage) co_return;
  const float height = currentJourneyImage->GetNode().RectSize().y;
  // Takes the particles in turn, so a row that starts while the former line still runs gets
  // another one, where the list has more than one.
  currentParticleIndex = (currentParticleIndex + 1) % std::ssize(rowRevealParticle);
  const Handle<ChapterProgressionParticleCtrl> particle = rowRevealParticle[currentParticleIndex];
  if (!particle) co_return;
  // The middle of the row: a height of 300 over 3 rows puts row 1 at 100 × 0.5 × 3 = 150.
  co_await particle->PlayAsync(height / static_cast<float>(rowsNumber) * 0.5f * static_cast<float>(2 * row + 1));
}

Task<> CurrentJourneyImageProgressionView::AnimateProgression() {
  progressionAnimationTask = AnimateProgression_IE();
  return *progressionAnimationTask;
}

Task<> CurrentJourneyImageProgressionView::AnimateProgression_IE() {
  const LobbyPaginationGridDataModel* page = model_ ? model_->PaginationDataModel() : nullptr;
  const auto assets = model_ ? model_->JourneyVisualDataRuntimeAssets() : nullptr;
  if (!page || !assets || !currentJourneyImage || !currentJourneyImage->material) co_return;
  const Handle<Image> image = currentJourneyImage;
  image->sprite = assets->GetSpriteFromPageName(page->journeyImageName);

  const PageCellsData cells = model_->CreatePageCellsData();
  Material& material = *image->material;
  material.Set(model_->MaskKey(),
               JourneyPageAlphaTextureFactory::Create(cells.RowsNumber, cells.ColumnsNumber, page->grid));
  const auto corners = image->sprite.UvCorners();
  if (Vec4 tilingOffset;
      ChapterProgressionTilingOffsetCalculator::TryGetTilingOffset(corners, tilingOffset, 2, 2, &image->sprite))
    material.Set(model_->TilingOffsetKey(), tilingOffset);

  // The generator appends, so cells of an earlier run would otherwise be listed again.
  highlightedCells.clear();
  JourneyPageImageCellsDataGenerator::FillWithHighlightedCellsData(page->grid, highlightedCells, cells);
  const ChapterLevelsData levels = model_->CreateChapterLevelsData();
  PageHighlightedCellsData shared =
      model_->CreatePageHighlightedCellsData(highlightedCells, levels, singleCellAnimationDuration);
  if (sagaChestIconsGenerator) {
    sagaChestIconsGenerator->DestroyAllChests();
    // The chests are made before AnimateCells, which takes `shared` over.
    sagaChestIconsGenerator->GenerateChestIconsForImage(image->GetNode(), levels, cells, shared, true);
  }
  // Forgets an earlier run's line, so that the wait at the end concerns only a line started by
  // this run.
  lineAnimationTask.reset();
  co_await animator_->AnimateCells(delayBeforeStartingProgressionAnimation, image, cells, std::move(shared),
                                   model_->JourneyPageIndex());
  if (sagaChestIconsGenerator) sagaChestIconsGenerator->HideChestForCurrentLevel();
  if (lineAnimationTask) co_await *lineAnimationTask;
}

}  // namespace Kestrel
