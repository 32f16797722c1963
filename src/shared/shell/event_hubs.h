// The hubs through which score, board-clear and network changes reach whoever shows them, and the lobby asks for the
// review prompt, without either side knowing the other.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

struct IData;
struct PointsScoredDto;

struct ScoreEvents : StaticState<ScoreEvents> {
  // The next five, for whoever changes a score: the score state raises those events itself, so nothing in this game
  // calls them.
  static void NotifyDailyScoreChanged() { Get().DailyScoreChanged.Raise(); }
  static void NotifyWeeklyScoreChanged() { Get().WeeklyScoreChanged.Raise(); }
  static void NotifyMonthlyScoreChanged() { Get().MonthlyScoreChanged.Raise(); }
  static void NotifyYearlyScoreChanged() { Get().YearlyScoreChanged.Raise(); }
  static void NotifyBestEverScoreChanged() { Get().BestEverScoreChanged.Raise(); }
  static void NotifyScoreBeaten(ScoreTypes type) { Get().ScoreBeaten.Raise(type); }

  Event<const IData*, const PointsScoredDto&> PointsScoredWithIData;  // With the placed shape, if any.
  Event<> CurrentScoreChanged;
  Event<> CurrentScoreChangedHudUpdate;
  Event<> DailyScoreChanged;
  Event<> WeeklyScoreChanged;
  Event<> MonthlyScoreChanged;
  Event<> YearlyScoreChanged;
  Event<> BestEverScoreChanged;
  Event<ScoreTypes> ScoreBeaten;
};

struct BoardClearEvents : StaticState<BoardClearEvents> {
  Event<> BoardCleared;
  Event<ShapeColor, bool> LineClearPreviewUpdated;
  Event<> BoardClearExitReady;
};

struct ReviewUsEvents : StaticState<ReviewUsEvents> {
  // The lobby asks for the prompt once its pages have shown what they had to reveal.
  Event<> OnShowReviewUs;
};

struct NetworkEvents : StaticState<NetworkEvents> {
  Event<> OnNetworkStateChanged;
};

}  // namespace Kestrel
