// The push-notification module: it tracks the notification permission, hands the push token and the permission to the
// notification service whenever either changes, and reports received and opened notifications to analytics. A missing
// "PushNotificationsConfig" leaves it inert. It reaches the phone only through Platform::Push. Local notifications
// are its local part's (local_notifications.h).
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

enum class PermissionStatus { NotDetermined, Denied, Authorized, Provisional, Ephemeral };
ENUM_NAMES(PermissionStatus, NotDetermined, Denied, Authorized, Provisional, Ephemeral)

namespace Network {
class WebHttpClient;
}

namespace PushNotifications {

struct NotificationRequest;
struct NotificationTimeRequest;
struct CategoryRequest;
class ILocalNotifications;

struct NotificationData {
  std::string NotificationId;
  std::optional<std::string> CategoryId;
  JsonObject Payload;
};

struct PushNotificationsConfig {
  bool DisableInFocusNotifications = true, HandleLocalNotifications = true;
  // The notification service; empty for the game server in use.
  std::string ProductionServiceUrl, StagingServiceUrl;

  void Members(JsonMembers& m);
};

struct IPushNotificationsAnalyticsDelegate {
  virtual ~IPushNotificationsAnalyticsDelegate() = default;
  virtual void LogPermissionAuthorized() = 0;
  virtual void LogPermissionDenied() = 0;
  virtual void LogNotificationReceived(const JsonObject& payload) = 0;
  virtual void LogNotificationOpened(const JsonObject& payload) = 0;
};

struct DefaultAnalyticsDelegate : IPushNotificationsAnalyticsDelegate {
  void LogPermissionAuthorized() override;
  void LogPermissionDenied() override;
  void LogNotificationReceived(const JsonObject& payload) override;
  void LogNotificationOpened(const JsonObject& payload) override;
};

// The status is NotDetermined until the permission is first requested on this install. Each change against the cached
// status, at Init, on regaining focus and after a request, is stored and raised.
class IPushNotificationsPermissions : public Object {
 public:
  virtual void Init() = 0;
  virtual Task<Corvane::PermissionStatus> RequestPermission() = 0;
  virtual Corvane::PermissionStatus PermissionStatus() const = 0;

  Event<Corvane::PermissionStatus> PermissionStatusChanged;
};

class AndroidPushNotificationsPermissions : public IPushNotificationsPermissions {
 public:
  static constexpr std::string_view RequestedKey = "CRV_PushNotifications_Android_PermissionWasRequested",
                                    CachedStatusKey = "CRV_PushNotifications_CachedPermissionStatus";

  void Init() override;
  Task<Corvane::PermissionStatus> RequestPermission() override;
  Corvane::PermissionStatus PermissionStatus() const override;

 private:
  void DetectChange();
};

// Submits the token with the permission status, once for each pair that differs from the last one sent.
class PushTokenSender : public Object {
 public:
  void Init();
  void SendPushToken(std::optional<std::string> pushToken, Corvane::PermissionStatus permissionStatus);

  std::string ProductionUrl, StagingUrl;

 private:
  std::shared_ptr<Network::WebHttpClient> client_;
  std::pair<std::optional<std::string>, Corvane::PermissionStatus> last_{std::nullopt,
                                                                         Corvane::PermissionStatus::NotDetermined};
};

class IRemotePushNotifications : public Object {
 public:
  virtual void Init() = 0;
  virtual std::optional<std::string> PushToken() const = 0;

  Event<const NotificationData&> OnPushNotificationOpened, OnPushNotificationReceived;
  Event<const std::string&> OnPushTokenChanged;
  std::string UserId;
};

// The token of the phone's push service, its messages and the notification that opened the app.
class AndroidRemotePushNotifications : public IRemotePushNotifications {
 public:
  static constexpr std::string_view PushTokenKey = "CRV_AndroidRemotePushNotifications_PushToken";
  static constexpr int MaxTokenRetries = 3;

  explicit AndroidRemotePushNotifications(std::shared_ptr<IPushNotificationsPermissions> permissions)
      : permissions_(std::move(permissions)) {}

  void Init() override;
  std::optional<std::string> PushToken() const override;
  // The JSON of a notification as the push service hands it over.
  static NotificationData Convert(const std::string& json);

 private:
  void OnTokenFailed();
  void CheckOpening();

  std::shared_ptr<IPushNotificationsPermissions> permissions_;
  std::string lastOpenedId_ = "0";
  int tokenRetries_ = 0;
};

// The do-nothing parts, for builds without the phone's push service: no token, no user id and no notifications; the
// permission is always granted.
class DummyRemotePushNotifications : public IRemotePushNotifications {
 public:
  void Init() override {}
  std::optional<std::string> PushToken() const override { return std::nullopt; }
};

class DummyPushNotificationsPermissions : public IPushNotificationsPermissions {
 public:
  void Init() override {}
  Task<Corvane::PermissionStatus> RequestPermission() override {
    return CompletedTask(Corvane::PermissionStatus::Authorized);
  }
  Corvane::PermissionStatus PermissionStatus() const override { return Corvane::PermissionStatus::Authorized; }
};

}  // namespace PushNotifications

class IPushNotifications : public Object {
 public:
  using NotificationData = PushNotifications::NotificationData;

  // A handler that subscribes after a notification opened the app is called with it at once.
  virtual void SubscribePushNotificationOpened(const Object& owner,
                                               std::function<void(const NotificationData&)> handler) = 0;
  Event<Corvane::PermissionStatus> OnPermissionStatusChanged;

  virtual std::optional<std::string> PushToken() const = 0;
  virtual std::string UserId() const = 0;
  virtual Corvane::PermissionStatus PermissionStatus() const = 0;
  std::shared_ptr<PushNotifications::IPushNotificationsAnalyticsDelegate> AnalyticsDelegate =
      std::make_shared<PushNotifications::DefaultAnalyticsDelegate>();

  virtual void Init() = 0;
  // Handed to the local part.
  virtual void SetupCategories(const std::vector<PushNotifications::CategoryRequest>& categories) = 0;
  virtual std::vector<std::string> ScheduleNotification(const PushNotifications::NotificationRequest& request,
                                                        const PushNotifications::NotificationTimeRequest& time) = 0;
  // One notification at that time.
  std::vector<std::string> ScheduleNotification(const PushNotifications::NotificationRequest& request,
                                                DateTime fireDate);
  virtual void Cancel(const std::string& id) = 0;
  virtual void CancelAll() = 0;
  // Completes with whether the permission is granted.
  virtual Task<bool> AskForPermissionsAsync() = 0;
  virtual void OpenNativeNotificationSettings() = 0;
};

namespace PushNotifications {

// The facade: it decides when the token is submitted.
class PushNotifications : public IPushNotifications {
 public:
  void SubscribePushNotificationOpened(const Object& owner,
                                       std::function<void(const NotificationData&)> handler) override;
  std::optional<std::string> PushToken() const override;
  std::string UserId() const override;
  Corvane::PermissionStatus PermissionStatus() const override;
  void Init() override;
  void SetupCategories(const std::vector<CategoryRequest>& categories) override;
  using IPushNotifications::ScheduleNotification;
  std::vector<std::string> ScheduleNotification(const NotificationRequest& request,
                                                const NotificationTimeRequest& time) override;
  void Cancel(const std::string& id) override;
  void CancelAll() override;
  Task<bool> AskForPermissionsAsync() override;
  void OpenNativeNotificationSettings() override;

  // The phone's parts; the desktop reports itself as the phone, so the do-nothing ones serve only where a test puts
  // them.
  std::shared_ptr<IPushNotificationsPermissions> Permissions = std::make_shared<AndroidPushNotificationsPermissions>();
  std::shared_ptr<IRemotePushNotifications> Remote = std::make_shared<AndroidRemotePushNotifications>(Permissions);
  std::shared_ptr<PushTokenSender> TokenSender = std::make_shared<PushTokenSender>();
  std::shared_ptr<ILocalNotifications> Local;  // The phone's, unless replaced before Init.

 private:
  void OnStatusChanged(Corvane::PermissionStatus status);
  void OnTokenChanged(const std::string& token);
  void OnReceived(const NotificationData& notification);
  void OnOpened(const NotificationData& notification);

  std::optional<NotificationData> lastOpened_;
  Event<const NotificationData&> opened_;
};

}  // namespace PushNotifications
}  // namespace Corvane
