// The picture puzzles' configuration: downloaded from the address that the start-up response names, kept on disk as
// the last download that parsed, and otherwise read from that copy or the one shipped with the game. What reaches the
// state has been checked: a puzzle whose id or piece ids could not name a folder, or whose cells leave its grid, is
// dropped with a log line, since the piece images are stored and deleted by those names.
#pragma once

#include "gameplay/core/puzzle_providers.h"
#include "prelude.h"
#include "shared/data/puzzles.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

using IQPuzzleConfigPtr = std::shared_ptr<const IQPuzzleConfigDataModel>;

class IQPuzzleConfigState : public StaticState<IQPuzzleConfigState> {
 public:
  static constexpr const char* ConfigKey = "iq_puzzle_config";

  static bool IsEnabled();
  // Also when disabled; null until the first is set.
  static IQPuzzleConfigPtr GetIQPuzzleData() { return Get().iqPuzzleConfig_; }
  static void SetIQPuzzleData(IQPuzzleConfigPtr config);

  std::string IqPuzzleConfigUrl;
  Event<> ConfigChanged;   // Each time one is set.
  Event<> ConfigModified;  // When a download differs from the cached one.

 private:
  IQPuzzleConfigPtr iqPuzzleConfig_;
};

// The text of the last download that parsed; empty when there is none.
class IQPuzzleConfigService : public StaticState<IQPuzzleConfigService> {
 public:
  static std::string LoadCachedConfig() { return Get().file_.LoadData(); }
  static void CacheConfig(std::string_view jsonData) { Get().file_.SaveData(jsonData); }
  // A cached copy that cannot be read is kept as `*.corrupt` for inspection, out of the next download's way.
  static void SetAsideCachedConfig() { Get().file_.SetAside(); }

 private:
  Palefern::PersistentJsonService file_{"iq-puzzle", "iq-puzzle-config.json"};
};

// Null for a text that is not a configuration; drops and logs the puzzles and bank ranges that cannot be used.
IQPuzzleConfigPtr ParseIQPuzzleConfig(std::string_view jsonData, std::string_view source);

struct InitIQPuzzleConfigCmd {
  // Downloads, installs and caches the configuration; any failure falls back on HandleOfflineMode.
  static void Execute(const std::string& iqPuzzleConfigUrl);
  // Installs the cached configuration, or else the shipped one.
  static void HandleOfflineMode();
  static void OnDownloadCompleted(const std::string& jsonData);
  static void OnDownloadFailed(const std::string& error);
  // Compares with the cached text, which still holds the previous download.
  static void HandleConfigModified(const std::string& newConfig);
};

struct SetIQPuzzleConfigCmd {
  static void Execute(IQPuzzleConfigPtr config);
};

struct TriggerIQPuzzleConfigModifiedCmd {
  static void Execute();
};

// The sections. Those of the chests and the first-time guidance answer also while the feature is disabled.
struct GetIQPuzzleConfigQry {
  static IQPuzzleConfigPtr Execute() { return IQPuzzleConfigState::GetIQPuzzleData(); }
};
struct GetIQPuzzleGachaConfigQry {
  static std::shared_ptr<const IQPuzzleGachaConfigDataModel> Execute();
};
struct GetFtueConfigQry {
  static std::shared_ptr<const IQPuzzleFtueConfigDataModel> Execute();
};
struct GetBreadrcumbConfigQry {
  static std::shared_ptr<const IQPuzzleBreadcrumbConfigDataModel> Execute();
};
struct GetIQPuzzlePuzzleConfigQry {
  static std::shared_ptr<const IQPuzzlePuzzleConfigDataModel> Execute();
};

struct IQPuzzleFtueState {
  static bool FtueEnabled();
};

class PuzzleDataProvider : public IPuzzleDataProvider {
 public:
  bool IsInTutorialState() override;
  bool ShouldReturnToLobbyAfterFirstPuzzleChest() override;
  bool ShouldReturnToLobbyAfterPuzzleChest(GameModes gameMode) override;
  bool HasPendingGachaResults() override;
  int GetCumulativeScoreSinceLastClassicGachaReceived() override;
};

// Into the app-wide scope.
struct PuzzleInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
