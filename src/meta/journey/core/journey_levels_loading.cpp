#include "meta/journey/core/journey_levels_loading.h"

#include "app/startup/download_state.h"

namespace Kestrel {

// TODO(journey): nothing loads a journey's levels yet, so each load ends at once with nothing installed.

void LoadJourneyLevelsCmd::ExecuteOffline() { Execute(true); }

void LoadJourneyLevelsCmd::ExecuteOnline() { Execute(false); }

void LoadJourneyLevelsCmd::Execute(bool /*calledFromOffline*/) {
  using namespace AssetBundleConsts;
  for (const char* key : {JourneyAssetBundle, JourneyRewardsBundle}) DownloadState::UpdateProgress(key, 1);
  TriggerJourneyJsonLevelDownloadCompleted();
}

void LoadJourneyLevelsCmd::LoadJsonLevels(int /*journeyId*/, std::optional<GameServerConfigDataModel> /*config*/,
                                          std::optional<bool> /*calledFromOffline*/,
                                          std::function<void(bool)> callback) {
  TriggerJourneyJsonLevelDownloadCompleted();
  if (callback) callback(false);
}

void LoadJourneyLevelsCmd::LoadCachedOrResourcesFile(int /*journeyId*/, std::function<void(bool)> callback) {
  TriggerJourneyJsonLevelDownloadCompleted();
  if (callback) callback(false);
}

void LoadJourneyLevelsCmd::TriggerJourneyJsonLevelDownloadCompleted() {
  DownloadState::UpdateProgress(AssetBundleConsts::JourneyJsonLevels, 1);
}

void DownloadAndCachePreviousMissingJourneyCmd::Execute(int /*journeyId*/) {}

void LoadJourneyLevelsFromGsCmd::Execute(const std::string& url, std::function<void(const std::string&)> onComplete,
                                         std::function<void(const std::string&)> onFailed, int priority) {
  const auto request = AddHttpGetReqToQueueCmd::Execute(url, priority, HttpReqDuplicateStrategies::None);
  if (!request) return;
  request->OnComplete.Subscribe(WholeRun(), std::move(onComplete));
  request->OnFailed.Subscribe(WholeRun(), std::move(onFailed));
}

}  // namespace Kestrel
