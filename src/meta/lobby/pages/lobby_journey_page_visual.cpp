#include "meta/lobby/pages/lobby_journey_page_visual.h"

#include "gameplay/presentation/visual_data_bundles.h"
#include "meta/journey/core/journey_state.h"

namespace Kestrel {
namespace {

constexpr std::array kBlocks{"blocks/blue",   "blocks/green",  "blocks/violet", "blocks/yellow",
                             "blocks/orange", "blocks/indigo", "blocks/red",    "blocks/gold"};
constexpr Color kEmptyCell = Color::Hex(0x232059), kPathCell = Color::Hex(0x3A3590);

// Truncated toward zero, the whole part in double precision and the fraction's product in single.
int Bound(float q, int k) {
  const float whole = std::floor(q), fraction = std::fmod(q, 1.f);
  return static_cast<int>(std::trunc(static_cast<double>(whole) * (k + 1))) +
         static_cast<int>(std::trunc(fraction * static_cast<float>(k + 2)));
}

}  // namespace

float GetPageLevelBoundQry::CellsPerLevel(const LobbyPaginationGridDataModel& page) {
  // A page without levels would divide by zero: it owns no cells instead.
  if (page.levelCount <= 0) return 0;
  return static_cast<float>(std::ranges::count(page.grid, 1)) / static_cast<float>(page.levelCount);
}

int GetPageLevelBoundQry::Execute(float cellsPerLevel, int levelPosition) {
  return Bound(cellsPerLevel, levelPosition);
}

void LobbyJourneyPageVisualCtrl::ClearData() {
  ClearArt();
  pageData.reset();
  IsNextJourneyReveal = false;
}

void LobbyJourneyPageVisualCtrl::RefreshVisuals() {
  const LobbyJourneyPageDataModel* data = pageData.get();
  const LobbyPaginationGridDataModel* page = data ? data->paginationDataModel() : nullptr;
  if (offlineObj) offlineObj->SetActive(data && data->isOfflinePage);
  if (comingSoonObj) comingSoonObj->SetActive(data && data->isMoreJourneysComingSoonPage);
  if (gridObj) gridObj->SetActive(page != nullptr);
  if (lockedObj) lockedObj->SetActive(false);
  if (page) ShowGrid(*page);
  if (page) LoadArt();
}

void LobbyJourneyPageVisualCtrl::LoadArt() {
  const LobbyJourneyPageDataModel& data = *pageData;
  const std::string bundle = data.associatedJourney ? data.associatedJourney->assetBundleMain : "";
  if (bundle != artBundle_) ClearArt();
  artBundle_ = bundle;
  // The art may come inside this call or long after; by then the cell may show another page, or none.
  VisualDataAssetBundleState::GetRuntimeAssets<JourneyVisualDataRuntimeAssets>(
      *this, bundle,
      [self = Handle<LobbyJourneyPageVisualCtrl>(*this), shown = pageData](auto assets) {
        if (!self || self->pageData != shown || !assets) return;
        for (const auto& module : self->journeyVisualDataModules)
          if (module) module->Configure(assets, shown);
        if (self->gridAlphaMapCtrl && self->pageIsRevealed_) self->gridAlphaMapCtrl->SetFullyRevealed();
      },
      !data.forceSynchronousLoad);
}

void LobbyJourneyPageVisualCtrl::ClearArt() {
  for (const auto& module : journeyVisualDataModules)
    if (module) module->Clear();
  if (!artBundle_.empty()) VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, artBundle_);
  artBundle_.clear();
}

void LobbyJourneyPageVisualCtrl::ShowGrid(const LobbyPaginationGridDataModel& page) {
  const LobbyJourneyPageDataModel& data = *pageData;
  int first = 0;  // The page's first level within its journey.
  for (int i = 0; i < data.journeyPageIndex; ++i) first += (*data.paginationDataModels)[i].levelCount;
  // Pages of finished journeys are whole; the next journey's reveal page has nothing won yet.
  const bool reveal = IsNextJourneyReveal || data.isNextJourneyReveal;
  const int current = reveal                                                    ? -1
                      : data.activeJourney && !JourneyState::JourneyCompleted() ? JourneyState::CurrentLevelIndex()
                                                                                : std::numeric_limits<int>::max();
  const float q = GetPageLevelBoundQry::CellsPerLevel(page);
  if (blocks_.empty()) {
    for (const char* name : kBlocks) blocks_.push_back(Sprite::Find(name));
    cell_ = Sprite::Find("ui/rounded");
  }
  const Sprite& block = blocks_[(data.JourneyId() + data.journeyPageIndex) % blocks_.size()];
  int counter = 0, level = 0, bound = GetPageLevelBoundQry::Execute(q, 0);
  std::array<int, 10> pathCells{}, unwonCells{};  // By grid row.
  const int count = std::min<int>(std::ssize(cells), 100);
  for (int i = 0; i < count; ++i) {
    const int row = 9 - i / 10, column = i % 10, entry = row * 10 + column;
    const int value = entry < std::ssize(page.grid) ? page.grid[entry] : 0;
    Image& cell = *cells[i];
    if (value <= 0) {
      cell.sprite = cell_;
      cell.color = kEmptyCell;
      continue;
    }
    const bool won = first + level < current;
    cell.sprite = won ? block : cell_;
    cell.color = won ? kWhite : kPathCell;
    ++pathCells[row];
    unwonCells[row] += !won;
    if (++counter >= bound && level < page.levelCount - 1) bound = GetPageLevelBoundQry::Execute(q, ++level);
  }
  pageIsRevealed_ = page.levelCount > 0 && first + page.levelCount - 1 < current;
  for (int i = 0; i < count; ++i) {
    const int row = 9 - i / 10;
    cells[i]->GetNode().SetActive(!pageIsRevealed_ && (pathCells[row] == 0 || unwonCells[row] > 0));
  }
  if (gridAlphaMapCtrl) {
    if (pageIsRevealed_)
      gridAlphaMapCtrl->SetFullyRevealed();
    else
      gridAlphaMapCtrl->UpdateMask();
  }
  if (lockedObj) lockedObj->SetActive(!reveal && current < first);
}

}  // namespace Kestrel
