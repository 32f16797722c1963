#include "meta/lobby/pages/lobby_journey_page_visual.h"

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
  for (int i = 0; i < std::ssize(cells); ++i) {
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
    if (++counter >= bound && level < page.levelCount - 1) bound = GetPageLevelBoundQry::Execute(q, ++level);
  }
  if (lockedObj) lockedObj->SetActive(!reveal && current < first);
}

}  // namespace Kestrel
