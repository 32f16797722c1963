// The events that a scene can send by choosing one from a list, the component and commands that send them, and the
// names of the screens built by the container. The game's screens report through their own components, so nothing in
// the game places TriggerAnalyticsEventCtrl: it stays for a scene that wants an event without code of its own.
#pragma once

#include "app/services/analytics_state.h"
#include "prelude.h"

namespace Kestrel {

// clang-format off
enum class AnalyticsEvents {
  AppUpdate, AppStartTime, AppStartTimeFirst, AppFirstOpen, AppReset, SessionStart, SessionEnd, SessionResume,
  AdManagerInitialized, RemoteConfigFetched, ScreenShown, ScreenInteraction, CurrencyTransaction, CurrencyBalance,
  ItemTransaction, AdCallInterstitial, AdCallRewarded, AdsDisabled, AdCheck, AdCallFailNoAdToShowInterstitial,
  AdCallFailNoAdToShowRewarded, AdCallFailStillLoadingInterstitial, AdCallFailStillLoadingRewarded,
  AdCallFailNotInitializedInterstitial, AdCallFailNotInitializedRewarded, AdCallFailNotEnabledInterstitial,
  AdCallFailNotEnabledRewarded, AdCallSuccessInterstitial, AdCallSuccessRewarded, AdRequestInterstitial,
  AdRequestRewarded, AdRequestSuccessInterstitial, AdRequestSuccessRewarded, AdRequestFailedToLoadInterstitial,
  AdRequestFailedToLoadRewarded, AdFailedToDisplayInterstitial, AdFailedToDisplayRewarded, AdClickInterstitial,
  AdClickNative, AdClickBanner, AdClickRewarded, AdImpressionInterstitial, AdImpressionBanner, AdImpressionNative,
  AdImpressionRewarded, AdImpression, AdCloseInterstitial, AdCloseRewarded, AdExpiredInterstitial, AdExpiredRewarded,
  AdBlockerClick, NewGameStartAll, TutorialStart, GameStart, GamePause, GameRestart, GameResume, GameCountOverMask,
  GameLost, GameEnded, GameWonMask, GameWonAll, GameWonCountMask, SettingsOpen, SettingsStats, SettingsMusicOn,
  SettingsMusicOff, SettingsSoundOn, SettingsSoundOff, SettingsChange, SettingsClose, StoreOpen,
  StoreProductPurchaseStarted, StoreProductPurchaseSuccess, StoreProductPurchaseFailure, HintClick, GDPRConsent,
  GDPRView, RateUsShow, RateUsYes, RateUsNo, RateUsClose, InviteMail, InviteMessage, InviteFacebookShare,
  InviteFacebookMessenger, InvitePasteboard, InviteWhatsApp, InviteOther, PushNotificationPermissionAuthorized,
  PushNotificationPermissionDenied, PushNotificationOpened, PushNotificationReceived, AdTrackingOff, AdTrackingOn,
  ATTFlowAppStart, ATTFlowTriggered, IAPInitSuccess, IAPInitFailed, IAPMakePurchase, IAPProcessPurchase,
  IAPPurchaseFailed, SigninStarted, SigninSuccess, SigninFailure, SignoutStarted, SignoutSuccess, SignoutFailure,
  AssetBundleLoad, AssetBundleDelete, InstallCallCompleted, InstallInitCallCompleted, InitCallCompleted,
  GSRequestCompleted, AppsFlyerConversionData,
};
// clang-format on

struct AnalyticsEventsLutQry {
  // Empty for a value that is not in the list. The masks keep their "{0}".
  static std::string_view GetEnumStringValue(AnalyticsEvents event);
};

struct TriggerAnalyticsEventCmd {
  static void Execute(AnalyticsEvents event, Tracking::SharedPayload payload = {});
  static void Execute(std::string name, Tracking::SharedPayload payload = {});
};

// The scene stands in for an empty screen name. It leaves the previous screen as it is.
struct TriggerScreenShownEventCmd {
  static void Execute(const std::string& sceneName, const std::string& argumentType, const std::string& argumentValue,
                      const std::string& screenName = "");
};
struct TriggerScreenInteractionEventCmd {
  static void Execute(const std::string& argumentType, const std::string& argumentValue, const std::string& sceneName);
};

enum class TrigggerOn { Create, Enable, Disable, Destroy, Start, Manual, NotUsed };

// Sends one event of the catalogue at the chosen moment of its life, if the kit has started by then.
class TriggerAnalyticsEventCtrl : public Component {
 public:
  TrigggerOn triggerOn = TrigggerOn::Start;
  AnalyticsEvents analyticsEvent = AnalyticsEvents::ScreenInteraction;
  std::string argumentType, argumentValue, screenName;  // Of the two screen events.

  void GenerateEvent() const;

 private:
  void OnCreate() override { GenerateOn(TrigggerOn::Create); }
  void OnEnable() override { GenerateOn(TrigggerOn::Enable); }
  void OnStart() override { GenerateOn(TrigggerOn::Start); }
  void OnDisable() override { GenerateOn(TrigggerOn::Disable); }
  void OnDestroy() override { GenerateOn(TrigggerOn::Destroy); }
  void GenerateOn(TrigggerOn moment) const;
};

namespace ScreenNames {
inline constexpr const char* LiveOpsCreative = "Generic_Popup";
inline constexpr const char* ProfileCreationPopup = "Leaderboard_Profile";
inline constexpr const char* LeaguesInfoPopup = "Leaderboard_Info";
inline constexpr const char* LeaguesStartPopup = "Leaderboard_Start";
inline constexpr const char* LeaguesEndPopup = "Leaderboard_End";
inline constexpr const char* Leaderboard = "Leaderboard";
}  // namespace ScreenNames

}  // namespace Kestrel
