/*
 * Names the game's analytics events and logs them through the kit. An enum member becomes a name
 * by way of a table, while the two screen events have commands of their own that add a screen and
 * arguments. TriggerAnalyticsEventCtrl picks among these commands from its fields, and it alone
 * checks that the SDK is initialised; code that calls a command directly gets no such check.
 */
#include "app/services/analytics_catalogue.h"

#include "gameplay/core/game_states.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "meta/puzzles/config/puzzle_config.h"

namespace Kestrel {
namespace {

namespace Names = Corvane::AnalyticEvents;
using Corvane::SDK;

// Makes an argument left blank reach the kit as a default label, not as a label holding an empty
// string.
Tracking::Label UnlessEmpty(const std::string& text) { return text.empty() ? Tracking::Label() : text; }

}  // namespace

// The enum's value is the index into the table, so a new event goes into both at the same place.
// The assertion compares only the count up to AppsFlyerConversionData, which must stay the last
// member: two swapped names would still compile and log under each other's name. The view points
// at constants, so it stays valid after the call.
std::string_view AnalyticsEventsLutQry::GetEnumStringValue(AnalyticsEvents event) {
  using namespace Corvane::AnalyticEvents;
  // In the order of the enum. What the kit names too is spelled only there.
  // clang-format off
  static constexpr const char* kNames[] = {
    AppUpdate, AppStartTime, AppStartTimeFirst, AppFirstOpen, AppReset, SessionStart, SessionEnd, SessionResume,
    AdManagerInitialized, RemoteConfigFetched, ScreenShown, ScreenInteraction, CurrencyTransaction, CurrencyBalance,
    ItemTransaction, "Ad_Call_Interstitial", "Ad_Call_Rewarded", "Ads_Disabled", "Ad_Check",
    "Ad_Call_Fail_NoAdToShow_Interstitial", "Ad_Call_Fail_NoAdToShow_Rewarded",
    "Ad_Call_Fail_StillLoading_Interstitial", "Ad_Call_Fail_StillLoading_Rewarded",
    "Ad_Call_Fail_NotInitialized_Interstitial", "Ad_Call_Fail_NotInitialized_Rewarded",
    "Ad_Call_Fail_NotEnabled_Interstitial", "Ad_Call_Fail_NotEnabled_Rewarded", "Ad_Call_Success_Interstitial",
    "Ad_Call_Success_Rewarded", "Ad_Request_Interstitial", "Ad_Request_Rewarded", "Ad_Request_Success_Interstitial",
    "Ad_Request_Success_Rewarded", "Ad_Request_FailedToLoad_Interstitial", "Ad_Request_FailedToLoad_Rewarded",
    "Ad_FailedToDisplay_Interstitial", "Ad_FailedToDisplay_Rewarded", "Ad_Click_Interstitial", "Ad_Click_Native",
    "Ad_Click_Banner", "Ad_Click_Rewarded", "Ad_Impression_Interstitial", "Ad_Impression_Banner",
    "Ad_Impression_Native", "Ad_Impression_Rewarded", "Ad_Impression", "Ad_Close_Interstitial", "Ad_Close_Rewarded",
    "Ad_Expired_Interstitial", "Ad_Expired_Rewarded", "Ad_Blocker_Click", NewGameStartAll, TutorialStart, GameStart,
    GamePause, GameRestart, GameResume, GameCountOverMask, GameLost, GameEnded, GameWonMask, GameWonAll,
    GameWonCountMask, SettingsOpen, SettingsStats, SettingsMusicOn, SettingsMusicOff, SettingsSoundOn,
    SettingsSoundOff, SettingsChange, SettingsClose, StoreOpen, StoreProductPurchaseStarted,
    StoreProductPurchaseSuccess, StoreProductPurchaseFailure, HintClick, GDPRConsent, GDPRView, RateUsShow, RateUsYes,
    RateUsNo, RateUsClose, InviteMail, InviteMessage, InviteFacebookShare, InviteFacebookMessenger, InvitePasteboard,
    InviteWhatsApp, InviteOther, PushNotificationPermissionAuthorized, PushNotificationPermissionDenied,
    PushNotificationOpened, PushNotificationReceived, AdTrackingOff, AdTrackingOn, ATTFlowAppStart, ATTFlowTriggered,
    IAPInitSuccess, IAPInitFailed, IAPMakePurchase, IAPProcessPurchase, IAPPurchaseFailed, SigninStarted,
    SigninSuccess, SigninFailure, SignoutStarted, SignoutSuccess, SignoutFailure, "Asset_Bundle_Load",
    "Asset_Bundle_Delete", InstallCallCompleted, InstallInitCallCompleted, InitCallCompleted, GSRequestCompleted,
    AppsFlyerConversionData,
  };
  // clang-format on
  static_assert(std::size(kNames) == static_cast<std::size_t>(AnalyticsEvents::AppsFlyerConversionData) + 1);
  // The cast to an unsigned type turns a negative value into a huge index, so one comparison
  // rejects both ends: -1 answers an empty name just as a value past the table does.
  const auto index = static_cast<std::size_t>(event);
  return index < std::size(kNames) ? kNames[index] : "";
}

void TriggerAnalyticsEventCmd::Execute(AnalyticsEvents event, Tracking::SharedPayload payload) {
  const std::string name(AnalyticsEventsLutQry::GetEnumStringValue(event));
  // An event without a name is dropped silently. As name is a std::string, this call picks the
  // overload below and does not recurse.
  if (!name.empty()) Execute(name, std::move(payload));
}

// Logs the name as given, without looking it up in the table, so a misspelt one goes out
// unnoticed.
void TriggerAnalyticsEventCmd::Execute(std::string name, Tracking::SharedPayload payload) {
  SDK::Analytics().LogEvent(std::move(name), std::move(payload));
}

void TriggerScreenShownEventCmd::Execute(const std::string& sceneName, const std::string& argumentType,
                                         const std::string& argumentValue, const std::string& screenName) {
  // A screenName that is given replaces the scene's name, and either one is mapped to its event
  // name before use.
  const std::string screen = AnalyticsState::SceneNameToEventName(screenName.empty() ? sceneName : screenName);
  JsonObject payload;
  // The key is left out altogether when debug was not used, and its value is the text "True", not
  // a boolean.
  if (GameStates::Get().DidUseDebug) payload["didUseDebug"] = "True";
  payload["source"] = screen;
  // Compares the mapped name, so a change to what SceneNameToEventName answers for this screen
  // would lose the puzzle's id.
  if (screen == "iq_puzzle") payload["iqPuzzleId"] = IQPuzzleConfigState::Get().IqPuzzleConfigUrl;
  SDK::Analytics().LogEvent({.Name = Names::ScreenShown,
                             .GameType = AnalyticsState::GameType(),
                             .ScreenName = screen,
                             .ArgumentType = UnlessEmpty(argumentType),
                             .ArgumentValue = UnlessEmpty(argumentValue),
                             .Payload = std::move(payload)});
}

void TriggerScreenInteractionEventCmd::Execute(const std::string& argumentType, const std::string& argumentValue,
                                               const std::string& sceneName) {
  // The scene's name goes on as it stands, unlike in the screen-shown event, which maps it first.
  SDK::Analytics().LogEvent(Names::ScreenInteraction, argumentType, argumentValue, {}, sceneName);
}

// Called with a moment, it logs only if that is the one this component is set to, so one component
// serves one moment.
void TriggerAnalyticsEventCtrl::GenerateOn(TrigggerOn moment) const {
  if (moment == triggerOn) GenerateEvent();
}

void TriggerAnalyticsEventCtrl::GenerateEvent() const {
  // An event that comes before the SDK is ready is lost, not kept for later.
  if (!SDK::Initialized()) return;
  // The two commands take the screen at opposite ends, last here and first for ScreenShown; all
  // are strings, so the compiler would not notice a mix-up. Other events ignore the screen and
  // argument fields.
  if (analyticsEvent == AnalyticsEvents::ScreenInteraction)
    TriggerScreenInteractionEventCmd::Execute(argumentType, argumentValue, screenName);
  else if (analyticsEvent == AnalyticsEvents::ScreenShown)
    TriggerScreenShownEventCmd::Execute(screenName, argumentType, argumentValue);
  else
    TriggerAnalyticsEventCmd::Execute(analyticsEvent);
}

}  // namespace Kestrel
