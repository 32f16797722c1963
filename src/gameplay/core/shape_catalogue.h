// Every shape that the bank can offer comes from one catalogue: the shipped database, overridden by the shipped shape
// file and then by the shapes that a difficulty configuration carries. Only shapes that the override names are
// available.
#pragma once

#include "prelude.h"
#include "shared/data/shape.h"

namespace Kestrel {

// Every query keeps the catalogue's order and skips empty entries.
struct ShapeDatabase {
  std::string guid;
  ShapeList Data;

  // Ignores case.
  std::shared_ptr<ShapeData> GetShape(std::string_view shapeGuid) const;
  ShapeList GetAllNonSpecialShapes() const;
  // Where special shapes are not in use, both give the non-special ones.
  ShapeList GetUnlockedShapes() const;
  ShapeList GetLockedShapes() const;
  // The pool of normal bank generation.
  ShapeList GetUnlockedAndAvailableShapes() const;
  ShapeList GetLockedAndAvailableShapes() const;
  ShapeList GetBankTornadoShapes() const;
};

struct ShapeDatabaseService {
  // Nothing when the shipped shape file is missing or empty.
  static std::optional<std::string> LoadDefaultJsonData();
  // A fresh copy each time; null when there is no such database.
  static std::shared_ptr<ShapeDatabase> LoadDatabase(std::string_view name);
  static auto GetDefaultShapeDatabaseFromResources() { return LoadDatabase("ShapeDatabase-All"); }
  static auto GetGoodShapes() { return LoadDatabase("ShapeDatabase-Debug-Good"); }
  static auto GetBadShapes() { return LoadDatabase("ShapeDatabase-Debug-Bad"); }
};

class ShapeState : public StaticState<ShapeState> {
 public:
  static void InitOrSetToDefault();
  // Starts again from the shipped database. The catalogue stays the same object but its shapes are new ones, so a
  // shape that is in the bank keeps its data.
  static void UpdateCurrentDatabaseWithDtoData(const std::vector<ShapeDTO>& dtoShapes);
  // Takes the shapes of a difficulty configuration, if it has any.
  static void LoadValuesFromGs(const std::vector<ShapeDTO>& configuredShapes);
  // Null before the first override.
  static std::shared_ptr<ShapeDatabase> GetShapeDatabase() { return Get().currentShapeDatabase_; }
  // Empty before the first override.
  static const ShapeList& AllShapes();

 private:
  std::shared_ptr<ShapeDatabase> currentShapeDatabase_;
  std::vector<ShapeDTO> overrides_;
  friend struct ResetAllShapesCmd;
};

enum class ResetWhen { None, BeforeGame, AfterGame, BeforeRound, AfterRound, BeforeIteration, AfterIteration };

// Clears what selection remembers about the shapes, before or after a game. What the override says of them stays.
struct ResetAllShapesCmd {
  static void Execute(ResetWhen resetWhen);
};

class SetCurrentShapeDatabaseCtrl : public Component {
  int ExecutionOrder() const override { return -1000; }
  void OnCreate() override { ShapeState::InitOrSetToDefault(); }
};

class ResetShapesCtrl : public Component {
 public:
  void ResetShapes() { ResetAllShapesCmd::Execute(ResetWhen::BeforeGame); }

 private:
  void OnStart() override { ResetShapes(); }
};

struct GetBlockValueFromStringQry {
  // The ShapeColor of that name or number, ignoring case; -1 for none.
  static int Execute(std::string_view name);
  // The name at that place among the colours, `None` being the last; empty for none.
  static std::string Execute(int index);
};

}  // namespace Kestrel
