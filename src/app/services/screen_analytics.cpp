/*
 * Builds the events for screens, settings, journey milestones and downloads, and logs them through
 * the analytics kit. Screens that pass through ShowScreen form a chain: each sends the stored
 * previous screen as its source and then stores its own name, so the order of the calls decides
 * what the next event says. The end, win and journey pop-up events name a fixed source and log
 * directly, which leaves the chain untouched. The settings events leave it untouched as well.
 */
#include "app/services/screen_analytics.h"

#include "engine/ui/controls.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_states.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "shared/content/download_orchestrator.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

namespace Names = Corvane::AnalyticEvents;
using Corvane::SDK;
using Tracking::Label;

constexpr const char* kJourney = "Journey";

// A missing id becomes empty text, so an argument built from it is still sent, only without a
// value.
std::string TextOf(std::optional<int> id) { return id ? ToText(*id) : ""; }
std::string BankId() { return TextOf(GetCurrentLevelBankIdQry::Execute()); }

// The screen names the previous one as its source, and takes its place.
void ShowScreen(const char* screen, std::string gameType, Label argumentType = {}, Label argumentValue = {}) {
  SDK::Analytics().LogEvent({.Name = Names::ScreenShown,
                             .GameType = std::move(gameType),
                             .ScreenName = screen,
                             .ArgumentType = std::move(argumentType),
                             .ArgumentValue = std::move(argumentValue),
                             .Payload = JsonObject{{"source", AnalyticsState::Get().PreviousScreenShown}}});
  // This must follow the log call. If the name were stored first, each screen would report itself
  // as its own source.
  SetPreviousScreenNameCmd::Execute(screen);
}

void SendSettingsEvent(const char* name, Label gameType, Label argumentType = {}, Label argumentValue = {}) {
  SDK::Analytics().LogEvent({.Name = name,
                             .GameType = std::move(gameType),
                             .ScreenName = AnalyticsState::ScreenNameSettings,
                             .ArgumentType = std::move(argumentType),
                             .ArgumentValue = std::move(argumentValue),
                             .Payload = JsonObject()});
}

void SendJourneyMilestone(const char* name) {
  JsonObject payload;
  // Without a bank id the key is left out of the payload altogether, while a missing event id is
  // still sent as empty text.
  if (GetCurrentLevelBankIdQry::Execute()) payload["level_bank_id"] = BankId();
  SDK::Analytics().LogEvent({.Name = name,
                             .GameType = kJourney,
                             .ArgumentType = "event_id",
                             .ArgumentValue = TextOf(GetCurrentEventIdQry::Execute()),
                             .Payload = std::move(payload)});
}

}  // namespace

void ReportGameEndScreen(std::string screenName) {
  // The stored previous screen is neither read nor replaced here, so the next screen that goes
  // through ShowScreen does not name this one as its source.
  SDK::Analytics().LogEvent({.Name = Names::ScreenShown,
                             .GameType = AnalyticsState::GameType(),
                             .ScreenName = std::move(screenName),
                             .ArgumentType = "type",
                             .ArgumentValue = "high_score",
                             .Payload = JsonObject{{"source", AnalyticsState::ScreenNameGame}}});
}

void ReportGameWinScreen() {
  // The value under "event_id" is the level bank id here, whereas SendJourneyMilestone puts the
  // current event id under the same name.
  SDK::Analytics().LogEvent({.Name = Names::ScreenShown,
                             .GameType = AnalyticsState::GameType(),
                             .ScreenName = "Game_Win",
                             .ArgumentType = "event_id",
                             .ArgumentValue = BankId(),
                             .Payload = JsonObject{{"source", AnalyticsState::ScreenNameGame}}});
}

void TriggerScreenShownGameCtrl::OnStart() {
  ShowScreen(AnalyticsState::ScreenNameGame, AnalyticsState::GameType());
  // The event above has gone out under the game's screen name, and ShowScreen has stored that
  // name. In a tutorial it is replaced, so that the next screen names the tutorial as its source.
  if (GameStates::Get().GameMode() == GameModes::Tutorial)
    SetPreviousScreenNameCmd::Execute(AnalyticsState::ScreenNameTutorial);
}

void TriggerScreenShownMainMenuHomeBtnCtrl::OnStart() {
  // The source comes from the scene that was left, not from the last screen shown, which may have
  // been a pop-up within that scene.
  TriggerEvent(AnalyticsState::SceneNameToEventName(SceneState::Get().PreviousSceneName));
}

void TriggerScreenShownMainMenuHomeBtnCtrl::TriggerEvent(std::string sourceName) const {
  if (sourceName.empty()) return;
  // ShowScreen takes its source from the stored name, so the given source has to be stored before
  // the call. Afterwards the main menu's own name stands there.
  SetPreviousScreenNameCmd::Execute(std::move(sourceName));
  ShowScreen(AnalyticsState::ScreenNameMainMenu, AnalyticsState::GameType());
}

void TriggerScreenShownMainMenuClassicBtnCtrl::TriggerEvent() const {
  // The game type is fixed to the Classic mode's name and does not depend on what
  // AnalyticsState::GameType() returns at the time of the tap.
  ShowScreen(AnalyticsState::ScreenNameClassic, EnumName(GameModes::Classic));
}

void TriggerScreenShownMainMenuDailyBtnCtrl::TriggerEvent() const {
  ShowScreen(AnalyticsState::ScreenNameDaily, AnalyticsState::GameType());
}

void TriggerScreenShownJourneyAwardsCtrl::TriggerEvent() const {
  ShowScreen(AnalyticsState::ScreenNameJourneyAwards, kJourney, "event_id", BankId());
}

void TriggerScreenShownJourneyPopupCtrl::TriggerEvent() const {
  // The source and the screen behind the pop-up are constants, so the event reads the same
  // wherever it is fired from. As it bypasses ShowScreen, a screen opened after the pop-up still
  // names the one before it.
  SDK::Analytics().LogEvent({.Name = Names::ScreenShown,
                             .GameType = kJourney,
                             .ScreenName = AnalyticsState::ScreenNameJourneyPopup,
                             .ArgumentType = "event_id",
                             .ArgumentValue = BankId(),
                             .Payload = JsonObject{{"details", "start"},
                                                   {"screen_displayed", AnalyticsState::ScreenNameJourney},
                                                   {"source", AnalyticsState::ScreenNameClassic}}});
}

void TriggerSettingsAnalyticsEventCtrl::OnCreate() {
  // The callback keeps the bare pointer to the setting's name beyond the end of OnCreate. That
  // holds for string literals, which live as long as the program; the text of a temporary string
  // would be gone by the first change.
  const auto reportChanges = [this](const Handle<Toggle>& toggle, const char* setting) {
    if (!toggle) return;
    toggle->OnValueChanged.Subscribe(*this,
                                     [this, setting](bool on) { GenerateChangeEvent(setting, on ? "on" : "off"); });
  };
  reportChanges(tglSound, "sound");
  reportChanges(tglMusic, "music");
  reportChanges(tglVoice, "voice");
  reportChanges(tglVibration, "vibration");

  // Clicks share one argument type and differ in the value, while a toggle sends its setting as
  // the type. A tap on home gives the screen-element type with "home"; switching the sound off
  // gives "sound" with "off".
  const auto reportClicks = [this](const Handle<Button>& button, const char* element) {
    if (!button) return;
    button->OnClicked.Subscribe(
        *this, [this, element] { GenerateInteractionEvent(AnalyticsState::ArgumentType_ScreenElement, element); });
  };
  reportClicks(btnHome, "home");
  reportClicks(btnRestart, "restart");
  reportClicks(btnHelp, "help");
  reportClicks(btnReview, "review");
  reportClicks(btnPrivacy, "privacy");
  reportClicks(btnTc, "t&c");
}

// Opening is reported without a game type, unlike the other settings events.
void TriggerSettingsAnalyticsEventCtrl::GenerateOpenEvent() const { SendSettingsEvent(Names::SettingsOpen, {}); }

void TriggerSettingsAnalyticsEventCtrl::GenerateCloseEvent() const {
  SendSettingsEvent(Names::SettingsClose, AnalyticsState::GameType());
}

void TriggerSettingsAnalyticsEventCtrl::GenerateInteractionEvent(const std::string& argumentType,
                                                                 const std::string& argumentValue) const {
  SendSettingsEvent(Names::ScreenInteraction, AnalyticsState::GameType(), argumentType, argumentValue);
}

void TriggerSettingsAnalyticsEventCtrl::GenerateChangeEvent(const std::string& argumentType,
                                                            const std::string& argumentValue) const {
  SendSettingsEvent(Names::SettingsChange, AnalyticsState::GameType(), argumentType, argumentValue);
}

void TriggerGameDiscontinueEventCtrl::TriggerEvent() const {
  // Nothing is reported when no shape bank exists.
  if (auto* bank = ShapeBankCtrl::Instance()) bank->TriggerGameEndEvent(false);
}

void TriggerEventStartCmd::Execute() { SendJourneyMilestone("Event_Start"); }

void TriggerEventCompleteCmd::Execute() {
  // HasMoreLevels is asked at the moment of the call, so the progress must be up to date before
  // this runs. It can be called after any level and stays silent while levels remain.
  if (!JourneyState::HasMoreLevels()) SendJourneyMilestone("Event_Complete");
}

void TriggerReceiveRewardEventCmd::Execute() {
  // The reward is always one medallion, with the level bank id as its subtype, and the amount is
  // sent as text.
  SDK::Analytics().LogEvent(
      {.Name = "Receive_Reward",
       .GameType = kJourney,
       .ScreenName = AnalyticsState::ScreenNameJourneyAwards,
       .ArgumentType = "reason",
       .ArgumentValue = "event",
       .Payload = JsonObject{{"reward_subtype", BankId()}, {"reward_type", "Medallion"}, {"amount", "1"}}});
}

void TriggerDownloadEventCmd::Execute(const HttpReqHandler& request) {
  // Building the payload is inside the try as well as sending it, so a failure in either is logged
  // and does not disturb the code that handles the request.
  try {
    // The source goes under "assetBundleId" for an asset bundle and under "url" for any other
    // request, so an event has one of the two keys and never both.
    JsonObject payload{{"isAssetBundle", request.IsAssetBundle()},
                       {request.IsAssetBundle() ? "assetBundleId" : "url", request.DownloadSource()},
                       {"state", EnumName(request.HttpReqState)},
                       {"attempts", request.Attempts},
                       {"priority", request.Priority},
                       {"elapsedTime", request.ElapsedTime},
                       {"didTimeout", request.DidTimeout()}};
    // The key is present only when there is an error text.
    if (!request.Error.empty()) payload["reqError"] = request.Error;
    SDK::Analytics().LogEvent({.Name = "DownloadReq", .Payload = std::move(payload)});
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[Execute] -> {}", error.what()), LogContext::TriggerDownloadEventCmd);
  }
}

}  // namespace Kestrel
