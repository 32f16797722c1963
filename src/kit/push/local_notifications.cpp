/*
 * Posts notifications through Platform::Push and turns what it reports back into the events that
 * the facade listens to. A scheduled request gets a new integer id and carries its payload as JSON
 * text, which is parsed again when the notification arrives or opens the app. The last opened id
 * links the two event paths, so a notification just reported as opened is not also reported as
 * received. Handlers must be attached before Init, which may already raise an opening.
 */
#include "kit/push/local_notifications.h"

#include <charconv>

#include "engine/core/bytes.h"
#include "engine/core/random.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "platform/push.h"

namespace Corvane::PushNotifications {
namespace {

using Platform::Push;

void LogError(std::string_view message) { SDK::Logger().Error("[CRVSDK][PushNotifications] {}", message); }

// Its own source, so that ids draw nothing from the game's stream.
struct NotificationIds : StaticState<NotificationIds> {
  // Seeded from a new GUID, so the sequence differs from run to run.
  Random random{static_cast<std::uint64_t>(std::hash<std::string>()(NewGuid()))};
};

// A checksum with its top bit set comes out negative, 0xFFFFFFFF as -1 for example, which is why
// NotificationIdOf takes the magnitude.
std::int32_t Hash32(std::string_view text) { return static_cast<std::int32_t>(Crc32(text)); }

// Absent or empty intent data gives an empty payload without an error line, since a request
// without a payload is scheduled that way. Text that is no JSON object is logged, and the id and
// channel are still returned.
NotificationData Converted(const Push::LocalNotification& notification) {
  NotificationData data{.NotificationId = ToText(notification.id), .CategoryId = notification.channel};
  const std::string intent = notification.intentData.value_or("");
  if (intent.empty()) return data;
  const auto payload = Json::TryParse(intent);
  if (payload && payload->IsObject()) {
    data.Payload = payload->Entries();
  } else {
    LogError("Failed to deserialize notification intent data. Probably it contains wrong json string.Intent data: " +
             intent);
  }
  return data;
}

}  // namespace

// Unsigned because negating the lowest int, or adding past the highest, is undefined for signed
// numbers. A hash of -5 with a random 3 gives 8; 2147483647 with 1 wraps to -2147483648, so an id
// can be negative.
int NotificationUtils::NotificationIdOf(std::int32_t hash, int random) {
  const auto bits = static_cast<std::uint32_t>(hash);
  const std::uint32_t magnitude = hash < 0 ? 0u - bits : bits;
  return static_cast<int>(magnitude + static_cast<std::uint32_t>(random));
}

int NotificationUtils::NewNotificationId() {
  return NotificationIdOf(Hash32(DateTime::Now().Format("yyMMddHHmmssffffff")),
                          NotificationIds::Get().random.Next(0, 10000));
}

void AndroidLocalNotifications::Init() {
  Push::Get().LocalNotificationReceived.Subscribe(*this, [this](const Push::LocalNotification& notification) {
    if (notification.id != lastOpenedId_) OnNotificationReceived.Raise(Converted(notification));
  });
  SDK::LifecycleHelper().OnApplicationFocusEvent.Subscribe(*this, [this](bool hasFocus) {
    if (hasFocus) CheckOpening();
  });
  CheckOpening();
}

void AndroidLocalNotifications::CheckOpening() {
  const auto& opening = Push::Get().openingLocalNotification;
  if (!opening || opening->id == lastOpenedId_) return;
  // A copy, because `opening` refers into Push, whose state may change while handlers run.
  const Push::LocalNotification notification = *opening;
  OnNotificationOpened.Raise(Converted(notification));
  lastOpenedId_ = notification.id;
  Push::Get().Cancel(notification.id);
}

// An empty list returns before anything is deleted, so the existing channels stay. With "news" and
// "gifts" stored and "gifts" and "events" passed in, "news" is deleted, the other two are
// registered, and they become the stored list for the next call.
void AndroidLocalNotifications::SetupCategories(const std::vector<CategoryRequest>& categories) {
  if (categories.empty()) return LogError("You should specify at least one category");
  Push& push = Push::Get();
  for (const std::string& stored : PreferencesEx::GetObject<std::vector<std::string>>(CategoriesKey)) {
    const bool kept =
        std::ranges::any_of(categories, [&](const auto& category) { return category.CategoryId == stored; });
    // The remote fallback channel survives even when the new list omits it.
    if (!kept && stored != RemoteFallbackChannel) push.DeleteChannel(stored);
  }
  std::vector<std::string> ids;
  for (const CategoryRequest& category : categories) {
    push.RegisterChannel({.id = category.CategoryId,
                          .name = category.CategoryName,
                          .description = category.CategoryDescription,
                          .highImportance = category.ShowInForeground,
                          .showBadge = category.ShowBadge});
    ids.push_back(category.CategoryId);
  }
  PreferencesEx::SetObject(CategoriesKey, ids);
}

// An endless request becomes one repeating notification with one id. A fixed count becomes
// separate one-off notifications, each with its own id: a start at 12:00:00, an interval of 90
// seconds and a count of 3 give 12:00:00, 12:01:30 and 12:03:00.
std::vector<std::string> AndroidLocalNotifications::ScheduleNotification(const NotificationRequest& request,
                                                                         const NotificationTimeRequest& timeRequest) {
  const auto post = [&](DateTime fireTime, std::optional<TimeSpan> repeat) {
    const int id = NotificationUtils::NewNotificationId();
    Push::Get().Schedule({.id = id,
                          .channel = request.CategoryId,
                          .title = request.Title,
                          .text = request.Body,
                          .smallIcon = request.SmallIconId,
                          .largeIcon = request.LargeIconId,
                          .badgeNumber = request.ShowBadge ? 1 : 0,
                          .intentData = request.Payload ? std::optional(Json(*request.Payload).Dump()) : std::nullopt,
                          .fireTime = fireTime,
                          .repeatInterval = repeat});
    return ToText(id);
  };
  if (timeRequest.IsRepeatable()) return {post(timeRequest.FireDate, timeRequest.RepeatInterval)};
  std::vector<std::string> ids;
  const double intervalMilliseconds = std::round(timeRequest.RepeatInterval.TotalSeconds() * 1000);
  for (int i = 0; i < timeRequest.ShowCount; ++i)
    ids.push_back(post(timeRequest.FireDate + TimeSpan::FromMilliseconds(i * intervalMilliseconds), std::nullopt));
  return ids;
}

void AndroidLocalNotifications::Cancel(const std::string& id) {
  int parsed = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), parsed);
  // The whole text must be a number within the range of int: "12a" and " 12" are refused, while
  // "-7" passes, as it must because ids can be negative.
  if (id.empty() || error != std::errc() || end != id.data() + id.size())
    return LogError(
        fmt::format("Failed to cancel notification with id '{}'. Please use int parsable identifiers to "
                    "cancel notifications on android",
                    id));
  Push::Get().Cancel(parsed);
}

void AndroidLocalNotifications::CancelAll() { Push::Get().CancelAll(); }

}  // namespace Corvane::PushNotifications
