/*
 * Chooses the current journey from a list of events and has its bundles and levels file fetched to
 * go with it. The list starts as the stored one and is replaced by a download, after which the
 * online check acts by game mode: it selects afresh, refreshes the current journey, or prepares
 * the next one during the tutorial. The current event itself is held in JourneyLevel and can
 * change while a request runs, so the callbacks look it up again. Completion and running times are
 * kept in preferences under keys made from the event's ID, which is how a later selection passes
 * over finished journeys.
 */
#include "meta/journey/core/journey_game_server_state.h"

#include "engine/io/preferences.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "platform/application.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

constexpr int kTopPriority = std::numeric_limits<int>::max();
constexpr LogContext kContext = LogContext::JourneyGameServerState;

GameModes Mode() { return GameStates::Get().GameMode(); }

bool IsActivation(const GameServerBaseEventDataModel& event) { return event.JourneyType == JourneyTypes::Activation; }

std::string LevelsUrl(const GameServerBaseEventDataModel& journey) {
  return journey.Config ? journey.Config->JourneyLevelsURL : "";
}

// For code that cannot go on without a journey. CheckConsecutiveLoads does not catch this itself,
// so the exception passes up to its caller.
ActivationEventPtr CurrentOrThrow() {
  auto journey = JourneyGameServerState::GetCurrentActivationJourney();
  if (!journey) throw std::runtime_error("there is no current journey");
  return journey;
}

void LogLevelsLoaded(const std::string& text) {
  ZentrioLogger::Log("[JQ][QAV-2669-online-2][JourneyGameServerState][CheckConsecutiveLoads][OnLoaded] -> " + text);
}

void LogLevelsFailed(const std::string& error) {
  ZentrioLogger::LogError("[JQ][QAV-2669-online-2][JourneyGameServerState][CheckConsecutiveLoads][OnFailed] -> " +
                          error);
}

// Ticks are 64-bit and are kept as text. A text that is no number gives no value, which callers
// treat as a time that was never set.
std::optional<std::int64_t> StoredTicks(const std::string& key) { return ParseInt64(Preferences::GetString(key)); }

// A bad answer leaves a journey in force as it is; without one, as at a first start, the stored copies give it.
void FallBackWithoutJourney() {
  const auto current = JourneyGameServerState::GetCurrentActivationJourney();
  if (current && !JourneyState::GetGameServerJourneyDataModel())
    LoadJourneyLevelsCmd::LoadCachedOrResourcesFile(current->ID, nullptr);
}

void NotInTutorialAnyMore() { ZentrioLogger::Log("[QAV-2584] Not in tutorial any moe, dont update the journey"); }

}  // namespace

void JourneyGameServerState::Init() {
  ZentrioLogger::Log("[QAV-2660][JourneyGameServerState][JourneyGameServerState]");
  LoadOfflineData();
}

void JourneyGameServerState::LoadOfflineData() {
  // Shared by both attempts below, so that the second goes through the same steps once the damaged
  // copy is out of the way. A blank text is no error: it just gives no list.
  const auto read = [this] {
    const std::string text = activationJourneyDataService_.LoadData();
    offlineEvents_ = IsBlank(text) ? nullptr : JourneyFiles::ReadActivationEvents(text);
  };
  try {
    read();
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[QAV-2531][JourneyGameServerState][LoadOfflineData] -> {}", error.what()));
    // The damaged copy is kept aside, and the shipped list stands in for it.
    activationJourneyDataService_.SetAside();
    try {
      read();
    } catch (const JsonError&) {
      // When the second read fails too, there is no list, and GetJourneyEvents returns null until
      // a download brings one.
      offlineEvents_ = nullptr;
    }
  }
}

std::shared_ptr<GameServerBaseEventDataModel> JourneyGameServerState::GetCurrentJourney() {
  return JourneyLevel::Get().event;
}

// The same event as GetCurrentJourney, only under its full type. The name promises nothing about
// JourneyType, so code that is meant for activation journeys alone still has to test it.
ActivationEventPtr JourneyGameServerState::GetCurrentActivationJourney() { return JourneyLevel::Get().event; }

void JourneyGameServerState::ClearCurrentActivationJourney() { JourneyLevel::Get().event = nullptr; }

// No value means that there is no current journey, which is not the same answer as false.
std::optional<bool> JourneyGameServerState::IsCurrentActivationJourney() {
  const auto journey = GetCurrentJourney();
  if (!journey) return std::nullopt;
  return IsActivation(*journey);
}

std::shared_ptr<GameServerActivationEventsDataModel> JourneyGameServerState::GetJourneyEvents() {
  JourneyGameServerState& state = Get();
  // The stored list is adopted only while no other is in force, so it can never displace a
  // downloaded one. From then on it is also the list that SaveActivationData writes.
  if (!state.activationJourneyEvents_ && state.offlineEvents_) state.activationJourneyEvents_ = state.offlineEvents_;
  const auto& events = state.activationJourneyEvents_;
  // An empty list is reported as null, so callers that get a list may take its first event without
  // checking.
  return events && !events->events.empty() ? events : nullptr;
}

ActivationEventPtr JourneyGameServerState::GetActivationJourneyFromId(int id) {
  const auto events = GetJourneyEvents();
  if (!events) return nullptr;
  const auto found = std::ranges::find(events->events, id, &GameServerActivationEventDataModel::ID);
  return found == events->events.end() ? nullptr : *found;
}

// Gives one journey for each saga sequence above the minimum, in rising order; events without a
// sequence are left out. With a minimum of 2 and events at 2, 3 (priority 1), 3 (priority 5) and
// 4, the result is the priority 5 journey of sequence 3, then sequence 4. No value means there is
// no list; an empty result means that nothing lies above the minimum.
std::optional<ActivationEventList> JourneyGameServerState::GetSagaJourneys(int minimumSagaSeqIdx) {
  const auto events = GetJourneyEvents();
  if (!events) return std::nullopt;
  ActivationEventList journeys;
  for (const auto& event : events->events)
    if (event->SagaSequence && *event->SagaSequence > minimumSagaSeqIdx) journeys.push_back(event);
  // Within a sequence the highest priority comes first, and the stable sort lets list order decide
  // between equal priorities.
  std::ranges::stable_sort(journeys, [](const ActivationEventPtr& a, const ActivationEventPtr& b) {
    return *a->SagaSequence != *b->SagaSequence ? *a->SagaSequence < *b->SagaSequence : a->Priority > b->Priority;
  });
  // This compares neighbours only and keeps the first of each run, so it depends on the sort above
  // to bring a sequence together with its best event in front.
  const auto [first, last] = std::ranges::unique(journeys, {}, [](const auto& event) { return *event->SagaSequence; });
  journeys.erase(first, last);
  return journeys;
}

std::optional<ActivationEventList> JourneyGameServerState::GetAllSagaJourneys() {
  return GetSagaJourneys(std::numeric_limits<int>::min());
}

// Picks the event to play without making it current. Null means that there is no list or that no
// uncompleted journey is left to offer. The selection is not purely a read: asking whether an
// event is completed may store that it has expired.
ActivationEventPtr JourneyGameServerState::GetActivationJourney(bool calledFromOffline, int journeyIdOverride) {
  const auto events = GetJourneyEvents();
  if (!events) return nullptr;
  const auto completed = [](const ActivationEventPtr& event) {
    return ActivationJourneyState::HasCompletedActivationJourney(*event);
  };
  // A lone event is offered whatever its sequence, even with none at all, since the saga rules
  // below would drop it.
  if (events->events.size() == 1) return completed(events->events.front()) ? nullptr : events->events.front();

  const int place = SagaState::GetSeqIdx();
  int current = SagaState::GetCurrentJourneyId();
  const bool anyCompleted = !SagaState::GetCompletedJourneys().value_or(std::vector<SagaJourneyPtr>()).empty();
  // The minimum is exclusive. At place 3, an offline call and the selection after a completed
  // journey both start from sequence 4. An online call starts from 3 when some journey has been
  // completed, and from 0 when none has.
  int minimum = place;
  if (calledFromOffline) {
    // An override of 0 or less, such as the -1 that callers here pass, keeps the saga's own
    // current journey.
    if (journeyIdOverride > 0) current = journeyIdOverride;
    if (current >= 1) {
      // Offline the current journey is kept as long as it is listed and not completed; otherwise
      // the search goes on to the sequences after the saga's place.
      if (const auto event = GetActivationJourneyFromId(current); event && !completed(event)) return event;
    }
  } else if (!Get().didCompleteJourneyGetNextSagaIdx) {
    // So online the current saga journey is offered again until it is completed.
    minimum = anyCompleted ? place - 1 : -1;
  }
  for (const auto& event : GetSagaJourneys(minimum).value_or(ActivationEventList()))
    if (!completed(event)) return event;
  ZentrioLogger::Log(
      "[GameServerActivationEventDataModel] -> selectedNotCompletedEvent is null! All journeys completed?");
  return nullptr;
}

void JourneyGameServerState::CheckAndSetNextJourney(bool calledFromOffline) {
  // Taken before anything changes, so the choice between first and later start below goes by the
  // state from before this selection.
  const AppStateForJourney app = GetCurrentAppStateForJourneyQry::Execute();
  if (!calledFromOffline && !GetCurrentEventGuidQry::Execute().value_or("").empty() &&
      app.GameMode != GameModes::Tutorial)
    return;
  const auto journey = GetActivationJourney(calledFromOffline, -1);
  // With nothing to offer, the call ends here and changes nothing; the event in force stays.
  if (!journey) return;
  // Must come before LoadPreferenceValue, which reads the current event from here to build the
  // keys of its start and end times.
  JourneyLevel::Get().event = journey;
  ZentrioLogger::Log(fmt::format("[JQ][JourneyGameServerState][CheckAndSetNextJourney] -> calledFromOffline: {}, {}",
                                 ToText(calledFromOffline), journey->ID));
  JourneyPaginationState::SetCurrentJourneyById(journey->ID);
  // Only a journey that is new drops the data kept for the one before and is recorded as the last
  // journey. Choosing the same one again must leave its data alone.
  if (IsNewJourneyQry::Execute()) {
    JourneyState::ClearDataService();
    SetCurrentJourneyPreferences();
  }
  ActivationJourneyState::LoadPreferenceValue();
  JourneyEvents::Get().GameServerEventsDataModelChanged.Raise();
  if (app.FirstStartup)
    calledFromOffline ? SagaState::HandleNewJourneyFirstTimeOffline(*journey)
                      : SagaState::HandleNewJourneyFirstTimeOnline(*journey);
  else
    calledFromOffline ? SagaState::HandleNewJourneyConsecutiveOffline(*journey)
                      : SagaState::HandleNewJourneyConsecutiveOnline(*journey);
  // After the last journey there is no next one; the finished journey must not stay named as next.
  const auto next = GetNextSagaJourneyQry::Execute();
  JourneyPaginationState::SetNextJourneyById(next ? next->ID : -1);
  SetCrashMetadataJourneyIdCmd::Execute(ToText(journey->ID));
}

void JourneyGameServerState::SetCurrentJourneyPreferences() {
  SetLastJourneyPreferencesKeyCmd::Execute(GetCurrentEventGuidQry::Execute().value_or(""));
}

bool JourneyGameServerState::ShouldClearAndSetNewJourney() {
  const AppStateForJourney app = GetCurrentAppStateForJourneyQry::Execute();
  return app.IsInMainMenu && app.GameMode == GameModes::None && app.JourneysCompletedCount >= 1 &&
         !app.HasJourneyProgression;
}

void JourneyGameServerState::CheckAndSetNextJourneyOnline() {
  ZentrioLogger::Log("[QAV-2669][JourneyGameServerState][CheckAndSetNextJourneyOnline]");
  // Covers what is thrown while this call runs. Callbacks of the downloads it starts may run after
  // it has returned, out of reach of this catch.
  try {
    if (ShouldClearAndSetNewJourney()) return ClearAndSetOnlineJourney();
    const AppStateForJourney app = GetCurrentAppStateForJourneyQry::Execute();
    if (app.GameMode == GameModes::None) {
      // This step logs its own exceptions, so the levels check after it runs even when the bundles
      // could not be checked.
      CheckIfCurrentJourneyAssetsLoaded();
      CheckConsecutiveLoads();
    } else if (app.GameMode != GameModes::Tutorial) {
      HandleNotTutorialMode();
    } else if (!app.SagaJourneys) {
      ZentrioLogger::Log(
          "[JQ][JourneyGameServerState][CheckAndSetNextJourneyOnline] -> appStateForJourney.SagaJourneys is null. All "
          "journeys completed?");
    } else if (!app.SagaJourneys->empty()) {
      // Only the first journey of the list is prepared. It becomes current when both of its
      // bundles are there, provided the tutorial is still on.
      DownloadNextJourneyAssets(app.SagaJourneys->front());
    } else {
      LoadJourneyLevelsCmd::ExecuteOnline();
    }
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][JourneyGameServerState][CheckAndSetNextJourneyOnline] -> {}", error.what()));
  }
}

void JourneyGameServerState::HandleNotTutorialMode() {
  const AppStateForJourney app = GetCurrentAppStateForJourneyQry::Execute();
  // A player whose saga is still at sequence index 0, or who has completed no journey, gets no
  // download here.
  if (app.IsInMainMenu && app.CurrentSagaJourneyId > 0 && app.CurrentSagaSeqIdx > 0 && app.JourneysCompletedCount != 0)
    LoadJourneyLevelsCmd::ExecuteOnline();
}

void JourneyGameServerState::ClearAndSetOnlineJourney() {
  ZentrioLogger::Log("[ClearAndSetOnlineJourney]");
  // The selection usually picks the same journey again, whose awards must then stay.
  const auto previous = GetCurrentActivationJourney();
  // Selected once in advance, only to compare it with the journey in force. CheckAndSetNextJourney
  // below runs the selection again with the same arguments and makes the result current.
  const auto next = GetActivationJourney(false, -1);
  if (previous && next && next->ID != previous->ID) AwardsState::RemoveAwardSetIfPOnlineReplacedOffline();
  // The same journey keeps the levels in force, so that its level is offered at once; the downloaded ones replace them
  // when they arrive, or at the next journey game when that one is under way.
  if (!previous || !next || next->ID != previous->ID) JourneyState::ClearCurrentJourneyDataModel();
  // Comes after the comparisons, which need the previous event, and before the selection, so that
  // the old event does not linger as the current one while the new one is chosen.
  ClearCurrentActivationJourney();
  CheckAndSetNextJourney(false);
  LoadJourneyLevelsCmd::ExecuteOnline();
}

void JourneyGameServerState::JourneyCompletedGetNewJourney() {
  // Read by GetActivationJourney, which then searches only past the saga's place: at place 3 it
  // starts from sequence 4 rather than offering 3 again. It has to be lowered after the call, or
  // later online selections would pass over the journey being played.
  Get().didCompleteJourneyGetNextSagaIdx = true;
  CheckAndSetNextJourney(false);
  Get().didCompleteJourneyGetNextSagaIdx = false;
}

void JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
    std::shared_ptr<GameServerActivationEventsDataModel> events) {
  ZentrioLogger::Log(
      "[QAV-2660-online-2][JQ][JourneyGameServerState][SetGameServerActivationEventsDataModelFromDownload]");
  // A list that offers no journey must not replace the one in force, nor the copy that the next start chooses from.
  if (!events || events->events.empty())
    return ZentrioLogger::LogError(
        "[QAV-2531][JQ][JourneyGameServerState][SetGameServerActivationEventsDataModelFromDownload] -> no events; the "
        "list in force stays");
  try {
    // The parameter is empty after this move, so the loop has to go through the stored list.
    Get().activationJourneyEvents_ = std::move(events);
    for (const auto& event : Get().activationJourneyEvents_->events)
      event->DebugNote = "SetGameServerActivationEventsDataModel";
    // The new list is already in force here, so the saga and the event's listeners see it when
    // they ask for the journeys. Saving comes last: if one of these steps throws, the stored copy
    // stays as it was.
    SagaState::SyncWithGameServerState();
    JourneyEvents::Get().GameServerActivationEventsDataModelChanged.Raise();
    SaveActivationData();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        fmt::format("[QAV-2531][JQ][JourneyGameServerState][SetGameServerActivationEventsDataModelFromDownload] -> {}",
                    error.what()));
  }
}

void JourneyGameServerState::SaveActivationData() {
  JourneyGameServerState& state = Get();
  if (state.activationJourneyEvents_)
    state.activationJourneyDataService_.SaveData(JourneyFiles::WriteActivationEvents(*state.activationJourneyEvents_));
}

// Queues whichever of the current journey's two bundles is not cached and has the levels loaded
// once a bundle arrives. When both are cached nothing is queued, and the levels are left to
// CheckConsecutiveLoads.
void JourneyGameServerState::CheckIfCurrentJourneyAssetsLoaded() {
  ZentrioLogger::Log("[QAV-2669][JourneyGameServerState][CheckIfCurrentJourneyAssetsLoaded]");
  try {
    const auto journey = CurrentOrThrow();
    // Returns null when the bundle is cached and also when the queue gives no request; in both
    // cases there is nothing to subscribe to.
    const auto check = [](std::string_view kind, const std::string& id) {
      const bool cached = IsBundleCachedQry::Execute(id);
      ZentrioLogger::Log(fmt::format(
          "[JQ][QAV-2669][JourneyGameServerState][CheckIfCurrentJourneyAssetsLoaded]: {}: {}, is{}Cached: {}", kind, id,
          kind == "mainBundle" ? "MainBundle" : "AwardsBundle", ToText(cached)));
      return cached ? nullptr : AddAssetBundleToQueueCmd::Execute(id, kTopPriority, HttpReqDuplicateStrategies::None);
    };
    const auto main = check("mainBundle", journey->AssetBundleMain);
    // When both bundles are missing, only the main one resumes the load, so the levels are
    // requested once and not twice. It does not wait for the awards bundle.
    if (main) {
      main->OnComplete.Subscribe(WholeRun(), [](const std::string& id) {
        // The bundle is registered first, because the next call can raise the event that tells the
        // lobby its art has arrived.
        VisualDataAssetBundleState::AddBundle(id, GetCachedAssetBundleQry::Execute(id));
        OnCurrentJourneyAssetsLoaded();
      });
    }
    // An award bundle fetched again on its own resumes the levels' load as the main bundle does.
    if (const auto awards = check("awardsBundle", journey->AssetBundleRewards); awards && !main)
      awards->OnComplete.Subscribe(WholeRun(), [](const std::string&) { OnCurrentJourneyAssetsLoaded(); });
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        fmt::format("[JQ][QAV-2669][JourneyGameServerState][CheckIfCurrentJourneyAssetsLoaded] -> {}", error.what()));
  }
}

// Requests the levels file of the current journey and, in the main menu, tells the lobby about the
// new art. Without a current journey the address passed on is empty.
void JourneyGameServerState::OnCurrentJourneyAssetsLoaded() {
  const auto journey = GetCurrentActivationJourney();
  const std::string url = journey ? LevelsUrl(*journey) : "";
  LoadJourneyLevelsFromGsCmd::Execute(
      url,
      [url](const std::string& text) {
        LogLevelsLoaded(text);
        // Looked up again because the journey may have been cleared while the download ran. Then
        // nothing is installed, and the fallback does nothing either, since it needs a journey as
        // well.
        const auto current = GetCurrentActivationJourney();
        // Parsed before it is cached, so that an error page never replaces a good copy.
        std::shared_ptr<GameServerJourneyDataModel> record;
        try {
          // Three cases end with a null record and so in the fallback: no current journey, damaged
          // JSON, and a file without levels.
          record = current ? JourneyFiles::ReadLevels(text) : nullptr;
        } catch (const JsonError& error) {
          ZentrioLogger::LogError(fmt::format("[OnCurrentJourneyAssetsLoaded] -> {}", error.what()), kContext);
        }
        if (record) {
          // The config comes from the event and is attached before the install, which receives the
          // record as a whole.
          record->journeyConfig = current->Config;
          // The install caches the file; one that must wait for the next journey game is cached here, as it came.
          if (JourneyState::LevelsWaitForNextGame()) JourneyCachingState::CacheJourney(current->ID, text, url);
          JourneyState::SetGameServerJourneyDataModelFromDownload(record, current->ID, false);
        } else {
          FallBackWithoutJourney();
        }
        DownloadState::UpdateProgress(AssetBundleConsts::JourneyJsonLevels, 1);
      },
      [](const std::string& error) {
        LogLevelsFailed(error);
        FallBackWithoutJourney();
      },
      kTopPriority);
  // This stands outside the callbacks and does not wait for them, so a listener must not count on
  // the new levels being installed yet.
  if (Mode() == GameModes::None && IsInMainMenuQry::Execute()) {
    ZentrioLogger::Log("[JQ][QAV-2669-online-2][JourneyGameServerState][CheckConsecutiveLoads] - Force Reload");
    JourneyEvents::Get().WaitingForNewAssetBundleToBeLoaded.Raise();
  }
}

// Fetches the levels of a journey whose bundles may be cached already and hands the raw text, with
// the event's config, to JourneyState to judge. A failed download is only logged, without the
// stored copies being loaded.
void JourneyGameServerState::CheckConsecutiveLoads() {
  ZentrioLogger::Log("[QAV-2669-online-2][JourneyGameServerState][CheckConsecutiveLoads]");
  LoadJourneyLevelsFromGsCmd::Execute(
      LevelsUrl(*CurrentOrThrow()),
      [](const std::string& text) {
        LogLevelsLoaded(text);
        if (const auto current = GetCurrentActivationJourney())
          JourneyState::CheckConsecutiveLoads(current->ID, text, current->Config);
      },
      LogLevelsFailed, kTopPriority);
}

// Prepares the next journey during the tutorial as a chain: the rewards bundle, then the main
// bundle, then the switch. The game mode is tested again before each step that follows a wait,
// because the player may have left the tutorial meanwhile, and the journey must not be changed
// under a running game.
void JourneyGameServerState::DownloadNextJourneyAssets(ActivationEventPtr journey) {
  ZentrioLogger::Log("[DownloadNextJourneyAssets]");
  const auto logError = [](const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[DownloadNextJourneyAssets] -> {}", error.what()));
  };
  try {
    const std::string rewards =
        RewardsAssetBundleNameVariants(journey->AssetBundleRewards).assetBundleNameWithVersionRewards;
    const std::string main = journey->AssetBundleMain;
    // A failure in this shortcut is logged and then falls through to the downloads below, so a
    // broken cache lookup does not end the preparation.
    try {
      if (IsBundleCachedQry::Execute(rewards) && IsBundleCachedQry::Execute(main)) {
        if (Mode() != GameModes::Tutorial) return NotInTutorialAnyMore();
        // The current event need not be cleared first: in tutorial mode CheckAndSetNextJourney
        // goes ahead even when a journey is already current.
        CheckAndSetNextJourney(false);
        return LoadJourneyLevelsCmd::ExecuteOnline();
      }
    } catch (const std::exception& error) {
      logError(error);
    }
    // Queued even if the rewards bundle alone is cached, because its completion is what starts the
    // main bundle's request.
    const auto rewardsRequest =
        AddAssetBundleToQueueCmd::Execute(rewards, kTopPriority, HttpReqDuplicateStrategies::Replace);
    if (!rewardsRequest) return;
    // The name is captured by copy, since the callback can run long after this function and its
    // locals are gone.
    rewardsRequest->OnComplete.Subscribe(WholeRun(), [main] {
      if (Mode() != GameModes::Tutorial) return NotInTutorialAnyMore();
      const auto mainRequest = AddAssetBundleToQueueCmd::Execute(main, kTopPriority, HttpReqDuplicateStrategies::None);
      if (!mainRequest) return;
      mainRequest->OnComplete.Subscribe(WholeRun(), [] {
        if (Mode() != GameModes::Tutorial) return NotInTutorialAnyMore();
        ClearAndSetOnlineJourney();
      });
    });
  } catch (const std::exception& error) {
    logError(error);
  }
}

void ActivationJourneyState::StartActivationJourney() {
  SetActivationStartTime();
  AwardsState::SetCurrentAwardSet();
}

void ActivationJourneyState::SetActivationStartTime() {
  const auto journey = JourneyGameServerState::GetCurrentActivationJourney();
  ActivationJourneyState& state = Get();
  // Once both times are known the journey counts as started, and a second call must not push its
  // end back. After a restart LoadPreferenceValue supplies the saved times, so the rule holds
  // across runs.
  if (!journey || !IsActivation(*journey) || (state.startTime_ && state.endTime_)) return;
  state.startTime_ = DateTime::Now();
  // Duration is in seconds: a journey of 3600 started at 10:00 ends at 11:00.
  state.endTime_ = *state.startTime_ + TimeSpan::FromSeconds(journey->Duration);
  Preferences::SetString(GetStartTimeKey(*journey), ToText(state.startTime_->ticks));
  Preferences::SetString(GetEndTimeKey(*journey), ToText(state.endTime_->ticks));
  Preferences::SetString(GetEventGuidKey(), GetEventKeyValue(*journey));
  // Raised after the times and the guid are stored, so a listener that reads the preferences finds
  // the new values.
  ActiviationJourneyEvents::Get().PlayerStartedActivationJourney.Raise();
}

void ActivationJourneyState::LoadPreferenceValue() {
  const auto journey = JourneyGameServerState::GetCurrentActivationJourney();
  if (!journey || !IsActivation(*journey)) return;
  ActivationJourneyState& state = Get();
  if (const auto start = StoredTicks(GetStartTimeKey(*journey))) state.startTime_ = DateTime{*start};
  if (const auto end = StoredTicks(GetEndTimeKey(*journey))) state.endTime_ = DateTime{*end};
}

void ActivationJourneyState::SetCompleted() {
  const auto journey = JourneyGameServerState::GetCurrentActivationJourney();
  // Events of another type are passed over without a record, so this call never marks them as
  // completed.
  if (journey && IsActivation(*journey)) Preferences::SetInt(GetCompletedKey(*journey), 1);
}

int ActivationJourneyState::GetCompleted(const GameServerBaseEventDataModel& event) {
  return Preferences::GetInt(GetCompletedKey(event));
}

bool ActivationJourneyState::HasCompletedActivationJourney(const GameServerBaseEventDataModel& event) {
  if (GetCompleted(event) > 0) return true;
  // The expiry check returns nothing; it answers through the stored flag, which is why the flag is
  // read a second time below.
  CheckAndSetIfActivationJourneyExpired(event);
  return GetCompleted(event) > 0;
}

void ActivationJourneyState::CheckAndSetIfActivationJourneyExpired(const GameServerBaseEventDataModel& event) {
  // While the saga is enabled, time alone never completes a journey.
  if (SagaState::IsSagaEnabled()) return;
  const auto start = StoredTicks(GetStartTimeKey(event));
  const auto end = StoredTicks(GetEndTimeKey(event));
  // A journey that lacks either time has not been started on this install and cannot expire.
  if (!start || !end) return;
  const std::int64_t now = DateTime::Now().ticks;
  // Completion by time needs the end to have passed: with an end at tick 1000, tick 999 stores
  // nothing, 1000 stores 0 and 1001 stores 1.
  if (now >= *end) Preferences::SetInt(GetCompletedKey(event), now > *end ? 1 : 0);
}

// Forgets the times and the current event in memory only. The preferences stay, so selecting the
// journey again can bring its saved times back.
void ActivationJourneyState::Clear() {
  Get().startTime_.reset();
  Get().endTime_.reset();
  JourneyGameServerState::ClearCurrentActivationJourney();
}

std::string ActivationJourneyState::GetEventGuidKey() {
  return fmt::format("{}-aj-current-guid", Platform::kAppIdentifier);
}

// The stem of the keys kept for each event: ID 12 gives the app identifier followed by "-aj-12",
// and the other keys add endings such as "-completed". Changing the format would cut installs off
// from their saved completions and times.
std::string ActivationJourneyState::GetEventKeyValue(const GameServerBaseEventDataModel& event) {
  return fmt::format("{}-aj-{}", Platform::kAppIdentifier, event.ID);
}

std::string ActivationJourneyState::GetCompletedKey(const GameServerBaseEventDataModel& event) {
  return GetEventKeyValue(event) + "-completed";
}

std::string ActivationJourneyState::GetStartTimeKey(const GameServerBaseEventDataModel& event) {
  return GetEventKeyValue(event) + "-start-time";
}

std::string ActivationJourneyState::GetEndTimeKey(const GameServerBaseEventDataModel& event) {
  return GetEventKeyValue(event) + "-end-time";
}

// Downloads the list of journeys and passes the text on unparsed. An empty address or a refused
// request calls onError before this returns; otherwise the result arrives through the request's
// events. Once progress has been set to 0, each way out sets it to 1 before calling back, so a
// failed download does not leave it standing at the start.
void InitActivationJourneyCmd::Execute(const std::string& url, std::function<void(const std::string&)> onSuccess,
                                       std::function<void(const std::string&)> onError) {
  using AssetBundleConsts::ActivationJourney;
  if (url.empty()) return onError("URL IsNullOrEmpty");
  DownloadState::UpdateProgress(ActivationJourney, 0);
  const auto request = AddHttpGetReqToQueueCmd::Execute(url, kTopPriority, HttpReqDuplicateStrategies::Replace);
  if (!request) {
    ZentrioLogger::LogError("[QAV-2669] -> already exists");
    DownloadState::UpdateProgress(ActivationJourney, 1);
    return onError("Request already exists: " + url);
  }
  // The callbacks are captured by copy because the references passed in may no longer be valid
  // when the request ends.
  request->OnComplete.Subscribe(WholeRun(), [onSuccess](const std::string& text) {
    ZentrioLogger::Log("[QAV-2669] -> Completed");
    DownloadState::UpdateProgress(ActivationJourney, 1);
    onSuccess(text);
  });
  request->OnFailed.Subscribe(WholeRun(), [onError](const std::string& error) {
    ZentrioLogger::LogError("[QAV-2669] -> Failed -> " + error);
    DownloadState::UpdateProgress(ActivationJourney, 1);
    onError(error);
  });
}

// Downloads the list of journeys, puts it in force and then runs the online check. If the download
// fails, the error is logged and the check does not run, so the journey in force stays as it is.
void InitActivationThenProgressionEventsCmd::Execute(const std::string& url) {
  ZentrioLogger::Log("[QAV-2669-online-1][InitActivationThenProgressionEventsCmd][Execute]");
  InitActivationJourneyCmd::Execute(
      url,
      [](const std::string& text) {
        ZentrioLogger::Log(
            "[JQ][QAV-2669-online-1][InitActivationThenProgressionEventsCmd][InitActivationJourneyCmdCompleted]");
        try {
          if (IsBlank(text))
            ZentrioLogger::LogError(
                "[QAV-2669-online-1][JQ][InitActivationThenProgressionEventsCmd][InitActivationJourneyCmdCompleted] "
                "-> cant Deserialize JSON to GameServerActivationEventsDataModel");
          else
            JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
                JourneyFiles::ReadActivationEvents(text));
        } catch (const JsonError& error) {
          // Damaged JSON ends the callback here, before the check below. A blank text or a list
          // without events does not: it is logged, and the check goes on with the list already in
          // force.
          return ZentrioLogger::LogError(fmt::format(
              "[JQ][QAV-2669][InitActivationThenProgressionEventsCmd][InitActivationJourneyCmdCompleted] -> {}{}",
              error.what(), text));
        }
        // Must follow the installation of the new list, since the selection it may start chooses
        // from whichever list is in force.
        JourneyGameServerState::CheckAndSetNextJourneyOnline();
      },
      [](const std::string& error) {
        ZentrioLogger::LogError(
            "[JQ][QAV-2669][InitActivationThenProgressionEventsCmd][InitActivationJourneyCmdFailed] -> " + error);
      });
}

}  // namespace Kestrel
