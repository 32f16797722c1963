// The settings of the board mechanics. One file, named by the start-up response and cached on disk, gives them all; a
// loaded journey replaces those that it has, each as a whole and in every game mode.
#pragma once

#include "prelude.h"
#include "shared/data/server_records.h"
#include "shared/palefern/persistence.h"

namespace Corvane {
struct InitCallResponse;
}

namespace Kestrel {

class MechanicsState : public StaticState<MechanicsState> {
 public:
  static void SetCurrent(std::shared_ptr<MechanicsConfigModel> config);
  // Null until the first is loaded.
  static std::shared_ptr<MechanicsConfigModel> GetCurrent() { return Get().currentConfig_; }

  // Each is null when neither the journey nor the file has it.
  template <class T>
  static std::shared_ptr<T> GetConfig(std::shared_ptr<T> MechanicConfigs::* mechanic) {
    for (const MechanicConfigs* source : Sources())
      if (source && source->*mechanic) return source->*mechanic;
    return nullptr;
  }
  static auto GetX2Config() { return GetConfig(&MechanicConfigs::x2Config); }
  static auto GetButterflyConfig() { return GetConfig(&MechanicConfigs::butterflyConfig); }
  static auto GetBoxConfig() { return GetConfig(&MechanicConfigs::boxMechanicConfig); }
  static auto GetFlowerConfig() { return GetConfig(&MechanicConfigs::flowerConfig); }
  static auto GetAppleSpawningConfig() { return GetConfig(&MechanicConfigs::appleSpawningConfig); }
  static auto GetAppleCrateSpawningConfig() { return GetConfig(&MechanicConfigs::appleCrateSpawningConfig); }
  static auto GetJourneyGemSpawningDataModel() { return GetConfig(&MechanicConfigs::gemSpawningConfig); }
  static auto GetColorConfig() { return GetConfig(&MechanicConfigs::colourConfig); }

  Event<> OnConfigUpdated;
  std::string ConfigUrl;  // Of the last download that was started.

 private:
  // The journey, then the file.
  static std::array<const MechanicConfigs*, 2> Sources();

  std::shared_ptr<MechanicsConfigModel> currentConfig_;
};

namespace MechnicsConfig {

// The last download that parsed, as it was received; empty when there is none.
class CacheService : public StaticState<CacheService> {
 public:
  static void Save(std::string_view json) { Get().file_.SaveData(json); }
  static std::string Load() { return Get().file_.LoadData(); }

 private:
  Palefern::PersistentJsonService file_{"mechanics-cache", "mechanics-config.json"};
};

struct LoadAndSetCurrentCmd {
  // Tags the version with its origin. False, with nothing changed, for a text that holds no configuration.
  static bool Execute(std::string_view json, std::string_view versionPrepend);
};

struct LoadCachedConfigCmd {
  static void Execute() { LoadAndSetCurrentCmd::Execute(CacheService::Load(), "[Cached]"); }
};

struct DownloadService {
  // A failure leaves the configuration in force.
  static void DownloadAndCache(const std::string& url);
};

struct DownloadConfigCmd {
  static void Execute(const Corvane::InitCallResponse& response);
};

}  // namespace MechnicsConfig
}  // namespace Kestrel
