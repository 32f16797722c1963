// What analytics reports about play: the session counters, which are kept in the preferences, and the statistics of
// the running game.
#pragma once

#include "prelude.h"
#include "shared/data/shape.h"

namespace Kestrel {

struct GameRoundStat {
  int moves() const;

  int lineClears = 0, numberOfRevives = 0, maxCombo = 0, fullBoardClears = 0;
  DateTime startTime;  // Of the first placement.
  // Placed shapes by their number of blocks, from 6, and by their number of edges, from 5.
  OrderedMap<int, int> numberOfShapeBlockUsedCount, numberOfEdgesUsedCount;
  OrderedMap<ShapeTypes, int> shapeTypesCount;
  // Banks by how full the board was when they were chosen.
  int banks0To20Percent = 0, banks20To40Percent = 0, banks40To60Percent = 0, banks60To80Percent = 0,
      banks80To100Percent = 0;
  int compFitBanks = 0;
};

struct GameStats : StaticState<GameStats> {
  GameStats();

  void IncrementPlayerSessionsToday();
  // Each count is held at the largest int.
  void IncPlayerTotalPlaySessions(int sessions = 1);
  void IncPlayerTotalClassicPlaySessions();
  void IncPlayerTotalJourneyPlaySessions();

  void ResetCurrentRound() { CurrentRound = {}; }
  void IncShapeBlockStats(int blocks);
  void IncShapeEdgesStats(int edges);
  void UpdateBoardPercentageStats();
  // A type that has been counted never falls below 1. Terminators count as Unplaceable.
  void IncOrDecShapeType(ShapeTypes type, bool increase);
  int GetShapeTypeCount(ShapeTypes type) const;
  void IncCompFitShapes();

  int PlayerTotalPlaySessions, PlayerTotalPlaySessionsToday;
  int PlayerTotalClassicPlaySessions, PlayerTotalJourneyPlaySessions;
  int PlayerSessionsToday;  // Starts of the app.
  GameRoundStat CurrentRound;
};

}  // namespace Kestrel
