// The events that a scene can send by choosing one from a list, and the names of the screens built by the container.
#pragma once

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

namespace ScreenNames {
inline constexpr const char* LiveOpsCreative = "Generic_Popup";
inline constexpr const char* ProfileCreationPopup = "Leaderboard_Profile";
inline constexpr const char* LeaguesInfoPopup = "Leaderboard_Info";
inline constexpr const char* LeaguesStartPopup = "Leaderboard_Start";
inline constexpr const char* LeaguesEndPopup = "Leaderboard_End";
inline constexpr const char* Leaderboard = "Leaderboard";
}  // namespace ScreenNames

}  // namespace Kestrel
