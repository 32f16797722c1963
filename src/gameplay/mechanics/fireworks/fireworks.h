// Fireworks. A level's starting board holds them, each cleared firework counts towards the level's one fireworks goal,
// and then it flies up and off the board. The state counts it when its cell clears; the goal display counts it when
// its flight ends. A level without a fireworks goal has the target -1: a count there drops to -1 and completes it.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct FireworksGoalStateDTO;
struct LevelFireworksGoalDataModel;

struct FireworksEvents : StaticState<FireworksEvents> {
  Event<const Cell&> FireworkCollected;  // For each firework counted on a cleared cell of the classic board.
  Event<const Cell&> FireworkSpawned;    // Its flight has started.
  Event<> FireworkExploded;              // Its flight has ended, or it could not start.
  Event<> AllFireworksCollected;         // Once a game.
};

class FireworksState : public StaticState<FireworksState> {
 public:
  // Found once a game: the level's enabled "fireworks" goal, else its single fireworks goal, else -1.
  static int GetTargetFireworksCount();
  static std::shared_ptr<LevelFireworksGoalDataModel> GetCurrentLevelFireworksGoalDataModel();

  static void SetFireworkCollected(const Cell& cell, int amount);
  // The layered engine's count; it raises no event of its own.
  static void SetFireworkCollected(int amount);
  static void CheckIfAllFireworksCollected();
  static void SetFireworkSpawned(const Cell& cell) { FireworksEvents::Get().FireworkSpawned.Raise(cell); }
  static void SetFireworkExploded() { FireworksEvents::Get().FireworkExploded.Raise(); }
  static bool DidCompleteFireworks() { return Get().goalCompleted; }
  // -1 for a target of 0.
  static float GetCompletionPercentage();

  // A stored count is kept within 0..target.
  static void SetGoalProgress(const FireworksGoalStateDTO* saved);
  static void ResetValues();

  int CollectedCount = 0;
  bool goalCompleted = false;

 private:
  int cachedFireworksCount_ = -1;
};

struct AddFireworksCollectedCmd {
  // One firework for each of `amount`.
  static void Execute(const Cell& cell, int amount);
};

}  // namespace Kestrel
