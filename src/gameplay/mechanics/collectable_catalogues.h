// The catalogues of the things that a level's goals ask the player to collect. Each finds an entry by its id, or by
// its icon's sprite name, ignoring case.
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"

namespace Kestrel {

// TODO(mechanics): there are no catalogues yet, so nothing is found.
struct GemDataService {
  static std::shared_ptr<GemDataModel> GetDataModelFromId(std::string_view) { return nullptr; }
  static std::shared_ptr<GemDataModel> GetDataModelFromSpriteName(std::string_view) { return nullptr; }
};

struct BalloonDataService {
  static std::shared_ptr<BalloonDataModel> GetDataModelFromId(std::string_view) { return nullptr; }
  static std::shared_ptr<BalloonDataModel> GetDataModelFromSpriteName(std::string_view) { return nullptr; }
};

struct ButterflyDataService {
  static std::shared_ptr<ButterflyDataModel> GetDataModelFromId(std::string_view) { return nullptr; }
};

struct FlowerDataService {
  static std::shared_ptr<FlowerDataModel> GetDataModelFromId(std::string_view) { return nullptr; }
};

struct AppleDataService {
  static std::shared_ptr<AppleDataModel> GetDataModelFromId(std::string_view) { return nullptr; }
};

}  // namespace Kestrel
