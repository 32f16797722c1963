// The events that tell what the player sees and touches, and a few of single features. A screen places one of these
// components and, unless it says that it fires by itself, connects its opening to `TriggerEvent`.
#pragma once

#include "app/services/analytics_catalogue.h"
#include "app/services/analytics_state.h"
#include "prelude.h"

namespace Engine {
class Toggle;
}

namespace Kestrel {

struct HttpReqHandler;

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

// A screen that follows a lost game: the offer to go on, or the results.
void ReportGameEndScreen(std::string screenName);
// The screen of a won level, with the levels file's version.
void ReportGameWinScreen();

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

// Fires by itself.
class TriggerScreenShownGameCtrl : public Component {
  void OnStart() override;
};

// Fires by itself too, with the previous scene as its source.
class TriggerScreenShownMainMenuHomeBtnCtrl : public Component {
 public:
  void TriggerEvent() const { TriggerEvent(AnalyticsState::Get().PreviousScreenShown); }
  // Nothing for an empty source.
  void TriggerEvent(std::string sourceName) const;

 private:
  void OnStart() override;
};

struct TriggerScreenShownMainMenuClassicBtnCtrl : Component {
  void TriggerEvent() const;
};
struct TriggerScreenShownMainMenuDailyBtnCtrl : Component {
  void TriggerEvent() const;
};
struct TriggerScreenShownJourneyCtrl : Component {
  void TriggerEvent() const;
};
struct TriggerScreenShownJourneyAwardsCtrl : Component {
  void TriggerEvent() const;
};
struct TriggerScreenShownJourneyPopupCtrl : Component {
  void TriggerEvent() const;
};

// Reports the controls that it is given; each is optional.
class TriggerSettingsAnalyticsEventCtrl : public Component {
 public:
  Handle<Toggle> tglSound, tglMusic, tglVoice, tglVibration;
  Handle<Button> btnHome, btnRestart, btnHelp, btnReview, btnPrivacy, btnTc;

  void GenerateOpenEvent() const;
  void GenerateCloseEvent() const;
  void GenerateInteractionEvent(const std::string& argumentType, const std::string& argumentValue) const;
  void GenerateChangeEvent(const std::string& argumentType, const std::string& argumentValue) const;

 private:
  void OnCreate() override;
};

// Reports the game on the board as discontinued, at once and not through the queue.
struct TriggerGameDiscontinueEventCtrl : Component {
  void TriggerEvent() const;
};

// The milestones of a journey.
struct TriggerEventStartCmd {
  static void Execute();
};
struct TriggerEventEndCmd {
  static void Execute();
};
struct TriggerEventCompleteCmd {
  // Only once no level is left.
  static void Execute();
};
struct TriggerReceiveRewardEventCmd {
  static void Execute();
};
struct TriggerCollectAwardEventCtrl : Component {
  void TriggerEvent() const { TriggerReceiveRewardEventCmd::Execute(); }
};

// The id is not sent.
struct TriggerPushNotificationOpenedCmd {
  static void Execute(std::string_view notificationId, Tracking::SharedPayload payload);
};
struct TriggerPushNotificationReceivedCmd {
  static void Execute(std::string_view notificationId, Tracking::SharedPayload payload);
};

// For a finished request. It never throws.
struct TriggerDownloadEventCmd {
  static void Execute(const HttpReqHandler& request);
};

}  // namespace Kestrel
