/*
 * Runs each event through the processors in the order they were added, then hands the result to
 * the trackers that have started. The convenience forms build a Tracking::Event and end in the one
 * LogEvent that does this dispatch. Init starts the trackers before it sets up session handling,
 * whose three events it raises again as its own. The round id lives in Preferences between events,
 * while the test log is a static list shared by all AltTesterTracker objects.
 */
#include "kit/analytics/analytics.h"

#include "engine/io/preferences.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/analytics/corvane_analytics_tracker.h"
#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/analytics/names.h"
#include "kit/analytics/sessions.h"
#include "kit/core/lifecycle.h"

namespace Corvane {
namespace {

struct AltTesterLog : StaticState<AltTesterLog> {
  std::vector<std::string> events;
};

}  // namespace

Analytics& SDK::Analytics() { return SDKCore::Service<Corvane::Analytics>(); }

Json Tracking::Event::AsJson() const {
  return JsonObject{{"Name", Name},
                    {"GameType", ToJson(GameType)},
                    {"ScreenName", ToJson(ScreenName)},
                    {"ArgumentType", ToJson(ArgumentType)},
                    {"ArgumentValue", ToJson(ArgumentValue)},
                    {"Subgame", ToJson(Subgame)},
                    {"Payload", Payload ? Json(*Payload) : Json()}};
}

// The texts stand in the order of the enum, so Continue, which is 2, gives "continue". A new enum
// value needs its text at the same position. A negative value turns into a huge index and throws
// as well.
std::string ToAnalyticsString(GameStartType value) {
  static constexpr std::array kTexts{"new", "replay", "continue", "play_on"};
  const auto index = static_cast<std::size_t>(value);
  if (index >= kTexts.size()) throw std::out_of_range("value");
  return kTexts[index];
}

// The own backend's comes first: a tracker that throws ends the dispatch of that event.
Analytics::Trackers Analytics::SetupTrackerList() {
  return {std::make_shared<CorvaneAnalyticsTracker>(), std::make_shared<FirebaseAnalyticsTracker>(),
          std::make_shared<AppsFlyerAnalyticsTracker>(), std::make_shared<AdjustAnalyticsTracker>()};
}

void Analytics::Init() {
  // Goes in before the trackers start, because a tracker's Init may add a processor of its own, as
  // AppsFlyerManager does, and that one then sees events with the round id already handled.
  AddEventProcessor(std::make_shared<GameRoundIdEventProcessor>());

  // A list given through SetTrackers counts even when it is empty, which leaves the app with no
  // trackers.
  if (!trackersToInit_) trackersToInit_ = SetupTrackerList();
  for (const auto& tracker : *trackersToInit_) {
    Tracking::AnalyticsTracker& starting = *tracker;
    try {
      starting.Init();
      // Reached only if Init did not throw. An event logged while the trackers are still starting
      // goes only to those already in this list.
      trackers_.push_back(tracker);
    } catch (const std::exception&) {
      SDK::Logger().Error("[CRVSDK][Analytics] Exception during {} initialization", TypeName(typeid(starting)));
      SDK::Logger().Exception();
    }
  }

  SessionHelper = std::make_shared<AnalyticsSessionHelper>(TimeProvider::System());
  sessionTracker_ = std::make_shared<AnalyticsSessionTracker>(*SessionHelper, *this);
  SessionHelper->Init();
  SessionHelper->CheckForSessionRestart(true);

  // Subscribed after the first restart check, so what SessionHelper raises during the two calls
  // above is not passed on.
  SessionHelper->SessionStarted.Subscribe(*this, [this] { SessionStarted.Raise(); });
  SessionHelper->SessionResumed.Subscribe(*this, [this] { SessionResumed.Raise(); });
  SessionHelper->SessionEnded.Subscribe(*this, [this] { SessionEnded.Raise(); });
}

void Analytics::AddEventProcessor(std::shared_ptr<Tracking::IAnalyticsEventProcessor> processor) {
  processors_.push_back(std::move(processor));
}

// The dispatch that the other forms end in. Processors run even while there are no trackers, so
// what they store stays stored. They don't see the custom timestamp, which goes to the trackers
// beside the event.
void Analytics::LogEvent(Tracking::Event event, std::optional<DateTime> customTimestamp) {
  // By index, since a processor may add another.
  for (std::size_t i = 0; i < processors_.size(); ++i) event = processors_[i]->ProcessEvent(std::move(event));
  for (const auto& tracker : trackers_) tracker->LogEvent(event, customTimestamp);
}

void Analytics::LogEvent(std::string name, Payload payload, std::optional<DateTime> customTimestamp) {
  LogEvent(std::move(name), {}, {}, GameType, {}, std::move(payload), customTimestamp);
}

void Analytics::LogEvent(std::string name, Label argumentType, Label argumentValue, Payload payload) {
  LogEvent(std::move(name), std::move(argumentType), std::move(argumentValue), GameType, {}, std::move(payload));
}

void Analytics::LogEvent(std::string name, Label argumentType, Label argumentValue, Label gameType, Label screenName,
                         Payload payload, std::optional<DateTime> customTimestamp) {
  // Filled by position, and the record's order differs from the parameters': game type and screen
  // come before the argument pair. Swapped labels would still compile.
  LogEvent(Tracking::Event{std::move(name), std::move(gameType), std::move(screenName), std::move(argumentType),
                           std::move(argumentValue), Subgame, std::move(payload)},
           customTimestamp);
}

// Every start type logs the same event name, so a "continue" or "play_on" also begins a new round
// id.
void Analytics::LogGameStart(GameStartType type, Label screenName, Payload payload) {
  LogEvent(AnalyticEvents::GameStart, "game_start_type", ToAnalyticsString(type), GameType, std::move(screenName),
           std::move(payload));
}

void Analytics::LogGameEnd(GameEndReason reason, Label screenName, Payload payload) {
  LogEvent(AnalyticEvents::GameEnded, "reason", ToAnalyticsString(reason), GameType, std::move(screenName),
           std::move(payload));
}

void Analytics::LogScreenShown(Label screenName, Label argumentType, Label argumentValue, Payload payload) {
  LogScreenShown({AnalyticEvents::ScreenShown, GameType, std::move(screenName), std::move(argumentType),
                  std::move(argumentValue), Subgame, std::move(payload)});
}

void Analytics::LogScreenShown(Tracking::Event event) {
  // Set before the dispatch, so processors and trackers already find the new screen here. An event
  // without a screen name clears it.
  LastShownScreenName = event.ScreenName;
  event.Name = AnalyticEvents::ScreenShown;
  LogEvent(std::move(event));
}

Tracking::Event GameRoundIdEventProcessor::ProcessEvent(Tracking::Event event) {
  // A second start without an end in between simply replaces the id.
  if (event.Name == AnalyticEvents::GameStart) Preferences::SetString(PreferencesKey, NewGuid());
  if (const std::string id = Preferences::GetString(PreferencesKey); !id.empty()) {
    if (!event.Payload) event.Payload = JsonObject();
    event.Payload->insert_or_assign("game_round_id", id);
  }
  // Comes after the id was attached, so the end event still carries the id of its round.
  if (event.Name == AnalyticEvents::GameEnded) Preferences::SetString(PreferencesKey, "");
  return event;
}

// Hands over the list and leaves an empty one behind, so each event is returned once.
std::vector<std::string> AltTesterTracker::GetLoggedEvents() { return std::exchange(AltTesterLog::Get().events, {}); }

void AltTesterTracker::LogEventImplementation(Tracking::Event event, std::optional<DateTime>) {
  AltTesterLog::Get().events.push_back(event.AsJson().Dump());
}

}  // namespace Corvane
