/*
 * Brings the levels of the current journey into JourneyState, from a download when online or else
 * from the first stored source that gives a journey. Execute starts the bundles and awards, while
 * LoadJsonLevels queues the levels file and leaves handlers that run later to install it or to
 * fall back to LoadCachedOrResourcesFile. Success and failure both end by setting the
 * JourneyJsonLevels progress to 1, since a loading screen waits on such progress. A separate path
 * fetches levels of other journeys that are missing, stores them without making them current, and
 * raises an event once none is awaited.
 */
#include "meta/journey/core/journey_levels_loading.h"

#include "engine/io/resources.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_bundles.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_state.h"
#include "shared/content/network_state.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// The first goes with the request for a missing journey's levels file, the second with the one for
// its main bundle.
constexpr int kPreviousJourneyPriority = 2, kPreviousJourneyBundlePriority = 1073741823;

void Log(const std::string& text) { ZentrioLogger::Log(text); }

// Ends the stored-copy path even when no source gave a journey: the progress still reaches 1 and
// the callback, if there is one, gets false.
void Finish(const std::function<void(bool)>& callback, bool installedStoredCopy) {
  LoadJourneyLevelsCmd::TriggerJourneyJsonLevelDownloadCompleted();
  if (callback) callback(installedStoredCopy);
}

// The callback's flag says whether a stored copy was installed, not whether loading worked: a good
// download reports false, and so does a broken body that leaves the installed journey in place.
// Only the fallback in here can report true.
void OnDownloadCompleted(int journeyId, const std::optional<GameServerConfigDataModel>& config, const std::string& text,
                         const std::function<void(bool)>& callback) {
  Log(fmt::format("[JQ][QAV-999-6][LoadJourneyLevelsCmd][OnDownloadCompleted] -> journeyId: {}", journeyId));
  constexpr std::string_view kHead = "[JQ][QAV-999-6][JourneyModule][LoadJourneyLevelsCmd][LoadJsonLevels] -> ";
  std::shared_ptr<GameServerJourneyDataModel> record;
  // An invalid text and a valid one without a level both leave the record null, so the single
  // branch below handles both.
  if (IsJsonJourneyDataValidQry::Execute(text)) {
    Log(fmt::format("{}JSON valid, Deserializing", kHead));
    record = JourneyCachingState::LoadModelFromJsonData(text);
    if (!record) ZentrioLogger::LogError(fmt::format("{}no journey with a level in the JSON", kHead));
  }
  if (!record) {
    // The journey installed before stays in force: a broken body is no reason to fall back. Without one, as at a
    // first start, the stored copies give the journey.
    if (!JourneyState::GetGameServerJourneyDataModel())
      return LoadJourneyLevelsCmd::LoadCachedOrResourcesFile(journeyId, callback);
    LoadJourneyLevelsCmd::TriggerJourneyJsonLevelDownloadCompleted();
    if (callback) callback(false);
    return;
  }
  Log(fmt::format("{}JSON valid, Deserializing passed, {}", kHead, record->version));
  // Attached before the record is handed on, because AddConfig and the install below share this
  // one object. It may be empty.
  record->journeyConfig = config;
  // The install caches the file; one that must wait for the next journey game is cached here, as it came, and kept
  // for that game.
  if (JourneyState::LevelsWaitForNextGame()) {
    JourneyCachingState::CacheJourney(journeyId, text, config ? config->JourneyLevelsURL : "");
    JourneyConfigState::AddConfig(journeyId, record);
  }
  LoadJourneyLevelsCmd::TriggerJourneyJsonLevelDownloadCompleted();
  JourneyState::SetGameServerJourneyDataModelFromDownload(record, journeyId, true);
  if (callback) callback(false);
}

// Of the three stored sources only this one is looked up by the journey's id. Like the two below,
// it returns false without touching JourneyState when it has nothing, so the next source can be
// tried.
bool DidHandleCachedLogic(int journeyId) {
  const auto record = JourneyCachingState::LoadModelFromCachedJsonById(journeyId);
  if (!record) return false;
  JourneyState::SetGameServerJourneyDataModelFromCache(record, journeyId, true);
  return true;
}

bool DidHandleOfflineLogic(int journeyId) {
  const auto record = JourneyState::LoadOfflineLevelData();
  if (!record) return false;
  JourneyState::SetGameServerJourneyDataModelFromOldOfflineData(record, journeyId, true);
  return true;
}

// The last source. A missing file becomes an empty text and counts as blank, so it gives false
// just as a file without a usable journey does.
bool DidHandleResourcesLogic(int journeyId) {
  const std::string text = Resources::Text(fmt::format("{}/{}", JourneyFiles::kOfflineDataFolder,
                                                       JourneyFiles::kOfflineJourneyLevelsResource))
                               .value_or("");
  if (IsBlank(text)) return false;
  const auto record = JourneyCachingState::LoadModelFromJsonData(text);
  if (!record) return false;
  JourneyState::SetGameServerJourneyDataModelFromResources(record, journeyId, true);
  // Stored under the id that was asked for, where DidHandleCachedLogic looks first on a later
  // load.
  JourneyCachingState::CacheJourney(journeyId, text, "");
  return true;
}

// Only the first failure falls back; the queue may try again and fail again.
struct Outcome {
  bool failed = false;
};

// Takes its texts by value because the coroutine may suspend at the co_await, after the caller's
// strings are gone. The parsed record only proves that the text is usable; what is kept is the
// text itself.
Task<> StorePreviousJourney(int journeyId, std::string text, std::string url) {
  if (!IsJsonJourneyDataValidQry::Execute(text, true) || !JourneyCachingState::LoadModelFromJsonData(text)) co_return;
  // Must finish before the next line, which reads the pagination data of this journey back from
  // the cache.
  co_await JourneyCachingState::CacheJourney(journeyId, text, url);
  JourneyPaginationState::LoadCachedJourneyPaginationData(journeyId);
  const auto saga = SagaState::GetSagaJourneyFromJourneyId(journeyId);
  // The levels stay stored even when the saga has no entry or names no main bundle; only the
  // bundle step is left out.
  if (!saga || saga->assetBundleMain.empty()) co_return;
  const std::string bundle = saga->assetBundleMain;
  const auto add = [](const std::string& id) {
    VisualDataAssetBundleState::AddBundle(id, GetCachedAssetBundleQry::Execute(id));
  };
  if (IsBundleCachedQry::Execute(bundle)) {
    Log("bundle is cached, adding to visual data module: " + bundle);
    co_return add(bundle);
  }
  // Without a request nothing is subscribed, and the bundle is not added by this call.
  if (const auto request =
          AddAssetBundleToQueueCmd::Execute(bundle, kPreviousJourneyBundlePriority, HttpReqDuplicateStrategies::None))
    request->OnComplete.Subscribe(WholeRun(), [add](const std::string& id) {
      // Completion alone is not enough: the bundle is added only if the cache really holds it now,
      // as GetCachedAssetBundleQry is asked for it next.
      if (IsBundleCachedQry::Execute(id)) add(id);
    });
}

}  // namespace

void LoadJourneyLevelsCmd::ExecuteOffline() {
  Log("[QAV-999-1][LoadJourneyLevelsCmd][ExecuteOffline]");
  Execute(true);
}

void LoadJourneyLevelsCmd::ExecuteOnline() {
  Log("[QAV-2661-1][LoadJourneyLevelsCmd][ExecuteOnline]");
  Execute(false);
}

// With a levels URL this only starts the rewards bundles; it neither calls LoadJsonLevels nor
// completes any progress itself. The awards steps at the end run in both cases, even without a
// current journey.
void LoadJourneyLevelsCmd::Execute(bool calledFromOffline) {
  Log(fmt::format("[QAV-2666][LoadJourneyLevelsCmd][Execute] -> calledFromOffline: {}", ToText(calledFromOffline)));
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (journey && journey->Config && !journey->Config->JourneyLevelsURL.empty()) {
    LoadCurrentJourneyRewardsAssetBundles::Execute(calledFromOffline);
  } else {
    // No bundle will come either: the loading screen must not wait for one.
    using namespace AssetBundleConsts;
    for (const char* key : {JourneyAssetBundle, JourneyRewardsBundle}) DownloadState::UpdateProgress(key, 1);
    TriggerJourneyJsonLevelDownloadCompleted();
  }
  AwardsState::SetCurrentAwardSet();
  DownloadAssetBundlesFromAwardsCmd::Execute();
}

// An empty calledFromOffline counts as online, but the network state can still send the call to
// the stored copies. The callback may run more than once: after a failed attempt it reports the
// stored copy, and if the queue's next attempt succeeds it runs again with false.
void LoadJourneyLevelsCmd::LoadJsonLevels(int journeyId, std::optional<GameServerConfigDataModel> journeyConfig,
                                          std::optional<bool> calledFromOffline, std::function<void(bool)> callback) {
  const std::string url = journeyConfig ? journeyConfig->JourneyLevelsURL : "";
  Log(
      fmt::format("[JQ][QAV-2669][LoadJourneyLevelsCmd][LoadJsonLevels] -> calledFromOffline:{}, journeyId: {}, "
                  "journeyConfig.LevelsFileID: {}, journeyConfig.JourneyLevelsURL: {}",
                  calledFromOffline ? ToText(*calledFromOffline) : "", journeyId,
                  journeyConfig ? journeyConfig->LevelsFileID : 0, url));
  SetCrashMetadataJourneyLevelURLCmd::Execute(url);
  // Reset before a path is chosen; whichever path follows has to bring it back to 1.
  DownloadState::UpdateProgress(AssetBundleConsts::JourneyJsonLevels, 0);
  if (calledFromOffline.value_or(false) || IsOfflineQry::Execute())
    return LoadCachedOrResourcesFile(journeyId, std::move(callback));

  try {
    const auto request = AddHttpGetReqToQueueCmd::Execute(url, kPriority, HttpReqDuplicateStrategies::None);
    if (!request) {
      Log("[OnDownloadFailed] -> [QAV-2669] Request already exists: " + url);
      return LoadCachedOrResourcesFile(journeyId, std::move(callback));
    }
    // Shared ownership keeps the flag alive after this function returns and across the attempts of
    // this one request.
    const auto outcome = std::make_shared<Outcome>();
    request->OnFailed.Subscribe(WholeRun(), [journeyId, callback, outcome](const std::string& error) {
      Log("[JQ][QAV-999-5][LoadJourneyLevelsCmd][LoadJsonLevels] -> Download Failed");
      Log("[OnDownloadFailed] -> " + error);
      // The exchange returns the old value: the first failure sees false and falls back, a second
      // sees true and stops here, so stored data is not installed twice.
      if (std::exchange(outcome->failed, true)) return;
      LoadCachedOrResourcesFile(journeyId, callback);
    });
    // Does not look at the outcome flag, so a download that succeeds after a failure still
    // replaces the stored copy installed meanwhile. Everything is captured by value because the
    // handler outlives this call.
    request->OnComplete.Subscribe(WholeRun(), [journeyId, journeyConfig, url, callback](const std::string& text) {
      Log(
          fmt::format("[JQ][QAV-999-5][LoadJourneyLevelsCmd][LoadJsonLevels] -> Download Completed -> journeyId: {}, "
                      "url: {}",
                      journeyId, url));
      OnDownloadCompleted(journeyId, journeyConfig, text, callback);
    });
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format(
        "[JQ][QAV-2660-4][JourneyModule][LoadJourneyLevelsCmd][LoadJsonLevels] -> CATCH -> {}", error.what()));
    LoadCachedOrResourcesFile(journeyId, std::move(callback));
  }
}

// Tries the sources in order and stops at the first that installs. With nothing cached but usable
// offline data, the shipped file is not read and the callback gets true.
void LoadJourneyLevelsCmd::LoadCachedOrResourcesFile(int journeyId, std::function<void(bool)> callback) {
  Log(fmt::format("[JQ][QAV-2661][JourneyModule][LoadJourneyLevelsCmd][LoadCachedOrResourcesFile] -> journeyId: {}",
                  journeyId));
  const bool installed =
      DidHandleCachedLogic(journeyId) || DidHandleOfflineLogic(journeyId) || DidHandleResourcesLogic(journeyId);
  Finish(callback, installed);
}

void LoadJourneyLevelsCmd::TriggerJourneyJsonLevelDownloadCompleted() {
  Log("[JQ][QAV-2347][LoadJourneyLevelsCmd][TriggerJourneyJsonLevelDownloadCompleted]");
  DownloadState::UpdateProgress(AssetBundleConsts::JourneyJsonLevels, 1);
}

// Only fetches: nothing is cached or installed and no progress changes. If the queue gives no
// request, neither callback runs, so a caller must not count on hearing back.
void LoadJourneyLevelsFromGsCmd::Execute(const std::string& url, std::function<void(const std::string&)> onComplete,
                                         std::function<void(const std::string&)> onFailed, int priority) {
  const auto request = AddHttpGetReqToQueueCmd::Execute(url, priority, HttpReqDuplicateStrategies::None);
  if (!request) return;
  request->OnComplete.Subscribe(WholeRun(), std::move(onComplete));
  request->OnFailed.Subscribe(WholeRun(), std::move(onFailed));
}

// Does nothing when offline, for an id that is not in the list in force, or for a journey without
// a levels URL; such an id is not awaited either.
void DownloadAndCachePreviousMissingJourneyCmd::Execute(int journeyId) {
  constexpr std::string_view kHead = "[JQ][QAV-2660][DownloadAndCachePreviousMissingJourneyCmd][Execute] -> ";
  try {
    if (IsOfflineQry::Execute()) return;
    const auto event = JourneyGameServerState::GetActivationJourneyFromId(journeyId);
    if (!event || !event->Config || event->Config->JourneyLevelsURL.empty()) return;
    const std::string url = event->Config->JourneyLevelsURL;
    // Entered before the request is queued, so that its handlers find the id in the list.
    JourneyPaginationMissingState::AddMissingJourneyReq(journeyId);
    const auto request =
        AddHttpGetReqToQueueCmd::Execute(url, kPreviousJourneyPriority, HttpReqDuplicateStrategies::None);
    if (!request)
      return ZentrioLogger::LogError(fmt::format("{}requestHandler is null for journeyId: {}", kHead, journeyId));
    // Capturing kHead by value is enough for a late handler, as the view points to a string
    // literal that lives for the whole run.
    request->OnFailed.Subscribe(WholeRun(), [journeyId, kHead](const std::string& error) {
      ZentrioLogger::LogError(fmt::format("{}download failed for {} -> {}", kHead, journeyId, error));
      JourneyPaginationMissingState::MissingJourneyFailed(journeyId);
    });
    request->OnComplete.Subscribe(WholeRun(), [journeyId, url, kHead](const std::string& text) {
      Log(fmt::format("{}downloadedData journeyId: {}", kHead, journeyId));
      StorePreviousJourney(journeyId, text, url);
      JourneyPaginationMissingState::MissingJourneyDownloaded(journeyId);
    });
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("{}journeyId: {} -> {}", kHead, journeyId, error.what()));
  }
}

// Keeps each id once, so a journey asked for twice is cleared by a single removal.
void JourneyPaginationMissingState::AddMissingJourneyReq(int journeyId) {
  auto& awaited = Get().awaited_;
  if (std::ranges::find(awaited, journeyId) == awaited.end()) awaited.push_back(journeyId);
}

// Checks the list even when the id was not in it. If 7 is awaited alone and fails, the event is
// raised; if a later attempt succeeds, the list is still empty and it is raised again, so
// listeners must bear repeats.
void JourneyPaginationMissingState::Remove(int journeyId) {
  auto& awaited = Get().awaited_;
  if (const auto found = std::ranges::find(awaited, journeyId); found != awaited.end()) awaited.erase(found);
  CheckAllDownloaded();
}

void JourneyPaginationMissingState::MissingJourneyDownloaded(int journeyId) { Remove(journeyId); }

// A failure settles a journey just as a download does, so one bad file cannot hold back the event
// for the others.
void JourneyPaginationMissingState::MissingJourneyFailed(int journeyId) { Remove(journeyId); }

// With 7 and 9 awaited, settling 7 leaves 9 and raises nothing; settling 9 empties the list and
// raises the event. It therefore means that none is awaited any more, not that each one was
// stored.
void JourneyPaginationMissingState::CheckAllDownloaded() {
  if (!Get().awaited_.empty()) return;
  Log("[JQ][QAV-2660][JourneyPaginationMissingState][CheckAllDownloaded]");
  JourneyEvents::Get().TriggerAllMissingJourneysLoaded.Raise();
}

}  // namespace Kestrel
