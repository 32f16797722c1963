// The mechanic blocks that a new bank brings onto the board: gems, apples and boxes in the journey levels whose goals
// ask for them, and at most one x2 block a bank, in either mode, as the settings allow. While a fresh journey bank of
// three is dealt, markers (-1 under the mechanic in a cell's MechanicValues) go on its cells; each new shape then turns
// its own marked blocks into mechanic blocks and writes them back into its record. Saved and power-up banks get no
// markers, and their shapes keep what they carry.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/shape.h"

namespace Kestrel {

class ShapeUIDisplayCtrl;
struct AppleDataModel;
struct IGameplayCompatibility;
struct JourneyGemSpawningDataModel;

class ShapeBankMechanics {
 public:
  explicit ShapeBankMechanics(Random& random = Random::Shared()) : random_(random) {}

  // In a journey game, before the bank's slots are made: gem markers, then apple markers, then box markers.
  void Prepare(const ShapeBankDTO& bank, const IGameplayCompatibility& engine);
  // Once a bank, before its slots are made.
  bool CanCreate2xBlock();
  // For each new slot shape, once its blocks exist. True when it got the bank's x2 block.
  bool ShapeCreationMechanics(const ShapeDTO& dto, ShapeUIDisplayCtrl& display, int slot, bool canCreate2x);

  // The gems of a bank by the settings' curves, read at the bank count; -1 when they give none.
  int GetMaxGemsFromProbabilities(const JourneyGemSpawningDataModel& config);

  bool canCreateBoxes = false;  // Kept from the last bank that was prepared.
  bool canCreateApples = false;
  std::vector<std::shared_ptr<AppleDataModel>> appleModelsForSpawn;
  int spawnIndex = 0;  // The next of the apple models.
  std::vector<BaseCell> allShapeCells;

 private:
  void PrepForGemBankCreation();
  void PrepForAppleBankCreation(const ShapeBankDTO& bank, const IGameplayCompatibility& engine);
  bool CanCreateApples(const IGameplayCompatibility& engine) const;
  void BuildAppleSpawns(const ShapeBankDTO& bank);
  void PrepForBoxBankCreation(const ShapeBankDTO& bank, const IGameplayCompatibility& engine);
  void BuildBoxSpawns(const ShapeBankDTO& bank, const IGameplayCompatibility& engine);
  void BuildAppleBoxSpawns(const ShapeBankDTO& bank);
  bool CreateGemBlocksForShapeIdx(ShapeUIDisplayCtrl& display, int slot);
  bool Create2xBlock(ShapeUIDisplayCtrl& display);
  bool CreateAppleBlocksForShapeIdx(const ShapeDTO& dto, ShapeUIDisplayCtrl& display, int slot);
  static void CreateSavedAppleBlocks(ShapeUIDisplayCtrl& display);
  bool CreateBoxBlocksForShapeIdx(ShapeUIDisplayCtrl& display, int slot);
  std::shared_ptr<GemDataModel> GetGameDataModel();
  // The marked cells of that slot.
  std::vector<BaseCell*> MarkedCells(int slot, MechanicBlockTypes mechanic);

  Random& random_;
};

}  // namespace Kestrel
