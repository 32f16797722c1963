// The catalogues of the things that a level's goals ask the player to collect, shipped with the game as the records of
// one resource each and read on first use. Each finds an entry by its guid, or by its icon's name, ignoring case; the
// guid, the readable name, the icon and the goal texts of an entry are alike ("gem_red").
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"

namespace Kestrel {

class ButterflyLutDataModel;

// The icon of the catalogue's entry for a goal text; none for an unknown one.
template <class Catalogue>
Sprite CatalogueIcon(std::string_view goalType) {
  const auto item = Catalogue::GetDataModelFromId(goalType);
  return item ? item->icon : Sprite();
}

struct GemDataService {
  static std::shared_ptr<GemDataModel> GetDataModelFromId(std::string_view id);
  static std::shared_ptr<GemDataModel> GetDataModelFromSpriteName(std::string_view name);
  static const std::string& GetIdFromDataModel(const GemDataModel& item) { return item.guid; }
};

struct BalloonDataService {
  static std::shared_ptr<BalloonDataModel> GetDataModelFromId(std::string_view id);
  static std::shared_ptr<BalloonDataModel> GetDataModelFromSpriteName(std::string_view name);
  static const std::string& GetIdFromDataModel(const BalloonDataModel& item) { return item.guid; }
};

struct ButterflyDataService {
  static std::shared_ptr<ButterflyDataModel> GetDataModelFromId(std::string_view id);
  static const std::string& GetIdFromDataModel(const ButterflyDataModel& item) { return item.guid; }
  // The shipped look of each kind, "Data/ButterflyDataLut".
  static std::shared_ptr<const Kestrel::ButterflyLutDataModel> ButterflyLutDataModel();
};

struct FlowerDataService {
  static std::shared_ptr<FlowerDataModel> GetDataModelFromId(std::string_view id);
  static const std::string& GetIdFromDataModel(const FlowerDataModel& item) { return item.guid; }
};

struct AppleDataService {
  static std::shared_ptr<AppleDataModel> GetDataModelFromId(std::string_view id);
  static const std::string& GetIdFromDataModel(const AppleDataModel& item) { return item.guid; }
  // Every shipped kind, in the resource's order: the kinds that crates release.
  static const std::vector<std::shared_ptr<AppleDataModel>>& GetAllDataModels();
};

}  // namespace Kestrel
