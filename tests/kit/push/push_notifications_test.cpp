/*
 * Runs the push module against a test server, a recording tracker and a platform push service that
 * the tests control. Start brings the app up afresh, and the tests then steer it through dialog
 * answers, raised messages and focus changes. Results are read from the server's submissions, the
 * tracker's lines and the log. Submissions pile up for the whole test, while reading the tracker
 * empties it, so the order of the Events calls matters.
 */
#include "kit/push/push_notifications.h"

#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "platform/push.h"
#include "platform/system.h"
#include "tests/support/app_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/test_server.h"

namespace Testing {
namespace {

using Corvane::PermissionStatus;
using Corvane::SDK;
using Corvane::PushNotifications::AndroidRemotePushNotifications;
using Corvane::PushNotifications::NotificationData;
using Platform::Push;
using testing::ElementsAre;

struct PushTest : AppTest {
  // The order counts: prepare runs after Restart and before Init, so what it changes is in place
  // when the module starts. The final second lets the token request and its submission finish.
  void Start(const std::function<void()>& prepare = {}) {
    Restart();
    server.Connect();
    Corvane::Logger::SetLogLevel(Corvane::Logger::Level::Verbose);
    analytics.Install();
    if (prepare) prepare();
    SDK::Init();
    RunSeconds(1);
  }
  // Each submission as "token status", the token's end only.
  std::vector<std::string> Submissions() {
    std::vector<std::string> pairs;
    for (const HttpRequest& request : server.Requests("/api/push_tokens/submit")) {
      const Json body = Json::Parse(request.body);
      pairs.push_back(
          fmt::format("{} {}", body["push_token"].IsNull() ? "null" : "token", body["permission_level"].ToString()));
    }
    return pairs;
  }
  // The answer is set first, because the dialog is answered during the second that follows. False
  // means either a refusal or a task that has not finished.
  bool Ask(int answer) {
    Platform::System::Get().dialogAnswer = answer;
    Task<bool> granted = SDK::PushNotifications().AskForPermissionsAsync();
    RunSeconds(1);
    return granted.IsDone() && granted.Result();
  }
  // Take empties the tracker, so a second call sees just what came since the first. Lines without
  // the prefix are lost.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const std::string& line : analytics.Take())
      if (line.starts_with("PushNotification")) names.push_back(line);
    return names;
  }
  // Raises the SDK's event directly, so the app itself is not paused.
  static void Focus(bool hasFocus) { SDK::LifecycleHelper().OnApplicationFocusEvent.Raise(hasFocus); }

  TestServer server;
  RecordingTracker analytics;
};

// The server keeps its requests across the second Start, so each expected list repeats the earlier
// entries and adds the new one at its end.
TEST_F(PushTest, TheTokenGoesOnceAndAgainWithEachNewPermission) {
  Start();
  EXPECT_EQ(SDK::PushNotifications().PermissionStatus(), PermissionStatus::NotDetermined);
  ASSERT_THAT(Submissions(), ElementsAre("token NotDetermined"));
  const Json body = Json::Parse(server.Requests("/api/push_tokens/submit").at(0).body);
  EXPECT_EQ(body["push_token"].ToString(), *SDK::PushNotifications().PushToken());
  EXPECT_EQ(body["install_id"].ToString(), SDK::PushNotifications().UserId());
  EXPECT_EQ(body["build_variant"], Json("default"));

  EXPECT_TRUE(Ask(1));
  EXPECT_EQ(SDK::PushNotifications().PermissionStatus(), PermissionStatus::Authorized);
  EXPECT_THAT(Events(), ElementsAre("PushNotification_Permission_Authorized"));
  Focus(false);
  Focus(true);  // No change, so nothing is raised or sent.
  EXPECT_THAT(Events(), testing::IsEmpty());
  EXPECT_THAT(Submissions(), ElementsAre("token NotDetermined", "token Authorized"));
  // After a refusal the submission carries null where the token was.
  EXPECT_FALSE(Ask(0));
  EXPECT_THAT(Events(), ElementsAre("PushNotification_Permission_Denied"));
  EXPECT_THAT(Submissions(), ElementsAre("token NotDetermined", "token Authorized", "null Denied"));

  // The answer and the cached status outlast the run; a token that comes while denied is not sent.
  Start();
  EXPECT_EQ(SDK::PushNotifications().PermissionStatus(), PermissionStatus::Denied);
  // The status was already Denied before the restart, so reading it back is no change and raises
  // no event.
  EXPECT_THAT(Events(), testing::IsEmpty());
  EXPECT_THAT(Submissions(), ElementsAre("token NotDetermined", "token Authorized", "null Denied", "token Denied"));
}

TEST_F(PushTest, TheTokenIsMaskedInTheLog) {
  Start();
  const std::string token = *SDK::PushNotifications().PushToken();
  // Shows that the token line was written at all; otherwise the search below would pass on an
  // empty log.
  EXPECT_TRUE(Logged("Send push token, token: "));
  for (const std::string& line : log) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(PushTest, AFailedTokenIsAskedForThreeTimesMore) {
  // One request at start and three repeats make 4. The 30 seconds leave room for more, so the
  // count also shows that the repeats end.
  Start([] { Push::Get().tokenFails = true; });
  RunSeconds(30);
  EXPECT_EQ(Push::Get().tokenRequests, 4);
  EXPECT_FALSE(SDK::PushNotifications().PushToken());
  EXPECT_THAT(Submissions(), testing::IsEmpty());  // The first pair is the initial one.
}

TEST_F(PushTest, WithoutItsConfigTheModuleDoesNothing) {
  Start([] { Resources::Override("PushNotificationsConfig", std::nullopt); });
  EXPECT_TRUE(Logged("[CRVSDK][PushNotifications] Failed to initialize. Failed to load config"));
  EXPECT_EQ(Push::Get().tokenRequests, 0);
  EXPECT_THAT(Submissions(), testing::IsEmpty());
}

TEST_F(PushTest, NotificationsReachAnalyticsOnlyWhenAllowed) {
  Start();
  // The payload is the object under data.a, and of its two entries just template_id reaches the
  // tracker.
  const std::string message = R"({"notification_id": 7, "channel_id": "daily", "data": {"a": {"template_id": "t1",
                                 "other": 2}}})";
  Push::Get().MessageReceived.Raise(message);
  EXPECT_TRUE(Logged("Skipping OnPushNotificationReceived, permission status: NotDetermined"));
  Ask(1);
  // Discards the permission event, so that the last check sees the message alone.
  Events();
  Push::Get().MessageReceived.Raise(message);
  EXPECT_EQ(analytics.Last("PushNotification_Received")["Payload"], Json(JsonObject{{"template_id", "t1"}}));
  EXPECT_THAT(Events(), ElementsAre("PushNotification_Received Notification type"));
}

TEST_F(PushTest, TheOpeningNotificationReachesLateSubscribersAndCountsOnce) {
  // The intent is there before Init, so the opening is tracked before a subscriber exists. The
  // later subscriber still gets it, with the number 5 turned into text.
  Start([] { Push::Get().lastNotificationIntent = R"({"notification_id": 5, "data": {"a": {"k": "v"}}})"; });
  EXPECT_THAT(Events(), ElementsAre("PushNotification_Opened Notification type"));
  std::vector<std::string> opened;
  SDK::PushNotifications().SubscribePushNotificationOpened(
      WholeRun(), [&](const NotificationData& notification) { opened.push_back(notification.NotificationId); });
  Focus(false);
  Focus(true);
  EXPECT_THAT(opened, ElementsAre("5"));
  EXPECT_THAT(Events(), testing::IsEmpty());
}

TEST(PushConversion, ReadsWhatThereIsAndLogsBadJson) {
  const NotificationData full =
      AndroidRemotePushNotifications::Convert(R"({"notification_id": -3, "channel_id": "c", "data": {"a": {"x": 1}}})");
  EXPECT_EQ(full.NotificationId, "-3");
  EXPECT_EQ(full.CategoryId, "c");
  EXPECT_EQ(Json(full.Payload), Json(JsonObject{{"x", 1}}));
  // An id that is no number, text that does not parse and an "a" that is no object all end in the
  // same defaults.
  for (const char* text : {R"({"notification_id": "seven"})", "{not json", R"({"data": {"a": 3}})"}) {
    const NotificationData bare = AndroidRemotePushNotifications::Convert(text);
    EXPECT_EQ(bare.NotificationId, "-1") << text;
    EXPECT_FALSE(bare.CategoryId) << text;
    EXPECT_TRUE(bare.Payload.empty()) << text;
  }
}

}  // namespace
}  // namespace Testing
