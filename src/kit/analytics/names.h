// The names of screens and events that all of the maker's games share. A mask's "{0}" is for the caller to fill.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

namespace ScreenNames {
// These are pointers to text, so == between two of them compares addresses. Compare the contents
// instead, for example through std::string_view.
inline constexpr const char* Game = "Game_Screen";
inline constexpr const char* AppStart = "App_Start";
inline constexpr const char* Splash = "Splash_Screen";
// This text and "Game_End" below also occur among the event names, as AnalyticEvents::GameStart
// and GameEnded. The text alone does not tell a screen from an event, so keep the namespace in
// view when passing one on.
inline constexpr const char* GameStart = "Game_Start";
inline constexpr const char* GameEndScreen = "Game_End";
inline constexpr const char* DailyChallengeCalendar = "Daily_Challenge_Calendar";
inline constexpr const char* Notification = "Notification";
inline constexpr const char* Settings = "Settings";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* TutorialPowerUp = "Tutorial_Power_Up";
// The constant's name is not always a guide to its text: Stats reads "Statistics", LanguagePopup
// "Language_Menu" and ProgressionEventMap just "Map". Search recorded data for the text, not for
// the constant.
inline constexpr const char* Stats = "Statistics";
inline constexpr const char* DailyChallengeTasks = "Daily_Challenge_Tasks";
inline constexpr const char* Lobby = "Lobby";
inline constexpr const char* Tasks = "Tasks";
inline constexpr const char* GDPR = "GDPR";
inline constexpr const char* AllowNotifications = "Allow_Notifications";
inline constexpr const char* GameInsights = "Game_Insights";
inline constexpr const char* LanguagePopup = "Language_Menu";
inline constexpr const char* DailyChallengeTutorial = "Daily_Challenge_Tutorial";
inline constexpr const char* IAPStore = "IAP_Store";
inline constexpr const char* ProgressionEventMap = "Map";
inline constexpr const char* AwardCollection = "Award_Collection";
inline constexpr const char* GameReset = "Game_Reset";
inline constexpr const char* GameEndOptions = "Game_End_Options";
inline constexpr const char* DailyBonus = "Daily_Bonus";
inline constexpr const char* ChooseLevel = "Choose_Level";
inline constexpr const char* NotEnoughVC = "Not_Enough_VC";
inline constexpr const char* UnlockPopup = "Unlock_Popup";
// Three other screens begin with this same text: the calendar, the tasks and the tutorial. Match
// the whole name, since a test for the prefix would count those as well.
inline constexpr const char* DailyChallenge = "Daily_Challenge";
inline constexpr const char* Customisation = "Customisation";
inline constexpr const char* IDFA = "IDFA";
inline constexpr const char* RateUs = "Rate_Us";
}  // namespace ScreenNames

namespace AnalyticEvents {
// None of the names in this list has a space, hyphen or square bracket, so
// FirebaseAnalyticsTracker::AdaptedName leaves them as they are, and an allow-list entry equals
// the name that is sent. A new name should keep to this.
inline constexpr const char* AppUpdate = "App_Update";
inline constexpr const char* AppStartTime = "App_Start_Time";
inline constexpr const char* AppStartTimeFirst = "App_Start_Time_First";
inline constexpr const char* AppFirstOpen = "App_First_Open";
inline constexpr const char* AppReset = "App_Reset";
inline constexpr const char* SessionStart = "Session_Start";
inline constexpr const char* SessionEnd = "Session_End";
inline constexpr const char* SessionResume = "Session_Resume";
inline constexpr const char* AdManagerInitialized = "Ad_Manager_Initialized";
// Written without underscores, unlike its neighbours. The allow-list compares names exactly, so
// "Remote_Config_Fetched" would not match it.
inline constexpr const char* RemoteConfigFetched = "RemoteConfigFetched";
inline constexpr const char* ScreenShown = "Screen_Shown";
inline constexpr const char* ScreenInteraction = "Screen_Interaction";
inline constexpr const char* CurrencyTransaction = "Currency_Transaction";
inline constexpr const char* CurrencyBalance = "Currency_Balance";
inline constexpr const char* ItemTransaction = "Item_Transaction";
inline constexpr const char* NewGameStartAll = "NewGameStart_All";
inline constexpr const char* TutorialStart = "Tutorial_Start";
inline constexpr const char* GameStart = "Game_Start";
inline constexpr const char* GamePause = "Game_Pause";
inline constexpr const char* GameRestart = "Game_Restart";
inline constexpr const char* GameResume = "Game_Resume";
// The number follows directly: 10 gives "GameCount_Over10". Each filled text is an event name of
// its own, so an allow-list has to name every count that should pass. AdaptedName does not touch
// braces, so an unfilled mask would be sent with "{0}" in it.
inline constexpr const char* GameCountOverMask = "GameCount_Over{0}";
inline constexpr const char* GameLost = "Game_Lost";
inline constexpr const char* GameEnded = "Game_End";
// Filling this with "All" would give "GameWon_All", the same text as GameWonAll, and the two
// events could no longer be told apart.
inline constexpr const char* GameWonMask = "GameWon_{0}";
inline constexpr const char* GameWonAll = "GameWon_All";
// The text says "GameComplete", not "GameWon": a count of 3 gives "GameComplete_3", which a search
// for names starting with "GameWon" misses.
inline constexpr const char* GameWonCountMask = "GameComplete_{0}";
inline constexpr const char* SettingsOpen = "Settings_Open";
inline constexpr const char* SettingsStats = "Settings_Stats";
// The new state is part of the name here, so on and off are separate events and an allow-list
// needs both to show each change.
inline constexpr const char* SettingsMusicOn = "Settings_MusicOn";
inline constexpr const char* SettingsMusicOff = "Settings_MusicOff";
inline constexpr const char* SettingsSoundOn = "Settings_SoundOn";
inline constexpr const char* SettingsSoundOff = "Settings_SoundOff";
inline constexpr const char* SettingsChange = "Settings_Change";
inline constexpr const char* SettingsClose = "Settings_Close";
inline constexpr const char* StoreOpen = "Store_Open";
// The purchase names starting with "Store_" and those starting with "IAP_" further down are
// separate events, so a count of one family says nothing about the other.
inline constexpr const char* StoreProductPurchaseStarted = "Store_Product_Purchase_Started";
inline constexpr const char* StoreProductPurchaseSuccess = "Store_Product_Purchase_Success";
inline constexpr const char* StoreProductPurchaseFailure = "Store_Product_Purchase_Failure";
inline constexpr const char* HintClick = "Hint_Click";
inline constexpr const char* GDPRConsent = "GDPR_Consent";
inline constexpr const char* GDPRView = "GDPR_View";
inline constexpr const char* RateUsShow = "RateUs_Show";
inline constexpr const char* RateUsYes = "RateUs_Yes";
inline constexpr const char* RateUsNo = "RateUs_No";
inline constexpr const char* RateUsClose = "RateUs_Close";
inline constexpr const char* InviteMail = "Invite_Mail";
inline constexpr const char* InviteMessage = "Invite_Message";
inline constexpr const char* InviteFacebookShare = "Invite_Facebook_Share";
inline constexpr const char* InviteFacebookMessenger = "Invite_Facebook_Messenger";
inline constexpr const char* InvitePasteboard = "Invite_Pasteboard";
inline constexpr const char* InviteWhatsApp = "Invite_WhatsApp";
inline constexpr const char* InviteOther = "Invite_Other";
// At 38 characters this is the longest name here, two below the 40 that AdaptedName keeps. A
// longer name would lose its end, and two names that share their first 40 characters would arrive
// as one event.
inline constexpr const char* PushNotificationPermissionAuthorized = "PushNotification_Permission_Authorized";
inline constexpr const char* PushNotificationPermissionDenied = "PushNotification_Permission_Denied";
inline constexpr const char* PushNotificationOpened = "PushNotification_Opened";
inline constexpr const char* PushNotificationReceived = "PushNotification_Received";
// The negation is on the opposite side from the constants: tracking off is "LAT" and tracking on
// is "NOT_LAT". Swapping them would still compile and would turn the meaning of the data around.
inline constexpr const char* AdTrackingOff = "LAT";
inline constexpr const char* AdTrackingOn = "NOT_LAT";
inline constexpr const char* ATTFlowAppStart = "ATT_Flow_AppStart";
inline constexpr const char* ATTFlowTriggered = "ATT_Flow_Triggered";
inline constexpr const char* IAPInitSuccess = "IAP_Init_Success";
inline constexpr const char* IAPInitFailed = "IAP_Init_Failed";
inline constexpr const char* IAPMakePurchase = "IAP_Make_Purchase";
inline constexpr const char* IAPProcessPurchase = "IAP_Process_Purchase";
inline constexpr const char* IAPPurchaseFailed = "IAP_Purchase_Failed";
inline constexpr const char* SigninStarted = "Signin_Started";
inline constexpr const char* SigninSuccess = "Signin_Success";
inline constexpr const char* SigninFailure = "Signin_Failure";
inline constexpr const char* SignoutStarted = "Signout_Started";
inline constexpr const char* SignoutSuccess = "Signout_Success";
inline constexpr const char* SignoutFailure = "Signout_Failure";
inline constexpr const char* InstallCallCompleted = "Install_Call_Completed";
inline constexpr const char* InstallInitCallCompleted = "Install_Init_Call_Completed";
// This whole text is also the end of "Install_Init_Call_Completed", so a search for it inside
// names finds both events.
inline constexpr const char* InitCallCompleted = "Init_Call_Completed";
inline constexpr const char* GSRequestCompleted = "GS_Request_Completed";
inline constexpr const char* AppsFlyerConversionData = "AF_Conversion_Data";
inline constexpr const char* UserIds = "User_IDs";

// The result matches the endings of the settings names, as in "Settings_MusicOn". It differs from
// a bool put straight into a payload, which FirebaseParameters writes as "True" or "False", so use
// one form throughout for the same field. The pointer is to a literal and stays valid for the
// whole run.
constexpr const char* BoolToString(bool value) { return value ? "On" : "Off"; }
}  // namespace AnalyticEvents

}  // namespace Corvane
