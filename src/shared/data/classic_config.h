// The classic mode's configuration: boards that a game may start with, and the special shapes that can be unlocked.
// It offers the `From` functions, which go the other way, for the editor tools that write such files: this game itself
// never calls them.
#pragma once

#include "prelude.h"
#include "shared/data/server_records.h"

namespace Kestrel {

// When a classic game starts on a board that is not empty.
struct PreSeedRules {
  bool enabled = false;
  int classicGamesBeforePreSeedMin = 0, classicGamesBeforePreSeedMax = 0;
  Curve preSeedProbabilities;
  int totalClassicGamesRequiredForPreSeededGrids = 0;

  void Members(JsonMembers& m);
};

struct PreSeedClassicDataModel : PreSeedRules {
  std::vector<std::shared_ptr<GridDataModel>> gridDataModels;
};

struct GameServerPreSeedClassicDataModel : PreSeedRules {
  std::vector<GameServerLevelGridDataModel> gridDataModels;

  static GameServerPreSeedClassicDataModel From(const PreSeedClassicDataModel& source);
  PreSeedClassicDataModel ToPreSeedClassidDataModel() const;
  void Members(JsonMembers& m);
};

struct SpecialShapesPairsDataModel {
  int rarityTier = 0;
  std::vector<std::string> shapeGuids;

  void Members(JsonMembers& m);
};

struct SpecialShapesConfigDataModel {
  bool enabled = false, canUnlockShapesInClassic = false, canUnlockShapesInJourney = false;
  bool useUnlockedShapesInClassic = false, useUnlockedShapesInJourney = false;
  float minimumPerfectFitPercentage = 0, popupDisplayLength = 0;
  float popupScaleModifier = 0, popupScaleFrequency = 0, popupRotationModifier = 0, popupRotationFrequency = 0;
  std::vector<Curve> probabilities;  // One for each rarity tier.
  std::vector<SpecialShapesPairsDataModel> specialShapesPairs;

  void Members(JsonMembers& m);
};
using GameServerSpecialShapesConfigDataModel = SpecialShapesConfigDataModel;

struct SpecialShapesProgressionDataModel {
  std::vector<std::string> unlockedShapesGuids;

  void Members(JsonMembers& m);
};

struct ClassicDataModel : BaseAssetObject {
  std::shared_ptr<PreSeedClassicDataModel> preSeedConfig;
  std::shared_ptr<SpecialShapesConfigDataModel> specialShapesConfig;
};

struct GameServerClassicDataModel : GameServerBaseDataModel {
  std::string version, notes;
  std::optional<GameServerPreSeedClassicDataModel> preSeedConfig;
  std::optional<GameServerSpecialShapesConfigDataModel> specialShapesConfig;

  // For the editor tools that write the file, not the game; its version is the time now.
  static GameServerClassicDataModel From(const ClassicDataModel& source);
  std::shared_ptr<ClassicDataModel> ToClassicDataModel() const;
  void Members(JsonMembers& m);
};

}  // namespace Kestrel
