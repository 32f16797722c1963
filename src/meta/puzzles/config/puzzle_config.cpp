/*
 * Brings a puzzle configuration into the shared state from a download, the cached text or the
 * shipped text, and answers questions about its sections. All three texts go through
 * ParseIQPuzzleConfig, which drops unusable entries, and then through SetIQPuzzleConfigCmd, which
 * stores the result before the progression is told. A download that fails, is empty or does not
 * parse ends in HandleOfflineMode, which tries the cached text and then the shipped one. The
 * section queries read the state on each call and give null until a configuration is set.
 */
#include "meta/puzzles/config/puzzle_config.h"

#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "meta/puzzles/chests/gacha_earning.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/download_state.h"
#include "shared/content/network_state.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr LogContext kContext = LogContext::InitIQPuzzleConfigCmd;

// Why the puzzle cannot be used, or empty.
std::string Fault(const IQPuzzleDataModel& puzzle) {
  if (!IsPlainSegment(puzzle.id)) return "its id is not a plain name";
  if (puzzle.gridSize.rows < 1 || puzzle.gridSize.cols < 1) return "its grid is empty";
  // Widened before the multiplication, since a 65536 by 65536 grid has 4294967296 cells, more than
  // a 32-bit int holds. A 3 by 4 grid allows cells 0 to 11; a piece that lists no cells passes.
  const std::int64_t cells = std::int64_t{puzzle.gridSize.rows} * puzzle.gridSize.cols;
  for (const auto& piece : puzzle.pieces) {
    if (!IsPlainSegment(piece.id)) return fmt::format("piece \"{}\" has no plain name", piece.id);
    if (std::ranges::any_of(piece.cells, [&](int cell) { return cell < 0 || cell >= cells; }))
      return fmt::format("piece \"{}\" has cells outside the grid", piece.id);
  }
  return {};
}

// One bad puzzle costs only itself: the rest of the list stays in use.
void DropUnusable(std::vector<IQPuzzleDataModel>& puzzles, std::string_view source) {
  std::erase_if(puzzles, [&](const IQPuzzleDataModel& puzzle) {
    const std::string fault = Fault(puzzle);
    if (!fault.empty()) ZentrioLogger::LogError(fmt::format("{}: puzzle \"{}\" dropped: {}", source, puzzle.id, fault));
    return !fault.empty();
  });
}

// False leaves the state as it was, which lets HandleOfflineMode go on from the cached text to the
// shipped one.
bool Install(std::string_view jsonData, std::string_view source) {
  const auto config = ParseIQPuzzleConfig(jsonData, source);
  if (config) SetIQPuzzleConfigCmd::Execute(config);
  return config != nullptr;
}

}  // namespace

bool IQPuzzleConfigState::IsEnabled() {
  const auto& config = Get().iqPuzzleConfig_;
  return config && config->enabled;
}

void IQPuzzleConfigState::SetIQPuzzleData(IQPuzzleConfigPtr config) {
  // Stored before the event is raised, so a ConfigChanged listener that asks for the configuration
  // gets the new one.
  Get().iqPuzzleConfig_ = std::move(config);
  Get().ConfigChanged.Raise();
}

IQPuzzleConfigPtr ParseIQPuzzleConfig(std::string_view jsonData, std::string_view source) {
  std::shared_ptr<IQPuzzleConfigDataModel> config;
  // Only JsonError becomes null here; other exceptions reach the caller, and OnDownloadCompleted
  // catches those derived from std::exception.
  try {
    config = ParseJson<std::shared_ptr<IQPuzzleConfigDataModel>>(jsonData);
  } catch (const JsonError& error) {
    LogBadJson(source, error);
    return nullptr;
  }
  if (!config) return nullptr;
  if (auto& puzzles = config->puzzleConfigDataModel) {
    DropUnusable(puzzles->puzzles, source);
    DropUnusable(puzzles->grandPrizePuzzles, source);
  }
  if (config->puzzleGameConfig && config->puzzleGameConfig->puzzlePiecesBankConfig) {
    auto& ranges = config->puzzleGameConfig->puzzlePiecesBankConfig->gridConfigRanges;
    // A range with zero or negative rows goes; one with a single row stays.
    const auto dropped = std::erase_if(ranges, [](const PuzzleGridRangeConfig& range) { return range.rows < 1; });
    if (dropped) ZentrioLogger::LogError(fmt::format("{}: {} bank ranges without rows dropped", source, dropped));
  }
  return config;
}

void InitIQPuzzleConfigCmd::Execute(const std::string& iqPuzzleConfigUrl) {
  if (iqPuzzleConfigUrl.empty()) return HandleOfflineMode();
  if (IsOfflineQry::Execute()) {
    ZentrioLogger::Log(" is offline", kContext);
    return HandleOfflineMode();
  }
  DownloadState::UpdateProgress(IQPuzzleConfigState::ConfigKey, 0);
  const auto request = AddHttpGetReqToQueueCmd::Execute(iqPuzzleConfigUrl, 0, HttpReqDuplicateStrategies::None);
  // Without a request neither handler can run, so the fallback has to start here; it also lifts
  // the progress from 0 to 1.
  if (!request) return HandleOfflineMode();
  request->OnComplete.Subscribe(WholeRun(), OnDownloadCompleted);
  request->OnFailed.Subscribe(WholeRun(), OnDownloadFailed);
  SetCrashMetadataCmd::Execute("iqPuzzleConfigUrl", iqPuzzleConfigUrl);
}

void InitIQPuzzleConfigCmd::OnDownloadCompleted(const std::string& jsonData) {
  DownloadState::UpdateProgress(IQPuzzleConfigState::ConfigKey, 1);
  if (jsonData.empty()) return HandleOfflineMode();
  try {
    const auto config = ParseIQPuzzleConfig(jsonData, "the downloaded puzzle configuration");
    if (!config) {
      ZentrioLogger::LogError("Cant parse iqPuzzleDataModel from -> " + jsonData);
      return HandleOfflineMode();
    }
    // The order matters. Installing first lets ConfigModified listeners read the new
    // configuration, and the comparison has to run before CacheConfig overwrites the previous
    // text, or the two would match each time.
    SetIQPuzzleConfigCmd::Execute(config);
    HandleConfigModified(jsonData);
    IQPuzzleConfigService::CacheConfig(jsonData);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[Execute] -> {}", error.what()), kContext);
  }
}

void InitIQPuzzleConfigCmd::OnDownloadFailed(const std::string& /*error*/) { HandleOfflineMode(); }

// Compares the raw texts, so a change in spacing alone counts as modified. Without a cached copy,
// as on a first download, nothing is raised.
void InitIQPuzzleConfigCmd::HandleConfigModified(const std::string& newConfig) {
  const std::string cached = IQPuzzleConfigService::LoadCachedConfig();
  if (cached.empty()) return;
  if (cached == newConfig) return ZentrioLogger::Log("[QAV-2597][InitIQPuzzleConfigCmd][HandleConfigModified]");
  TriggerIQPuzzleConfigModifiedCmd::Execute();
}

void InitIQPuzzleConfigCmd::HandleOfflineMode() {
  DownloadState::UpdateProgress(IQPuzzleConfigState::ConfigKey, 1);
  const std::string cached = IQPuzzleConfigService::LoadCachedConfig();
  if (!cached.empty()) {
    // A cached text that parses ends the search. Otherwise it is moved out of the way and control
    // falls through to the shipped text.
    if (Install(cached, "the cached puzzle configuration")) return;
    IQPuzzleConfigService::SetAsideCachedConfig();
  }
  const std::string shipped = Resources::Text("OfflineData/IQPuzzle").value_or("");
  if (shipped.empty()) return ZentrioLogger::LogError("No offline puzzle configuration could be obtained", kContext);
  Install(shipped, "the shipped puzzle configuration");
}

void SetIQPuzzleConfigCmd::Execute(IQPuzzleConfigPtr config) {
  ZentrioLogger::Log("[QAV-2597][SetIQPuzzleConfigCmd]");
  // ConfigChanged is raised in this call, before the progression is told, so its listeners must
  // not count on the progression having caught up.
  IQPuzzleConfigState::SetIQPuzzleData(std::move(config));
  IQPuzzleProgressionState::OnIQPuzzleConfigSet();
}

void TriggerIQPuzzleConfigModifiedCmd::Execute() {
  IQPuzzleConfigState::Get().ConfigModified.Raise();
  IQPuzzleProgressionState::OnIQPuzzleConfigModified();
}

std::shared_ptr<const IQPuzzleGachaConfigDataModel> GetIQPuzzleGachaConfigQry::Execute() {
  const auto config = IQPuzzleConfigState::GetIQPuzzleData();
  return config ? config->gachaConfigDataModel : nullptr;
}

std::shared_ptr<const IQPuzzleFtueConfigDataModel> GetFtueConfigQry::Execute() {
  const auto config = IQPuzzleConfigState::GetIQPuzzleData();
  return config ? config->ftueConfigDataModel : nullptr;
}

std::shared_ptr<const IQPuzzleBreadcrumbConfigDataModel> GetBreadrcumbConfigQry::Execute() {
  // IsEnabled is true only with a configuration present, so the pointer needs no further null
  // test.
  return IQPuzzleConfigState::IsEnabled() ? IQPuzzleConfigState::GetIQPuzzleData()->breadcrumbConfigDataModel : nullptr;
}

std::shared_ptr<const IQPuzzlePuzzleConfigDataModel> GetIQPuzzlePuzzleConfigQry::Execute() {
  return IQPuzzleConfigState::IsEnabled() ? IQPuzzleConfigState::GetIQPuzzleData()->puzzleConfigDataModel : nullptr;
}

bool IQPuzzleFtueState::FtueEnabled() {
  const auto ftue = GetFtueConfigQry::Execute();
  return ftue && ftue->enabled;
}

bool PuzzleDataProvider::IsInTutorialState() {
  // An unlock value of 1 or more ends the tutorial state whatever the configuration says.
  if (IQPuzzleProgressionState::PuzzleUnlockValue() >= 1) return false;
  const auto ftue = GetFtueConfigQry::Execute();
  return ftue && ftue->enabled && ftue->ftueFirstGachaForcedResults;
}

// Goes by the return flag alone and, unlike IsInTutorialState, does not ask whether the guidance
// is enabled.
bool PuzzleDataProvider::ShouldReturnToLobbyAfterFirstPuzzleChest() {
  const auto ftue = GetFtueConfigQry::Execute();
  return ftue && ftue->returnToLobbyAfterFtueGacha;
}

// Each mode has its own section; a missing section, or a mode other than Journey and Classic,
// gives false.
bool PuzzleDataProvider::ShouldReturnToLobbyAfterPuzzleChest(GameModes gameMode) {
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  if (!chests) return false;
  if (gameMode == GameModes::Journey)
    return chests->journeyGachaConfig && chests->journeyGachaConfig->returnToLobbyAfterGacha;
  if (gameMode == GameModes::Classic)
    return chests->classicGachaConfig && chests->classicGachaConfig->returnToLobbyAfterGacha;
  return false;
}

bool PuzzleDataProvider::HasPendingGachaResults() { return IQPuzzleProgressionState::HasPendingGachaResults(); }

int PuzzleDataProvider::GetCumulativeScoreSinceLastClassicGachaReceived() {
  return IQPuzzleProgressionState::CumulativeScoreSinceLastClassicGachaReceived();
}

void PuzzleInstaller::Install(Container& builder) {
  builder.Register<PuzzleDataProvider>().As<IPuzzleDataProvider>();
  builder.Register<GameEndGachaAwarder>();
}

}  // namespace Kestrel
