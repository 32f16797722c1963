// Chest icons on a journey page: where a level of the page holds a saga chest, an icon of its tier sits on the last
// path cell of that level. Only the page's levels from the caller's current one on get icons, so the icon of the
// current level, when there is one, is always the first.
#pragma once

#include "meta/journey/chapter/chapter_progression.h"
#include "prelude.h"

namespace Kestrel {

struct ISagaChestViewDataProvider;

// The page icon of a chest tier, clamped to 1..5.
std::string ChestIconSprite(int tier);

// Shows its tier's sprite and wobbles now and then until it is told not to; hiding shrinks it away and deactivates
// it.
class SagaChestIconView : public Component {
 public:
  static constexpr float kLobbyScale = 1, kPictureScale = 1.1f;

  Handle<Image> image;
  Handle<Button> button;

  // The sprite of the tier's rarity; a missing sprite shows nothing.
  void SetTier(int tier);
  void SetScreen(bool isInLobby);
  void DisableWoobling();
  void Hide();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Wobble();

  Tween wobble_, hide_;
  bool wobbling_ = true;
};

// A path cell of a lobby page's grid: its row counted from the top, and -1 for the level of a cell off the path.
struct SagaChestGridCell {
  int RowIndex = 0, ColumnIndex = 0, JourneyLevelIndex = -1;
};

class SagaChestIconsGenerator : public Component {
 public:
  Template sagaChestIconTemplate;  // Its root holds a SagaChestIconView.

  void DestroyAllChests();
  void HideChestForCurrentLevel();
  // The lobby's page.
  void GenerateChestIconsForImage(Node& imageRoot, const ChapterLevelsData& chapterLevelsData, int columnsNumber,
                                  int rowsNumber, float numberOfCellsPerLevel,
                                  const std::vector<SagaChestGridCell>& cells, bool shouldSpawnChestForCurrentLevel);
  // The picture that reveals itself after a win.
  void GenerateChestIconsForImage(Node& imageRoot, const ChapterLevelsData& chapterLevelsData,
                                  const PageCellsData& pageCellsData,
                                  const PageHighlightedCellsData& pageHighlightedCellsData,
                                  bool shouldSpawnChestForCurrentLevel);

  const std::vector<Handle<SagaChestIconView>>& ExistingChests() const { return existingChests_; }

 protected:
  void Inject(Container& container) override;

 private:
  // Path cells as (column, row from the bottom), in path order.
  void Generate(Node& imageRoot, const ChapterLevelsData& levels, Vec2i grid, float cellsPerLevel,
                const std::vector<Vec2i>& path, bool shouldSpawnChestForCurrentLevel, bool isInLobby);

  std::shared_ptr<ISagaChestViewDataProvider> sagaChestViewDataProvider_;
  std::vector<Handle<SagaChestIconView>> existingChests_;
  bool hasChestForCurrentLevel_ = false;
};

// The icon of a page: the tier's sprite over a button, as the generators' template.
Node& BuildSagaChestIcon(Node& parent);

}  // namespace Kestrel
