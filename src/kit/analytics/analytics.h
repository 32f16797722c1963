// The analytics front end, through which the kit and the game log named events. Each passes the processors, which may
// rewrite it, and then goes to every tracker. What either throws reaches the caller; before `Init` events are dropped.
// The kit offers this to games; this game uses it in part.
//
//   SDK::Analytics().LogEvent({.Name = "Settings_Open", .ScreenName = "Settings", .Payload = JsonObject{{"tab", 1}}});
#pragma once

#include "kit/analytics/event.h"
#include "kit/analytics/game_end_reason.h"
#include "kit/core/sdk.h"
#include "prelude.h"

namespace Corvane {

class AnalyticsSessionHelper;
class AnalyticsSessionTracker;

enum class GameStartType { New, Replay, Continue, PlayOn };

// Throws std::out_of_range for a value that is none of the four.
std::string ToAnalyticsString(GameStartType value);
inline std::string ToAnalyticsString(GameEndReason value) { return ToLower(EnumName(value)); }

class Analytics : public Object {
 public:
  using Label = Tracking::Label;
  using Payload = Tracking::SharedPayload;
  using Trackers = std::vector<std::shared_ptr<Tracking::AnalyticsTracker>>;

  // In place of the default ones, if it comes before Init.
  void SetTrackers(Trackers trackers) { trackersToInit_ = std::move(trackers); }
  // A tracker that fails to start is logged and left out.
  void Init();
  void AddEventProcessor(std::shared_ptr<Tracking::IAnalyticsEventProcessor> processor);

  // A record goes as it is. All other forms fill in `Subgame`, and `GameType` unless they take one.
  void LogEvent(Tracking::Event event, std::optional<DateTime> customTimestamp = {});
  void LogEvent(std::string name, Payload payload = {}, std::optional<DateTime> customTimestamp = {});
  void LogEvent(std::string name, Label argumentType, Label argumentValue, Payload payload);
  void LogEvent(std::string name, Label argumentType, Label argumentValue, Label gameType, Label screenName,
                Payload payload = {}, std::optional<DateTime> customTimestamp = {});

  void LogGameStart(GameStartType type, Label screenName, Payload payload = {});
  void LogGameEnd(GameEndReason reason, Label screenName, Payload payload = {});
  void LogScreenShown(Label screenName, Label argumentType, Label argumentValue, Payload payload = {});
  void LogScreenShown(Tracking::Event event);

  Label Subgame, GameType;
  Label LastShownScreenName = "App_Start";
  std::shared_ptr<AnalyticsSessionHelper> SessionHelper;  // Null before Init.
  // For returns from the background. The session that the app starts with raises none of them.
  Event<> SessionStarted, SessionEnded, SessionResumed;

 protected:
  virtual Trackers SetupTrackerList();

 private:
  std::optional<Trackers> trackersToInit_;
  Trackers trackers_;
  std::vector<std::shared_ptr<Tracking::IAnalyticsEventProcessor>> processors_;
  std::shared_ptr<AnalyticsSessionTracker> sessionTracker_;
};

// Gives all events from a "Game_Start" to its "Game_End" the same "game_round_id", also across a restart of the app.
struct GameRoundIdEventProcessor : Tracking::IAnalyticsEventProcessor {
  static constexpr std::string_view PreferencesKey = "CRV_Analytics_GameRoundId";

  Tracking::Event ProcessEvent(Tracking::Event event) override;
};

// Keeps each event as JSON for automated tests of the app, which switch it on through SetTrackers.
class AltTesterTracker : public Tracking::AnalyticsTracker {
 public:
  // Those since the last call.
  static std::vector<std::string> GetLoggedEvents();

 private:
  void LogEventImplementation(Tracking::Event event, std::optional<DateTime>) override;
};

}  // namespace Corvane
