// What a game reports about itself. The game only raises these; analytics, above it, listens for the whole run, so no
// game file knows what is sent or where. Each is raised at the moment the report was always made, and in that order.
#pragma once

#include "prelude.h"
#include "shared/data/scores.h"

namespace Kestrel {

struct GameReportEvents : StaticState<GameReportEvents> {
  // A game begins, or begins again: "" for a fresh one, "revive" or "powerup".
  Event<std::string> GameStarted;
  Event<> BankRefilled;
  Event<GameEndedEvent> GameEnded;
  // The screen that follows a lost game, by its analytics name.
  Event<std::string> LostScreenShown;
  Event<> WinScreenShown, JourneyLevelWon, JourneyCompleted;
  // The milestones that an installation reports once.
  Event<> FirstGameStarted, FirstGameEnded;
  // What the reports remember of one game is forgotten on both sides of it.
  Event<> BeforeGame, AfterGame;
};

}  // namespace Kestrel
