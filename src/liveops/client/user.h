// Who the player is to the live-operations server, and what every request says about the app and the device: the
// user's id and pending attributes (in preferences), the persisted trigger queue, the last catalogue, the settings that
// give the server's address, and the small providers of platform, device identifier and time.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/protocol.h"

namespace Corvane::LiveOps {

// The completion of one queued trigger: it ends with true once a campaigns call has taken the trigger, and never while
// the trigger waits. Triggers restored from the file get handles that nobody holds.
class TriggerRequest {
 public:
  Task<bool> GetTask() const { return source_.GetTask(); }
  void Release() const { source_.SetResult(true); }

 private:
  CompletionSource<bool> source_;
};

class LiveOpsUser {
 public:
  static constexpr std::string_view UserIdKey = "CRV_LiveOps_UsedId", AttributesKey = "CRV_LiveOps_Attributes",
                                    TriggerQueueFile = "/LiveOps/trigger_queue.json";

  explicit LiveOpsUser(std::shared_ptr<ILiveOpsLogger> logger);

  const std::string& UserId() const { return userId_; }
  // A different id from the one stored forgets the pending attributes.
  void SetUserId(std::string userId);
  void SetAttribute(const std::string& key, Json value);
  void SaveAttributes();
  // Forgets the attributes that a request carried, unless they have changed since it was built.
  void ClearSentAttributes(const std::vector<LiveOpsRequest::Attribute>& sentAttributes);
  std::shared_ptr<TriggerRequest> AddTrigger(std::string trigger, JsonObject arguments);
  void SaveTriggerQueue();
  void LoadState();
  const std::shared_ptr<const LiveOps::Shop>& Shop() const { return shop_; }
  void SetShop(std::shared_ptr<const LiveOps::Shop> shop);

  std::string InstallId;
  OrderedMap<std::string, Json> Attributes;
  std::deque<std::shared_ptr<TriggerRequest>> TriggerRequestQueue;
  std::deque<LiveOpsRequest::Trigger> TriggerQueue;
  bool LastShopRequestWasSuccessful = false;

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::filesystem::path triggerQueueFilePath_;
  std::string userId_;
  std::shared_ptr<const LiveOps::Shop> shop_;
};

enum class LiveOpsEnvironment { Production, Staging, Development };
ENUM_NAMES(LiveOpsEnvironment, Production, Staging, Development)

struct LiveOpsEnvironmentSettings {
  std::string ServerUrl;

  void Members(JsonMembers& m);
};

// The settings asset "CRVLiveOpsConfig".
struct LiveOpsConfig {
  static constexpr std::string_view ResourceName = "CRVLiveOpsConfig",
                                    EnvironmentOverrideKey = "CRV_LiveOps_EnvironmentOverride";

  // Read once and shared by all; null when it is missing.
  static std::shared_ptr<LiveOpsConfig> Load();

  // Empty for an environment that does not exist.
  std::string UrlForEnvironment(LiveOpsEnvironment environment) const;
  LiveOpsEnvironment Environment() const;
  std::string LiveOpsUrl() const { return UrlForEnvironment(Environment()); }
  void Members(JsonMembers& m);

  LiveOpsEnvironment environment = LiveOpsEnvironment::Production;
  std::string appId;
  LiveOpsEnvironmentSettings productionSettings, stagingSettings, developmentSettings;
};

class ILiveOpsProxy {
 public:
  virtual ~ILiveOpsProxy() = default;
  virtual LiveOpsEnvironment Environment() const = 0;
  virtual std::string AppId() const = 0;
};

// Both from the kit's game-server settings: without them, Staging and no app id.
class PlatformLiveOpsProxy final : public ILiveOpsProxy {
 public:
  LiveOpsEnvironment Environment() const override;
  std::string AppId() const override;
};

class IPlatformProvider {
 public:
  virtual ~IPlatformProvider() = default;
  virtual Platform GetPlatform() const = 0;
};

class PlatformProvider final : public IPlatformProvider {
 public:
  explicit PlatformProvider(Platform platform) : platform_(platform) {}
  Platform GetPlatform() const override { return platform_; }

 private:
  Platform platform_;
};

// The game reports itself as an Android device.
class LiveOpsPlatformProvider final : public IPlatformProvider {
 public:
  Platform GetPlatform() const override { return android_.GetPlatform(); }

 private:
  PlatformProvider android_{Platform::Android}, ios_{Platform::Ios}, other_{Platform::Other};
};

class IDeviceUniqueIdentifier {
 public:
  virtual ~IDeviceUniqueIdentifier() = default;
  virtual std::string GetDeviceUniqueIdentifier() const = 0;
};

class DeviceUniqueIdentifier final : public IDeviceUniqueIdentifier {
 public:
  std::string GetDeviceUniqueIdentifier() const override;
};

class ITime {
 public:
  virtual ~ITime() = default;
  virtual DateTime GetNowDataTime() const = 0;
};

class LiveOpsTime final : public ITime {
 public:
  DateTime GetNowDataTime() const override { return DateTime::UtcNow(); }
};

// "05:30:00" five and a half hours ahead of UTC, "-04:00:00" four hours behind.
std::string UtcOffsetText();

}  // namespace Corvane::LiveOps
