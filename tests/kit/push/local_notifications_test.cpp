/*
 * Checks local notifications on Android against a fake push service that records channels,
 * scheduled items and cancellations. Requests go in through the kit's class, and the tests read
 * what reached the service. Opened and received notifications travel the other way: the test
 * raises a focus or arrival event and listens for the kit's own events.
 */
#include "kit/push/local_notifications.h"

#include "engine/io/preferences.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "platform/push.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Corvane::PushNotifications;
using Corvane::SDK;
using Platform::Push;

struct LocalNotificationsTest : AppTest {
  // The member below is created before this body runs, so Init() can already be called on it, and
  // each test starts with it initialised.
  LocalNotificationsTest() { local->Init(); }
  std::vector<std::string> Channels() const {
    std::vector<std::string> ids;
    for (const auto& channel : Push::Get().channels) ids.push_back(channel.id);
    return ids;
  }
  std::vector<CategoryRequest> Categories(std::initializer_list<const char*> ids) { return {ids.begin(), ids.end()}; }

  std::shared_ptr<AndroidLocalNotifications> local = std::make_shared<AndroidLocalNotifications>();
};

// The id is the hash's magnitude plus the random number, with wraparound: -5 and 3 give 8. The
// smallest int has no positive counterpart and stays as it is, and the largest plus 9999 passes
// the top and lands 9998 above the smallest.
TEST(NotificationIds, TheHashsMagnitudeAndTheRandomNumberWrap) {
  EXPECT_EQ(NotificationUtils::NotificationIdOf(-5, 3), 8);
  EXPECT_EQ(NotificationUtils::NotificationIdOf(std::numeric_limits<std::int32_t>::min(), 0),
            std::numeric_limits<int>::min());
  EXPECT_EQ(NotificationUtils::NotificationIdOf(std::numeric_limits<std::int32_t>::max(), 9999),
            std::numeric_limits<int>::min() + 9998);
}

TEST_F(LocalNotificationsTest, TimeRequestsScheduleOneNotificationForEachShowing) {
  const DateTime at = DateTime::UtcNow() + TimeSpan::FromHours(1);
  const NotificationRequest request{.Title = "Come back",
                                    .Body = "Your board waits",
                                    .CategoryId = "daily",
                                    .Payload = Corvane::JsonObject{{"screen", "lobby"}},
                                    .ShowBadge = true};
  struct Case {
    NotificationTimeRequest time;
    std::size_t ids;
    bool repeats;
  };
  // A time alone gives one showing, and an interval without a count gives one item that repeats.
  // With a count, single items are scheduled instead, at most 50 of them, and a count of 0 still
  // gives one.
  for (const auto& [time, ids, repeats] : {Case{NotificationTimeRequest(at), 1, false},
                                           Case{NotificationTimeRequest(at, TimeSpan::FromHours(24)), 1, true},
                                           Case{NotificationTimeRequest(at, TimeSpan::FromSeconds(1.5), 60), 50, false},
                                           Case{NotificationTimeRequest(at, TimeSpan::FromHours(1), 0), 1, false}}) {
    // Cleared so that the sizes and positions below belong to this case alone.
    Push::Get().scheduled.clear();
    const auto scheduled = local->ScheduleNotification(request, time);
    ASSERT_EQ(scheduled.size(), ids);
    // An assertion that ends the test, because the next lines read the first and last elements.
    ASSERT_EQ(Push::Get().scheduled.size(), ids);
    EXPECT_EQ(Push::Get().scheduled[0].repeatInterval.has_value(), repeats);
    // For the capped case the last of 50 fires 49 intervals of 1.5 seconds, or 73.5 seconds, after
    // the first. With one id the offset is zero.
    EXPECT_EQ(Push::Get().scheduled.back().fireTime, at + TimeSpan::FromMilliseconds(1500.0 * (ids - 1)));
  }
  const Push::LocalNotification& first = Push::Get().scheduled[0];
  EXPECT_EQ(first.channel, "daily");
  EXPECT_EQ(first.badgeNumber, 1);
  EXPECT_EQ(first.intentData, R"({"screen":"lobby"})");
}

TEST_F(LocalNotificationsTest, ChannelsNoLongerListedAreDeletedButTheRemoteFallback) {
  // Registered directly with the service, as a channel that the kit's own category list did not
  // create.
  Push::Get().RegisterChannel({.id = std::string(AndroidLocalNotifications::RemoteFallbackChannel)});
  local->SetupCategories(Categories({"B", "C", "fcm_fallback_notification_channel"}));
  // C is missing from the new list and is deleted. The fallback is missing too but must stay.
  local->SetupCategories(Categories({"A", "B"}));
  EXPECT_EQ(Channels(), (std::vector<std::string>{"fcm_fallback_notification_channel", "A", "B"}));
  // An empty list is refused with a log line, so the stored categories remain A and B.
  local->SetupCategories({});
  EXPECT_TRUE(Logged("You should specify at least one category"));
  EXPECT_EQ(Corvane::PreferencesEx::GetObject<std::vector<std::string>>(AndroidLocalNotifications::CategoriesKey),
            (std::vector<std::string>{"A", "B"}));
}

// The whole text must be an int: a minus sign is accepted, while trailing letters or a number too
// large for an int cancel nothing.
TEST_F(LocalNotificationsTest, OnlyIntegerIdsAreCancelled) {
  local->Cancel("-42");
  local->Cancel("12a");
  local->Cancel("99999999999");
  EXPECT_EQ(Push::Get().cancelled, std::vector<int>{-42});
  EXPECT_TRUE(Logged("Failed to cancel notification with id '12a'. Please use int parsable identifiers"));
}

TEST_F(LocalNotificationsTest, AnOpeningNotificationIsReportedOnceAndThenNotAsReceived) {
  std::vector<std::string> opened, received;
  local->OnNotificationOpened.Subscribe(WholeRun(), [&](const NotificationData& data) {
    opened.push_back(data.NotificationId + " " + data.Payload.at("gift").ToString());
  });
  local->OnNotificationReceived.Subscribe(WholeRun(), [&](const NotificationData& data) {
    received.push_back(data.NotificationId + (data.Payload.empty() ? " empty" : ""));
  });
  // Set before the focus events, since gaining focus is what makes the kit look for an opening
  // notification.
  Push::Get().openingLocalNotification = Push::LocalNotification{.id = 7, .intentData = R"({"gift": 3})"};
  // Focus is gained twice, but the notification is reported on the first occasion only.
  for (const bool focus : {true, false, true}) SDK::LifecycleHelper().OnApplicationFocusEvent.Raise(focus);
  // Id 7 was already reported as opened, so its arrival is not reported as well.
  Push::Get().LocalNotificationReceived.Raise({.id = 7});
  // Unreadable data does not lose the notification: it is logged, and listeners get id 8 with an
  // empty payload.
  Push::Get().LocalNotificationReceived.Raise({.id = 8, .intentData = "{broken"});
  EXPECT_EQ(opened, std::vector<std::string>{"7 3"});
  EXPECT_EQ(received, std::vector<std::string>{"8 empty"});
  // The opened notification is also cancelled with the service, and 8, which was merely received,
  // is not.
  EXPECT_EQ(Push::Get().cancelled, std::vector<int>{7});
  EXPECT_TRUE(
      Logged("Failed to deserialize notification intent data. Probably it contains wrong json string.Intent "
             "data: {broken"));
}

}  // namespace
}  // namespace Testing
