/*
 * Keeps the player's state across runs and finds the environment and address to use. LiveOpsUser
 * restores its id, attributes and trigger queue on construction, and its own setters write their
 * changes back at once; code that changes the public queues or attributes directly must call the
 * matching save method. LiveOpsConfig takes the environment from its asset or an override, while
 * PlatformLiveOpsProxy takes it from the game-server settings.
 */
#include "liveops/client/user.h"

#include "engine/io/preferences.h"
#include "kit/core/game_server_models.h"
#include "kit/core/json_helper.h"
#include "platform/device.h"

namespace Corvane::LiveOps {

LiveOpsUser::LiveOpsUser(std::shared_ptr<ILiveOpsLogger> logger)
    : logger_(std::move(logger)),
      triggerQueueFilePath_(PersistentPath(TriggerQueueFile)),
      userId_(Preferences::GetString(UserIdKey)) {
  // Stored text that does not parse leaves the attributes empty instead of stopping construction.
  try {
    if (const std::string stored = Preferences::GetString(AttributesKey); !stored.empty())
      Attributes = ParseJson<OrderedMap<std::string, Json>>(stored);
  } catch (const JsonError&) {
  }
  LoadState();
}

void LiveOpsUser::SetUserId(std::string userId) {
  // Attributes set before any id is known are kept for the first one: from "" to "7" keeps them,
  // from "7" to "8" clears them.
  if (!userId_.empty() && userId_ != userId) {
    Attributes.clear();
    SaveAttributes();
  }
  userId_ = std::move(userId);
  Preferences::SetString(UserIdKey, userId_);
}

void LiveOpsUser::SetAttribute(const std::string& key, Json value) {
  Attributes[key] = std::move(value);
  SaveAttributes();
}

void LiveOpsUser::SaveAttributes() { Preferences::SetString(AttributesKey, ToJsonText(Attributes)); }

void LiveOpsUser::ClearSentAttributes(const std::vector<LiveOpsRequest::Attribute>& sentAttributes) {
  // If a value of 5 was sent and has become 6 during the call, 6 stays for the next request. The
  // key may also be gone by now, for instance after SetUserId.
  for (const auto& sent : sentAttributes)
    if (const auto held = Attributes.find(sent.Key); held != Attributes.end() && held->second == sent.Arguments.Value)
      Attributes.erase(sent.Key);
  SaveAttributes();
}

std::shared_ptr<TriggerRequest> LiveOpsUser::AddTrigger(std::string trigger, JsonObject arguments) {
  auto request = std::make_shared<TriggerRequest>();
  // Both queues get their entry together, so a handle sits at the same position as its trigger.
  TriggerRequestQueue.push_back(request);
  TriggerQueue.push_back({std::move(trigger), std::move(arguments)});
  SaveTriggerQueue();
  return request;
}

void LiveOpsUser::SaveTriggerQueue() { JSON::SerializeToFile(triggerQueueFilePath_, ToJson(TriggerQueue), logger_); }

// Appends to the queues, so a second call would double the stored triggers.
void LiveOpsUser::LoadState() {
  for (auto& trigger :
       JSON::DeserializeFromFile<std::vector<LiveOpsRequest::Trigger>>(triggerQueueFilePath_, *logger_)) {
    TriggerQueue.push_back(std::move(trigger));
    // A restored trigger needs a handle too, since SendTriggersAsync takes one from the front for
    // each trigger it removes.
    TriggerRequestQueue.push_back(std::make_shared<TriggerRequest>());
  }
}

void LiveOpsUser::SetShop(std::shared_ptr<const LiveOps::Shop> shop) {
  logger_->Log("[CRVLiveOps] Shop updated");
  shop_ = std::move(shop);
}

void LiveOpsEnvironmentSettings::Members(JsonMembers& m) { JSON_FIELDS(m, ServerUrl); }

std::shared_ptr<LiveOpsConfig> LiveOpsConfig::Load() {
  auto& loaded = Static<std::shared_ptr<LiveOpsConfig>>();
  // While the result is null, each call tries to load again.
  if (!loaded) loaded = Corvane::JSON::DeserializeFromResources(ResourceName, loaded, true);
  return loaded;
}

std::string LiveOpsConfig::UrlForEnvironment(LiveOpsEnvironment environment) const {
  switch (environment) {
    case LiveOpsEnvironment::Production: return productionSettings.ServerUrl;
    case LiveOpsEnvironment::Staging: return stagingSettings.ServerUrl;
    case LiveOpsEnvironment::Development: return developmentSettings.ServerUrl;
  }
  return "";
}

LiveOpsEnvironment LiveOpsConfig::Environment() const {
  if (!Preferences::HasKey(EnvironmentOverrideKey)) return environment;
  // The stored number is used as it is: 1 gives Staging, and 7 matches no environment, for which
  // UrlForEnvironment returns an empty address.
  return LiveOpsEnvironment{Preferences::GetInt(EnvironmentOverrideKey)};
}

void LiveOpsConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, environment, appId, productionSettings, stagingSettings, developmentSettings);
}

LiveOpsEnvironment PlatformLiveOpsProxy::Environment() const {
  const auto config = GameServerConfig::Load();
  // The two enums are matched by number, not by name, so reordering either one changes the
  // environment reported.
  return config ? LiveOpsEnvironment{static_cast<int>(config->Environment())} : LiveOpsEnvironment::Staging;
}

std::string PlatformLiveOpsProxy::AppId() const {
  const auto config = GameServerConfig::Load();
  return config ? config->appId : "";
}

std::string DeviceUniqueIdentifier::GetDeviceUniqueIdentifier() const {
  return Engine::Platform::Device::Get().uniqueId;
}

// The offset is that of the present moment, so it can change between calls, as with daylight
// saving time.
std::string UtcOffsetText() { return Clock::Get().UtcOffset(DateTime::UtcNow()).ToString(); }

}  // namespace Corvane::LiveOps
