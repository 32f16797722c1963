/*
 * Starts the kit in a fixed order and holds the registry from which its services are fetched.
 * SDK::Init first sets the log level, the host object and storage, then starts statistics,
 * analytics, the game server and rewards, and last the optional modules. These starts go through
 * InitModule, which logs an exception instead of letting it stop the rest. Crash metadata goes to
 * the engine's reporter directly and to the crash service through a list that waits for the
 * dependency check.
 */
#include "kit/core/sdk.h"

#include "kit/ads/ads.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/analytics_extensions.h"
#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"
#include "kit/core/rewards.h"
#include "kit/core/storage.h"
#include "kit/push/push_notifications.h"
#include "platform/crash_reports.h"
#include "platform/device.h"

namespace Corvane {
namespace {

// A module of the ISDKModule kind is awaited, so an exception thrown after its first wait is
// caught here too, and AutoInit set to false skips it. Anything else has a plain Init that is
// simply called.
template <class Module>
Task<> InitModule(Module* module) {
  try {
    if constexpr (std::derived_from<Module, ISDKModule>) {
      if (module->AutoInit) co_await module->Init();
    } else {
      module->Init();
    }
  } catch (const std::exception&) {
    SDK::Logger().Exception();
  }
  // The branch for a plain service awaits nothing; this statement makes the body a coroutine in
  // that case as well.
  co_return;
}

// The tasks are not awaited, so one module may still be starting when the next one begins.
void InitModules() {
  // Before the ads module, whose first events would otherwise come too soon and be lost.
  InitModule(SDKModule::Registered().get());

  InitModule(&SDK::Ads());

  InitModule(&SDK::AssetBundles());

  InitModule(&SDK::PushNotifications());
}

void SetLogLevelFromRemoteConfig() {
  using enum Logging::LogLevel;
  const std::string name = SDK::RemoteConfig().GetString("debug/log_level");
  if (name.empty()) return;
  // A name other than the three listed gives Error, so "error" and a misspelt "warnings" have the
  // same effect. An empty setting has already returned and leaves the level alone.
  Logging::LoggerFactory::Default().Settings.SetLevel(name == "verbose"   ? Verbose
                                                      : name == "info"    ? Info
                                                      : name == "warning" ? Warning
                                                                          : Error);
  SDK::Logger().Info("[CRVSDK] Custom log level \"{}\"", name);
}

// The crash service's keys, in the order that they were set, until the analytics vendor has checked its dependencies.
struct PendingCrashKeys : StaticState<PendingCrashKeys> {
  std::vector<std::pair<std::string, std::string>> keys;
};

Task<> SetCrashKeysAfterCheck() {
  co_await FirebaseAnalyticsTracker::DependencyCheck();
  auto& reports = Platform::CrashReports::Get();
  // Taking the list out leaves it empty, so the next SetCrashMetadata finds itself first and
  // starts a new waiter. Of two values for one key, the later wins.
  for (auto& [key, value] : std::exchange(PendingCrashKeys::Get().keys, {})) reports.customKeys[key] = std::move(value);
}

Task<> SetDefaultCrashMetadata() {
  SDK::SetCrashMetadata("external_id", SDK::GameServer().ExternalId());
  SDK::SetCrashMetadata("idfv", Platform::Device::Get().uniqueId);
  auto& metadata = Platform::CrashReports::Get().userMetadata;
  metadata["total_disk_space"] = FileSystem::Pretty(FileSystem::GetTotalDiskSpace());
  metadata["free_disk_space"] = FileSystem::Pretty(FileSystem::GetFreeDiskSpace());
  // Last, because it may have to wait, and the values above should not be held up by it.
  SDK::SetCrashMetadata("idfa", co_await IDFAHelper::GetAsync());
}

}  // namespace

// Newest first and one by one, so that a destructor can still reach the services that it was built on.
SDKCore::~SDKCore() {
  while (!modules_.empty()) {
    // Moved out and popped first, so the destructor runs at the end of the round, when the
    // registry is whole again and can be searched.
    const auto last = std::move(modules_.back());
    modules_.pop_back();
  }
}

std::shared_ptr<void> SDKCore::Find(std::type_index type) {
  for (const auto& [registered, module] : Get().modules_)
    if (registered == type) return module;
  return nullptr;
}

void SDKCore::Put(std::type_index type, std::shared_ptr<void> module) {
  // Holds the old module until this function returns, so its destructor runs when the new one is
  // already in place. The new one goes to the back and counts as the newest for destruction.
  const auto replaced = Find(type);
  std::erase_if(Get().modules_, [&](const auto& entry) { return entry.first == type; });
  Get().modules_.emplace_back(type, std::move(module));
}

void SDK::Init() {
  SDKCore& core = SDKCore::Get();
  if (core.Initialized) return Logger().Error("[CRVSDK] Already initialized");
  // Comes before the first message, so that the chosen level already applies to it.
  SetLogLevelFromRemoteConfig();
  Logger().Info("[CRVSDK] Init");
  // Set before the services start: it says that Init was entered, not that the start is complete.
  core.Initialized = true;

  core.HostObject = Scenes::Get().Persistent().AddChild("CorvaneSDK");
  LifecycleHelper().Init(*core.HostObject);
  Storage::Init();
  InitModule(&Stats());

  InitModule(&Analytics());

  InitModule(&GameServer());
  InitModule(&Rewards());
  InitModules();

  AnalyticsExtensions::LogStartupEvents();

  SetDefaultCrashMetadata();
}

RemoteConfig& SDK::RemoteConfig() { return SDKCore::Service<Corvane::RemoteConfig>(); }
SDKStats& SDK::Stats() { return SDKCore::Service<SDKStats>(); }
AppLifecycleHelper& SDK::LifecycleHelper() { return SDKCore::Service<AppLifecycleHelper>(); }

void SDK::SetCrashMetadata(const std::string& key, const std::string& value) {
  auto& reports = Platform::CrashReports::Get();
  reports.userMetadata[key] = value;
  auto& pending = PendingCrashKeys::Get().keys;
  pending.emplace_back(key, value);
  // One waiter for them all keeps them in order, and sets them at once when the check is over.
  if (pending.size() == 1) SetCrashKeysAfterCheck();
}

Task<> SDK::RetryCooldown(float seconds, float maxCooldown, CancellationToken cancellation) {
  // At the usual scale of 1000, 200 seconds with a maximum of 180 become 180000 milliseconds. A
  // scale of 10 shortens a cool-down of 50 seconds to half a second.
  const int milliseconds = SDKCore::Get().cooldownScale * std::min(seconds, maxCooldown);
  try {
    co_await RealSeconds(milliseconds / 1000.0, cancellation);
  } catch (const Cancelled&) {
  }
}

}  // namespace Corvane
