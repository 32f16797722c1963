// The events that tell the story of one game: its start, each refill of the bank and its end, with the milestones that
// an installation reports only once. Dashboards depend on the exact keys, odd spellings included, and on which values
// are texts and which are numbers.
#pragma once

#include "app/services/analytics_state.h"
#include "prelude.h"
#include "shared/data/scores.h"

namespace Kestrel {

struct QueueItem;

// Reports a game once, and again for the type "revive". Without a type, it tells how the game was entered. It also
// starts the game's stopwatch.
struct TriggerGameStartEventCmd {
  static void Execute(std::string_view gameStartType = "");
};

// For each refill of the bank.
struct TriggerGameEvent {
  static void Execute();
  // Sets the statistics of the running game, replacing those that the payload has.
  static void GetPayload(JsonObject& payload);
};

struct TriggerGameEndedEventCmd {
  // Without a score, the game is the one being played and its score is the current one.
  static void Execute(const GameEndedEvent& game, std::optional<int> score = {});
};
// A game that was abandoned in the background, as the action queue replays it at the next start; other actions are
// not this one's.
void ReportAbandonedGame(const QueueItem& item);
struct TriggerJourneyGameEndEventCmd {
  static void Execute(bool didWin);
};
struct TriggerJourneyLevelWonEventCmd {
  static void Execute();
};
struct TriggerAppsFlyerGameEndEventCmd {
  // Every value goes as text, and a nested one as JSON.
  static void SendDirectEvent(int gameEndCounter, const JsonObject& payload);
};

// Once for each argument value.
struct TriggerUserFunnelEventCmd {
  static void Execute(const std::string& screenName, const std::string& argumentType, const std::string& argumentValue);
};
struct TriggerUserFunnelFirstGameStartEventCmd {
  static void Execute();
  static std::string GetTriggeredFirstGameStartKey();
};
struct TriggerUserFunnelFirstGameEndEventCmd {
  static void Execute();
};
struct TriggerUserFunnelFirstAdSeenEventCmd {
  static void Execute();
};

// Answers the reports that games raise (gameplay/core/game_reports.h) for the rest of the run, from its start.
class GameReportsAnalytics : public Object, public IStartable {
 public:
  void Start() override;
};

}  // namespace Kestrel
