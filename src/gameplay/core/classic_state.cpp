/*
 * Fetches the classic configuration and decides from it whether a game starts pre-seeded. Execute
 * queues a download whose two handlers end either in SetGameServerClassicDataModelCmd or in
 * HandleOfflineMode, which tries the cached text and then the shipped one. Whichever text parses
 * goes through that one command into ClassicState. CanPreSeedClassicGridQry reads it from there
 * and answers false while nothing is installed.
 */
#include "gameplay/core/classic_state.h"

#include "engine/io/resources.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/special_shapes.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/download_state.h"
#include "shared/content/network_state.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr LogContext kContext = LogContext::InitClassicConfigCmd;

// `syntaxError` is how that step words a text that is not JSON at all.
std::optional<GameServerClassicDataModel> Parse(std::string_view json, std::string_view step,
                                                std::string_view syntaxError) {
  try {
    return ParseJson<std::optional<GameServerClassicDataModel>>(json);
  } catch (const JsonSyntaxError& error) {
    Log::Error("[JQ][InitClassicConfigCmd][{}] -> {}", step, FormatText(syntaxError, error.what()));
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[{}] -> {}", step, error.what()), kContext);
  }
  return std::nullopt;
}

// False means that the text gave no record and ClassicState is unchanged, so HandleOfflineMode can
// go on to the next source.
bool InstallOffline(const std::string& json) {
  const auto record = Parse(json, "HandleOfflineMode", "{0}. Might be corrupt file");
  if (record)
    SetGameServerClassicDataModelCmd::Execute(*record);
  else
    Log::Error("Cant parse serverClassicDataModel from -> {}", json);
  return record.has_value();
}

void OnDownloadCompleted(const std::string& json) {
  DownloadState::UpdateProgress(ClassicState::ClassicConfigKey, 1);
  // An empty body counts as a failed download, although the request itself completed.
  if (json.empty()) return InitClassicConfigCmd::HandleOfflineMode();
  const auto record = Parse(json, "OnDownloadCompleted", "Data/file might be corrupt -> {0}");
  if (!record) {
    Log::Error(
        "[JQ][InitClassicConfigCmd][OnDownloadCompleted] -> cant Deserialize JSON to GameServerClassicDataModel");
    return InitClassicConfigCmd::HandleOfflineMode();
  }
  // Cached only once it has parsed, so a corrupt download can't overwrite the text that offline
  // mode falls back on.
  ClassicConfigService::CacheConfig(json);
  SetGameServerClassicDataModelCmd::Execute(*record);
}

void OnDownloadFailed(const std::string& error) {
  ZentrioLogger::LogError("[OnDownloadFailed] -> " + error, kContext);
  InitClassicConfigCmd::HandleOfflineMode();
}

}  // namespace

void InitClassicConfigCmd::Execute(const std::string& url) {
  if (url.empty()) return HandleOfflineMode();
  if (IsOfflineQry::Execute()) {
    ZentrioLogger::Log(" is offline", kContext);
    return HandleOfflineMode();
  }
  DownloadState::UpdateProgress(ClassicState::ClassicConfigKey, 0);
  const auto request = AddHttpGetReqToQueueCmd::Execute(url, 0);
  // Without a request there are no events to subscribe to, so the failure handler is called
  // directly and the fallback runs at once.
  if (!request) return OnDownloadFailed("Request already exists: " + url);
  request->OnComplete.Subscribe(WholeRun(), OnDownloadCompleted);
  request->OnFailed.Subscribe(WholeRun(), OnDownloadFailed);
}

void InitClassicConfigCmd::HandleOfflineMode() {
  const std::string cached = ClassicConfigService::LoadCachedConfig();
  if (!cached.empty() && InstallOffline(cached)) return;
  const std::string shipped = Resources::Text("OfflineData/Classic").value_or("");
  if (shipped.empty()) return Log::Error("Failure to obtain an offline Classic Config");
  InstallOffline(shipped);
}

void SetGameServerClassicDataModelCmd::Execute(const GameServerClassicDataModel& record) {
  // The data is stored before SpecialShapesState is told, so that anything reading ClassicState
  // during that call finds the new configuration.
  ClassicState::Get().ClassicData = record.ToClassicDataModel();
  SpecialShapesState::Get().OnSpecialShapesConfigSet();
}

bool CanPreSeedClassicGridQry::Execute() {
  const ClassicState& state = ClassicState::Get();
  const auto rules = state.ClassicData ? state.ClassicData->preSeedConfig : nullptr;
  if (!rules || !rules->enabled || rules->gridDataModels.empty()) return false;
  if (GameStats::Get().PlayerTotalClassicPlaySessions < rules->totalClassicGamesRequiredForPreSeededGrids) return false;

  const int games = state.ClassicGamesSinceLastPreSeed;
  const int fewest = rules->classicGamesBeforePreSeedMin, most = rules->classicGamesBeforePreSeedMax;
  if (games < fewest) return false;
  // Equal bounds leave no span to measure, so reaching them counts as full progress. With bounds 2
  // and 6, 4 games give 0.5; if the curve is 0.3 there, a random value of 0.3 or less starts a
  // pre-seeded game.
  const float progress = fewest == most ? 1 : InverseLerp(fewest, most, games);
  return rules->preSeedProbabilities.Evaluate(progress) >= Random::Shared().Value();
}

}  // namespace Kestrel
