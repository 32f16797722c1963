// Every step that picks a shape works from its dynamic score: the base score plus modifiers from the board, from this
// bank's difficulty values and from how often the shape was seen. And every step records its pick in the same way.
#pragma once

#include "gameplay/classic/placement.h"

namespace Kestrel {

// A bank in the making. Each pick may be laid on the board, so that the next answers what it leaves behind.
struct BankDraft {
  // Adds the shape to the selection, with all the bookkeeping of a pick.
  void Record(const std::shared_ptr<ShapeData>& shape, ShapeTypes type, std::string note);
  // The two halves of Record, for a pick that may still be given up.
  void CountUse(ShapeData& shape) const;
  void Append(const std::shared_ptr<ShapeData>& shape, ShapeTypes type, std::string note);

  ShapeList pool;
  WorkingBoard board;
  ShapeList selection;
  BoardMask usedCells = 0;  // Taken by perfect fits.
};

ShapeList ShapesWhere(const ShapeList& shapes, auto&& wanted) {
  ShapeList found;
  found.reserve(shapes.size());
  for (const auto& shape : shapes)
    if (wanted(*shape)) found.push_back(shape);
  return found;
}

// Highest first; equal ones keep their order.
ShapeList ShapesByDescending(ShapeList shapes, auto key) {
  std::stable_sort(shapes.begin(), shapes.end(),
                   [&](const auto& a, const auto& b) { return std::invoke(key, *a) > std::invoke(key, *b); });
  return shapes;
}

ShapeList WithoutOnlyPerfectFit(const ShapeList& shapes);

struct CalculateShapeScoresCmd {
  static void Execute(const ShapeList& shapes, const InvisibleHandConfigData& config, WorkingBoard& board);
};

// Lets the seen-before penalties expire: each counts down once for every scoring pass in which it applies.
struct HandleSeenBeforeClearsCmd {
  static void Execute(ShapeData& shape);
};

// Tells the pool's copies of a picked shape, and its rotations, about the pick. Rotations share a name up to its last
// underscore.
struct UpdateShapeValuesCmd {
  static void Execute(const ShapeList& allShapes, const ShapeData& shape);
};

struct HandleForcedPerfectFitShapeSelectedCmd {
  static void Execute();
};
struct HandleForcedComplimentaryFitShapeSelectedCmd {
  static void Execute();
};

// Drops the negative scores and shuffles each run of equal ones.
struct ShuffleShapesWithSameScoresCmd {
  static void Execute(ShapeList& orderedPlaceableShapes);
};

}  // namespace Kestrel
