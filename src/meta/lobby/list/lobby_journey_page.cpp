/*
 * Binds a list cell to a page record: the old record is dropped, the new one stored and handed to
 * the visual, which then refreshes, while the record finds its own page's data by index.
 */
#include "meta/lobby/list/lobby_journey_page.h"

#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "shared/services/logger.h"

namespace Kestrel {

const LobbyPaginationGridDataModel* LobbyJourneyPageDataModel::paginationDataModel() const {
  if (!paginationDataModels || journeyPageIndex < 0 || journeyPageIndex >= std::ssize(*paginationDataModels))
    return nullptr;
  return &(*paginationDataModels)[journeyPageIndex];
}

void LobbyJourneyPageCtrl::ConfigureCell(LobbyPagePtr record) {
  try {
    // Clearing comes first, so a failure in a later step does not leave the previous page's record
    // bound.
    ClearData();
    pageData_ = record;
    if (visualCtrl) visualCtrl->SetData(std::move(record));
    RefreshVisuals();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[ConfigureCell] -> {}", error.what()), LogContext::LobbyJourneyPageCtrl);
  }
}

void LobbyJourneyPageCtrl::ClearData() {
  if (visualCtrl) visualCtrl->ClearData();
  pageData_.reset();
}

void LobbyJourneyPageCtrl::RefreshVisuals() {
  if (visualCtrl) visualCtrl->RefreshVisuals();
}

}  // namespace Kestrel
