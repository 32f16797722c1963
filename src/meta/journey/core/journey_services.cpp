/*
 * Ties the journey's state to the rest of the game. The installer registers the services; the
 * listener turns game events into calls on JourneyState, and the two components answer changes of
 * the journey events with a start report and with downloads of video bundles. The change to the
 * next journey is one ordered command: it empties the old state, resets the progress, moves on to
 * the new journey and then starts its load.
 */
#include "meta/journey/core/journey_services.h"

#include "engine/io/preferences.h"
#include "gameplay/core/game_events.h"
#include "gameplay/powerups/core/powerups_rewards.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/chapter/journey_image_progression.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/core/lobby_page_queries.h"
#include "meta/journey/core/lobby_reveal_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/download_state.h"
#include "shared/services/logger.h"

namespace Kestrel {

std::shared_ptr<PlayerSagaJourney> JourneyDataProvider::SagaJourneyFromCurrentJourney() const {
  return SagaState::GetSagaJourneyFromCurrentJourney();
}

int JourneyDataProvider::CurrentPageIndex() const {
  return GetPageIdxBasedOnLevelIdxQry::Execute(JourneyState::CurrentLevelIndex());
}

int JourneyDataProvider::GetCurrentJourneyLevel() const { return JourneyState::CurrentLevelIndex(); }

int JourneyDataProvider::GetGeneralSagaLevel() const { return SagaState::GetLevelIdx(); }

bool JourneyDataProvider::TryGetJourneyPaginationData(int journeyId, JourneyPagesPtr& pages) const {
  pages = JourneyPaginationState::GetJourneyPagination(journeyId);
  return pages != nullptr;
}

bool JourneyDataProvider::IsCurrentLevelLastInPage() const {
  const auto pages = JourneyPaginationState::CurrentJourneyPagination();
  if (!pages || pages->empty()) return false;
  const int page = CurrentPageIndex();
  int levels = 0;
  // Adds up the levels of the pages up to and including the current one. With pages of 10 and 15
  // levels and the player on page 1 the sum is 25, so index 24 is the last in its page. For a
  // negative page index the sum stays 0, which no index from 0 up matches.
  for (int i = 0; i <= page && i < static_cast<int>(pages->size()); ++i) levels += (*pages)[i].levelCount;
  return levels == JourneyState::CurrentLevelIndex() + 1;
}

JourneyProgressionController::JourneyProgressionController()
    : lobbyLastSeenCellIndex_(JourneyState::LobbyLastSeenCellIdx()),
      lobbyLastRevealedCellIndex_(JourneyState::LobbyLastRevealedCellIdx()) {}

JourneyGameListener::JourneyGameListener(Container& container)
    : JourneyGameListener(container.Resolve<IJourneyLevelStarter>()) {}

void JourneyGameListener::Start() {
  GameEvents& game = GameEvents::Get();
  game.NewJourneyGameStarts.Subscribe(*this, &JourneyState::CheckAndReloadJourneyData);
  game.JourneyLevelChosen.Subscribe(*this, [this] {
    // The level must be current before the starter runs, since the starter takes no argument and
    // starts whatever level is current.
    JourneyState::SetCurrentLevelFromLevelIdx();
    // With no starter, or one that reports failure, the chosen level stays current and the error
    // is logged.
    if (levelStarter_ && levelStarter_->StartCurrentLevel()) return;
    ZentrioLogger::LogError("[EnterGameMode] -> no journey controller to start the level", LogContext::JourneyCtrl);
  });
  game.JourneyLevelWon.Subscribe(*this, &HandleJourneyLevelWonCmd::Execute);
}

void JourneyInstaller::Install(Container& builder) {
  builder.Register<JourneyGameListener>();
  builder.Register<JourneyDataProvider>().As<IJourneyDataProvider>();
  builder.Register<JourneyProgressionController>().As<IJourneyProgressionController>();
  builder.Register<JourneyPageHighlightedCellsAnimator>().As<IJourneyPageHighlightedCellsAnimator>();
}

void ClearCurrentJourneyAndLoadNewJourneyCmd::Execute() {
  ZentrioLogger::Log("<color=red>[QAV-2531][JQ][ClearCurrentJourneyAndLoadNewJourneyCmd][Execute]</color>");
  DownloadState::SetUpdateStates();
  ActivationJourneyState::Clear();
  // Comes before the new load for a second reason: without levels in force LevelsWaitForNextGame
  // is false, so the next journey's file is installed even if a journey game is still open.
  JourneyState::ClearCurrentJourneyDataModel();
  JourneyState::SetJourneyCompleted(false);
  // The saga keeps the finished journey's last index, which the next journey adds to its offset.
  SagaState::Get().IsBusyClearing = true;
  // Passes the 0 on to SagaState::SetLevelIdx, which is the call that the flag around this line is
  // for. No journey is loaded by now, so no level count bounds the index.
  JourneyState::SetCurrentLevelIndex(0);
  SagaState::Get().IsBusyClearing = false;
  // The three markers go back to -1, nothing seen or revealed, or the new journey's lobby would
  // start from the old one's cells and pages.
  JourneyState::SetLobbyLastSeenCellIdx(-1);
  JourneyState::SetLobbyLastRevealedCellIdx(-1);
  JourneyState::SetLobbyLastSeenPageIdx(-1);
  LobbyJourneyPageRevealState::Get().HasCellsToReveal = false;
  AwardsState::SetNeedToCollectAward(false);
  // The load at the end takes the current journey's file, so this step has to come before it.
  JourneyGameServerState::JourneyCompletedGetNewJourney();
  JourneyLoadingState::Get().CurrentJourneyLoadingState = JourneyLoadingStates::None;
  LoadJourneyLevelsCmd::Execute(false);
}

void SetLastJourneyPreferencesKeyCmd::Execute(const std::string& eventGuid) {
  Preferences::SetString(JourneyState::GetLastJourneyGuidKey(), eventGuid);
  Preferences::Save();
}

void TriggerJourneyLevelSetActionsCmd::Execute() { TriggerPowerupsUnlockingCmd::Execute(0); }

std::string JourneyStartAndEndAnalyticsCtrl::StartedEventKey(int journeyId) {
  return fmt::format("event-{}-started-event", journeyId);
}

void JourneyStartAndEndAnalyticsCtrl::OnStart() { CheckStartEvent(); }

void JourneyStartAndEndAnalyticsCtrl::OnEnable() {
  JourneyEvents::Get().GameServerEventsDataModelChanged.Subscribe(*this, [this] { CheckStartEvent(); });
}

void JourneyStartAndEndAnalyticsCtrl::OnDisable() {
  JourneyEvents::Get().GameServerEventsDataModelChanged.Unsubscribe(*this);
}

// Runs at the start and again at each change of the events data. A return before
// didCheckStartEvent_ is set leaves the check open, so a journey whose data or dates are not there
// yet is looked at again at the next change.
void JourneyStartAndEndAnalyticsCtrl::CheckStartEvent() {
  if (!JourneyHasBeenLoadedQry::Execute()) return;
  const auto end = GetCurrentEndDateQry::Execute();
  if (!end) return;
  endTime_ = *end;
  // A journey that is over by now is not reported as started, even if this is the first time the
  // player meets it.
  if (DateTime::Now() > endTime_) return;
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey || !journey->AsActivationEvent()) return ZentrioLogger::LogError("progressionEvent is null");
  if (!GetCurrentStartDateQry::Execute() || didCheckStartEvent_) return;
  didCheckStartEvent_ = true;
  const std::string key = StartedEventKey(journey->ID);
  // The preference outlives the run: a 1 under this journey's key means that an earlier run has
  // reported it.
  if (Preferences::GetInt(key) >= 1) return;
  JourneyEvents::Get().ActivationJourneyStarted.Raise();
  Preferences::SetInt(key, 1);
}

std::shared_ptr<const VideoClip> GetVideoFromNameQry::Execute(const std::string& bundleId,
                                                              const std::string& videoName) {
  // Asked first, so that a bundle that is not on the device ends the query here.
  if (!IsBundleCachedQry::Execute(bundleId)) return nullptr;
  const auto bundle = GetCachedAssetBundleQry::Execute(bundleId);
  if (!bundle) return nullptr;
  for (const BundleAsset& asset : bundle->LoadAllAssets())
    if (asset.video && asset.name == videoName) return asset.video;
  return nullptr;
}

bool HasRevealVideoForPageQry::Execute(const std::string& bundleId, const std::string& pageName) {
  const auto settings = LobbyJourneyVideoConfig::Default();
  // The cheap checks come first, as the lookup below goes through the assets of the bundle. A page
  // named "Lake" is then looked up as "Lake_Video_Reveal".
  if (!settings.enabled || !settings.revealVideosEnabled || bundleId.empty() || pageName.empty()) return false;
  return GetVideoFromNameQry::Execute(bundleId, GetVideoNameFromPageNameQry::GetVideoRevealName(pageName)) != nullptr;
}

void JourneyVideoAssetBundleDownloaderCtrl::OnEnable() {
  JourneyEvents::Get().GameServerActivationEventsDataModelChanged.Subscribe(*this, &QueueMissingVideoBundles);
}

void JourneyVideoAssetBundleDownloaderCtrl::OnDisable() {
  JourneyEvents::Get().GameServerActivationEventsDataModelChanged.Unsubscribe(*this);
}

void JourneyVideoAssetBundleDownloaderCtrl::QueueMissingVideoBundles() {
  if (!LobbyJourneyVideoConfig::Default().enabled) return;
  // Without events data nothing is queued; the next change of the data calls this again.
  const auto events = JourneyGameServerState::GetJourneyEvents();
  if (!events) return;
  std::vector<std::string> missing;
  // A journey without videos has an empty bundle name and is skipped.
  for (const auto& event : events->events)
    if (!event->AssetBundleVideos.empty() && !IsBundleCachedQry::Execute(event->AssetBundleVideos))
      missing.push_back(event->AssetBundleVideos);
  if (!missing.empty()) AddJourneyVideoAssetBundlesToQueueCmd::Execute(missing, -1);
}

}  // namespace Kestrel
