/*
 * Gathers the lobby pages of journeys in one map and answers lookups from it. The first access
 * through Built reads the cached levels file of each saga journey; a completed journey without one
 * is handed to the downloader. Later calls add or replace entries, from a cached file or from the
 * levels file in force, and Store is where they all end. Readers get shared pointers, so pages
 * that a caller holds outlive a replacement in the map.
 */
#include "meta/journey/core/journey_pagination_state.h"

#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/lobby_page_queries.h"
#include "meta/journey/saga/lobby_page_grids.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

void Log(const std::string& text) { ZentrioLogger::Log(text, LogContext::JourneyPaginationState); }

}  // namespace

// The first use reads the saga, whose own first use may come back here: the flag is set before the step runs.
JourneyPaginationState& JourneyPaginationState::Built() {
  JourneyPaginationState& state = Get();
  if (!state.built_) {
    state.built_ = true;
    state.CreateCachedJourneyPaginationData();
  }
  return state;
}

// Runs once, under the flag that Built has already set. A null saga list is therefore not tried
// again, and pages then arrive through the later calls that store them.
void JourneyPaginationState::CreateCachedJourneyPaginationData() {
  const auto sagas = JourneyGameServerState::GetAllSagaJourneys();
  if (!sagas)
    return ZentrioLogger::LogError(
        "[JQ][JourneyPaginationSata][CreateCachedJourneyPaginationData] -> allSagas is null");
  for (const auto& journey : *sagas) LoadCachedJourneyPaginationData(journey->ID);
}

JourneyPagesPtr JourneyPaginationState::GetJourneyPagination(int journeyId) {
  const auto& pages = Built().pages_;
  const auto found = pages.find(journeyId);
  return found == pages.end() ? nullptr : found->second;
}

JourneyPagesPtr JourneyPaginationState::CurrentJourneyPagination() { return GetJourneyPagination(CurrentJourneyId()); }

JourneyPagesPtr JourneyPaginationState::NextJourneyPagination() { return GetJourneyPagination(NextJourneyId()); }

void JourneyPaginationState::SetCurrentJourneyById(int id) {
  // Built, not Get: the map must be filled before the check below, or a file that the first use
  // reads anyway would be read twice.
  Built().currentJourneyId_ = id;
  // Pages known in this run came from the same cached file, or from a newer file in force: each is read once.
  if (Get().pages_.contains(id)) return;
  // A read that throws costs the pages, not the switch of journey: the id is set already, and
  // lookups for it give null until pages are stored.
  try {
    const auto record = JourneyCachingState::LoadModelFromCachedJsonById(id);
    if (!record)
      return Log(
          fmt::format("[JQ][JourneyPaginationState][SetCurrentJourneyById] -> currentJourney is null for {}", id));
    AddPaginationDataFromJourney(record.get(), id);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[SetCurrentJourneyById] -> {}", error.what()));
  }
}

void JourneyPaginationState::SetNextJourneyById(int id) {
  Built().nextJourneyId_ = id;
  // A negative id stands for no next journey. It is stored all the same, so that the id of the
  // former next journey does not linger, but there is no file to look for.
  if (id < 0 || Get().pages_.contains(id)) return;
  const auto record = JourneyCachingState::LoadModelFromCachedJsonById(id);
  if (!record)
    return Log(fmt::format("[JQ][JourneyPaginationState][SetNextJourneyById] -> nextJourney is null for {}", id));
  AddPaginationDataFromJourney(record.get(), id);
}

void JourneyPaginationState::LoadCachedJourneyPaginationData(int journeyId) {
  if (const auto record = JourneyCachingState::LoadModelFromCachedJsonById(journeyId))
    return AddPaginationDataFromJourney(record.get(), journeyId);
  const bool completed = SagaState::IsJourneyCompleted(journeyId);
  Log(
      fmt::format("[JQ][QAV-2660][JourneyPaginationState][LoadCachedJourneyPaginationData] -> no cached data for "
                  "journeyId: {}, isJourneyCompleted: {}",
                  journeyId, ToText(completed)));
  if (completed) DownloadAndCachePreviousMissingJourneyCmd::Execute(journeyId);
}

void JourneyPaginationState::AddPaginationDataFromJourney(const GameServerJourneyDataModel* record, int journeyId) {
  // A record that is null or has no pages leaves the entry in the map as it was. Whether the
  // journey is known already decides just the logging, not what is stored.
  auto copies = GetPaginationDataForJourney(record);
  if (Built().pages_.contains(journeyId)) {
    if (!record)
      return Log(fmt::format("[JQ][JourneyPaginationState][AddPaginationDataFromJourney] -> {} -> journey is null",
                             journeyId));
    if (!copies)
      return Log(fmt::format(
          "[JQ][JourneyPaginationState][AddPaginationDataFromJourney] -> paginationData is null for {}", journeyId));
  }
  if (copies) Store(journeyId, std::make_shared<const JourneyPages>(std::move(*copies)));
}

std::optional<JourneyPages> JourneyPaginationState::GetPaginationDataForJourney(
    const GameServerJourneyDataModel* record) {
  if (!record || record->lobbyPaginationGridData.empty()) return std::nullopt;
  return record->lobbyPaginationGridData;
}

void JourneyPaginationState::SetCurrentJourneyPagination() {
  try {
    const auto journey = JourneyGameServerState::GetCurrentJourney();
    const auto record = JourneyState::GetGameServerJourneyDataModel();
    if (!journey || !record) return;
    // The pointer shares ownership of the whole record and points at its pages, so nothing is
    // copied, and the record stays alive for as long as somebody holds the pages.
    if (!record->lobbyPaginationGridData.empty())
      return Store(journey->ID, JourneyPagesPtr(record, &record->lobbyPaginationGridData));
    // The file brings no pages of its own, so they are made from its level count; when that gives
    // none, the earlier entry stays.
    if (auto pages = CreateLobbyPaginationFromLevelsQry::Execute(static_cast<int>(record->levels.size())))
      Store(journey->ID, std::make_shared<const JourneyPages>(std::move(*pages)));
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[SetCurrentJourneyPagination] -> {}", error.what()));
  }
}

int JourneyPaginationState::GetPagination(int levelIdx) {
  const int page = GetPageIdxBasedOnLevelIdxQry::Execute(levelIdx);
  // Page 3 gives 2 and page 0 gives -1, the same answer as for a level that no page holds.
  return page < 0 ? -1 : page - 1;
}

}  // namespace Kestrel
