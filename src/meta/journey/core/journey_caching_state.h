// The folder "journey-file-caches": every levels file the game has seen, by journey, with a manifest by file id; and
// the newer levels files kept by journey until the next journey game.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

struct JourneyCachingState {
  static Task<> CacheJourney(int journeyId, std::string text, std::string address);
  static Task<> CacheJourneyLevelBank(std::string text, std::string address);
  // Null when the journey has no readable cached file.
  static std::shared_ptr<GameServerJourneyDataModel> LoadModelFromCachedJsonById(int journeyId);
};

// Lives for the run; never saved.
class JourneyConfigState : public StaticState<JourneyConfigState> {
 public:
  // Replaces the one kept before.
  static void AddConfig(int journeyId, std::shared_ptr<GameServerJourneyDataModel> record);
  static std::shared_ptr<GameServerJourneyDataModel> GetConfig(int journeyId);

 private:
  std::map<int, std::shared_ptr<GameServerJourneyDataModel>> configs_;
};

}  // namespace Kestrel
