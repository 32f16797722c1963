// The end screen's page picture: after a win it fills the cells that the level earned, one after another from the
// bottom row up, with a sound a cell and a sweep over each row that the reveal completes. The model answers from the
// page of the level that the scene opened on; the animator drives the picture's material through "_t".
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/particles.h"
#include "meta/journey/chapter/chapter_progression.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/visual_data_assets.h"
#include "shared/data/journey.h"

namespace Kestrel {

class SagaChestIconsGenerator;

struct ICurrentJourneyImageProgressionModel {
  virtual ~ICurrentJourneyImageProgressionModel() = default;
  virtual std::string_view MaskKey() const = 0;
  virtual int PageRowsNumber() const = 0;
  virtual std::string_view TilingOffsetKey() const = 0;
  virtual int JourneyPageIndex() const = 0;
  virtual std::shared_ptr<JourneyVisualDataRuntimeAssets> JourneyVisualDataRuntimeAssets() const = 0;
  virtual const LobbyPaginationGridDataModel* PaginationDataModel() const = 0;
  virtual ChapterLevelsData CreateChapterLevelsData() const = 0;
  virtual PageCellsData CreatePageCellsData() const = 0;
  virtual PageHighlightedCellsData CreatePageHighlightedCellsData(
      const std::vector<PageHighlightedCellData>& highlightedImageCellsData, const ChapterLevelsData& chapterLevelsData,
      float singleCellAnimationDuration) const = 0;
  virtual void SetLobbyLastSeenCellIndex(int cellIndex) = 0;
  virtual void SetLobbyLastRevealedCellIndex(int cellIndex) = 0;
  virtual bool CanShowChapterProgression() const = 0;
};

class CurrentJourneyImageProgressionModel : public Object,
                                            public ICurrentJourneyImageProgressionModel,
                                            public IStartable,
                                            public IDisposable {
 public:
  explicit CurrentJourneyImageProgressionModel(Container& container);

  std::string_view MaskKey() const override { return "_Mask"; }
  int PageRowsNumber() const override { return provider_->PageRowsNumber(); }
  std::string_view TilingOffsetKey() const override { return "_TilingOffset"; }
  int JourneyPageIndex() const override { return page_ ? page_->index : -1; }
  std::shared_ptr<Kestrel::JourneyVisualDataRuntimeAssets> JourneyVisualDataRuntimeAssets() const override {
    return assets_;
  }
  const LobbyPaginationGridDataModel* PaginationDataModel() const override { return page_ ? page_->Grid() : nullptr; }
  ChapterLevelsData CreateChapterLevelsData() const override;
  PageCellsData CreatePageCellsData() const override;
  PageHighlightedCellsData CreatePageHighlightedCellsData(
      const std::vector<PageHighlightedCellData>& highlightedImageCellsData, const ChapterLevelsData& chapterLevelsData,
      float singleCellAnimationDuration) const override;
  void SetLobbyLastSeenCellIndex(int cellIndex) override { progression_->SetLobbyLastSeenCellIndex(cellIndex); }
  void SetLobbyLastRevealedCellIndex(int cellIndex) override { progression_->SetLobbyLastRevealedCellIndex(cellIndex); }
  bool CanShowChapterProgression() const override;

  // Builds the page record of the level about to be played, and asks for the journey's art.
  void Start() override;
  void Dispose() override;

  // The level's position from 1 within its page, for a journey level index counted past the level just won; -1 when
  // no page holds it.
  static int GetCurrentPageLevel(const JourneyPages& pages, int journeyLevel);

 private:
  std::string BundleId() const;

  std::shared_ptr<IJourneyDataProvider> provider_;
  std::shared_ptr<IJourneyProgressionController> progression_;
  // The page of the level about to be played: its journey, all of that journey's pages, and its place among them.
  struct Page {
    std::shared_ptr<const PlayerSagaJourney> journey;
    JourneyPagesPtr pages;
    int index = 0;

    // Null without pages, or past them.
    const LobbyPaginationGridDataModel* Grid() const {
      return pages && index >= 0 && index < std::ssize(*pages) ? &(*pages)[index] : nullptr;
    }
  };

  std::optional<Page> page_;
  std::shared_ptr<Kestrel::JourneyVisualDataRuntimeAssets> assets_;
};

struct IJourneyPageHighlightedCellsAnimator {
  virtual ~IJourneyPageHighlightedCellsAnimator() = default;
  // Both carry the cell's index across the journey's pages: its index on the page + page × cells a page.
  Event<int> OnHighlightedCellAnimationStarted;
  Event<int, int> OnRowRevealAnimationStarted;  // The cell that closes the row, and the row from the bottom.
  virtual Task<> AnimateCells(float delayBeforeStartingProgressionAnimation, Handle<Image> image,
                              PageCellsData pageCellsData, PageHighlightedCellsData pageHighlightedCellsData,
                              int pageNumber) = 0;
};

class JourneyPageHighlightedCellsAnimator : public Object, public IJourneyPageHighlightedCellsAnimator {
 public:
  static constexpr std::string_view ProgressKey = "_t";

  // Each cell takes the record's duration on any frame rate: a frame's overshoot carries into the next cell.
  Task<> AnimateCells(float delayBeforeStartingProgressionAnimation, Handle<Image> image, PageCellsData pageCellsData,
                      PageHighlightedCellsData pageHighlightedCellsData, int pageNumber) override;
};

// A sparkle that sweeps across one row of the picture; it sweeps once each time its node is activated, and the node
// deactivates itself when the effect ends.
class ChapterProgressionParticleCtrl : public Component {
 public:
  Handle<Node> startPoint, endPoint;
  float moveDuration = 1;

  void Play();
  void Play(float targetPositionY);
  Task<> PlayAsync(float targetPositionY);
  bool CanPlay() const;
  void MoveParticle();

 protected:
  void OnEnable() override;

 private:
  Routine MoveParticle_IE();

  Handle<ParticleSystem> particleEffect;
  Handle<Node> particleRect;
  Handle<UiParticle> uiParticle;
};

class CurrentJourneyImageProgressionView : public Component {
 public:
  Handle<Image> currentJourneyImage;  // Disabled until the animation shows it.
  Handle<SagaChestIconsGenerator> sagaChestIconsGenerator;
  std::vector<Handle<ChapterProgressionParticleCtrl>> rowRevealParticle;
  float delayBeforeStartingProgressionAnimation = 0.75f;
  float singleCellAnimationDuration = 0.2f;

  void Construct(std::shared_ptr<IJourneyPageHighlightedCellsAnimator> journeyPageHighlightedCellsAnimator,
                 std::shared_ptr<ICurrentJourneyImageProgressionModel> currentJourneyImageProgressionModel);
  // Rebuilds the picture from the model each time, so that it may run again.
  Task<> AnimateProgression();
  // That of the last AnimateProgression, for as many waiters as need it.
  const std::optional<Task<>>& ProgressionAnimationTask() const { return progressionAnimationTask; }

 protected:
  void Inject(Container& container) override;
  void OnEnable() override;

 private:
  Task<> AnimateProgression_IE();
  void OnRowRevealAnimationStarted(int cellIndex, int rowIndex);
  Task<> PlayParticleForRow(int row, int rowsNumber);

  std::vector<PageHighlightedCellData> highlightedCells;
  std::shared_ptr<IJourneyPageHighlightedCellsAnimator> animator_;
  std::shared_ptr<ICurrentJourneyImageProgressionModel> model_;
  std::optional<Task<>> progressionAnimationTask, lineAnimationTask;
  int currentParticleIndex = 0;
};

}  // namespace Kestrel
