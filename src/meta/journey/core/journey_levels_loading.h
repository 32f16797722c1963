// Gets the current journey's levels file into the journey: downloaded, or else the cached copy, the last file applied,
// or the copy shipped with the game. Every load that starts ends with "journey-json-levels" at 1, whatever its outcome,
// so that the loading screen never waits for ever.
#pragma once

#include "app/startup/download_orchestrator.h"
#include "prelude.h"
#include "shared/data/server_records.h"

namespace Kestrel {

struct LoadJourneyLevelsCmd {
  static void ExecuteOffline();
  static void ExecuteOnline();
  static void Execute(bool calledFromOffline);
  // `callback` hears whether a stored copy was installed.
  static void LoadJsonLevels(int journeyId, std::optional<GameServerConfigDataModel> journeyConfig,
                             std::optional<bool> calledFromOffline, std::function<void(bool)> callback);
  static void LoadCachedOrResourcesFile(int journeyId, std::function<void(bool)> callback);
  static void TriggerJourneyJsonLevelDownloadCompleted();
};

// Fetches and caches an earlier journey's levels file, for the lobby's pages.
struct DownloadAndCachePreviousMissingJourneyCmd {
  static void Execute(int journeyId);
};

// A plain queued download. When the queue refuses it as a duplicate, nothing happens and no handler runs.
struct LoadJourneyLevelsFromGsCmd {
  static void Execute(const std::string& url, std::function<void(const std::string&)> onComplete,
                      std::function<void(const std::string&)> onFailed, int priority);
};

}  // namespace Kestrel
