// The three power-ups and their settings. A power-up exists for the game only while its remote record says it is
// enabled: every list of power-ups holds only the enabled ones, always in the order shuffle, magnet, bank tornado,
// which is the order in which their providers are registered.
#pragma once

#include "gameplay/core/powerups_gameplay_state.h"
#include "prelude.h"
#include "shared/data/puzzle_visuals.h"
#include "shared/shell/probability.h"

namespace Corvane {
class RemoteConfig;
}

namespace Kestrel {

struct PowerupSaveDataModel;

// An entry of the visual database "powerups", under the power-up's id.
struct PowerupVisualData : VisualDataModel {
  Color highlightColor, baseColor, shadowColor;
  std::string title, instructions;  // Terms of the text table.
  std::string powerupSprite;        // A sprite of the atlases.
  float powerupsAddedDelayTime = 0.35f;
};
struct ShufflePowerupVisualData : PowerupVisualData {};
struct MagnetPowerupVisualData : PowerupVisualData {};
struct BankTornadoPowerupVisualData : PowerupVisualData {};

struct VisualDatabaseDataModel;
// The shipped database "powerups"; an entry that does not read is logged and left out.
std::shared_ptr<VisualDatabaseDataModel> PowerupsVisualDatabase();

// Of the power-ups that rearrange the board.
struct BaseBoardPowerupConfig : BasePowerupConfig {
  float delayBeforeBoardEvaluation = 0, delayBetweenBoardEvaluations = 0;
  // Mechanic names: whose cells stay where they are, and whose layer values travel with their moved cells.
  std::vector<std::string> immovableMechanics, mechanicsToReposition;
};

struct ShufflePowerupConfig : BaseBoardPowerupConfig {
  bool cleanupIsolatedEmptyCells = false;
  std::vector<IntProbabilityContainer> emptyCellsToInsertAroundIsolatedEmptyCellProbabilities,
      amountOfShapesPlaceableAfterShuffleProbabilities, amountOfLineClearsAfterShuffleProbabilities;
};

struct MagnetPowerupConfig : BaseBoardPowerupConfig {
  bool alwaysPickHighestAmountOfMovedCellsResults = false;
  std::vector<std::string> immovableMechanicsTraversable;
  std::vector<IntArrayProbabilityContainer> columnPatternProbabilities;
};

struct BankTornadoPowerupConfig : BasePowerupConfig {
  bool useAllShapes = false;
  float allowTerminatorProbability = 0;
  std::vector<IntProbabilityContainer> forcedPerfectFitMaxAmount, forcedComplimentaryFitMaxAmount;
};

// What the remote records do not carry.
struct StaticShufflePowerupConfig {
  static constexpr std::string_view Id = PowerupsConstants::PowerupShuffle;
  static constexpr int MaxOwnedAmount = 999;
  static constexpr float DelayBeforeBoardEvaluation = 0.1f, DelayBetweenBoardEvaluations = 0.1f;
  static const std::vector<IntProbabilityContainer>& EmptyCellsToInsertAroundIsolatedEmptyCellProbabilities();
};
struct StaticMagnetPowerupConfig {
  static constexpr std::string_view Id = PowerupsConstants::PowerupMagnet;
  static constexpr int MaxOwnedAmount = 999;
  static constexpr bool AlwaysPickHighestAmountOfMovedCellsResults = false;
  static constexpr float DelayBeforeBoardEvaluation = 0.1f, DelayBetweenBoardEvaluations = 0.1f;
  static const std::vector<IntArrayProbabilityContainer>& ColumnPatternProbabilities();
};
struct StaticTornadoPowerupConfig {
  static constexpr std::string_view Id = PowerupsConstants::PowerupBankTornado;
  static constexpr int MaxOwnedAmount = 999;
  static constexpr float AllowTerminatorProbability = 0;
};

struct IPowerupConfigProvider {
  virtual ~IPowerupConfigProvider() = default;
  // Never null; the same record until the next remote update.
  virtual std::shared_ptr<BasePowerupConfig> Get() = 0;
};

// Builds its power-up's record from one remote key on demand, and again after each update.
class BaseGSPowerupConfigProvider : public Object,
                                    public IPowerupConfigProvider,
                                    public IStartable,
                                    public IDisposable {
 public:
  explicit BaseGSPowerupConfigProvider(Container& container);

  std::shared_ptr<BasePowerupConfig> Get() override;
  void Start() override;
  void Dispose() override;

 protected:
  virtual std::shared_ptr<BasePowerupConfig> LoadConfig() = 0;
  // A blank record, which disables the power-up, when the key is missing or does not read as T.
  template <class T>
  T GetServerConfig(std::string_view key);

  std::shared_ptr<Corvane::RemoteConfig> remoteConfig;

 private:
  std::shared_ptr<BasePowerupConfig> cached_;
  bool isConfigOutdated_ = false;
};

class GSShufflePowerupConfigProvider : public BaseGSPowerupConfigProvider {
 public:
  static constexpr std::string_view ShuffleConfigKey = "shufflePowerupConfig";
  using BaseGSPowerupConfigProvider::BaseGSPowerupConfigProvider;

 protected:
  std::shared_ptr<BasePowerupConfig> LoadConfig() override;
};
class GSMagnetPowerupConfigProvider : public BaseGSPowerupConfigProvider {
 public:
  static constexpr std::string_view MagnetConfigKey = "magnetPowerupConfig";
  using BaseGSPowerupConfigProvider::BaseGSPowerupConfigProvider;

 protected:
  std::shared_ptr<BasePowerupConfig> LoadConfig() override;
};
class GSTornadoPowerupConfigProvider : public BaseGSPowerupConfigProvider {
 public:
  static constexpr std::string_view TornadoConfigKey = "bankTornadoPowerupConfig";
  using BaseGSPowerupConfigProvider::BaseGSPowerupConfigProvider;

 protected:
  std::shared_ptr<BasePowerupConfig> LoadConfig() override;
};

struct IPowerupsConfigState {
  virtual ~IPowerupsConfigState() = default;
  virtual bool AnyEnabled() = 0;
  // The enabled power-ups, in order.
  virtual std::vector<std::shared_ptr<BasePowerupConfig>> GetAll() = 0;
};

class PowerupsConfigState : public IPowerupsConfigState {
 public:
  explicit PowerupsConfigState(Container& container);

  bool AnyEnabled() override;
  std::vector<std::shared_ptr<BasePowerupConfig>> GetAll() override;

 private:
  std::vector<std::shared_ptr<IPowerupConfigProvider>> configProviders_;
};

// For static code: the app scope's configuration state.
struct PowerupsConfigStateSingleton {
  // Null while there is no app scope that has one; the next call looks again.
  static IPowerupsConfigState* GetInstance();
  static bool AnyEnabled();
  // Empty without an instance.
  static std::vector<std::shared_ptr<BasePowerupConfig>> GetAllPowerups();
};

struct GetAllPowerupsQry {
  static std::vector<std::shared_ptr<BasePowerupConfig>> Execute() {
    return PowerupsConfigStateSingleton::GetAllPowerups();
  }
};

// The power-ups of a journey level's buttons, its unlock popups and the room that the bottom bar keeps for them.
struct GetActivePowerupsForCurrentJourneyLevelQry {
  static std::vector<std::shared_ptr<BasePowerupConfig>> Execute() { return GetAllPowerupsQry::Execute(); }
};

// Null for an unknown or disabled id, or one that is no T.
struct GetPowerupFromIdQry {
  template <std::derived_from<BasePowerupConfig> T = BasePowerupConfig>
  static std::shared_ptr<T> Execute(std::string_view powerupID) {
    for (auto& config : GetAllPowerupsQry::Execute())
      if (config->powerupID == powerupID) return std::dynamic_pointer_cast<T>(config);
    return nullptr;
  }
};

// The inventory's record of the id, created on first request; null while no power-up is enabled.
struct GetPowerupProgressionFromIdQry {
  static std::shared_ptr<PowerupSaveDataModel> Execute(std::string_view powerupID);
};

}  // namespace Kestrel
