// The events that tell what the player sees and touches, and a few of single features. A screen places one of these
// components and, unless it says that it fires by itself, connects its opening to `TriggerEvent`.
#pragma once

#include "app/services/analytics_state.h"
#include "prelude.h"

namespace Engine {
class Toggle;
}

namespace Kestrel {

struct HttpReqHandler;

// A screen that follows a lost game: the offer to go on, or the results.
void ReportGameEndScreen(std::string screenName);
// The screen of a won level, with the levels file's version.
void ReportGameWinScreen();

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
// What the lobby's daily-mode button reports when it is tapped.
struct TriggerScreenShownMainMenuDailyBtnCtrl : Component {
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

// For a finished request. It never throws.
struct TriggerDownloadEventCmd {
  static void Execute(const HttpReqHandler& request);
};

}  // namespace Kestrel
