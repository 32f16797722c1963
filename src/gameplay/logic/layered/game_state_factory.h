// Builds the state of a layered game from what the rest of the game knows of a board: one integer grid per layer, the
// kinds the level uses, the saved score and streak. Every value becomes a tile through the cell-value codec; a tile
// that covers several cells is made once for its whole footprint. What does not fit the board (a layer of an unknown
// kind or too many values, a crate or curtain that would reach past an edge) is logged and left out, and the rest of
// the board is still built.
#pragma once

#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/logic/layered/board_facade.h"
#include "gameplay/logic/layered/cell_value_codec.h"

namespace Kestrel {
struct ButterflyMechanicDataModel;
}

namespace Kestrel::Layered {

// What a build reads of the game's configuration and mode.
struct GameStateSettings {
  GameConfig Config;
  const IScoreStrategy* ScoreStrategy = nullptr;
  ScoreStreakConfig StreakConfig;
  std::shared_ptr<const ButterflyMechanicDataModel> ButterflyConfig;  // None: no butterflies spawn.

  // From the configuration, mode and level in force.
  static GameStateSettings Current(bool checkMode);
};

// The integer layers of a board set-up, one value per slot (the layer of each archetype in its own range).
struct TileValues {
  std::vector<CellValue> Values;
  std::vector<MechanicBlockTypes> PresentMechanics;  // In any order.
  bool NoNormalLayer = true;                         // No Normal entry among the layers.
};

// A curtain's group and colour, to stack the goal counts of curtains of one colour.
struct CumulativeHealthGroup {
  char16_t Group = 0;
  TileIndex Index;
  ShapeColor GoalType = ShapeColor::None;
};

namespace GameStateFactory {

// The base grid goes to the Normal layer; each other layer to its kind's. A layer of a kind that no archetype has, or
// one longer than the board, is logged and left out.
TileValues GatherTileValues(const TileArchetypes& archetypes, int totalCells, std::span<const int> baseLayer,
                            std::span<const std::pair<MechanicBlockTypes, std::vector<int>>> layers);

// Rewrites the multiplier fix into `tileValues`.
GameState Create(const GameStateSettings& settings, bool isNewGame, int width, int height,
                 std::shared_ptr<const TileArchetypes> tileArchetypes, std::span<CellValue> tileValues,
                 std::span<const MechanicBlockTypes> presentMechanics, const CompatibleSave& save);

std::vector<MechanicBlockTypes> GetSortedMechanics(const TileArchetypes& archetypes,
                                                   std::span<const MechanicBlockTypes> presentMechanics);
std::vector<DynamicSpawnConfig> ResolveDynamicSpawns(const GameStateSettings& settings,
                                                     std::span<const MechanicBlockTypes> presentMechanics);
bool IsGoalUnreachableForDynamicSpawnProbabilities(std::span<const Curve> curves);
bool IsAnimationCurveAlwaysNonPositive(const Curve& curve);
std::vector<Curve> GetFallbackDynamicSpawnProbabilities();
// From the first cell of a value to its last.
TileSize GetGroupSize(int boardWidth, int min, std::span<const CellValue> layerValues);
// A cell of the Normal layer whose value is some other kind's (other than the block under a balloon or firework).
bool ShouldTileBeExcluded(const TileArchetype& archetype, std::span<const CellValue> layerValues, CellPosition cell);
// A multiplier 60 + c puts the block c under it.
void FixMultiplierTiles(const TileArchetypes& archetypes, int totalCells, std::span<CellValue> tileValues);
// In letter order, each curtain needs the goal counts of the earlier ones of its colour as well as its own.
void ProcessCumulativeHealthGroups(std::vector<CumulativeHealthGroup> groups, std::span<TileState> tileStates);

}  // namespace GameStateFactory

}  // namespace Kestrel::Layered
