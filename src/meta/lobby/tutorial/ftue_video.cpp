/*
 * Has two halves that meet in FtueVideoState. At start-up, DownloadAndCacheFtueVideoCtrl walks the
 * configured entries and registers each bundle under its mechanic, straight from the cache or
 * after a download. In a journey game, GameplayMechanicFtueVideoCtrl looks for a goal whose
 * mechanic has a registered, unshown video, blocks input, loads the clip and prepares the player.
 * The player's callbacks then open the pop-up and count loops, while OnShowComplete and
 * OnHideComplete finish the transitions. Whatever path is taken after the blocker goes on has to
 * release it.
 */
#include "meta/lobby/tutorial/ftue_video.h"

#include "engine/io/preferences.h"
#include "engine/ui/terms.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/mechanics/level_goals.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "kit/core/sdk.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/game_server_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/services/screen_services.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

constexpr LogContext kDownload = LogContext::DownloadAndCacheFtueVideoCtrl,
                     kGameplay = LogContext::GameplayMechanicFtueVideoCtrl;

// One preference per mechanic: "ice" gives "did-show-ftue-video-ice". Renaming a mechanic
// therefore makes its video count as unshown.
std::string ShownKey(std::string_view mechanic) { return fmt::format("{}-{}", FtueVideoState::didShowKey, mechanic); }

}  // namespace

void FtueVideoState::AddBundle(const std::string& mechanic, Handle<AssetBundle> bundle) {
  auto& bundles = Get().m_mechanicAssetBundles;
  // The map comes into being with the first bundle, so the readers below treat a missing map as
  // having no videos.
  if (!bundles) bundles.emplace();
  bundles->try_emplace(mechanic, std::move(bundle));
}

bool FtueVideoState::HasVideoForMechanic(const std::string& mechanic) {
  const auto& bundles = Get().m_mechanicAssetBundles;
  if (!bundles) return false;
  // The loop just logs the stored names; the answer comes from the lookup after it.
  for (const auto& [stored, bundle] : *bundles)
    ZentrioLogger::Log("[JQ][FtueVideoState][HasVideoForMechanic] -> " + stored + ", mechanicName: " + mechanic);
  return bundles->contains(mechanic);
}

Handle<AssetBundle> FtueVideoState::GetAssetBundleForMechanic(const std::string& mechanic) {
  const auto& bundles = Get().m_mechanicAssetBundles;
  if (!bundles) return nullptr;
  const auto found = bundles->find(mechanic);
  return found == bundles->end() ? nullptr : found->second;
}

bool FtueVideoState::DidShowVideoForMechanic(const std::string& mechanic) {
  // Values above 0 count as shown, so storing 0 makes the video eligible again.
  return Preferences::GetInt(ShownKey(mechanic)) > 0;
}

void FtueVideoState::SetDidShowVideoForMechanic(const std::string& mechanic, int value) {
  Preferences::SetInt(ShownKey(mechanic), value);
}

void DownloadAndCacheFtueVideoCtrl::FtueVideoConfigOnValueChanged() {
  ZentrioLogger::Log("[JQ][20-Dec-Downloads][DownloadAndCacheFtueVideoCtrl][FtueVideoConfigOnValueChanged]");
  const auto config = CurrentConfig<FtueVideoConfig>();
  if (!config) return;
  constexpr std::string_view kHead = "[JQ][DownloadAndCacheFtueVideoCtrl][FtueVideoConfigOnValueChanged] -> ";
  if (!config->enabled) return ZentrioLogger::Log(fmt::format("{}FTUE Video Config disabled!", kHead));
  if (config->configs.empty()) return ZentrioLogger::Log(fmt::format("{}FTUE Video Config configs is empty", kHead));
  ZentrioLogger::Log(fmt::format("{}FTUE Video: {}, configs: {}", kHead, config->version, config->configs.size()));
  DownLoadConfigs(config);
}

// The config is taken by shared pointer because the loop over its entries runs after waits, when
// the caller has long returned.
Task<> DownloadAndCacheFtueVideoCtrl::DownLoadConfigs(std::shared_ptr<FtueVideoConfig> config) {
  // Asked anew on each pass of the wait below, which polls once a second and ends as soon as
  // either the server or the SDK is ready.
  const auto serverReady = [] { return GameServerState::Get().GameServerInitCompleted.GetValue(); };
  ZentrioLogger::Log(fmt::format(
      "[JQ][20-Dec-Downloads][DownloadAndCacheFtueVideoCtrl][DownLoadConfigs] -> GameServerInitialised: {0}, "
      "Corvane.SDK.Initialized: {1}, FTUE Video: {2},configs: {3}, ",
      ToText(serverReady()), ToText(Corvane::SDK::Initialized()), config->version, config->configs.size()));
  while (!serverReady() && !Corvane::SDK::Initialized()) co_await Seconds(1);
  co_await Seconds(1);
  for (const FtueConfig& entry : config->configs) {
    if (IsBundleCachedQry::Execute(entry.assetbundlename))
      HandleCachedBundle(entry.assetbundlename, entry.mechanic);
    else
      LoadAssetBundleWithDownloadOrchestrator(entry);
  }
}

void DownloadAndCacheFtueVideoCtrl::LoadAssetBundleWithDownloadOrchestrator(const FtueConfig& entry) {
  // Built here and copied into the failure handler, which may run after the entry reference is
  // gone.
  const std::string failed =
      "[OnFailed] -> assetbundlename: " + entry.assetbundlename + ", mechanic: " + entry.mechanic;
  // No request comes back when the bundle is already queued, as the message below says; this call
  // then subscribes nothing for the mechanic.
  const auto request = AddAssetBundleToQueueCmd::Execute(entry.assetbundlename, 1, HttpReqDuplicateStrategies::None);
  if (!request)
    return ZentrioLogger::LogError(failed + ", error: Request already exists: " + entry.assetbundlename, kDownload);
  // This function is static and has no component to tie the subscriptions to, so they are held for
  // the whole run. The entry is copied for the same late call, and a finished download goes
  // through the same step as a cache hit.
  request->OnComplete.Subscribe(
      WholeRun(), [entry](const std::string&) { HandleCachedBundle(entry.assetbundlename, entry.mechanic); });
  request->OnFailed.Subscribe(WholeRun(), [failed](const std::string& error) {
    ZentrioLogger::LogError(failed + ", error: " + error, kDownload);
  });
}

void DownloadAndCacheFtueVideoCtrl::HandleCachedBundle(const std::string& bundleId, const std::string& mechanic) {
  const Handle<AssetBundle> bundle = GetCachedAssetBundleQry::Execute(bundleId);
  // A bundle that cannot be opened is not registered, so HasVideoForMechanic stays false for it
  // and the game goes on without a video.
  if (!bundle)
    return ZentrioLogger::LogError("[HandleCachedBundle] -> " + bundleId + " -> cant load asset bundle", kDownload);
  FtueVideoState::AddBundle(mechanic, bundle);
}

void GameplayMechanicFtueVideoCtrl::OnEnable() {
  Listen(this, GameEvents::Get().OnShapesGenerated, [this] { OnShapesGenerated(); });
  if (!_videoPlayerCanvasCtrl)
    return ZentrioLogger::LogError("[OnEnable] -> _videoPlayerCanvasCtrl is null", kGameplay);
  Listen(this, _videoPlayerCanvasCtrl->ClosedClicked, [this] { ClosedClicked(); });
  if (!_videoPlayerCtrl || !_videoPlayerCtrl->videoPlayer) return;
  VideoPlayer& player = *_videoPlayerCtrl->videoPlayer;
  // The video stands almost still while the pop-up comes in.
  Listen(this, player.prepareCompleted, [this, &player] {
    // Runs once Prepare, called in PlayVideoClip, has finished: the texture is handed to the
    // pop-up before the state change shows it.
    _videoPlayerCanvasCtrl->SetVideoTargetImageSource(player.texture);
    ChangeAppStateCmd::Execute(FtueVideoConstants::FtueVideoUIContext, FtueVideoConstants::FtueVideoUIStateShow);
    // At 0.01, one second of transition moves the clip by a hundredth of a second. OnShowComplete
    // sets the speed back to 1.
    player.playbackSpeed = 0.01f;
    player.Play();
  });
  Listen(this, player.loopPointReached, [this] {
    // The count goes up before the comparison: with a limit of 3, the end of the third loop closes
    // the pop-up, and a limit of 0 or 1 closes it after the first.
    if (++currentLoops >= loopsBeforeAutoClose) CloseFtueVideoPopup();
  });
  // A clip that cannot play would otherwise hold the blocker until it times out.
  Listen(this, player.errorReceived, [this](const std::string& error) {
    ZentrioLogger::LogError("[PlayVideoClip] -> " + error, kGameplay);
    DisableBlocker();
  });
}

void GameplayMechanicFtueVideoCtrl::OnDisable() {
  if (!_videoPlayerCanvasCtrl) ZentrioLogger::LogError("[OnDisable] -> _videoPlayerCanvasCtrl is null", kGameplay);
}

void GameplayMechanicFtueVideoCtrl::OnShapesGenerated() {
  // Only a game's first bank may bring a video.
  GameEvents::Get().OnShapesGenerated.Unsubscribe(*this);
  ZentrioLogger::Log("[OnShapesGenerated]", kGameplay);
  if (GameStates::Get().GameMode() == GameModes::Journey) HandleTargetMechanics();
}

// Goals are tried in their listed order and the search stops at the first match, so a level with
// two new mechanics introduces one now and leaves the other for a later game. With no match,
// CurrentMechanic() is empty.
void GameplayMechanicFtueVideoCtrl::HandleTargetMechanics() {
  currentMechanic.clear();
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals) return;
  for (const JourneyGoalTargetDataModel& goal : *goals) {
    const std::string mechanic = GetGoalTypeFromGoalTargetTypeStringQry::Execute(goal.targetType);
    if (mechanic.empty() || !FtueVideoState::HasVideoForMechanic(mechanic) ||
        FtueVideoState::DidShowVideoForMechanic(mechanic))
      continue;
    GetVideoForMechanic(mechanic);
    return;
  }
}

// The name is taken by value because the routine outlives the caller's local string.
Routine GameplayMechanicFtueVideoCtrl::GetVideoForMechanic(std::string mechanic) {
  currentMechanic = mechanic;
  currentLoops = 0;
  ZentrioLogger::Log("[GetVideoForMechanic]", kGameplay);
  currentAssetBundle = FtueVideoState::GetAssetBundleForMechanic(mechanic);
  if (!currentAssetBundle) {
    ZentrioLogger::LogError(" currentAssetBundle is null", LogContext::GetVideoForMechanic);
    co_return;
  }
  // Texts and loop limit are set before the pop-up can appear.
  UpdateConfigValuesForMechanic(mechanic);
  // Input is blocked from before the delay, so the player cannot make a move that the pop-up would
  // interrupt. The exits below release it; on success it stays until OnShowComplete.
  SetBlocker(true);
  co_await Seconds(_delayBeforeShowingVideo);
  // The bundle is checked again because its handle may have emptied during the wait.
  if (!currentAssetBundle) co_return DisableBlocker();
  const std::vector<BundleAsset> assets = co_await currentAssetBundle->LoadAllAssetsAsync();
  // The first asset that carries a video is played; other assets in the bundle are ignored.
  const auto video = std::ranges::find_if(assets, [](const BundleAsset& asset) { return asset.video != nullptr; });
  if (video == assets.end()) co_return DisableBlocker();
  PlayVideoClip(video->video);
}

void GameplayMechanicFtueVideoCtrl::UpdateConfigValuesForMechanic(const std::string& mechanic) {
  const auto config = CurrentConfig<FtueVideoConfig>();
  loopsBeforeAutoClose = config->loopsBeforeAutoClose;
  // Each matching entry is applied in turn, so with duplicates the last one's texts remain.
  for (const FtueConfig& entry : config->configs)
    if (entry.mechanic == mechanic) SetMechanicText(entry);
}

void GameplayMechanicFtueVideoCtrl::SetMechanicText(const FtueConfig& entry) {
  if (_titleText) _titleText->text = Term(entry.titleLocKey);
  if (_descriptionText) _descriptionText->text = Term(entry.descriptionLockey);
}

void GameplayMechanicFtueVideoCtrl::PlayVideoClip(std::shared_ptr<const VideoClip> clip) {
  if (!clip || !_videoPlayerCtrl || !_videoPlayerCtrl->videoPlayer) return DisableBlocker();
  VideoPlayer& player = *_videoPlayerCtrl->videoPlayer;
  player.url.clear();
  player.clip = std::move(clip);
  // Looping makes the player report each loop's end, which the automatic close counts. Playback
  // itself starts in the prepareCompleted handler.
  player.isLooping = true;
  player.Prepare();
}

// The video is recorded as shown here and not when it is requested, so one that fails before the
// pop-up is in can be offered again in a later game.
void GameplayMechanicFtueVideoCtrl::OnShowComplete() {
  DisableBlocker();
  if (_videoPlayerCtrl && _videoPlayerCtrl->videoPlayer) _videoPlayerCtrl->videoPlayer->playbackSpeed = 1;
  FtueVideoState::SetDidShowVideoForMechanic(currentMechanic, 1);
  Corvane::SDK::Analytics().LogEvent({.Name = Corvane::AnalyticEvents::ScreenShown,
                                      .GameType = EnumName(GameStates::Get().GameMode()),
                                      .ScreenName = "tutorial",
                                      .ArgumentType = "mechanic",
                                      .ArgumentValue = currentMechanic});
}

void GameplayMechanicFtueVideoCtrl::OnHideComplete() {
  // Second half of closing: CloseFtueVideoPopup asks for the hide state, and the context returns
  // to none once the pop-up has gone.
  ChangeAppStateCmd::Execute(FtueVideoConstants::FtueVideoUIContext, FtueVideoConstants::FtueVideoUIStateNone);
}

// Serves both the close button and the loop limit.
void GameplayMechanicFtueVideoCtrl::CloseFtueVideoPopup() {
  ZentrioLogger::Log("[ClosedClicked]", kGameplay);
  if (_videoPlayerCtrl && _videoPlayerCtrl->videoPlayer) _videoPlayerCtrl->videoPlayer->Stop();
  ChangeAppStateCmd::Execute(FtueVideoConstants::FtueVideoUIContext, FtueVideoConstants::FtueVideoUIStateHide);
}

void GameplayMechanicFtueVideoCtrl::DisableBlocker() { SetBlocker(false); }

void GameplayMechanicFtueVideoCtrl::SetBlocker(bool enabled) {
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_FtueVideo, enabled);
}

}  // namespace Kestrel
