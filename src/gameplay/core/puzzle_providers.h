// What a game asks of the picture puzzles, through the container: reads only, never a change. The puzzles implement it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

struct IPuzzleDataProvider {
  virtual ~IPuzzleDataProvider() = default;
  // Until the first chest is opened, while the first-time guidance forces that chest.
  virtual bool IsInTutorialState() = 0;
  virtual bool ShouldReturnToLobbyAfterFirstPuzzleChest() = 0;
  virtual bool ShouldReturnToLobbyAfterPuzzleChest(GameModes gameMode) = 0;
  virtual bool HasPendingGachaResults() = 0;
  virtual int GetCumulativeScoreSinceLastClassicGachaReceived() = 0;
};

// The chest bar of the game in play.
struct IPuzzleChestProgressionProvider {
  virtual ~IPuzzleChestProgressionProvider() = default;
  // As it stood when the game started.
  virtual std::optional<Progression<int>> GetPrecachedPuzzleChestProgression(GameModes gameMode) = 0;
  // Advanced by this game.
  virtual std::optional<Progression<int>> GetPuzzleChestProgression(GameModes gameMode) = 0;
  virtual int GetLastProgressValue(GameModes gameMode) = 0;
};

}  // namespace Kestrel
