/*
 * Turns the chests of a journey page into icon nodes. Both GenerateChestIconsForImage overloads
 * reduce their page to one list of path cells counted from the bottom left; Generate then walks
 * the page's levels along that list, asks the view data provider for each level's chest and builds
 * an icon from the template. Icons pile up in existingChests_ from call to call, so
 * DestroyAllChests belongs before a page is drawn anew. Each icon runs its own tweens, which end
 * when it is disabled.
 */
#include "meta/journey/chests/saga_chest_icons.h"

#include "meta/journey/chests/chest_rarity.h"
#include "meta/journey/chests/saga_chests.h"

namespace Kestrel {
namespace {

constexpr float kIconSize = 70;

}  // namespace

std::string ChestIconSprite(int tier) {
  return fmt::format("chests/icon_{}", ChestRarityMapper::GetRarity(ChestRarityMapper::ValidateChestTier(tier)));
}

void SagaChestIconView::SetTier(int tier) {
  // A tier without a sprite switches the image off; a later call with a tier that has one switches
  // it on again.
  if (!image) return;
  const std::string name = ChestIconSprite(tier);
  const bool found = Sprite::Exists(name);
  image->sprite = found ? Sprite::Find(name) : Sprite();
  image->SetEnabled(found);
}

void SagaChestIconView::SetScreen(bool isInLobby) { GetNode().scale = Vec2(isInLobby ? kLobbyScale : kPictureScale); }

void SagaChestIconView::DisableWoobling() {
  if (button) button->interactable = false;
  // The flag goes down as well, or the next OnEnable would start the rock again. The rotation is
  // set back because the rock may be caught in mid-swing.
  wobbling_ = false;
  wobble_.Kill();
  GetNode().rotation = 0;
}

void SagaChestIconView::Hide() {
  wobble_.Kill();
  // A second call replaces a shrink still under way, so that two tweens do not work on the same
  // scale.
  hide_.Kill();
  hide_ =
      Tweens::Scale(GetNode(), 0, 0.3f).SetEase(Ease::InBack).OnComplete(*this, [this] { GetNode().SetActive(false); });
}

void SagaChestIconView::OnEnable() {
  if (wobbling_) Wobble();
}

void SagaChestIconView::OnDisable() {
  wobble_.Kill();
  hide_.Kill();
}

// A short rock every few seconds.
void SagaChestIconView::Wobble() {
  // The middle swing covers 16 degrees in twice the time of the 8 degree ones, so the speed stays
  // even. With the pause one round takes 3.48 seconds.
  wobble_ = Tweens::Sequence(*this)
                .Append(Tweens::Rotate(GetNode(), 8, 0.12f))
                .Append(Tweens::Rotate(GetNode(), -8, 0.24f))
                .Append(Tweens::Rotate(GetNode(), 0, 0.12f))
                .Append(Tweens::Timer(*this, 3))
                .SetLoops(kLoopForever);
}

void SagaChestIconsGenerator::Inject(Container& container) {
  sagaChestViewDataProvider_ = container.TryResolve<ISagaChestViewDataProvider>();
}

void SagaChestIconsGenerator::DestroyAllChests() {
  for (const Handle<SagaChestIconView>& icon : existingChests_)
    if (icon) icon->GetNode().Destroy();
  existingChests_.clear();
  // HideChestForCurrentLevel reads the first element on the word of this flag, so it must be down
  // once the list is empty.
  hasChestForCurrentLevel_ = false;
}

void SagaChestIconsGenerator::HideChestForCurrentLevel() {
  // The exchange lets a second call do nothing.
  if (!std::exchange(hasChestForCurrentLevel_, false)) return;
  if (const Handle<SagaChestIconView>& icon = existingChests_.front()) icon->Hide();
}

void SagaChestIconsGenerator::GenerateChestIconsForImage(Node& imageRoot, const ChapterLevelsData& chapterLevelsData,
                                                         int columnsNumber, int rowsNumber, float numberOfCellsPerLevel,
                                                         const std::vector<SagaChestGridCell>& cells,
                                                         bool shouldSpawnChestForCurrentLevel) {
  std::vector<Vec2i> path;
  // Rows from the top become rows from the bottom: of 5 rows, row 0 turns into 4.
  for (const SagaChestGridCell& cell : cells)
    if (cell.JourneyLevelIndex != -1) path.emplace_back(cell.ColumnIndex, rowsNumber - 1 - cell.RowIndex);
  Generate(imageRoot, chapterLevelsData, {columnsNumber, rowsNumber}, numberOfCellsPerLevel, path,
           shouldSpawnChestForCurrentLevel, true);
}

void SagaChestIconsGenerator::GenerateChestIconsForImage(Node& imageRoot, const ChapterLevelsData& chapterLevelsData,
                                                         const PageCellsData& pageCellsData,
                                                         const PageHighlightedCellsData& pageHighlightedCellsData,
                                                         bool shouldSpawnChestForCurrentLevel) {
  std::vector<Vec2i> path;
  for (const PageHighlightedCellData& cell : pageHighlightedCellsData.Cells) path.emplace_back(cell.Column, cell.Row);
  Generate(imageRoot, chapterLevelsData, {pageCellsData.ColumnsNumber, pageCellsData.RowsNumber},
           pageHighlightedCellsData.NumberOfCellsPerLevel, path, shouldSpawnChestForCurrentLevel, false);
}

void SagaChestIconsGenerator::Generate(Node& imageRoot, const ChapterLevelsData& levels, Vec2i grid,
                                       float cellsPerLevel, const std::vector<Vec2i>& path,
                                       bool shouldSpawnChestForCurrentLevel, bool isInLobby) {
  if (!sagaChestViewDataProvider_ || !sagaChestIconTemplate || grid.x <= 0 || grid.y <= 0) return;
  // A cell's centre is an odd number of half cells from the corner: 600 units over 6 columns give
  // a half of 50, and column 2 centres on 50 * 5 = 250.
  const Vec2 halfCell = imageRoot.RectSize() / Vec2(grid) * 0.5f;
  int level = levels.GeneralSagaLevel;
  // Both counters advance together, also past skipped positions: with page level 3 and saga level
  // 23, position 5 is saga level 25.
  for (int position = levels.CurrentPageLevel; position <= levels.LevelsInPage; ++position, ++level) {
    if (position < 1 || (position == levels.CurrentPageLevel && !shouldSpawnChestForCurrentLevel)) continue;
    const auto chest = sagaChestViewDataProvider_->TryGetChestViewDataForLevel(level);
    if (!chest) continue;
    // Halves round to even. A cell before the path or past its end has no place for an icon.
    const int cell = static_cast<int>(std::nearbyint(static_cast<float>(position) * cellsPerLevel)) - 1;
    // With 2.5 cells per level, position 1 rounds 2.5 to 2 and takes index 1, while position 3
    // rounds 7.5 to 8 and takes index 7.
    if (cell < 0 || cell >= std::ssize(path)) continue;
    auto& icon = Instantiate<SagaChestIconView>(imageRoot, sagaChestIconTemplate);
    existingChests_.emplace_back(icon);
    icon.SetTier(chest->Tier);
    icon.SetScreen(isInLobby);
    Node& node = icon.GetNode();
    node.anchorMin = node.anchorMax = Anchor::BottomLeft;
    node.pivot = Anchor::Center;
    node.position = halfCell * (Vec2(path[cell]) * 2.f + 1.f);
    if (position == levels.CurrentPageLevel) {
      hasChestForCurrentLevel_ = true;
      icon.DisableWoobling();
    }
  }
}

Node& BuildSagaChestIcon(Node& parent) {
  Node& root = parent.AddChild("SagaChestIcon").Place({}, Vec2(kIconSize));
  auto& view = root.Add<SagaChestIconView>();
  view.button = root.Add<Button>();
  view.image = root.Add<Image>(Sprite());
  view.image->preserveAspect = true;
  return root;
}

}  // namespace Kestrel
