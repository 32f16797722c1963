/*
 * Holds the start-up pop-ups for consent, tracking, push permission and rating, with the dialogs
 * and texts they use. The ShouldShow overrides combine the remote rule with the current state of
 * the platform or of consent, so a due moment alone is not enough. Show then opens the dialogs and
 * hands the outcome to analytics, the data regulations or the push service. Before a system
 * prompt, the kit may show a dialog of its own, and declining that ends Show without the prompt.
 */
#include "kit/core/startup_popups.h"

#include "engine/core/bytes.h"
#include "kit/analytics/analytics.h"
#include "kit/core/data_regulations.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "kit/core/native_popups.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "kit/push/push_notifications.h"
#include "platform/consent_form.h"

namespace Corvane {

DataRegulationsManager& SDK::DataRegulations() { return SDKCore::Service<DataRegulationsManager>(); }

bool GoogleCMP::ValidateIntegration() { return Platform::ConsentForm::Get().isIntegrated; }
bool GoogleCMP::ConsentRequired() { return Platform::ConsentForm::Get().consentRequired; }

Task<> GoogleCMP::ShowPopup() {
  // The form is shown only after the consent information has been updated.
  co_await Platform::ConsentForm::Get().consentInfoUpdate;
  // Kept in shared state after the form closes, because the count of purposes and the GDPR_Consent
  // event read it from there.
  Get().TCString = co_await Platform::ConsentForm::Show();
  Log::Info("[CRVSDK][GoogleCMP] OnFormPresentationFinished: \"{}\"", Get().TCString);
}

int GoogleCMP::TCStringPurposesConsentsCount() {
  try {
    // Counts the set bits, one for each purpose agreed to: a mask of binary 1011 gives 3. A string
    // that cannot be parsed gives 0, as if nothing had been agreed to.
    return std::popcount(Platform::ParseTcfPurposes(Get().TCString));
  } catch (const BadData& error) {
    Log::Warning("[CRVSDK][GoogleCMP] Exception during TCString parsing: {}", error.what());
    return 0;
  }
}

}  // namespace Corvane

namespace Corvane::Popups {
namespace {

void LogScreenShow(const std::string& source, const std::string& type) {
  SDK::Analytics().LogScreenShown("IDFA", "type", type, JsonObject{{"source", source}});
}

void LogScreenInteraction(const std::string& type, bool accepted) {
  SDK::Analytics().LogEvent("Screen_Interaction", "screen_element", accepted ? "accept" : "decline", {}, "IDFA",
                            JsonObject{{"type", type}});
}

// The texts are taken by value because the coroutine keeps running after its caller's temporaries
// are gone: ShowPreEmptivePopup returns this task without awaiting it.
Task<bool> ShowTrackingDialog(std::string source, std::string type, std::string title, std::string message,
                              std::string yesText, std::string noText = "") {
  LogScreenShow(source, type);
  // An empty noText chooses the dialog with a single button, as the explainer does. A "no" text
  // that has no translation arrives empty and has the same effect.
  const Task<bool> dialog = noText.empty() ? NativePopups::ShowPopup(title, message, yesText)
                                           : NativePopups::ShowPopup(title, message, yesText, noText);
  const bool accepted = co_await dialog;
  LogScreenInteraction(type, accepted);
  co_return accepted;
}

Task<bool> ShowExplainerPopup(std::string source) {
  // For "title" the built-in term is "Native/explainer_title_1". The setting
  // "ios_idfa_explainer_title_translation_key" can name another term, which wins if it has a text.
  const auto text = [](std::string_view part) {
    return LocalizationHelper::GetLocalizedString(
        fmt::format("Native/explainer_{}_1", part),
        SDK::RemoteConfig().GetString(fmt::format("ios_idfa_explainer_{}_translation_key", part)));
  };
  const JsonObject payload{{"type", "att_explainer_popup"}};
  // With this setting on, accepting the explainer is also recorded as GDPR consent, while
  // declining records no status. It is read once, before the dialog, so that the view and consent
  // events agree even if the settings change meanwhile.
  const bool acceptsGdpr = SDK::RemoteConfig().GetBool("ios_idfa_explainer_popup_accepts_gdpr");
  if (acceptsGdpr) SDK::Analytics().LogEvent("GDPR_View", payload);
  const bool accepted = co_await ShowTrackingDialog(source, "explainer", text("title"), text("body"), text("button"));
  if (accepted && acceptsGdpr) {
    SDK::DataRegulations().SetGDPRConsentStatus(true);
    SDK::Analytics().LogEvent("GDPR_Consent", payload);
  }
  co_return accepted;
}

Task<bool> ShowPreEmptivePopup(const std::string& source) {
  // The part is appended to the key, so "_title" gives "Native/TrackingUsageDescription_title",
  // and the empty part gives the key of the message itself.
  const auto text = [](const std::string& part) {
    return LocalizationHelper::GetLocalizedString("Native/TrackingUsageDescription" + part);
  };
  return ShowTrackingDialog(source, "pre_emptive", text("_title"), text(""), text("_yes"), text("_no"));
}

Task<> ShowNativePopup(std::string source) {
  // The request is started first and awaited below, so the screen event is logged without waiting
  // for the player's answer.
  const Task<IDFAPlugin::Status> request = IDFAPlugin::RequestAuthorization();
  LogScreenShow(source, "native");
  const bool accepted = co_await request == IDFAPlugin::Status::Authorized;
  LogScreenInteraction("native", accepted);
  // Permission changes what the platform returns as the advertising identifier, so it has to be
  // read again.
  if (accepted) IDFAHelper::ForceRefresh();
}

}  // namespace

GDPRPopup::GDPRPopup() : Popup("GDPR") {
  // Stores the server's answer, so that ShouldShow can use the last known one before the server
  // has replied in this run. An answer without data regulations stores false.
  SDK::GameServer().RegisterInitCallHandler(*this, [](const InitCallResponse& response) {
    PreferencesEx::SetBool(AppliesForGDPRPrefsKey, response.DataRegulations && response.DataRegulations->GDPR);
  });
}

bool GDPRPopup::AppliesForGDPR() { return PreferencesEx::GetBool(AppliesForGDPRPrefsKey); }

bool GDPRPopup::ShouldShow(TriggerCondition condition) {
  if (!Popup::ShouldShow(condition)) return false;
  const bool hasStatus = SDK::DataRegulations().HasGDPRConsentStatus();
  SDK::Logger().Info("[CRVSDK][Popups] > AppliesForGDPR: {} HasGDPRConsentStatus: {}", ToText(AppliesForGDPR()),
                     ToText(hasStatus));
  // Asks only where the server said that the rules apply, and stops asking once a status is
  // recorded.
  return AppliesForGDPR() && !hasStatus;
}

bool GoogleCMPPopup::ShouldShow(TriggerCondition condition) {
  GoogleCMP::ValidateIntegration();
  if (!Popup::ShouldShow(condition)) return false;
  SDK::Logger().Info("[CRVSDK][Popups] > ConsentRequired: {}", ToText(GoogleCMP::ConsentRequired()));
  return GoogleCMP::ConsentRequired();
}

Task<> GoogleCMPPopup::Show(std::string source) {
  JsonObject payload{{"type", "google_cmp_popup"}};
  SDK::Logger().Info("[CRVSDK][Popups] GoogleCMPPopup.Show({})", source);
  SDK::Analytics().LogEvent("GDPR_View", payload);
  co_await GoogleCMP::ShowPopup();

  const bool consent = GoogleCMP::TCStringHasConsent();
  SDK::Logger().Info("[CRVSDK][Popups] GoogleCMPPopup.Show({}) Consent: {}", source, ToText(consent));
  // A refusal is recorded too, as false. Only consent goes on to the second event, which carries
  // the consent string in addition to the type.
  SDK::DataRegulations().SetGDPRConsentStatus(consent);
  if (!consent) co_return;
  payload["tcstring"] = GoogleCMP::Get().TCString;
  SDK::Analytics().LogEvent("GDPR_Consent", payload);
}

bool IDFAPopup::ShouldShow(TriggerCondition condition) {
  if (!Popup::ShouldShow(condition)) return false;
  const IDFAPlugin::Status status = IDFAPlugin::AuthorizationStatus();
  SDK::Logger().Info("[CRVSDK][Popups] > AuthorizationStatus: {} == NotDetermined", status);
  // The system shows its tracking prompt only while the status is undetermined; after an answer,
  // asking again would show nothing.
  return status == IDFAPlugin::Status::NotDetermined;
}

// Up to three steps, each with its own setting, and a declined step ends the chain. If the
// explainer is off and the second dialog is declined, the system prompt is not used up: the status
// stays undetermined, and the pop-up can come again at another listed moment. With all three
// settings off, nothing is shown.
Task<> IDFAPopup::Show(std::string source) {
  RemoteConfig& config = SDK::RemoteConfig();
  if (config.GetBool("ios_idfa_explainer_popup_enabled") && !co_await ShowExplainerPopup(source)) co_return;
  if (config.GetBool("ios_idfa_fake_native_popup_enabled") && !co_await ShowPreEmptivePopup(source)) co_return;
  if (config.GetBool("ios_idfa_native_popup_enabled")) co_await ShowNativePopup(source);
}

bool PushNotificationsPopup::ShouldShow(TriggerCondition condition) {
  if (!Popup::ShouldShow(condition)) return false;
  const PermissionStatus status = SDK::PushNotifications().PermissionStatus();
  SDK::Logger().Info("[CRVSDK][Popups] > PermissionStatus: {} in [NotDetermined, Provisional]", status);
  // Provisional permission delivers notifications quietly without having asked the player, so the
  // full request is still worth making.
  return status == PermissionStatus::NotDetermined || status == PermissionStatus::Provisional;
}

Task<> PushNotificationsPopup::Show(std::string) {
  // Declining the kit's own dialog leaves the system's permission unasked, so the request can
  // still be made at a later moment.
  if (SDK::RemoteConfig().GetBool("should_show_push_preemptive_popup") && !co_await ShowPreemptivePopup()) co_return;
  co_await SDK::PushNotifications().AskForPermissionsAsync();
}

bool PushNotificationsOptInRetryPopup::ShouldShow(TriggerCondition condition) {
  if (!Popup::ShouldShow(condition)) return false;
  const PermissionStatus status = SDK::PushNotifications().PermissionStatus();
  SDK::Logger().Info("[CRVSDK][Popups] > PermissionStatus: {} in [Denied]", status);
  // The opposite case to PushNotificationsPopup, which leaves out Denied, so one status never
  // makes both due.
  return status == PermissionStatus::Denied;
}

Task<> PushNotificationsOptInRetryPopup::Show(std::string) {
  // The built-in English text stands in for a missing translation, so the dialog is not left
  // blank.
  const auto text = [](const std::string& part, std::string builtIn) {
    return LocalizationHelper::GetLocalizedStringWithDefaultValue("Native/PushRetryOptIn_" + part, std::move(builtIn));
  };
  const bool toSettings = co_await NativePopups::ShowPopup(
      text("title", "Notifications not Available"),
      text("body", "You have previously denied Notifications. Please go to settings to enable."),
      text("yes", "Settings"), text("no", "Cancel"));
  // After a denial the system does not show its prompt again, so the player has to change the
  // permission in the settings.
  if (toSettings) SDK::PushNotifications().OpenNativeNotificationSettings();
}

// The review request gives no result to wait for. The task is complete at once, and ShowPopups
// goes straight on to the next pop-up.
Task<> RateUsPopup::Show(std::string) {
  NativeReviewRequest::RequestReview();
  return CompletedTask();
}

std::string LocalizationHelper::GetLocalizedString(std::string_view defaultKey, std::string_view remoteKey) {
  // The remote key is tried first. A term that exists but has an empty text is passed over like a
  // missing one, and if neither key has a text the result is empty.
  for (const std::string_view key : {remoteKey, defaultKey})
    if (HasTerm(key) && !Term(key).empty()) return Term(key);
  return "";
}

std::string LocalizationHelper::GetLocalizedStringWithDefaultValue(std::string_view defaultKey,
                                                                   std::string defaultValue,
                                                                   std::string_view remoteKey) {
  const std::string text = GetLocalizedString(defaultKey, remoteKey);
  // A text equal to its own key counts as untranslated. If "Native/PushRetryOptIn_yes" has no
  // term, or only repeats that key, the button reads "Settings".
  return text.empty() || text == defaultKey ? defaultValue : text;
}

}  // namespace Corvane::Popups
