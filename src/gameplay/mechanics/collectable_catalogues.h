// The catalogues of the things that a level's goals ask the player to collect, shipped with the game as the records of
// one resource each and read on first use. Each finds an entry by its guid, or by its icon's name, ignoring case; the
// guid, the readable name, the icon and the goal texts of an entry are alike ("gem_red").
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"

namespace Kestrel {

class ButterflyLutDataModel;

struct GemDataService {
  static std::shared_ptr<GemDataModel> GetDataModelFromId(std::string_view id);
  static std::shared_ptr<GemDataModel> GetDataModelFromSpriteName(std::string_view name);
  static const std::string& GetIdFromDataModel(const GemDataModel& gem) { return gem.guid; }
};

struct BalloonDataService {
  static std::shared_ptr<BalloonDataModel> GetDataModelFromId(std::string_view id);
  static std::shared_ptr<BalloonDataModel> GetDataModelFromSpriteName(std::string_view name);
  static const std::string& GetIdFromDataModel(const BalloonDataModel& balloon) { return balloon.guid; }
};

struct ButterflyDataService {
  static std::shared_ptr<ButterflyDataModel> GetDataModelFromId(std::string_view id);
  static const std::string& GetIdFromDataModel(const ButterflyDataModel& butterfly) { return butterfly.guid; }
  // The shipped look of each kind, "Data/ButterflyDataLut".
  static std::shared_ptr<const Kestrel::ButterflyLutDataModel> ButterflyLutDataModel();
};

struct FlowerDataService {
  static std::shared_ptr<FlowerDataModel> GetDataModelFromId(std::string_view id);
  static const std::string& GetIdFromDataModel(const FlowerDataModel& flower) { return flower.guid; }
};

struct AppleDataService {
  static std::shared_ptr<AppleDataModel> GetDataModelFromId(std::string_view id);
  static const std::string& GetIdFromDataModel(const AppleDataModel& apple) { return apple.guid; }
  // Every shipped kind, in the resource's order: the kinds that crates release.
  static const std::vector<std::shared_ptr<AppleDataModel>>& GetAllDataModels();
};

}  // namespace Kestrel
