// The ways of picking a shape that fits, from candidates that are scored and ordered. Each records its pick in the
// draft, usually lays it on the draft's board, and answers whether it found one.
#pragma once

#include "gameplay/classic/shape_scores.h"

namespace Kestrel {

// Chooses among the strategies below, by this bank's difficulty values.
struct HandlePlaceableShapesCmd {
  static bool Execute(ShapeList orderedPlaceableShapes, BankDraft& draft);
};

// The shape that clears the most rows and can clear no column.
struct SelectShapesForHorizontalClearsCmd {
  static bool Execute(const ShapeList& shapes, BankDraft& draft);
};

// The snuggest perfect fit.
struct SelectBestShapeOrderedByPerfectFitWithPlaceableGroups {
  static bool Execute(const ShapeList& shapes, BankDraft& draft);
};

// A perfect fit drawn by its rating, or else the next strategy.
struct SelectBestShapeOrderedByPerfectFitWeightedRandomCmd {
  static bool Execute(const ShapeList& shapes, BankDraft& draft);
};

// The first shape with a placement clear of the earlier perfect fits.
struct SelectBestShapeOrderedByPerfectFitCmd {
  static bool Execute(const ShapeList& shapes, BankDraft& draft);
};

// A draw by dynamic score among the shapes that have a placement.
struct SelectRandomWeightedShapeCmd {
  static bool Execute(const ShapeList& shapes, BankDraft& draft);
};

// The same draw over all of the shapes; one that lands on a shape that does not fit passes to the next that does.
struct SelectRandomWeightedShapeWithTotalScoreCmd {
  static bool Execute(const ShapeList& shapes, BankDraft& draft);
};

// These draws may give no shape.
struct GetRandomWeightedShapeQry {
  static std::shared_ptr<ShapeData> Execute(const ShapeList& shapes, float totalWeight, bool handlePlacable);
  static std::shared_ptr<ShapeData> ExecuteWithTerminatorScore(const ShapeList& shapes, float totalTerminatorScore);
};
struct GetWightedRandomShapeQry {
  static std::shared_ptr<ShapeData> Execute(const ShapeList& shapes, float totalPerfectFitWeight);
};

struct ShapePlacement {
  std::shared_ptr<ShapeData> shape;
  ShapePlaceableGroup placement;
};

// The summary's shape with the highest rank (below 0 rules it out), at the placement that clears the most lines.
std::optional<ShapePlacement> BestClearingShape(const PlaceableClearableShapeDataModel& summary,
                                                int (*rank)(const ShapeWithClearableCells&));

}  // namespace Kestrel
