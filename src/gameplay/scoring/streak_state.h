// The classic engine's streak. After a few clearing moves each further one makes it grow, and too many placements
// without a clear end it.
#pragma once

#include "prelude.h"
#include "shared/palefern/observable.h"

namespace Kestrel {

struct ScoreStreakConfig;
struct ScoreStreakMechanicDataModel;

struct StreakEvents : StaticState<StreakEvents> {
  Event<> StreakMissed;
};

struct StreakState : StaticState<StreakState> {
  // Whether the streak grew. The grid counts a clearing move in MovesContributingToStreakCount after this call.
  static bool OnShapePlaced(bool lineCleared);
  // An empty board is hard to clear a line on, so it earns a longer allowance.
  static void OnBoardCleared();
  static void ResetBeforeGame() { ResetAll(); }
  static void ResetAfterGame() { ResetAll(); }
  static void ResetAll();
  static int NonClearPlacementsUntilStreakReset();
  // That of whichever engine is playing.
  static int ActiveStreakCount();

  static std::shared_ptr<const Kestrel::ScoreStreakConfig> ScoreStreakConfig();
  // Where each part of the streak display shows.
  static const Kestrel::ScoreStreakMechanicDataModel& ScoreStreakMechanicDataModel();

  Palefern::GenericObservable<int> StreakCount;
  int StreakResetCounter = 0;  // Placements without a clear since the streak last grew.
  int MaxNonClearPlacementsForStreakReset = 0;
};

}  // namespace Kestrel
