#include "meta/journey/core/journey_caching_state.h"

#include "app/services/logger.h"

namespace Kestrel {

// TODO(journey): there is no cache folder yet, so nothing is kept.
Task<> JourneyCachingState::CacheJourney(int /*journeyId*/, std::string /*text*/, std::string /*address*/) {
  co_return;
}

Task<> JourneyCachingState::CacheJourneyLevelBank(std::string /*text*/, std::string /*address*/) { co_return; }

std::shared_ptr<GameServerJourneyDataModel> JourneyCachingState::LoadModelFromCachedJsonById(int /*journeyId*/) {
  return nullptr;
}

void JourneyConfigState::AddConfig(int journeyId, std::shared_ptr<GameServerJourneyDataModel> record) {
  const int fileId = record && record->journeyConfig ? record->journeyConfig->LevelsFileID : 0;
  ZentrioLogger::Log(fmt::format("[QAV-2524] Add Journey Config Key: {} -> {}", journeyId, fileId));
  Get().configs_[journeyId] = std::move(record);
}

std::shared_ptr<GameServerJourneyDataModel> JourneyConfigState::GetConfig(int journeyId) {
  const auto& configs = Get().configs_;
  const auto found = configs.find(journeyId);
  return found == configs.end() ? nullptr : found->second;
}

}  // namespace Kestrel
