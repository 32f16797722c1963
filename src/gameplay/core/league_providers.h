// What a game asks of the leagues while it is played: counting cleared blocks of the league's colour, and giving a new
// bank's shape that colour. The leagues implement both and register them for the whole run; without leagues neither
// is registered and the game plays as it would without them.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ILeaderboardGameScoreCalculator {
  virtual ~ILeaderboardGameScoreCalculator() = default;
  virtual bool HasScoreToAnimate() const = 0;
  // Points collected that the in-game counter has not shown yet.
  virtual int ScoreToAnimate() const = 0;
  virtual int ScoreCollectedInGameplay() const = 0;
  // One cleared block of the named colour; `cell` is its board index.
  virtual void TryAddScoreToAnimate(const std::string& color, int cell) = 0;
  virtual void ResetScoreToAnimate() = 0;
  virtual void SetScoreCollectedInGameplay(int collectedTiles) = 0;

  // The app's, for the classic grid's league count, which no container builds; null without leagues.
  static std::shared_ptr<ILeaderboardGameScoreCalculator> GetLeaderboardGameScoreCalculator();
};

struct IGameColorProbabilityProvider {
  virtual ~IGameColorProbabilityProvider() = default;
  // Whether a bank should pick a slot for the league's colour at all: a game without a league then draws no more
  // random numbers than it would without leagues.
  virtual bool CanOverrideColours() = 0;
  // A shape colour, or -1 for none; the shape's own override (-1 when it has none) is what stands without a league.
  virtual int GetColorOverride(int defaultColourOverride) = 0;

  // The app's, for the classic bank's colour roll; null without leagues.
  static std::shared_ptr<IGameColorProbabilityProvider> GetGameColorProbabilityProvider();
};

}  // namespace Kestrel
