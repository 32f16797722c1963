// The kit's start-up pop-ups: consent, tracking permission, push permission and the store's rating prompt. Each shows
// only when its remote trigger holds and its question is still open.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/core/popup_manager.h"
#include "prelude.h"

namespace Corvane {

// The consent platform's form, and what its last answer grants.
struct GoogleCMP : StaticState<GoogleCMP> {
  static bool ValidateIntegration();
  static bool ConsentRequired();
  static Task<> ShowPopup();
  // 0 for a string that is missing or malformed.
  static int TCStringPurposesConsentsCount();
  static bool TCStringHasConsent() { return TCStringPurposesConsentsCount() > 0; }

  std::string TCString;
};

}  // namespace Corvane

namespace Corvane::Popups {

// Learns from each start-up response whether consent rules apply. It shows nothing itself: a game overrides Show. Any
// stored status, given or refused, keeps it away for good.
class GDPRPopup : public Popup {
 public:
  static constexpr std::string_view AppliesForGDPRPrefsKey = "CRV_PopupManager_AppliesForGDPR";

  GDPRPopup();
  static bool AppliesForGDPR();
  bool IncrementAppStartCount() override { return AppliesForGDPR(); }
  bool ShouldShow(TriggerCondition condition) override;
};

struct GoogleCMPPopup : Popup {
  GoogleCMPPopup() : Popup("Google_CMP") {}
  bool IncrementAppStartCount() override { return Popup::IncrementAppStartCount() && GoogleCMP::ConsentRequired(); }
  bool ShouldShow(TriggerCondition condition) override;
  Task<> Show(std::string source) override;
};

// An explainer, a look-alike of the system's prompt and then the prompt itself, each if the server switches it on and
// only while the user accepts.
struct IDFAPopup : Popup {
  IDFAPopup() : Popup("IDFA") {}
  bool ResetAppStartCount() override { return true; }
  bool ShouldShow(TriggerCondition condition) override;
  Task<> Show(std::string source) override;
};

struct PushNotificationsPopup : Popup {
  PushNotificationsPopup() : Popup("Allow_Notifications") {}
  bool ShouldShow(TriggerCondition condition) override;
  Task<> Show(std::string source) override;
  // A game may put a question of its own before the system's.
  virtual Task<bool> ShowPreemptivePopup() { return CompletedTask(true); }
};

// Offers the system's settings to a user who has refused notifications.
struct PushNotificationsOptInRetryPopup : Popup {
  PushNotificationsOptInRetryPopup() : Popup("PushNotifications_Retry_OptIn") {}
  bool ShouldShow(TriggerCondition condition) override;
  Task<> Show(std::string source) override;
};

struct RateUsPopup : Popup {
  RateUsPopup() : Popup("Rate_Us") {}
  Task<> Show(std::string source) override;
};

struct LocalizationHelper {
  // The text of the term that the server names, else of the default term, else empty.
  static std::string GetLocalizedString(std::string_view defaultKey, std::string_view remoteKey = "");
  static std::string GetLocalizedStringWithDefaultValue(std::string_view defaultKey, std::string defaultValue,
                                                        std::string_view remoteKey = "");
};

}  // namespace Corvane::Popups
