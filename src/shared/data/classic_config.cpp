/*
 * Converts the classic configuration between its in-memory form, which holds sections and grids
 * through shared pointers, and its JSON form, which holds them by value or as optionals. The
 * conversion of the whole calls the pre-seed one for the nested section; the special shapes are
 * copied unchanged, since both forms use one type.
 */
#include "shared/data/classic_config.h"

namespace Kestrel {

GameServerPreSeedClassicDataModel GameServerPreSeedClassicDataModel::From(const PreSeedClassicDataModel& source) {
  // Only the PreSeedRules base is initialised from the source, so the grid list starts empty.
  GameServerPreSeedClassicDataModel record{source};
  for (const auto& grid : source.gridDataModels) {
    // A null grid becomes a default record, which keeps the later indices: three grids with a null
    // second still give three records.
    record.gridDataModels.push_back(grid ? GameServerLevelGridDataModel::From(*grid) : GameServerLevelGridDataModel());
  }
  return record;
}

PreSeedClassicDataModel GameServerPreSeedClassicDataModel::ToPreSeedClassidDataModel() const {
  PreSeedClassicDataModel config{*this};
  for (const auto& grid : gridDataModels) config.gridDataModels.push_back(grid.ToGridDataModel());
  return config;
}

GameServerClassicDataModel GameServerClassicDataModel::From(const ClassicDataModel& source) {
  // Values are matched by position, so their order must follow the declarations. A null section is
  // exported as a default one and therefore comes back non-null.
  return {
      {source.Id, source.name, source.Description},
      DateTime::Now().Format("yyyy-MM-dd-HH-mm"),
      "Exported from Editor for Asset Bundles v3",
      GameServerPreSeedClassicDataModel::From(source.preSeedConfig ? *source.preSeedConfig : PreSeedClassicDataModel()),
      source.specialShapesConfig ? *source.specialShapesConfig : SpecialShapesConfigDataModel()};
}

std::shared_ptr<ClassicDataModel> GameServerClassicDataModel::ToClassicDataModel() const {
  auto classic =
      std::make_shared<ClassicDataModel>(ClassicDataModel{{.name = name, .Id = id, .Description = description}});
  // An absent section stays null; version and notes are dropped, as ClassicDataModel has no member
  // for them.
  if (preSeedConfig)
    classic->preSeedConfig = std::make_shared<PreSeedClassicDataModel>(preSeedConfig->ToPreSeedClassidDataModel());
  if (specialShapesConfig)
    classic->specialShapesConfig = std::make_shared<SpecialShapesConfigDataModel>(*specialShapesConfig);
  return classic;
}

void PreSeedRules::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, classicGamesBeforePreSeedMin, classicGamesBeforePreSeedMax, preSeedProbabilities,
              totalClassicGamesRequiredForPreSeededGrids);
}

void GameServerPreSeedClassicDataModel::Members(JsonMembers& m) {
  // This Members hides the base's, so without the explicit call the rules would be missing from
  // the JSON.
  PreSeedRules::Members(m);
  JSON_FIELDS(m, gridDataModels);
}

void SpecialShapesPairsDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, rarityTier, shapeGuids); }

void SpecialShapesConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, canUnlockShapesInClassic, canUnlockShapesInJourney, useUnlockedShapesInClassic,
              useUnlockedShapesInJourney, minimumPerfectFitPercentage, popupDisplayLength, popupScaleModifier,
              popupScaleFrequency, popupRotationModifier, popupRotationFrequency, probabilities, specialShapesPairs);
}

void SpecialShapesProgressionDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, unlockedShapesGuids); }

void GameServerClassicDataModel::Members(JsonMembers& m) {
  GameServerBaseDataModel::Members(m);
  JSON_FIELDS(m, version, notes, preSeedConfig, specialShapesConfig);
}

}  // namespace Kestrel
