/*
 * Drives the pop-up manager through simulated app starts and checks which pop-ups appear, in what
 * order and with what effect. A test first configures names and triggers through local config
 * overrides, then counts a start, then asks for the pop-ups and runs a few frames. Results are
 * read from the fake system, consent form and push module. The start counts persist across
 * Restart(), while the fake system's review requests begin again at zero.
 */
#include "kit/core/startup_popups.h"

#include "kit/core/data_regulations.h"
#include "kit/core/device_data.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/push/push_notifications.h"
#include "platform/consent_form.h"
#include "platform/system.h"
#include "tests/support/app_test.h"

namespace Corvane::Popups {
namespace {

using Platform::ConsentForm;
using Platform::System;
using testing::ElementsAre;

class StartupPopupsTest : public Testing::AppTest {
 protected:
  // Orders the pop-ups, and triggers each on these app starts before any game.
  void Configure(const std::vector<std::string>& names, const std::vector<int>& appStarts, JsonObject settings = {}) {
    PopupTriggerConfig config{names};
    for (const std::string& name : names) config.PopupTriggers[name] = {{{appStarts, {0}}}};
    // Added to the caller's settings because SetLocalOverrides receives one JSON text with both in
    // it.
    settings["popups"] = ToJson(config);
    SDK::RemoteConfig().SetLocalOverrides(Json(settings).Dump());
    PopupManager::Get().RegisterStandardPopups();
  }
  // Counts a start and shows what is due. The sequence must finish within five frames, so this
  // does not suit a pop-up that is still waiting for something.
  void CountAndShow() {
    PopupManager::Get().IncrementAppStartCount();
    const Task<> run = PopupManager::Get().ShowPopups("Test");
    RunFrames(5);
    EXPECT_EQ(run.Status(), TaskStatus::Succeeded);
  }
  // Joins the titles of the dialogs shown so far, so a check also sees those from earlier steps of
  // the test.
  std::string DialogTitles() { return Join(System::Get().shownDialogs, "|", &Platform::MessageDialog::title); }
};

// Run 2 does not list Rate_Us, so runs 1, 3, 4 and 5 are its starts 1 to 4, and starts 2 and 4
// fall on runs 3 and 5. The name "Unknown" ahead of it must not block it.
TEST_F(StartupPopupsTest, APopupShowsOnItsListedStartsCountingOnlyThoseOnWhichItWasConfigured) {
  std::vector<int> reviews;
  for (int run = 1; run <= 5; ++run) {
    Configure({"Unknown", run == 2 ? "Other" : "Rate_Us"}, {2, 4});
    // Counted again in CountAndShow, yet a run adds only one start however often this is called.
    PopupManager::Get().IncrementAppStartCount();
    CountAndShow();
    // The trigger asks for zero games, so after this the same start shows nothing more.
    PopupManager::Get().IncrementGameStartCount();
    CountAndShow();
    reviews.push_back(System::Get().reviewRequests);
    Restart();
  }
  EXPECT_THAT(reviews, ElementsAre(0, 0, 1, 0, 1));
}

// Unlike Rate_Us in the test above, IDFA loses its count in a run that does not list it, so the
// third run counts 1 and not 2.
TEST_F(StartupPopupsTest, TheTrackingCountStartsAgainWhenItLeavesTheRecord) {
  for (const char* name : {"IDFA", "Other", "IDFA"}) {
    Configure({name}, {1});
    CountAndShow();
    Restart();
  }
  // Moves Rate_Us to 9 although the last configuration did not list it, and leaves IDFA at 1.
  PopupManager::Get().DebugSetAppStart(9);
  const Json counts = Json::Parse(Preferences::GetString(PopupManager::AppStartCountPrefsKey));
  EXPECT_EQ(counts["IDFA"].As<int>(), 1);
  EXPECT_EQ(counts["Rate_Us"].As<int>(), 9);
}

TEST_F(StartupPopupsTest, TheConsentFormIsAwaitedAndOnlyAGrantedPurposeIsConsent) {
  Configure({"Google_CMP", "Rate_Us"}, {1});
  // Stays pending until the test completes it, which holds the sequence at the consent form.
  const CompletionSource<> infoUpdate;
  ConsentForm::Get().consentRequired = true;
  ConsentForm::Get().consentInfoUpdate = infoUpdate.GetTask();
  PopupManager::Get().IncrementAppStartCount();
  PopupManager::Get().ShowPopups("Test");
  RunFrames(5);
  // The sum is zero only if neither the form nor the review behind it has appeared.
  EXPECT_EQ(ConsentForm::Get().timesShown + System::Get().reviewRequests, 0);
  infoUpdate.SetResult();
  RunFrames(2);
  EXPECT_TRUE(SDK::DataRegulations().GDPRConsentStatus());
  EXPECT_EQ(System::Get().reviewRequests, 1);

  for (const std::string& answer : {Platform::MakeTcfString(0), std::string("rubbish")}) {
    // Set to true first, so the false below can only come from the new answer.
    SDK::DataRegulations().SetGDPRConsentStatus(true);
    ConsentForm::Get().answer = answer;
    CountAndShow();
    EXPECT_FALSE(SDK::DataRegulations().GDPRConsentStatus()) << answer;
  }
}

TEST_F(StartupPopupsTest, TheTrackingSequenceStopsAtARefusal) {
  Configure({"IDFA"}, {1},
            {{"ios_idfa_explainer_popup_enabled", true},
             {"ios_idfa_explainer_popup_accepts_gdpr", true},
             {"ios_idfa_explainer_title_translation_key", "Remote/Title"},
             {"ios_idfa_fake_native_popup_enabled", true},
             {"ios_idfa_native_popup_enabled", true}});
  DefineTerm("Remote/Title", "From the server");
  CountAndShow();
  // Started through the manager, the pop-up shows no dialog here even with its steps enabled, so
  // the test calls it directly below.
  EXPECT_EQ(DialogTitles(), "");

  int refreshes = 0;
  IDFAHelper::ForceRefreshed().Subscribe(WholeRun(), [&] { ++refreshes; });
  // Answer 1 leads on from the explainer to the second dialog but refuses there, so no refresh
  // follows. The consent given with the explainer stays.
  System::Get().dialogAnswer = 1;
  IDFAPopup().Show("Test");
  RunFrames(5);
  EXPECT_EQ(DialogTitles(), "From the server|Allow tracking?");
  EXPECT_TRUE(SDK::DataRegulations().GDPRConsentStatus());
  EXPECT_EQ(refreshes, 0);

  System::Get().dialogAnswer = 0;
  IDFAPopup().Show("Test");
  RunFrames(5);
  EXPECT_EQ(refreshes, 1);
}

// Stands in for the push module: it reports the status the test sets and records requests for
// permission or settings. The other calls do nothing.
struct RecordingPush : IPushNotifications {
  // The type is qualified because the method of the same name hides it inside the struct.
  Corvane::PermissionStatus PermissionStatus() const override { return status; }
  Task<bool> AskForPermissionsAsync() override {
    calls += "ask";
    // Completes at once and without a grant, so the status changes only when the test sets it.
    return CompletedTask(false);
  }
  void OpenNativeNotificationSettings() override { calls += "settings"; }
  void SubscribePushNotificationOpened(const Object&, std::function<void(const NotificationData&)>) override {}
  std::optional<std::string> PushToken() const override { return {}; }
  std::string UserId() const override { return ""; }
  void Init() override {}
  void SetupCategories(const std::vector<Corvane::PushNotifications::CategoryRequest>&) override {}
  using IPushNotifications::ScheduleNotification;
  std::vector<std::string> ScheduleNotification(const Corvane::PushNotifications::NotificationRequest&,
                                                const Corvane::PushNotifications::NotificationTimeRequest&) override {
    return {};
  }
  void Cancel(const std::string&) override {}
  void CancelAll() override {}

  Corvane::PermissionStatus status{};
  std::string calls;
};

TEST_F(StartupPopupsTest, PushPermissionIsAskedForWhileOpenAndRetriedOnceDenied) {
  Configure({"Allow_Notifications", "PushNotifications_Retry_OptIn"}, {1});
  const auto push = std::make_shared<RecordingPush>();
  SDKCore::SetModule<IPushNotifications>(push);
  std::vector<std::string> calls;
  for (const PermissionStatus status : EnumValues<PermissionStatus>()) {
    push->status = status;
    CountAndShow();
    // Takes the recorded calls and empties the string, so each status is judged by its own calls.
    calls.push_back(std::exchange(push->calls, ""));
  }
  EXPECT_THAT(calls, ElementsAre("ask", "settings", "", "ask", ""));
  // The list covers the whole loop, so a single title means that one status alone brought up the
  // dialog.
  EXPECT_EQ(DialogTitles(), "Notifications not Available");
}

}  // namespace
}  // namespace Corvane::Popups
