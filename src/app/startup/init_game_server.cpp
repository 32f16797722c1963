/*
 * Brings up the kit and feeds its answers into the game's state. OnCreate subscribes to the kit's
 * events, then InitSdk starts the kit and applies the offline content. Later the remote
 * configuration and the server's reply arrive through separate handlers, each of which
 * unsubscribes on its first call. A network change may hasten a start-up call that has not been
 * answered yet. At the end, an emitter passes the server's reply on to the handlers registered in
 * the container.
 */
#include "app/startup/init_game_server.h"

#include "app/startup/game_settings_cmds.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/inv_hand_config_utils.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/mechanics_state.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_levels_loading.h"
#include "meta/journey/core/journey_state.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "platform/crash_reports.h"
#include "platform/device.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/data/config_providers.h"
#include "shared/debug/debug_options.h"
#include "shared/services/haptics.h"
#include "shared/services/logger.h"
#include "shared/shell/debug_config.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {
namespace {

using namespace AssetBundleConsts;
using Corvane::InitCallResponse, Corvane::SDK;
using Difficulty = InvisibleHandConfigState;

// For errors that are caught and not passed on: the crash report keeps a record of them although
// the app goes on running.
void Report(const std::exception& error) {
  ZentrioLogger::LogError(error.what());
  Platform::CrashReports::RecordException(error.what());
}

// One try block covers the whole sequence, so a step that throws also skips the steps after it.
// The handler ends the error here: InitSdk sees a normal return, and no crash report is recorded.
void HandleDefaultOffline() try {
  HandleGameSettingsOfflineCmd::Execute();
  HandleGameSettingsOfflineCmd::HandleOfflineModeInvHandConfig();
  MechnicsConfig::LoadCachedConfigCmd::Execute();
  InitClassicConfigCmd::HandleOfflineMode();
  InitIQPuzzleConfigCmd::HandleOfflineMode();
  LoadCommonAssetBundlesCmd::ExecuteOffline();
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  LoadJourneyLevelsCmd::ExecuteOffline();
} catch (const std::exception& error) {
  ZentrioLogger::LogError(fmt::format("[HandleDefaultOffline] -> {}", error.what()), LogContext::InitGameServerCtrl);
}

// The two texts are captured as bare pointers and used when the download ends, so callers must
// pass strings that live as long as the program, such as literals. The address is passed by
// reference, and callers that need it later copy it into their own callback.
void LoadDifficulty(const std::string& url, const char* progressKey, const char* step,
                    InvHandConfigUtils::Callback install) {
  // Zero marks the entry as begun. Success raises it to 1 just before the data is installed; a
  // failure only logs, and the entry stays at 0.
  DownloadState::UpdateProgress(progressKey, 0);
  InvHandConfigUtils::LoadInvHandConfig(
      url,
      [progressKey, install](const std::string& json) {
        DownloadState::UpdateProgress(progressKey, 1);
        install(json);
      },
      [step](const std::string& reason) {
        ZentrioLogger::LogError(fmt::format(
            "[JQ][InitGameServerCtrl][{}][InvHandConfigUtils.LoadInvHandConfig] -> failed -> {}", step, reason));
      });
}

void LoadInvHandConfigForClassic(const std::string& url) {
  // Without an address nothing is started, and the progress entry is not touched.
  if (url.empty()) return;
  LoadDifficulty(url, InvisibleHandConfigProgressKey, "LoadInvHandConfigForClassic", [url](const std::string& json) {
    // The address is stored only once its file has arrived, together with the data, so the two
    // belong to the same download. Classic is then made the active difficulty; the journey
    // counterpart below installs its data without such a switch.
    Difficulty::Get().InvisibleHandJsonClassicCdnUrl = url;
    Difficulty::SetInvisibleHandClassicJson(json, true);
    Difficulty::SetInvHandToClassic();
  });
}

void LoadJourneyDataAndConfig(const InitCallResponse& response) {
  // A disabled journey skips the activation events as well as the difficulty file.
  if (!CurrentConfig<JourneyConfig>()->enabled)
    return ZentrioLogger::Log("[JQ][InitGameServerCtrl][LoadJourneyDataAndConfig] -> journeyConfig.enabled is false");
  InitActivationThenProgressionEventsCmd::Execute(response.ConfigUrl("activation_events"));

  const std::string url = response.ConfigUrl("invisible_hand_config_journey");
  // The address is captured by value because the callback runs when the download ends, and may
  // outlive this function's local.
  LoadDifficulty(url, InvisibleHandConfigJourney, "LoadJourneyDataAndConfig", [url](const std::string& json) {
    Difficulty::Get().InvisibleHandJsonJourneyCdnUrl = url;
    Difficulty::SetInvisibleHandJourneyJson(json, true);
  });
}

void DownloadConfigurations(const InitCallResponse& response) {
  // Comes before the loads, so that what it removes is gone before their callbacks install new
  // data. It is given the same two addresses that are loaded next.
  Difficulty::RemoveUnnamedOverrides(
      {response.ConfigUrl("invisible_hand_config"), response.ConfigUrl("invisible_hand_config_journey")});
  LoadInvHandConfigForClassic(response.ConfigUrl("invisible_hand_config"));
  LoadJourneyDataAndConfig(response);
  // The assignment inside the call stores the address in the state and hands on the same value, so
  // state and download cannot differ. The puzzle configuration below does likewise.
  InitClassicConfigCmd::Execute(ClassicState::Get().ClassicConfigUrl = response.ConfigUrl("classic_config"));
  InitIQPuzzleConfigCmd::Execute(IQPuzzleConfigState::Get().IqPuzzleConfigUrl =
                                     response.ConfigUrl(IQPuzzleConfigState::ConfigKey));
  MechnicsConfig::DownloadConfigCmd::Execute(response);
  InvHandConfigUtils::LoadInvHandOverridesOnline();
}

}  // namespace

void InitGameServerCtrl::Inject(Container& container) { debugConfig_ = container.Resolve<IDebugConfig>(); }

// The subscriptions come before InitSdk, so that no event raised while the kit starts is missed.
// The stored bundle files are also put in order first, before the kit is initialised.
void InitGameServerCtrl::OnCreate() {
  GetNode().KeepAcrossScenes();
  SDK::GameServer().InitCallFailed.Subscribe(*this, [this](std::int64_t errorCode) {
    // Only remembered here. OnNetworkStateChanged uses the flag to decide whether the call has to
    // be started afresh.
    gaveUp_ = true;
    ZentrioLogger::LogError(
        fmt::format("[JQ][QAV-2348][InitGameServerCtrl][GameServerOnInitCallFailed] -> errorCode: {} !!!!", errorCode));
  });
  SDK::RemoteConfig().Updated.Subscribe(*this, &InitGameServerCtrl::OnRemoteConfigUpdated);
  SDK::GameServer().InitCallCompleted.Subscribe(*this, &InitGameServerCtrl::OnGameServerInitCall);
  NetworkEvents::Get().OnNetworkStateChanged.Subscribe(*this, &InitGameServerCtrl::OnNetworkStateChanged);

  SaveResourcesToPersistentDataCmd::Execute();
  GameStats::Get().IncrementPlayerSessionsToday();
  InitSdk();
}

void InitGameServerCtrl::InitSdk() try {
  // Precedes all else, so the starting entries cannot overwrite progress reported by the steps
  // below.
  DownloadState::AddStartingStates();
  if (!Corvane::GameServerConfig::Load()) return;

  const std::string& device = Platform::Device::Get().uniqueId;
  ZentrioLogger::Log("[InitSdk] -> device: " + device, LogContext::InitGameServerCtrl);
  // The debug configuration may be null, in which case the device list is not consulted.
  if (debugConfig_ && std::count(developerDeviceIds.begin(), developerDeviceIds.end(), device))
    debugConfig_->SetValue(MainDebugCategory::ShowSdkLogs, true);

  // The game's own queue decides what is downloaded when.
  SDK::AssetBundles().AutoDownload = false;
  ZentrioLogger::Log(fmt::format("[JQ][InitGameServerCtrl][InitSdk] -> SDK.Init() called -> {}", Time::Get().real));
  Corvane::Logger::SetLogLevel(Corvane::Logger::Level::Verbose);
  SDK::Init();
  // Comes after SDK::Init, since with a cached configuration file the settings are read through
  // the kit's remote configuration and not from the file itself.
  HandleDefaultOffline();
} catch (const std::exception& error) {
  Report(error);
}

void InitGameServerCtrl::OnGameServerInitCall(const InitCallResponse& response) try {
  Corvane::GameServer& server = SDK::GameServer();
  DownloadState::UpdateProgress(CrvSdk, 1);
  // Done before the work below, so that the reply is handled once even if a later step throws.
  server.InitCallCompleted.Unsubscribe(*this);

  GameServerState& state = GameServerState::Get();
  // From here on OnNetworkStateChanged does nothing, because the server has answered.
  state.GameServerInitialised = true;
  state.ExternalId = server.ExternalId();
  state.InstallId = server.InstallId();
  // The account can be absent from a reply; the public id then keeps its earlier value.
  if (response.Account) state.PublicId = response.Account->PublicId;

  LoadCommonAssetBundlesCmd::ExecuteOnline();
  DownloadConfigurations(response);
  HapticState::InitHaptic();
  // Set last, so that observers find the ids filled in and the downloads requested, though not
  // necessarily finished. If a step above throws, this is not set.
  state.GameServerInitCompleted.SetValue(true);
} catch (const std::exception& error) {
  ZentrioLogger::LogError(fmt::format("[QAV-999][InitGameServerCtrl][OnGameServerInitCall] -> {}", error.what()));
  Report(error);
}

// Takes only the first update of a run. The settings are applied before the journey's levels are
// handled, because those depend on them; with no journey installed that second part is skipped.
void InitGameServerCtrl::OnRemoteConfigUpdated() {
  SDK::RemoteConfig().Updated.Unsubscribe(*this);
  GameStates::Get().GsLoadedType = ConfigLoadedTypes::GameServer;
  HandleGameSettingsCmd::Execute();
  // A journey installed before these settings came named its levels' difficulty files by the cached ones.
  if (const auto journey = JourneyState::GetGameServerJourneyDataModel())
    Difficulty::HandleInvHandForLevels(journey->levels);
}

// Acts only when the network is known to be online and the server has not answered. After a failed
// call, the first such change both hastens and restarts the call and clears gaveUp_; a second
// change before another failure only hastens it.
void InitGameServerCtrl::OnNetworkStateChanged() {
  constexpr std::string_view kTag = "[JQ][InitGameServerCtrl][OnNetworkStateChanged]";
  const bool answered = GameServerState::Get().GameServerInitialised;
  ZentrioLogger::Log(fmt::format("{} -> networkState: {}, SDK.Initialized: {}, GameServerInitialised: {}, time: {}",
                                 kTag, GetNetworkStateQry::Execute(), ToText(SDK::Initialized()), ToText(answered),
                                 Time::Get().real));
  if (!NetworkState::IsKnownOnline() || answered) return;
  if (!SDK::Initialized()) ZentrioLogger::Log(fmt::format("{} -> called -> {}", kTag, Time::Get().real));
  SDK::GameServer().ForceRetryInit();
  // That sends at once a start-up call that waits between attempts, and one under way goes on: marking either for
  // repetition would make a second call after its success, and fetch the grants twice. Only one that gave up needs it.
  if (std::exchange(gaveUp_, false)) SDK::GameServer().ForceReinit();
}

// The handlers are collected once, on construction, so one registered in the container afterwards
// is not called.
GameServerInitCallEmitter::GameServerInitCallEmitter(Container& container)
    : gameServer_(container.Resolve<Corvane::GameServer>()),
      handlers_(container.ResolveAll<IGameServerInitCallHandler>()) {}

// Handlers are called one after another in the order the container gave them. The callback holds a
// bare pointer to this object, which is also passed as the registration's owner, so the emitter
// must live as long as the registration does.
void GameServerInitCallEmitter::Start() {
  gameServer_->RegisterInitCallHandler(*this, [this](const InitCallResponse& response) {
    for (const auto& handler : handlers_) handler->InitCallCompleted(response);
  });
}

}  // namespace Kestrel
