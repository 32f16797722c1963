/*
 * Joins the permission tracker, the remote push part, the local part and the token sender behind
 * one facade. Changes of permission or token reach the facade as events; it decides whether to
 * submit, and the sender drops a pair equal to the last one. Remote and local notifications share
 * the same two handlers, which report to analytics. Init wires the events before it starts the
 * part that raises them, because starting a part can raise them at once.
 */
#include "kit/push/push_notifications.h"

#include "engine/io/preferences.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "kit/core/game_server.h"
#include "kit/core/json_helper.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "kit/core/startup_popups.h"
#include "kit/push/local_notifications.h"
#include "platform/device.h"
#include "platform/push.h"
#include "platform/system.h"

namespace Corvane {

// The one-date constructor sets a show count of 1, so the other overload posts a single
// notification that does not repeat. The facade returns an empty list while it has no local part.
std::vector<std::string> IPushNotifications::ScheduleNotification(const PushNotifications::NotificationRequest& request,
                                                                  DateTime fireDate) {
  return ScheduleNotification(request, PushNotifications::NotificationTimeRequest(fireDate));
}

IPushNotifications& SDK::PushNotifications() {
  return SDKCore::Service<IPushNotifications, PushNotifications::PushNotifications>();
}

namespace PushNotifications {
namespace {

using Platform::Push;

template <class... Args>
void LogInfo(fmt::format_string<const Args&...> format, const Args&... args) {
  SDK::Logger().Info("[CRVSDK][PushNotifications] {}", fmt::format(format, args...));
}
template <class... Args>
void LogError(fmt::format_string<const Args&...> format, const Args&... args) {
  SDK::Logger().Error("[CRVSDK][PushNotifications] {}", fmt::format(format, args...));
}

// A pending request counts as not determined, so an unanswered prompt is not taken for a refusal.
// A value outside the listed enumerators leaves the switch and throws.
PermissionStatus Mapped(Push::Permission permission) {
  switch (permission) {
    case Push::Permission::NotRequested:
    case Push::Permission::RequestPending: return PermissionStatus::NotDetermined;
    case Push::Permission::Allowed: return PermissionStatus::Authorized;
    case Push::Permission::Denied:
    case Push::Permission::DeniedAndDontAskAgain:
    case Push::Permission::Blocked: return PermissionStatus::Denied;
  }
  throw std::invalid_argument(fmt::format("Unknown notification permission {}", static_cast<int>(permission)));
}

// Only template_id goes on to analytics; the rest of the payload is left out, and without that key
// an empty object is passed.
void LogNotification(const char* name, const JsonObject& payload) {
  JsonObject shown;
  if (const auto id = payload.find("template_id"); id != payload.end())
    shown.insert_or_assign("template_id", id->second);
  SDK::Analytics().LogEvent(name, "type", std::nullopt, SDK::Analytics().GameType, "Notification", std::move(shown));
}

}  // namespace

void PushNotificationsConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, DisableInFocusNotifications, HandleLocalNotifications, ProductionServiceUrl, StagingServiceUrl);
}

void DefaultAnalyticsDelegate::LogPermissionAuthorized() {
  SDK::Analytics().LogEvent(AnalyticEvents::PushNotificationPermissionAuthorized);
}
void DefaultAnalyticsDelegate::LogPermissionDenied() {
  SDK::Analytics().LogEvent(AnalyticEvents::PushNotificationPermissionDenied);
}
void DefaultAnalyticsDelegate::LogNotificationReceived(const JsonObject& payload) {
  LogNotification(AnalyticEvents::PushNotificationReceived, payload);
}
void DefaultAnalyticsDelegate::LogNotificationOpened(const JsonObject& payload) {
  LogNotification(AnalyticEvents::PushNotificationOpened, payload);
}

void AndroidPushNotificationsPermissions::Init() {
  SDK::LifecycleHelper().OnApplicationFocusEvent.Subscribe(*this, [this](bool hasFocus) {
    if (hasFocus) DetectChange();
  });
  DetectChange();
}

PermissionStatus AndroidPushNotificationsPermissions::PermissionStatus() const {
  if (Preferences::GetInt(RequestedKey) != 1) return PermissionStatus::NotDetermined;
  return Mapped(Push::Get().CurrentPermission());
}

// The flag is stored before the prompt, so that the later DetectChange reads the phone's
// permission instead of stopping at NotDetermined. The object must outlive the wait, since the
// code after it uses the object.
Task<PermissionStatus> AndroidPushNotificationsPermissions::RequestPermission() {
  Preferences::SetInt(RequestedKey, 1);
  const Push::Permission answer = co_await Push::Get().RequestPermission();
  DetectChange();
  co_return Mapped(answer);
}

void AndroidPushNotificationsPermissions::DetectChange() {
  const Corvane::PermissionStatus status = PermissionStatus();
  if (static_cast<int>(status) == Preferences::GetInt(CachedStatusKey)) return;
  // Stored before raising, so a handler that leads back here finds no change and the event is not
  // raised again. The status is kept as its number, so reordering the enum would change what
  // stored values mean.
  Preferences::SetInt(CachedStatusKey, static_cast<int>(status));
  PermissionStatusChanged.Raise(status);
}

// The two URLs are read here once, so they must be set first. Staging also serves when there is no
// server config. An empty choice falls back to the game server's URL, or stays empty without a
// config, and then sends fail.
void PushTokenSender::Init() {
  const auto config = SDK::GameServer().Config;
  const std::string& chosen =
      config && config->Environment() == ServerEnvironment::Production ? ProductionUrl : StagingUrl;
  client_ = std::make_shared<Network::WebHttpClient>(chosen.empty() && config ? config->ServerUrl() : chosen);
}

void PushTokenSender::SendPushToken(std::optional<std::string> pushToken, Corvane::PermissionStatus permissionStatus) {
  if (std::pair(pushToken, permissionStatus) == last_) return;
  // Remembered before the client is checked, so a pair passed in before Init would count as sent.
  // The facade therefore initialises the sender before anything can raise a change.
  last_ = {pushToken, permissionStatus};
  // The token is a secret of the install, so the log shows only whether there is one.
  LogInfo("Send push token, token: {}, permission status: {}", pushToken ? "***" : "null", permissionStatus);
  if (!client_) return;
  GameServer& server = SDK::GameServer();
  const Json request = JsonObject{
      {"app_id", server.Config ? server.Config->appId : ""}, {"install_id", server.InstallId()},
      {"push_token", pushToken ? Json(*pushToken) : Json()}, {"permission_level", EnumName(permissionStatus)},
      {"os", Platform::Device::Get().operatingSystem},       {"build_variant", server.BuildVariant},
  };
  client_->SendAsync<JsonObject, GameServerErrorResponse>("/api/push_tokens/submit", Network::HttpMethod::Post,
                                                          request);
}

void AndroidRemotePushNotifications::Init() {
  UserId = SDK::GameServer().InstallId();
  Push& push = Push::Get();
  push.focusReports.push_back(true);
  push.TokenReceived.Subscribe(*this, [this](const std::string& token) {
    Preferences::SetString(PushTokenKey, token);
    OnPushTokenChanged.Raise(token);
  });
  push.TokenFailedToReceive.Subscribe(*this, &AndroidRemotePushNotifications::OnTokenFailed);
  push.MessageReceived.Subscribe(*this, [this](const std::string& json) {
    if (const PermissionStatus status = permissions_->PermissionStatus(); status != PermissionStatus::Authorized)
      return LogInfo("Skipping OnPushNotificationReceived, permission status: {}", status);
    OnPushNotificationReceived.Raise(Convert(json));
  });
  // Asked for only after the handlers above are in place, so an answer that comes at once is not
  // lost.
  push.RequestToken();
  SDK::LifecycleHelper().OnApplicationFocusEvent.Subscribe(*this, [this](bool hasFocus) {
    Push::Get().focusReports.push_back(hasFocus);
    if (hasFocus) CheckOpening();
  });
  CheckOpening();
}

std::optional<std::string> AndroidRemotePushNotifications::PushToken() const {
  if (!Preferences::HasKey(PushTokenKey)) return std::nullopt;
  return Preferences::GetString(PushTokenKey);
}

// The delays grow with the count, 3, 6 and 9 for the first three failures, and a fourth is
// ignored. A token that arrives does not reset the count.
void AndroidRemotePushNotifications::OnTokenFailed() {
  if (tokenRetries_ >= MaxTokenRetries) return;
  ++tokenRetries_;
  After(*this, 3.0 * tokenRetries_, [] { Push::Get().RequestToken(); });
}

// The intent is not cleared here, so a later return to the app can find the same one, and the id
// tells it from a new opening: 7 is raised once, and the next check that finds 7 returns early.
// The id is stored before raising, so a handler that leads back here does not repeat it.
void AndroidRemotePushNotifications::CheckOpening() {
  const std::optional<std::string> intent = Push::Get().lastNotificationIntent;
  if (!intent) return;
  NotificationData notification = Convert(*intent);
  if (notification.NotificationId == lastOpenedId_) return;
  lastOpenedId_ = notification.NotificationId;
  OnPushNotificationOpened.Raise(notification);
}

// The id and the channel are read independently, and one that is missing or of the wrong type
// keeps its default: the number 7 gives "7", while the text "7" leaves "-1". Text that is no JSON
// object returns the defaults too.
NotificationData AndroidRemotePushNotifications::Convert(const std::string& json) {
  NotificationData notification{.NotificationId = "-1"};
  const std::optional<Json> message = Json::TryParse(json);
  if (!message || !message->IsObject()) {
    LogError("Failed to deserialize notification intent data. Probably it contains wrong json string.Intent data: {}",
             json);
    return notification;
  }
  if (const Json* id = message->Find("notification_id"); id && id->IsInteger())
    notification.NotificationId = ToText(id->As<std::int64_t>());
  if (const Json* channel = message->Find("channel_id"); channel && channel->IsString())
    notification.CategoryId = channel->ToString();
  if (const Json* payload = (*message)["data"].Find("a"); payload && payload->IsObject())
    notification.Payload = payload->Entries();
  return notification;
}

void PushNotifications::SubscribePushNotificationOpened(const Object& owner,
                                                        std::function<void(const NotificationData&)> handler) {
  // The replay comes before the move below, after which the handler can no longer be relied on.
  if (lastOpened_) handler(*lastOpened_);
  opened_.SubscribeDuring(owner, *this, std::move(handler));
}

std::optional<std::string> PushNotifications::PushToken() const { return Remote->PushToken(); }
std::string PushNotifications::UserId() const { return Remote->UserId; }
Corvane::PermissionStatus PushNotifications::PermissionStatus() const { return Permissions->PermissionStatus(); }

void PushNotifications::Init() {
  const auto config =
      JSON::DeserializeFromResources("PushNotificationsConfig", std::shared_ptr<PushNotificationsConfig>(), true);
  if (!config)
    return LogError(
        "Failed to initialize. Failed to load config\nPlease go to Edit -> ProjectSettings -> Corvane -> "
        "PushNotifications and configure settings");
  TokenSender->ProductionUrl = config->ProductionServiceUrl;
  TokenSender->StagingUrl = config->StagingServiceUrl;
  TokenSender->Init();
  Remote->OnPushTokenChanged.Subscribe(*this, &PushNotifications::OnTokenChanged);
  Permissions->PermissionStatusChanged.Subscribe(*this, &PushNotifications::OnStatusChanged);
  // This may raise a change at once and so submit the token, which is why the sender and the
  // handlers are ready by now. The stored token can be read before Remote is initialised, as it
  // comes from the preferences.
  Permissions->Init();
  if (!Local) Local = std::make_shared<AndroidLocalNotifications>();
  // With this off the local part still starts and marks openings as seen, but they reach neither
  // analytics nor the facade's subscribers.
  if (config->HandleLocalNotifications) {
    LogInfo("Subscribe on local notifications callbacks");
    Local->OnNotificationReceived.Subscribe(*this, &PushNotifications::OnReceived);
    Local->OnNotificationOpened.Subscribe(*this, &PushNotifications::OnOpened);
  }
  Local->Init();
  Remote->OnPushNotificationReceived.Subscribe(*this, &PushNotifications::OnReceived);
  Remote->OnPushNotificationOpened.Subscribe(*this, &PushNotifications::OnOpened);
  Remote->Init();
  // Covers a start at which no change was raised. A pair just submitted is dropped, and so is no
  // token with NotDetermined, which is the sender's initial value.
  TokenSender->SendPushToken(PushToken(), PermissionStatus());
}

void PushNotifications::SetupCategories(const std::vector<CategoryRequest>& categories) {
  if (Local) Local->SetupCategories(categories);
}

std::vector<std::string> PushNotifications::ScheduleNotification(const NotificationRequest& request,
                                                                 const NotificationTimeRequest& time) {
  return Local ? Local->ScheduleNotification(request, time) : std::vector<std::string>();
}

void PushNotifications::Cancel(const std::string& id) {
  if (Local) Local->Cancel(id);
}

void PushNotifications::CancelAll() {
  if (Local) Local->CancelAll();
}

Task<bool> PushNotifications::AskForPermissionsAsync() {
  LogInfo("Request notification permission");
  // The await binds tighter than the comparison, so the awaited status is what is compared.
  // Provisional would count as not granted.
  co_return co_await Permissions->RequestPermission() == PermissionStatus::Authorized;
}

void PushNotifications::OpenNativeNotificationSettings() {
  try {
    Platform::System::OpenAppSettings();
  } catch (const std::exception&) {
    SDK::Logger().Exception();
  }
}

// Denied submits a null token in place of the stored one; Authorized submits the stored one, or
// null if none has come yet. Other statuses are raised and nothing more.
void PushNotifications::OnStatusChanged(Corvane::PermissionStatus status) {
  LogInfo("Permission status changed to {}", status);
  OnPermissionStatusChanged.Raise(status);
  if (status == PermissionStatus::Denied) {
    AnalyticsDelegate->LogPermissionDenied();
    TokenSender->SendPushToken(std::nullopt, status);
  } else if (status == PermissionStatus::Authorized) {
    AnalyticsDelegate->LogPermissionAuthorized();
    TokenSender->SendPushToken(PushToken(), status);
  }
}

// A token that comes while the permission is denied is not submitted here, but the phone's part
// has already stored it, so OnStatusChanged picks it up once the permission is granted.
void PushNotifications::OnTokenChanged(const std::string& token) {
  if (const Corvane::PermissionStatus status = PermissionStatus(); status != PermissionStatus::Denied)
    TokenSender->SendPushToken(token, status);
}

void PushNotifications::OnReceived(const NotificationData& notification) {
  const Corvane::PermissionStatus status = PermissionStatus();
  // The phone's remote part already holds messages back without permission, but local
  // notifications arrive here unchecked.
  if (status != PermissionStatus::Authorized && status != PermissionStatus::Provisional) return;
  LogInfo("Push Notification Received");
  AnalyticsDelegate->LogNotificationReceived(notification.Payload);
}

void PushNotifications::OnOpened(const NotificationData& notification) {
  LogInfo("Push Notification Opened.");
  AnalyticsDelegate->LogNotificationOpened(notification.Payload);
  // Kept for handlers that subscribe later; a newer opening replaces it.
  lastOpened_ = notification;
  opened_.Raise(notification);
}

}  // namespace PushNotifications
}  // namespace Corvane
