// The folder "journey-file-caches": every levels file the game has seen, by journey, with a manifest by file id; and
// the newer levels files kept by journey until the next journey game. Each read, write or delete names its own file,
// so a write that waits behind another still lands in the file named when it was asked for.
//
// Only a text that has already given a journey with a level is cached: the callers parse before they cache.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

struct JourneyCachingState {
  static constexpr const char* kFolder = "journey-file-caches";

  static Task<> CacheJourney(int journeyId, std::string text, std::string address);
  // The re-written levels record under its address's file id. Nothing reads it.
  static Task<> CacheJourneyLevelBank(std::string text, std::string address);
  // Empty when missing.
  static std::string GetJsonCachedDataByJourneyId(int journeyId);
  // Null, logged, for a damaged text; null for one without levels.
  static std::shared_ptr<GameServerJourneyDataModel> LoadModelFromJsonData(std::string_view text);
  // Null when missing, damaged or without levels; a damaged copy is set aside as `*.corrupt`. A copy is read once a
  // run, until it is written again.
  static std::shared_ptr<GameServerJourneyDataModel> LoadModelFromCachedJsonById(int journeyId);
  // Empty when missing.
  static std::string GetCustomManifestForJourney(const std::string& address);
  // Keeps the unreadable copy of the journey out of the next read's way.
  static void SetAsideCachedFileForJourney(int journeyId);

  static std::string GetJourneyFileName(int journeyId);
  // Empty where the address gives no file id that is one plain segment.
  static std::string GetManifestFileName(const std::string& address);
  // Empty also where the file id would pass for a journey's own file.
  static std::string GetLevelBankFilename(const std::string& address);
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

// The map is keyed by the journey id alone.
struct JourneyConfigKey {
  int levelsFileId = 0, journeyId = 0;
};

}  // namespace Kestrel
