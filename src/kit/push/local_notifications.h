// The push module's local part: notifications that the device posts itself, the channels they are posted on, and the
// local notifications that arrive while the app runs or that opened it. The facade hands its scheduling calls here
// unchanged; nothing in the game schedules one.
#pragma once

#include "kit/push/push_notifications.h"
#include "prelude.h"

namespace Corvane::PushNotifications {

// What to show. Subtitle, ShowInForeground and BigPicturePath mean nothing on this platform.
struct NotificationRequest {
  std::string Title, Subtitle, Body, CategoryId;
  std::optional<JsonObject> Payload;
  bool ShowBadge = false;
  std::string LargeIconId, SmallIconId;
  bool ShowInForeground = false;
  std::string BigPicturePath;
};

// When: once, a fixed number of times, or for ever (a show count of 0).
struct NotificationTimeRequest {
  static constexpr int MaximumAvailableNotificationsCount = 50;

  explicit NotificationTimeRequest(DateTime fireDate) : FireDate(fireDate), ShowCount(1) {}
  NotificationTimeRequest(DateTime fireDate, TimeSpan repeatInterval)
      : FireDate(fireDate), RepeatInterval(repeatInterval), ShowCount(0) {}
  // At most 50, and once for any count below 2.
  NotificationTimeRequest(DateTime fireDate, TimeSpan repeatInterval, int showCount)
      : FireDate(fireDate),
        RepeatInterval(repeatInterval),
        ShowCount(showCount < 2 ? 1 : std::min(showCount, MaximumAvailableNotificationsCount)) {}

  bool IsRepeatable() const { return ShowCount == 0; }

  DateTime FireDate;
  TimeSpan RepeatInterval;
  int ShowCount;
};

// One channel; its name and description are its id unless set.
struct CategoryRequest {
  explicit CategoryRequest(std::string id) : CategoryId(id), CategoryName(id), CategoryDescription(id) {}

  std::string CategoryId, CategoryName, CategoryDescription;
  bool ShowInForeground = false, ShowBadge = true;
};

struct NotificationUtils {
  // A hash of the local time plus a random number below 10,000, in wrapping 32-bit arithmetic.
  static int NewNotificationId();
  // The absolute value of the hash, wrapping: the lowest int stays itself.
  static int NotificationIdOf(std::int32_t hash, int random);
};

class ILocalNotifications : public Object {
 public:
  Event<const NotificationData&> OnNotificationOpened, OnNotificationReceived;

  virtual void Init() = 0;
  // An absent list counts as empty.
  virtual void SetupCategories(const std::vector<CategoryRequest>& categories) = 0;
  // The ids as texts, in firing order.
  virtual std::vector<std::string> ScheduleNotification(const NotificationRequest& request,
                                                        const NotificationTimeRequest& timeRequest) = 0;
  virtual void Cancel(const std::string& id) = 0;
  virtual void CancelAll() = 0;
};

class AndroidLocalNotifications : public ILocalNotifications {
 public:
  static constexpr std::string_view CategoriesKey = "LastRegisteredLocalPushNotificationsCategories",
                                    RemoteFallbackChannel = "fcm_fallback_notification_channel";

  void Init() override;
  void SetupCategories(const std::vector<CategoryRequest>& categories) override;
  std::vector<std::string> ScheduleNotification(const NotificationRequest& request,
                                                const NotificationTimeRequest& timeRequest) override;
  void Cancel(const std::string& id) override;
  void CancelAll() override;

 private:
  void CheckOpening();

  int lastOpenedId_ = 0;
};

// For builds without the phone's notifications.
class DummyLocalNotifications : public ILocalNotifications {
 public:
  void Init() override {}
  void SetupCategories(const std::vector<CategoryRequest>& categories) override { Categories = categories; }
  std::vector<std::string> ScheduleNotification(const NotificationRequest&, const NotificationTimeRequest&) override {
    return {};
  }
  void Cancel(const std::string&) override {}
  void CancelAll() override {}

  std::vector<CategoryRequest> Categories;
};

}  // namespace Corvane::PushNotifications
