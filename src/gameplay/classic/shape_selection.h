// The invisible hand, which chooses every bank. It turns the difficulty configuration into this bank's values, builds
// the bank shape by shape on a private board, fills it up if that falls short, and rescues it if nothing fits.
#pragma once

#include "gameplay/classic/shape_scores.h"

namespace Kestrel {

// Numbers of blocks, one for each wanted shape.
using ForcedShapeSizes = std::optional<std::vector<int>>;

// Three shapes in random order, or as many as there are forced sizes. GameStates::ResetBeforeRound comes first.
struct GetShapesBasedOnScoresQry {
  // For the board of the running game.
  static ShapeList Execute(const ShapeList& allShapesShuffled, const InvisibleHandConfigData& config,
                           const ForcedShapeSizes& forcedShapeSizes = {});
  static ShapeList Execute(const ShapeList& allShapesShuffled, const InvisibleHandConfigData& config,
                           const WorkingBoard& board, int openCells, const ForcedShapeSizes& forcedShapeSizes = {});
  // In a journey level: scales this bank's terminator value by how the player compares with the expected attempts.
  static void CalculateDdaOverrides();
};

// These two count one bank off an override.
struct HandleTerminatorBlockerCmd {
  static void Execute();
};
struct HandleForcedPerfectFitCmd {
  static void Execute();
};

struct SetGameStateValuesCmd {
  static void Execute(const ShapeList& allShapesShuffled, const InvisibleHandConfigData& config, int openCells);
  // In a journey: the difficulty settings of the current journey, else those of its levels file.
  static void SetInvHandDdaConfig();
};

// May give fewer shapes than wanted.
struct GetSequentialShapesQry {
  static ShapeList Execute(const ShapeList& allShapesShuffled, const InvisibleHandConfigData& config,
                           const WorkingBoard& board, const ForcedShapeSizes& forcedShapeSizes);
};

// Fills `sequentialShapes` up to three.
struct GetFallbackShapesQry {
  static void Execute(const ShapeList& allShapesShuffled, const InvisibleHandConfigData& config, WorkingBoard board,
                      ShapeList& sequentialShapes);
};

// These two may give no shape.
struct GetRandomShapeQry {
  static std::shared_ptr<ShapeData> Execute(const ShapeList& shapes, bool handlePlaceable);
};
struct GetRandomShapeWithCherryPickingQry {
  static std::shared_ptr<ShapeData> Execute(const ShapeList& shapes, bool handlePlacable);
};

}  // namespace Kestrel
