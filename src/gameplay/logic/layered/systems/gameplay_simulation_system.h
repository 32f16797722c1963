// A move runs to the end inside the call that made it: a fixed step repeats until one step neither collects nor drops
// a tile (seventeen steps at most), each step one message sequence so that the view can play the cascade step by
// step; then the work done once per move (flights and tiles that enter on their own) and the tiles the view should
// hold at the end. Within a step: transformations, the full lines as clears of each tile, clearing, spawns from the
// clears, falling tiles, absorptions, the streak, the line-clear messages and the score.
#pragma once

#include "gameplay/logic/layered/clear_detection.h"
#include "gameplay/logic/layered/systems/tile_clearing_system.h"

namespace Kestrel::Layered {

class TileSpawningSystem;
class TileAbsorptionSystem;
class TileFlyingSystem;

class GameplaySimulationSystem : public BaseGameplaySystem {
 public:
  static constexpr int kMaxFollowUpSteps = 16;

  GameplaySimulationSystem(const GameplayContext& context, TileSpawningSystem& spawning, TileDroppingSystem& dropping,
                           TileAbsorptionSystem& absorption, TileFlyingSystem& flying, TileClearingSystem& clearing)
      : BaseGameplaySystem(context),
        spawning_(spawning),
        dropping_(dropping),
        absorption_(absorption),
        flying_(flying),
        clearing_(clearing) {}

  void SimulateUntilBoardSettles(const SimulationInput& initialInput);
  // Whether the board has settled.
  bool SimulateStep(const SimulationInput& input);
  // Appends the full rows and columns, and for each tile on them how many of their cells it lies on.
  void GetClearsOnBoard(std::span<const MechanicBlockTypes> presentTypes,
                        std::vector<BoardLogic::SequenceClear>& sequencesOutput,
                        std::vector<TileClearingSystem::TileClear>& tileClearsOutput);
  // A tile that changes when something lies beneath it (other than a falling one) becomes what it grows into.
  void ProcessTileTransformations();
  // Every tile id on the board; a repeated one is logged.
  StateCheck CreateSanityCheckState() const;

  StreakChange EvaluateStreak(bool anyLineCleared);
  void ProcessSequenceClears(std::span<const BoardLogic::SequenceClear> clears, ShapeColor clearColor, int streakCount);
  void ProcessScoring(const SimulationInput& input, std::span<const BoardLogic::SequenceClear> clears,
                      ShapeColor clearColor, bool streakIncreased, int multiplierTilesCollected);

 private:
  TileSpawningSystem& spawning_;
  TileDroppingSystem& dropping_;
  TileAbsorptionSystem& absorption_;
  TileFlyingSystem& flying_;
  TileClearingSystem& clearing_;
  // The working lists of a step, kept so that a move allocates nothing once they have grown.
  std::vector<BoardLogic::SequenceClear> sequences_;
  std::vector<BoardLogic::CellClear> cellClears_;
  std::vector<TileClearingSystem::TileClear> tileClears_;
  std::vector<PendingAbsorption> pendingAbsorptions_;
};

}  // namespace Kestrel::Layered
