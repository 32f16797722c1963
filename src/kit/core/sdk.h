// The way into the kit. Each service is made on first use, so it can be had, and registered in a container, before
// `SDK::Init` starts it. Include a service's own header to use it.
//
//   if (SDK::RemoteConfig().GetBool("debug/enabled")) ...
#pragma once

#include "kit/core/logging.h"
#include "prelude.h"

namespace Corvane {

class Analytics;
class AppLifecycleHelper;
class AssetBundleManager;
struct DataRegulationsManager;
class GameServer;
class IPushNotifications;
class RemoteConfig;
class RewardsManager;
struct SDKStats;
namespace Ads {
class IAdManager;
}

struct SDKSettings : Object {
  std::string LocalFileEncryptionKey;
};

// A module that starts itself. The kit's start does not wait for it.
struct ISDKModule {
  virtual ~ISDKModule() = default;
  virtual Task<> Init() = 0;

  bool AutoInit = true, Initialized = false;
};

class SDKCore : public StaticState<SDKCore> {
 public:
  ~SDKCore() override;

  // What is registered under T, or null.
  template <class T>
  static std::shared_ptr<T> GetModule() {
    return std::static_pointer_cast<T>(Find(typeid(T)));
  }
  // Replaces a service or module; before `SDK::Init`, this is the one that is started.
  template <class T>
  static void SetModule(std::shared_ptr<std::type_identity_t<T>> module) {
    Put(typeid(T), std::move(module));
  }
  // What is registered under T, or else a new Default, which is registered from now on.
  template <class T, class Default = T>
  static T& Service() {
    if (!Find(typeid(T))) SetModule<T>(std::make_shared<Default>());
    return *GetModule<T>();
  }

  bool Initialized = false;
  Handle<Node> HostObject;
  float cooldownScale = 1000;  // Milliseconds for each second of a retry's cool-down.
  // Real seconds that a call to a JSON service may take in all before it fails as a network error: the answers are
  // small, and a server that drips one must not hold the call, and all that waits for it, for ever.
  double callDeadline = 30;

 private:
  static std::shared_ptr<void> Find(std::type_index type);
  static void Put(std::type_index type, std::shared_ptr<void> module);

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> modules_;
};

struct SDK {
  // Starts storage, the services and the modules. One that throws is logged, and the others still start.
  static void Init();
  static bool Initialized() { return SDKCore::Get().Initialized; }

  static const Logging::ILogger& Logger() { return Logging::LoggerFactory::Default().GetDefaultLogger(); }
  static SDKSettings& Settings() { return SDKCore::Service<SDKSettings>(); }
  static Corvane::RemoteConfig& RemoteConfig();
  static SDKStats& Stats();
  static AppLifecycleHelper& LifecycleHelper();
  static Corvane::GameServer& GameServer();
  static RewardsManager& Rewards();

  // Each of these is defined beside its class, with SDKCore::Service.
  static Corvane::Analytics& Analytics();
  static DataRegulationsManager& DataRegulations();
  static IPushNotifications& PushNotifications();
  static Corvane::Ads::IAdManager& Ads();
  static AssetBundleManager& AssetBundles();

  // Goes along with any crash report from now on: at once for the engine's reporter, and for the crash service once
  // the analytics vendor has checked its dependencies.
  static void SetCrashMetadata(const std::string& key, const std::string& value);
  // Waits that many real seconds, but no more than the maximum. Cancelling ends the wait at once, and quietly.
  static Task<> RetryCooldown(float seconds, float maxCooldown, CancellationToken cancellation = {});
};

}  // namespace Corvane
