// Gets the current journey's levels file into the journey: downloaded, or else the cached copy, the last file applied,
// or the copy shipped with the game. Every load that starts ends with "journey-json-levels" at 1, whatever its outcome,
// so that the loading screen never waits for ever. Also fetches the levels files of earlier journeys that the lobby
// needs for its pages.
//
// A text is cached, kept or installed only once it has given a journey with a level: a body that the server or a proxy
// broke leaves the journey and its copies as they were.
#pragma once

#include "prelude.h"
#include "shared/content/download_orchestrator.h"
#include "shared/data/server_records.h"

namespace Kestrel {

struct LoadJourneyLevelsCmd {
  static constexpr int kPriority = std::numeric_limits<int>::max();

  static void ExecuteOffline();
  static void ExecuteOnline();
  // Through the current journey's bundles, which call LoadJsonLevels once they are open.
  static void Execute(bool calledFromOffline);
  // `callback` hears whether a stored copy was installed.
  static void LoadJsonLevels(int journeyId, std::optional<GameServerConfigDataModel> journeyConfig,
                             std::optional<bool> calledFromOffline, std::function<void(bool)> callback);
  // The cached copy, the last file applied, the shipped file: the first that gives a journey.
  static void LoadCachedOrResourcesFile(int journeyId, std::function<void(bool)> callback);
  static void TriggerJourneyJsonLevelDownloadCompleted();
};

// A plain queued download. When the queue refuses it as a duplicate, nothing happens and no handler runs.
struct LoadJourneyLevelsFromGsCmd {
  static void Execute(const std::string& url, std::function<void(const std::string&)> onComplete,
                      std::function<void(const std::string&)> onFailed, int priority);
};

// Fetches and caches an earlier journey's levels file, with its pages and art, for the lobby.
struct DownloadAndCachePreviousMissingJourneyCmd {
  static void Execute(int journeyId);
};

// The journeys whose levels file the lobby awaits. Starts empty at each run.
class JourneyPaginationMissingState : public StaticState<JourneyPaginationMissingState> {
 public:
  static void AddMissingJourneyReq(int journeyId);
  static void MissingJourneyDownloaded(int journeyId);
  static void MissingJourneyFailed(int journeyId);
  // Raises TriggerAllMissingJourneysLoaded once none is awaited.
  static void CheckAllDownloaded();

 private:
  static void Remove(int journeyId);

  std::vector<int> awaited_;
};

}  // namespace Kestrel
