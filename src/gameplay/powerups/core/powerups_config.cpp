/*
 * Turns remote records and fixed constants into the configs that the power-ups run on, and the
 * shipped JSON into their visual database. A provider for each power-up loads its record into a
 * DTO, merges it with the static values and caches the result until the remote config reports an
 * update. PowerupsConfigState asks all providers and keeps the enabled configs, and
 * PowerupsConfigStateSingleton gives access to it from anywhere, with empty answers when no scope
 * is up. The progression query at the end passes through the same check, so records are only
 * reached while some power-up is enabled.
 */
#include "gameplay/powerups/core/powerups_config.h"

#include "engine/di/lifetime_scope.h"
#include "engine/io/resources.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/presentation/visual_databases.h"
#include "kit/core/remote_config.h"

namespace Kestrel {
namespace {

// The remote records. Only these members are read; what is absent stays false, 0 or empty.
struct BaseGSPowerupConfigDto {
  bool enabled = false;
  int journeyUnlockLevel = 0, amountGivenOnUnlock = 0, amountGivenOnAdWatch = 0;

  void Members(JsonMembers& m) {
    // The macro is given nothing but the member names, so these serve as the keys of the remote
    // record; renaming a member changes what is read.
    JSON_FIELDS(m, enabled, journeyUnlockLevel, amountGivenOnUnlock, amountGivenOnAdWatch);
  }
};

struct BaseGsBoardPowerupConfigDto : BaseGSPowerupConfigDto {
  std::vector<std::string> immovableMechanics, mechanicsToReposition;

  void Members(JsonMembers& m) {
    // Members is not virtual: this one hides the base's, and the inherited fields are read only
    // because it is called here. The other derived records do the same.
    BaseGSPowerupConfigDto::Members(m);
    JSON_FIELDS(m, immovableMechanics, mechanicsToReposition);
  }
};

struct GsShufflePowerupConfigDto : BaseGsBoardPowerupConfigDto {
  bool cleanupIsolatedEmptyCells = false;
  std::vector<IntProbabilityContainer> amountOfShapesPlaceableAfterShuffleProbabilities,
      amountOfLineClearsAfterShuffleProbabilities;

  void Members(JsonMembers& m) {
    BaseGsBoardPowerupConfigDto::Members(m);
    JSON_FIELDS(m, cleanupIsolatedEmptyCells, amountOfShapesPlaceableAfterShuffleProbabilities,
                amountOfLineClearsAfterShuffleProbabilities);
  }
};

struct GsMagnetPowerupConfigDto : BaseGsBoardPowerupConfigDto {
  std::vector<std::string> immovableMechanicsTraversable;

  void Members(JsonMembers& m) {
    BaseGsBoardPowerupConfigDto::Members(m);
    JSON_FIELDS(m, immovableMechanicsTraversable);
  }
};

// Built on the plain base and not on the board one, so a tornado record has no lists of mechanics.
struct GsTornadoPowerupConfigDto : BaseGSPowerupConfigDto {
  bool useAllShapes = false;
  std::vector<IntProbabilityContainer> forcedPerfectFitMaxAmount, forcedComplimentaryFitMaxAmount;

  void Members(JsonMembers& m) {
    BaseGSPowerupConfigDto::Members(m);
    JSON_FIELDS(m, useAllShapes, forcedPerfectFitMaxAmount, forcedComplimentaryFitMaxAmount);
  }
};

// A negative grant would take power-ups away.
int Amount(std::string_view key, std::string_view member, int amount) {
  // An amount of 3 passes unchanged; -2 is logged with its key and member, and becomes 0.
  if (amount >= 0) return amount;
  Log::Error("[JQ][PowerupConfig] '{}' has a negative {} ({}); 0 is used", key, member, amount);
  return 0;
}

// Fills the members that all power-ups share. The id and the ownership limit come from the static
// values, the rest from the remote record.
template <std::derived_from<BasePowerupConfig> T>
std::shared_ptr<T> FromBase(const BaseGSPowerupConfigDto& dto, std::string_view key, std::string_view id,
                            int maxOwned) {
  auto config = std::make_shared<T>();
  config->powerupID = id;
  config->maxOwnedAmount = maxOwned;
  config->enabled = dto.enabled;
  config->journeyUnlockLevel = dto.journeyUnlockLevel;
  config->amountGivenOnUnlock = Amount(key, "amountGivenOnUnlock", dto.amountGivenOnUnlock);
  config->amountGivenOnAdWatch = Amount(key, "amountGivenOnAdWatch", dto.amountGivenOnAdWatch);
  return config;
}

// For configs that work on the board. The two lists are remote, while the delays are constants
// handed in by the caller.
template <class T>
void CopyBoardMembers(const BaseGsBoardPowerupConfigDto& dto, T& config, float before, float between) {
  config.immovableMechanics = dto.immovableMechanics;
  config.mechanicsToReposition = dto.mechanicsToReposition;
  config.delayBeforeBoardEvaluation = before;
  config.delayBetweenBoardEvaluations = between;
}

// One entry of the shipped visual database.
struct PowerupVisualRecord {
  std::string VisualID;
  Color highlightColor, baseColor, shadowColor;
  std::string title, instructions, powerupSprite;
  // Applies when an entry gives no delay. The added animation waits this long before its first
  // icon.
  float powerupsAddedDelayTime = 0.35f;

  void Members(JsonMembers& m) {
    // The one required member, since an entry without an id could not be looked up.
    m("VisualID", VisualID, JsonFlags::Required);
    JSON_FIELDS(m, highlightColor, baseColor, shadowColor, title, instructions, powerupSprite, powerupsAddedDelayTime);
  }
};

struct PowerupVisualDatabaseRecord {
  std::string visualDatabaseID;
  // Kept as raw JSON so that each entry can be parsed, and can fail, on its own.
  std::vector<Json> visualDataModels;

  void Members(JsonMembers& m) { JSON_FIELDS(m, visualDatabaseID, visualDataModels); }
};

// Picks the concrete type by id, so that a lookup which asks for a power-up's own visual type can
// succeed. An unknown id gets the common base.
std::shared_ptr<PowerupVisualData> LookOf(std::string_view id) {
  if (id == PowerupsConstants::PowerupShuffle) return std::make_shared<ShufflePowerupVisualData>();
  if (id == PowerupsConstants::PowerupMagnet) return std::make_shared<MagnetPowerupVisualData>();
  if (id == PowerupsConstants::PowerupBankTornado) return std::make_shared<BankTornadoPowerupVisualData>();
  return std::make_shared<PowerupVisualData>();
}

}  // namespace

std::shared_ptr<VisualDatabaseDataModel> PowerupsVisualDatabase() {
  constexpr std::string_view source = "PowerupsVisualDatabase";
  const auto shipped = ParseJsonOr<PowerupVisualDatabaseRecord>(Resources::Text(source).value_or(""), source);
  auto database = std::make_shared<VisualDatabaseDataModel>();
  // The database always goes under the constant that lookups use, whatever visualDatabaseID the
  // shipped file gives.
  database->visualDatabaseID = PowerupsConstants::VisualDatabaseKey;
  for (const Json& entry : shipped.visualDataModels) {
    // The try is inside the loop, so a bad entry is logged and left out while the others still
    // load.
    try {
      const auto record = FromJson<PowerupVisualRecord>(entry);
      auto look = LookOf(record.VisualID);
      look->VisualID = record.VisualID;
      look->highlightColor = record.highlightColor;
      look->baseColor = record.baseColor;
      look->shadowColor = record.shadowColor;
      look->title = record.title;
      look->instructions = record.instructions;
      look->powerupSprite = record.powerupSprite;
      look->powerupsAddedDelayTime = record.powerupsAddedDelayTime;
      database->visualDataModels.push_back(std::move(look));
    } catch (const JsonError& error) {
      LogBadJson(source, error);
    }
  }
  return database;
}

const std::vector<IntProbabilityContainer>&
StaticShufflePowerupConfig::EmptyCellsToInsertAroundIsolatedEmptyCellProbabilities() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. LoadConfig copies the list into each config.
  static const std::vector<IntProbabilityContainer> probabilities{{4.f, 1}, {3.f, 2}, {2.f, 3}, {1.f, 4}};
  return probabilities;
}

const std::vector<IntArrayProbabilityContainer>& StaticMagnetPowerupConfig::ColumnPatternProbabilities() {
  static const std::vector<IntArrayProbabilityContainer> probabilities{{0.25f, {0, 1, 2, 3, 4, 5, 6, 7}}};
  return probabilities;
}

BaseGSPowerupConfigProvider::BaseGSPowerupConfigProvider(Container& container)
    : remoteConfig(container.Resolve<Corvane::RemoteConfig>()) {}

std::shared_ptr<BasePowerupConfig> BaseGSPowerupConfigProvider::Get() {
  // The exchange stands first so that the flag is cleared on the first load too; behind the null
  // test it would be skipped then, and the next call would load a second time. A reload makes a
  // new object, so whoever holds the earlier config keeps it unchanged.
  if (std::exchange(isConfigOutdated_, false) || !cached_) cached_ = LoadConfig();
  return cached_;
}

void BaseGSPowerupConfigProvider::Start() {
  // An update only marks the cache; the loading waits for the next Get. Until Start has run,
  // updates go unnoticed.
  remoteConfig->Updated.Subscribe(*this, [this] { isConfigOutdated_ = true; });
}

// The subscription captures this provider, so it must end before the provider does.
void BaseGSPowerupConfigProvider::Dispose() { remoteConfig->Updated.Unsubscribe(*this); }

template <class T>
T BaseGSPowerupConfigProvider::GetServerConfig(std::string_view key) {
  if (auto record = remoteConfig->Get<T>(key)) return std::move(*record);
  // A default record has `enabled` false, so a power-up without a remote record is switched off
  // and not run on made-up values.
  Log::Error("Config for key '{}' not found! Return default.", key);
  return T();
}

std::shared_ptr<BasePowerupConfig> GSShufflePowerupConfigProvider::LoadConfig() {
  const auto dto = GetServerConfig<GsShufflePowerupConfigDto>(ShuffleConfigKey);
  using Static = StaticShufflePowerupConfig;
  // Remote values come first, then the constants, which no remote record can change: the id, the
  // limit, the delays and the isolated-cell list.
  auto config = FromBase<ShufflePowerupConfig>(dto, ShuffleConfigKey, Static::Id, Static::MaxOwnedAmount);
  CopyBoardMembers(dto, *config, Static::DelayBeforeBoardEvaluation, Static::DelayBetweenBoardEvaluations);
  config->cleanupIsolatedEmptyCells = dto.cleanupIsolatedEmptyCells;
  config->amountOfShapesPlaceableAfterShuffleProbabilities = dto.amountOfShapesPlaceableAfterShuffleProbabilities;
  config->amountOfLineClearsAfterShuffleProbabilities = dto.amountOfLineClearsAfterShuffleProbabilities;
  config->emptyCellsToInsertAroundIsolatedEmptyCellProbabilities =
      Static::EmptyCellsToInsertAroundIsolatedEmptyCellProbabilities();
  return config;
}

std::shared_ptr<BasePowerupConfig> GSMagnetPowerupConfigProvider::LoadConfig() {
  const auto dto = GetServerConfig<GsMagnetPowerupConfigDto>(MagnetConfigKey);
  using Static = StaticMagnetPowerupConfig;
  auto config = FromBase<MagnetPowerupConfig>(dto, MagnetConfigKey, Static::Id, Static::MaxOwnedAmount);
  CopyBoardMembers(dto, *config, Static::DelayBeforeBoardEvaluation, Static::DelayBetweenBoardEvaluations);
  config->immovableMechanicsTraversable = dto.immovableMechanicsTraversable;
  // The remote record has no member for this choice or for the column patterns; both are fixed in
  // the static config.
  config->alwaysPickHighestAmountOfMovedCellsResults = Static::AlwaysPickHighestAmountOfMovedCellsResults;
  config->columnPatternProbabilities = Static::ColumnPatternProbabilities();
  return config;
}

std::shared_ptr<BasePowerupConfig> GSTornadoPowerupConfigProvider::LoadConfig() {
  const auto dto = GetServerConfig<GsTornadoPowerupConfigDto>(TornadoConfigKey);
  using Static = StaticTornadoPowerupConfig;
  // No CopyBoardMembers here, as the tornado's record carries no board members.
  auto config = FromBase<BankTornadoPowerupConfig>(dto, TornadoConfigKey, Static::Id, Static::MaxOwnedAmount);
  config->useAllShapes = dto.useAllShapes;
  config->forcedPerfectFitMaxAmount = dto.forcedPerfectFitMaxAmount;
  config->forcedComplimentaryFitMaxAmount = dto.forcedComplimentaryFitMaxAmount;
  config->allowTerminatorProbability = Static::AllowTerminatorProbability;
  return config;
}

PowerupsConfigState::PowerupsConfigState(Container& container)
    : configProviders_(container.ResolveAll<IPowerupConfigProvider>()) {}

bool PowerupsConfigState::AnyEnabled() {
  // Asking a provider may load its config. The search stops at the first enabled one, so the
  // providers after it may stay unloaded.
  return std::ranges::any_of(configProviders_, [](auto& provider) {
    const auto config = provider->Get();
    return config && config->enabled;
  });
}

std::vector<std::shared_ptr<BasePowerupConfig>> PowerupsConfigState::GetAll() {
  std::vector<std::shared_ptr<BasePowerupConfig>> all;
  for (const auto& provider : configProviders_)
    if (auto config = provider->Get(); config && config->enabled) all.push_back(std::move(config));
  // The configs keep the order in which the container resolved their providers; disabled ones are
  // left out.
  return all;
}

IPowerupsConfigState* PowerupsConfigStateSingleton::GetInstance() {
  // Null before there is a root scope, or when the scope has no such service; the two methods
  // below turn that into false and an empty list. The raw pointer carries no ownership, and its
  // callers here use it at once without keeping it.
  return LifetimeScope::HasRoot() ? LifetimeScope::Root().TryResolve<IPowerupsConfigState>().get() : nullptr;
}

bool PowerupsConfigStateSingleton::AnyEnabled() {
  IPowerupsConfigState* instance = GetInstance();
  return instance && instance->AnyEnabled();
}

std::vector<std::shared_ptr<BasePowerupConfig>> PowerupsConfigStateSingleton::GetAllPowerups() {
  IPowerupsConfigState* instance = GetInstance();
  return instance ? instance->GetAll() : std::vector<std::shared_ptr<BasePowerupConfig>>();
}

std::shared_ptr<PowerupSaveDataModel> GetPowerupProgressionFromIdQry::Execute(std::string_view powerupID) {
  // The test is for any power-up, not for this one: with another enabled, a disabled power-up's id
  // still goes through to the progression. Callers must be ready for null.
  if (!PowerupsConfigStateSingleton::AnyEnabled()) return nullptr;
  return PowerupsProgressionState::GetPowerupSaveData(std::string(powerupID));
}

}  // namespace Kestrel
