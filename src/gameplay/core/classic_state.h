// The classic configuration in use, and the counters of the rule that now and then starts a game on a pre-seeded board.
#pragma once

#include "prelude.h"
#include "shared/data/classic_config.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct ClassicState : StaticState<ClassicState> {
  static constexpr const char* ClassicConfigKey = "classic_config";

  std::string ClassicConfigUrl;
  std::shared_ptr<ClassicDataModel> ClassicData;
  int ClassicGamesSinceLastPreSeed = 0;  // In this run.
  bool IsPreSeededClassicGame = false;
};

// The last download that parsed, as it was received; empty when there is none.
class ClassicConfigService : public StaticState<ClassicConfigService> {
 public:
  static std::string LoadCachedConfig() { return Get().file_.LoadData(); }
  static void CacheConfig(std::string_view json) { Get().file_.SaveData(json); }

 private:
  Palefern::PersistentJsonService file_{"classic-config", "classic-config.json"};
};

struct InitClassicConfigCmd {
  // Downloads and installs the configuration; any failure falls back on HandleOfflineMode.
  static void Execute(const std::string& url);
  // Installs the cached configuration, or else the shipped one.
  static void HandleOfflineMode();
};

struct SetGameServerClassicDataModelCmd {
  static void Execute(const GameServerClassicDataModel& record);
};

// Whether the new classic game starts pre-seeded. The chance grows with the games since the last one that did.
struct CanPreSeedClassicGridQry {
  static bool Execute();
};

}  // namespace Kestrel
