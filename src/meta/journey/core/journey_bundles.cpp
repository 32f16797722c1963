/*
 * Brings in the bundles of the current journey, then its levels, and fetches award bundles and the
 * next journey ahead of need. The rewards bundle comes first: once its assets are loaded, or have
 * failed to load, LoadCurrentJourneyAssetBundle takes over, and the main bundle's runtime assets
 * lead on to the JSON levels and the event that announces them. Bundles come from the cache, from
 * those shipped with the game or from the download queue. The steps share AssetBundleState and
 * VisualDataAssetBundleState, and report progress under the names that DownloadState holds.
 */
#include "meta/journey/core/journey_bundles.h"

#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/lobby_reveal_state.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/network_state.h"
#include "shared/content/shipped_bundles.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using namespace AssetBundleConsts;

constexpr std::string_view kMainHead = "[JQ][LoadCurrentJourneyAssetBundle] -> ";
// The current journey's bundles are queued at the largest int, the next journey's main bundle
// below that and award bundles at 1. The next journey's rewards bundle and its JSON go in at 0.
constexpr int kTopPriority = std::numeric_limits<int>::max(), kNextMainPriority = 1073741823, kAwardsPriority = 1;

void Progress(const std::string& key, float value) { DownloadState::UpdateProgress(key, value); }

// Who holds the journey's runtime assets while its levels wait for them.
struct JourneyBundleLoads : StaticState<JourneyBundleLoads> {};

void OnJourneyAssetBundleLoadComplete(const std::string& id) {
  const auto& flags = AssetBundleState::Get().JourneyLoadedFromOnlineDictionary;
  // Stays empty when the id has no entry. The load goes on all the same and passes the empty value
  // to LoadJsonLevels.
  std::optional<bool> calledFromOffline;
  if (const auto found = flags.find(id); found != flags.end())
    calledFromOffline = found->second;
  else
    ZentrioLogger::LogError(
        "[JQ][QAV-999-3][LoadCurrentJourneyAssetBundle][OnJourneyAssetBundleLoadComplete] -> doesn't contain: " + id);
  // Progress is closed and the hold on the assets given up before the journey is checked, so that
  // both happen even when one of the checks below returns early.
  Progress(id, 1);
  Progress(JourneyAssetBundle, 1);
  VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(JourneyBundleLoads::Get(), id);

  // Read anew, not carried along from the start of the load: the levels loaded are those of the
  // journey that is current now.
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey)
    return ZentrioLogger::LogError(
        "[JQ][QAV-999-3][LoadCurrentJourneyAssetBundle][OnJourneyAssetBundleLoadComplete] -> currentJourney is null");
  if (!journey->Config)
    return ZentrioLogger::Log(
        "[JQ][QAV-2661-3][LoadCurrentJourneyAssetBundle][OnJourneyAssetBundleLoadComplete] -> currentJourney.Config is "
        "null");
  // The callback ignores its argument, so the steps inside run whatever result is reported.
  LoadJourneyLevelsCmd::LoadJsonLevels(journey->ID, journey->Config, calledFromOffline, [](bool) {
    JourneyState::Init();
    AwardsState::SetCurrentAwardSet();
    DownloadAssetBundlesFromAwardsCmd::Execute();
    LobbyJourneyPageRevealState::Get().WaitingOnJourneyDataSet = false;
    // Raised last, because listeners act on it at once: SagaChestAwarder, for one, compares the
    // journey's progress with its last recorded win, and that progress must be set up by then.
    JourneyEvents::Get().OnJourneyLevelsLoaded.Raise();
  });
}

// Declared ahead because the two functions call each other: processing starts a download when no
// bundle is configured, and a finished download is processed.
void DownloadMainBundle(const AssetBundleNameVariants& names, bool calledFromOffline);

void ProcessMainBundle(const AssetBundleNameVariants& names, bool calledFromOffline) {
  const std::string& id = names.assetBundleName;
  AssetBundleState& state = AssetBundleState::Get();
  Handle<AssetBundle> bundle;
  AssetLoadTypes type = AssetLoadTypes::None;
  // The cache comes before the shipped copy, which is looked up under the versioned name and not
  // under the id.
  if (IsBundleCachedQry::Execute(id)) {
    bundle = GetCachedAssetBundleQry::Execute(id);
    type = AssetLoadTypes::Cache;
  } else if (const auto shipped = LoadShippedBundleQry::GetShippedBundle(names.assetBundleNameWithVersion)) {
    bundle = shipped;
    type = AssetLoadTypes::ShippedAssets;
  } else {
    ZentrioLogger::Log(fmt::format(
        "[JQ][LoadCurrentJourneyAssetBundle][QAV-2666][ProcessBundle] -> calledFromOffline: {}. hasStreamingBundle is "
        "false for {}",
        ToText(calledFromOffline), names.assetBundleNameWithVersion));
  }
  if (bundle) {
    state.JourneyBundleLoadedType = type;
    VisualDataAssetBundleState::AddBundle(id, bundle);
  } else {
    ZentrioLogger::LogError("[JQ][LoadCurrentJourneyAssetBundle][QAV-2666][ProcessBundle] -> bundle is null for " + id);
  }

  // The question is whether the id is configured, not whether a bundle was opened just now: one
  // that was added earlier will do. Otherwise an online device fetches it, and the completed
  // download comes back to this function.
  if (!VisualDataAssetBundleState::IsBundleConfigured(id)) {
    if (!IsOfflineQry::Execute()) DownloadMainBundle(names, calledFromOffline);
    return;
  }
  auto& flags = state.JourneyLoadedFromOnlineDictionary;
  if (const auto found = flags.find(id); found != flags.end() && found->second != calledFromOffline)
    ZentrioLogger::Log(fmt::format(
        "[JQ][LoadCurrentJourneyAssetBundle][ProcessBundle] -> WTF!!!!!Same bundle ({}) -> currentCalledFromOffline: "
        "{}, calledFromOffline: {}, ",
        id, ToText(found->second), ToText(calledFromOffline)));
  // The value stored is calledFromOffline itself, so true stands for a load that was called as
  // offline. The latest call wins, and OnJourneyAssetBundleLoadComplete hands the value on to the
  // loading of the levels.
  flags[id] = calledFromOffline;
  const Object& loads = JourneyBundleLoads::Get();
  // Dropping an earlier hold first keeps this owner from holding the same id twice when the bundle
  // is processed again; the completion gives up one hold.
  VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(loads, id);
  // The callback keeps its own copy of the id, since the names passed in may be gone by the time
  // the assets arrive.
  VisualDataAssetBundleState::GetRuntimeAssets<JourneyVisualDataRuntimeAssets>(
      loads, id, [id](auto) { OnJourneyAssetBundleLoadComplete(id); });
}

void DownloadMainBundle(const AssetBundleNameVariants& names, bool calledFromOffline) {
  constexpr std::string_view kFailed = "[JQ][QAV-2661-3][LoadCurrentJourneyAssetBundle][OnBundleDownloadFailed] -> ";
  const auto request =
      AddAssetBundleToQueueCmd::Execute(names.assetBundleName, kTopPriority, HttpReqDuplicateStrategies::Replace);
  if (!request)
    return ZentrioLogger::Log(fmt::format("{}[QAV-2661-3] Request already exists {}", kFailed, names.assetBundleName));
  // These are free functions with no object to own a subscription, so the callbacks are tied to
  // the whole run and carry copies of what they need.
  request->OnFailed.Subscribe(
      WholeRun(), [kFailed](const std::string& error) { ZentrioLogger::Log(fmt::format("{}{}", kFailed, error)); });
  request->OnComplete.Subscribe(WholeRun(), [names, calledFromOffline](const std::string&) {
    // The cache is checked before going back to ProcessMainBundle. Without this, a download that
    // left nothing in the cache could be processed, found missing and queued again without end.
    if (IsBundleCachedQry::Execute(names.assetBundleName)) return ProcessMainBundle(names, calledFromOffline);
    ZentrioLogger::LogError(
        fmt::format("[JQ][LoadCurrentJourneyAssetBundle][QAV-2661][OnBundleDownloaded] -> calledFromOffline: {}. {}. "
                    "Cant load bundle",
                    ToText(calledFromOffline), names.assetBundleNameWithVersion));
  });
}

// The arguments are taken by value because the coroutine outlives the call that started it. A
// failed load is logged and leaves the list empty, and the steps after it still run.
Task<std::vector<BundleAsset>> LoadRewardsAssets(Handle<AssetBundle> bundle, std::string id, std::string key,
                                                 bool calledFromOffline) {
  std::vector<BundleAsset> assets;
  try {
    assets = co_await bundle->LoadAllAssetsAsync();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format(" -> {}", error.what()), LogContext::LoadCurrentJourneyRewardsAssetBundles);
  }
  // With the key gone, a later call of the same kind may load the assets again.
  AssetBundleState::Get().AwardsAssetBundleRequests.erase(key);
  Progress(id, 1);
  // The main bundle starts from here, after the rewards assets have had their turn, so that a
  // rewards failure does not hold back the levels.
  LoadCurrentJourneyAssetBundle::Execute(calledFromOffline);
  co_return assets;
}

void ProcessRewardsBundle(Handle<AssetBundle> bundle, const std::string& id, bool calledFromOffline) {
  try {
    Progress(JourneyRewardsBundle, 1);
    Progress(id, 1);
    AssetBundleState::AddBundleId(id);
    AssetBundleState::AddOrSetAwardAssetBundle(id, bundle);
    AssetBundleState& state = AssetBundleState::Get();
    // When nothing is stored under the id even now, the award set is chosen and the award bundles
    // are fetched by their own command instead.
    if (!state.AwardsAssetBundles.contains(id)) {
      AwardsState::SetCurrentAwardSet();
      return DownloadAssetBundlesFromAwardsCmd::Execute();
    }
    // An offline and an online load of one bundle have separate keys, such as \"x-offline\" and
    // \"x-online\" for the id \"x\". Both may run, while a second load of the same kind is turned
    // away as long as the first is pending.
    const std::string key = id + (calledFromOffline ? "-offline" : "-online");
    if (state.AwardsAssetBundleRequests.contains(key)) return;
    auto load = LoadRewardsAssets(state.AwardsAssetBundles.at(id), id, key, calledFromOffline);
    // A load that finished without waiting has already erased its key. Storing it now would leave
    // a finished task behind that blocks each later load with that key.
    if (!load.IsDone()) state.AwardsAssetBundleRequests.emplace(key, std::move(load));
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format(
        "[JQ][LoadCurrentJourneyRewardsAssetBundles][HandleJourneyAwardsAssetBundleAsync] -> {}", error.what()));
  }
}

// The rewards download that fails ends the chain; the loading screen must not wait for it.
void EndChain() {
  // The main bundle and the levels are marked as done too, because the steps that would report
  // them are not reached from here.
  for (const char* key : {JourneyRewardsBundle, JourneyAssetBundle, JourneyJsonLevels}) Progress(key, 1);
}

Handle<AssetBundle> OpenUnderAnyName(const std::string& id) {
  // Asked after a shipped bundle has failed to load, as the same bundle may already be open. It
  // may have been opened under the plain name, the versioned one or the versioned rewards name;
  // the first match is taken.
  const RewardsAssetBundleNameVariants names(id);
  for (const std::string& name :
       {names.assetBundleName, names.assetBundleNameWithVersion, names.assetBundleNameWithVersionRewards})
    if (const auto open = AssetBundle::FindOpen(name)) return open;
  return nullptr;
}

void OpenAwardBundle(const std::string& id, const std::string& storeAs) {
  // Exceptions stop here, so that a caller working through several award sets carries on with the
  // next, and the bookkeeping after the call still takes place.
  try {
    if (const auto bundle = GetCachedAssetBundleQry::Execute(id))
      AssetBundleState::AddOrSetAwardAssetBundle(storeAs, bundle);
    else
      ZentrioLogger::LogError("[JQ][DownloadAssetBundlesFromAwardsCmd] -> cant find cached bundle for " + id);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][DownloadAssetBundlesFromAwardsCmd] -> {}, assetBundleRewards: {}", error.what(), id));
  }
}

void RegisterWithVisualData(const std::string& id) {
  // An id that is configured already is left alone, so that its bundle is neither opened again nor
  // replaced.
  if (id.empty() || VisualDataAssetBundleState::IsBundleConfigured(id)) return;
  VisualDataAssetBundleState::AddBundle(id, GetCachedAssetBundleQry::Execute(id));
}

// The first answer ends the wait; the queue may still try again after a failure.
Wait Ended(const HttpReqHandlerPtr& request) {
  // The flag is shared because the callbacks stay subscribed for the whole run and may fire long
  // after the waiting coroutine has moved on.
  const auto ended = std::make_shared<bool>(false);
  request->OnComplete.Subscribe(WholeRun(), [ended] { *ended = true; });
  request->OnFailed.Subscribe(WholeRun(), [ended] { *ended = true; });
  // Cancellation is read from the request's state, so the wait ends even if neither event is
  // raised for a cancelled request.
  return Until([ended, request] { return *ended || request->HttpReqState == HttpReqStates::Cancelled; });
}

}  // namespace

void LoadCurrentJourneyRewardsAssetBundles::Execute(bool calledFromOffline) {
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey || journey->AssetBundleRewards.empty()) return;
  // A copy, since the callbacks below need the id after the journey may have changed.
  const std::string id = journey->AssetBundleRewards;
  Progress(JourneyRewardsBundle, 0);
  Progress(id, 0);
  if (IsBundleCachedQry::Execute(id)) {
    if (const auto cached = GetCachedAssetBundleQry::Execute(id))
      return ProcessRewardsBundle(cached, id, calledFromOffline);
    // A damaged file fails to open and is deleted: it is fetched again as a missing one would be.
    ZentrioLogger::LogError("[JQ][LoadCurrentJourneyRewardsAssetBundles] -> the cached bundle did not open: " + id);
  }

  // An online call goes to the download queue and does not look at the shipped copy; that one
  // serves offline calls.
  if (!calledFromOffline) {
    const auto request = AddAssetBundleToQueueCmd::Execute(id, kTopPriority, HttpReqDuplicateStrategies::Replace);
    // Without a request no callback will come, so the progress is closed at once.
    if (!request) return EndChain();
    request->OnFailed.Subscribe(WholeRun(), EndChain);
    request->OnComplete.Subscribe(WholeRun(), [id, calledFromOffline](const std::string&) {
      ProcessRewardsBundle(GetCachedAssetBundleQry::Execute(id), id, calledFromOffline);
    });
    return;
  }

  const std::string shippedName = RewardsAssetBundleNameVariants(id).assetBundleNameWithVersionRewards;
  if (!HasShippedBundleQry::Execute(shippedName)) return;
  // A shipped bundle that is already open is used as it is and not loaded a second time.
  if (const auto open = LoadShippedBundleQry::GetShippedBundle(shippedName))
    return ProcessRewardsBundle(open, id, calledFromOffline);
  LoadShippedBundleQry::Execute(
      shippedName,
      [id, shippedName, calledFromOffline](Handle<AssetBundle> bundle) {
        // Keeping the bundle for later is separate from using it: if the store throws, the bundle
        // is still processed.
        try {
          AssetBundleState::Get().ShippedBundles[shippedName] = bundle;
        } catch (const std::exception& error) {
          ZentrioLogger::LogError(error.what(), LogContext::LoadCurrentJourneyRewardsAssetBundles);
        }
        ProcessRewardsBundle(bundle, id, calledFromOffline);
      },
      [id, shippedName, calledFromOffline](const std::string& error) {
        ZentrioLogger::LogError(fmt::format("Could not load the shipped bundle {}: {}", shippedName, error),
                                LogContext::LoadCurrentJourneyRewardsAssetBundles);
        // An open copy under another name continues the chain as usual. Without one the main
        // bundle is loaded directly, and the journey goes on without its rewards assets.
        if (const auto open = OpenUnderAnyName(id)) return ProcessRewardsBundle(open, id, calledFromOffline);
        LoadCurrentJourneyAssetBundle::Execute(calledFromOffline);
      });
}

void LoadCurrentJourneyAssetBundle::Execute(bool calledFromOffline) {
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey || journey->AssetBundleMain.empty()) return;
  const AssetBundleNameVariants names(journey->AssetBundleMain);
  const std::string& id = names.assetBundleName;
  Progress(id, 0);
  Progress(JourneyAssetBundle, 0);
  AssetBundleState::AddBundleId(id);
  // A cached bundle serves both kinds of call. Past this point an online call downloads, and an
  // offline call depends on the copy shipped with the game.
  if (IsBundleCachedQry::Execute(id)) return ProcessMainBundle(names, calledFromOffline);

  ZentrioLogger::Log(fmt::format("{}calledFromOffline: {}", kMainHead, ToText(calledFromOffline)));
  if (!calledFromOffline) return DownloadMainBundle(names, calledFromOffline);
  const std::string& versioned = names.assetBundleNameWithVersion;
  const bool shipped = HasShippedBundleQry::Execute(versioned);
  ZentrioLogger::Log(fmt::format("{}hasShippedBundle: {}, {}", kMainHead, ToText(shipped), versioned));
  if (!shipped)
    return ZentrioLogger::LogError(
        fmt::format("{}there is neither a cached nor a shipped bundle for {}", kMainHead, id));
  // The bundle found here is not passed on: ProcessMainBundle looks it up again by its versioned
  // name.
  if (LoadShippedBundleQry::GetShippedBundle(versioned)) return ProcessMainBundle(names, calledFromOffline);
  LoadShippedBundleQry::Execute(
      versioned,
      [names, calledFromOffline](Handle<AssetBundle> bundle) {
        // Must be stored before the next call, which is given names and no bundle and searches the
        // shipped ones itself.
        AssetBundleState::Get().ShippedBundles[names.assetBundleNameWithVersion] = bundle;
        ProcessMainBundle(names, calledFromOffline);
      },
      [versioned](const std::string& error) {
        ZentrioLogger::LogError(fmt::format("{}could not load the shipped bundle {}: {}", kMainHead, versioned, error));
      });
}

void DownloadAssetBundlesFromAwardsCmd::Execute() {
  constexpr std::string_view kHead = "[JQ][DownloadAssetBundlesFromAwardsCmd][DownloadViaDownloadOrchestrator] ";
  try {
    ZentrioLogger::Log("[JQ][AwardsBundle][DownloadAssetBundlesFromAwardsCmd][DownloadAssetBundlesFromAwardsCmd] -> ");
    const auto sets = AwardsService::GetAwardsSet();
    if (!sets) return;
    // Names still to be dealt with, each listed once. The callbacks share the list because
    // downloads end after this function has returned. It feeds the counts in the log; nothing
    // waits for it to become empty.
    auto toDo = std::make_shared<std::vector<std::string>>();
    for (const AwardSetPtr& set : *sets)
      if (set && std::ranges::find(*toDo, set->assetBundleRewards) == toDo->end())
        toDo->push_back(set->assetBundleRewards);
    ZentrioLogger::Log(
        fmt::format("{}-> awardSets: {}, awardBundlesToDownload: {}", kHead, sets->size(), toDo->size()));
    const auto finished = [toDo](const std::string& id) {
      // An id that has been removed already is passed over, so finishing the same bundle twice is
      // counted once.
      if (const auto found = std::ranges::find(*toDo, id); found != toDo->end()) {
        toDo->erase(found);
        ZentrioLogger::Log(fmt::format(
            "[JQ][DownloadAssetBundlesFromAwardsCmd][CheckAllCompleted] => completed: {}, awardBundlesToDownload: {}",
            id, toDo->size()));
      }
    };
    // The walk is over the sets, so a bundle shared by two sets comes up twice. If the first pass
    // opened it, the second finds it in AwardsAssetBundles.
    for (const AwardSetPtr& set : *sets) {
      const std::string id = set ? set->assetBundleRewards : "";
      if (id.empty()) continue;
      ZentrioLogger::Log(fmt::format("{}-> {}", kHead, id));
      AssetBundleState::AddBundleId(id);
      // The cheapest source comes first: a bundle already in memory, then the cache, then the
      // shipped copy and last the download queue.
      if (AssetBundleState::Get().AwardsAssetBundles.contains(id)) {
        finished(id);
      } else if (IsBundleCachedQry::Execute(id)) {
        OpenAwardBundle(id, id);
        finished(id);
      } else if (const std::string shipped = RewardsAssetBundleNameVariants(id).assetBundleNameWithVersionRewards;
                 HasShippedBundleQry::Execute(shipped)) {
        ZentrioLogger::Log(fmt::format("{}-> {}, still to fetch: {}, shipped as {}", kHead, id, toDo->size(), shipped));
        LoadShippedBundleQry::Execute(
            shipped,
            [shipped](Handle<AssetBundle> bundle) { AssetBundleState::AddOrSetAwardAssetBundle(shipped, bundle); },
            [shipped](const std::string& error) {
              ZentrioLogger::LogError(fmt::format("[JQ][DownloadAssetBundlesFromAwardsCmd] -> {}: {}", shipped, error));
            });
      } else if (const auto request = AddAssetBundleToQueueCmd::Execute(id, kAwardsPriority)) {
        request->OnComplete.Subscribe(WholeRun(), [id, finished](const std::string&) {
          OpenAwardBundle(id, id);
          finished(id);
        });
        request->OnFailed.Subscribe(WholeRun(), [id, finished, kHead](const std::string& error) {
          ZentrioLogger::LogError(fmt::format("{}=> error: {}", kHead, error));
          // A failed download counts as dealt with, just like a completed one.
          finished(id);
        });
      } else {
        ZentrioLogger::LogError(fmt::format("{}=> error: Request already added: {}", kHead, id));
        finished(id);
      }
    }
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][DownloadAssetBundlesFromAwardsCmd] -> {}", error.what()));
  }
}

void PreloadNextJourneyAssetBundlesCtrl::OnEnable() {
  Listen(this, SagaEvents::Get().OnSagaJourneyLevelIdxChanged,
         &PreloadNextJourneyAssetBundlesCtrl::OnSagaJourneyLevelIdxChanged);
}

void PreloadNextJourneyAssetBundlesCtrl::OnSagaJourneyLevelIdxChanged(int sagaJourneyLevelIdx) {
  // An index below 1 starts no preload. From 1 on each change does, so several checks may be
  // waiting at the same time.
  if (sagaJourneyLevelIdx < 1) return;
  ZentrioLogger::Log(
      fmt::format("[PreloadNextJourneyAssetBundlesCtrl][OnSagaJourneyLevelIdxChanged] -> "
                  "sagaJourneyLevelIdx: {}",
                  sagaJourneyLevelIdx));
  CheckNextJourney();
}

Routine PreloadNextJourneyAssetBundlesCtrl::CheckNextJourney() {
  if (IsOfflineQry::Execute()) co_return;
  // The next journey and the busy flag are read after the delay, so they reflect the moment at
  // which the work would start.
  co_await Seconds(initialDelay);
  const auto next = GetNextSagaJourneyQry::Execute();
  if (!next || isBusyLoading) co_return;
  // There is no wait between the test of the flag and this line. When several checks come out of
  // their delay together, one goes on and the others end.
  isBusyLoading = true;
  co_await DownloadJourneyAssetBundles(next->AssetBundleMain, next->AssetBundleRewards);
  // The JSON follows once the bundle downloads have ended, whether they succeeded or not.
  if (next->Config && !next->Config->JourneyLevelsURL.empty())
    co_await DownloadJourneyJsonFiles(next->ID, next->Config->JourneyLevelsURL);
  isBusyLoading = false;
}

Task<> PreloadNextJourneyAssetBundlesCtrl::DownloadJourneyAssetBundles(std::string mainBundle,
                                                                       std::string rewardsBundle) {
  constexpr std::string_view kHead = "[JQ][PreloadNextJourneyAssetBundlesCtrl][DownloadJourneyAssetBundle] -> error: ";
  // Both are looked up before the first wait, so rewardsCached tells how things stood when the
  // function began, not after the main bundle's download.
  const bool mainCached = IsBundleCachedQry::Execute(mainBundle),
             rewardsCached = IsBundleCachedQry::Execute(rewardsBundle);
  if (!mainCached && !mainBundle.empty()) {
    // An existing request is not replaced here. When none is returned, the function logs it and
    // moves on without waiting.
    if (const auto request =
            AddAssetBundleToQueueCmd::Execute(mainBundle, kNextMainPriority, HttpReqDuplicateStrategies::None)) {
      request->OnFailed.Subscribe(
          *this, [kHead](const std::string& error) { ZentrioLogger::LogError(fmt::format("{}{}", kHead, error)); });
      // The flag is up exactly while the wait lasts; a failure or a cancellation ends the wait as
      // well and takes it down.
      isDownloadingJourneyAssetBundle = true;
      co_await Ended(request);
      isDownloadingJourneyAssetBundle = false;
    } else {
      ZentrioLogger::LogError(fmt::format("{}Request already exists: {}", kHead, mainBundle));
    }
  }
  RegisterWithVisualData(mainBundle);
  // With the rewards bundle cached there is nothing to fetch and it is just registered; an empty
  // name is ignored by RegisterWithVisualData.
  if (rewardsCached || rewardsBundle.empty()) co_return RegisterWithVisualData(rewardsBundle);
  if (const auto request = AddAssetBundleToQueueCmd::Execute(rewardsBundle, 0, HttpReqDuplicateStrategies::None)) {
    // Tied to the whole run and not to this component, so that a rewards bundle is opened and
    // stored even if the component is gone when its download completes.
    request->OnComplete.Subscribe(WholeRun(), [](const std::string& id) {
      AssetBundleState::AddBundleId(id);
      OpenAwardBundle(id, id);
    });
    isDownloadingJourneyRewardsAssetBundle = true;
    co_await Ended(request);
    isDownloadingJourneyRewardsAssetBundle = false;
  }
  RegisterWithVisualData(rewardsBundle);
}

Task<> PreloadNextJourneyAssetBundlesCtrl::DownloadJourneyJsonFiles(int journeyId, std::string url) {
  // A manifest already kept for this address means that the levels were cached before, and no
  // request is made.
  if (!JourneyCachingState::GetCustomManifestForJourney(url).empty()) co_return;
  const auto request = AddHttpGetReqToQueueCmd::Execute(url, 0, HttpReqDuplicateStrategies::None);
  if (!request) co_return;
  // The callback holds copies of the journey's id and address, and it too is tied to the whole
  // run: the levels are cached even if this component has gone by then.
  request->OnComplete.Subscribe(WholeRun(), [journeyId, url](const std::string& text) {
    // Parsed before it is cached, so that an error page never replaces a good copy.
    if (IsJsonJourneyDataValidQry::Execute(text, true) && JourneyCachingState::LoadModelFromJsonData(text))
      JourneyCachingState::CacheJourney(journeyId, text, url);
  });
  request->OnFailed.Subscribe(WholeRun(), [](const std::string& error) {
    ZentrioLogger::LogError("[JQ][PreloadNextJourneyAssetBundlesCtrl][DownloadJourneyJsonFiles] -> error: " + error);
  });
  isDownloadingJourneyJsonFiles = true;
  // Ends on the first answer or on cancellation, so the flag does not stay up after a failed
  // request.
  co_await Ended(request);
  isDownloadingJourneyJsonFiles = false;
}

}  // namespace Kestrel
