// Small built-in tables of looks, such as the colours of each rarity, found by the table's id and the entry's. Each
// feature adds its table to the manager.
#pragma once

#include "prelude.h"
#include "shared/data/puzzle_visuals.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

namespace VisualDataConstants {
inline constexpr const char* JourneyDifficultyTagVisualDatabaseID = "JourneyDifficultyTags";
}

struct JourneyDifficultyTagVisualData : VisualDataModel {
  Color highlightColor, baseColor, shadowColor;  // On the journey's map.
  Color gameHighlightColor, gameBaseColor, gameShadowColor;
  std::string title;  // A term.
};

struct VisualDatabaseDataModel {
  std::string visualDatabaseID;
  std::vector<std::shared_ptr<VisualDataModel>> visualDataModels;

  std::shared_ptr<VisualDataModel> GetVisualData(std::string_view visualID) const {
    for (const auto& entry : visualDataModels)
      if (entry->VisualID == visualID) return entry;
    return nullptr;
  }
};

struct VisualDatabaseAssetManager : Palefern::GenericSingleton<VisualDatabaseAssetManager> {
  // Each feature adds its tables as the app starts.
  std::vector<std::shared_ptr<VisualDatabaseDataModel>> visualDatabase;

  std::shared_ptr<VisualDatabaseDataModel> GetVisualDatabase(std::string_view databaseID) const {
    for (const auto& database : visualDatabase)
      if (database->visualDatabaseID == databaseID) return database;
    return nullptr;
  }
};

struct GetVisualDatabaseQry {
  static std::shared_ptr<VisualDatabaseDataModel> Execute(std::string_view databaseID) {
    return VisualDatabaseAssetManager::Instance().GetVisualDatabase(databaseID);
  }
};

struct GetVisualDataQry {
  // Null too for an entry that is no T.
  template <std::derived_from<VisualDataModel> T>
  static std::shared_ptr<T> Execute(std::string_view visualDatabaseID, std::string_view visualDataID) {
    const auto database = GetVisualDatabaseQry::Execute(visualDatabaseID);
    return database ? std::dynamic_pointer_cast<T>(database->GetVisualData(visualDataID)) : nullptr;
  }
};

}  // namespace Kestrel
