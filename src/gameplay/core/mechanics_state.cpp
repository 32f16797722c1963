/*
 * Puts a parsed configuration in force and decides which source a mechanic's settings come from.
 * Cached and downloaded texts both pass through LoadAndSetCurrentCmd, which refuses an unusable
 * one before SetCurrent is reached.
 */
#include "gameplay/core/mechanics_state.h"

#include "gameplay/core/journey_level.h"
#include "kit/core/game_server_models.h"
#include "shared/content/download_orchestrator.h"
#include "shared/data/config_providers.h"
#include "shared/data/journey.h"

namespace Kestrel {

void MechanicsState::SetCurrent(std::shared_ptr<MechanicsConfigModel> config) {
  Get().currentConfig_ = std::move(config);
  // The shared source is switched before the event is raised, so a listener that reads either
  // place finds the new settings.
  MechanicsConfigSource::Set(Get().currentConfig_);
  Get().OnConfigUpdated.Raise();
}

std::array<const MechanicConfigs*, 2> MechanicsState::Sources() {
  return {JourneyLevel::Get().journey.get(), Get().currentConfig_.get()};
}

namespace MechnicsConfig {

bool LoadAndSetCurrentCmd::Execute(std::string_view json, std::string_view versionPrepend) {
  if (IsBlank(json)) return false;
  auto config = ParseJsonOr<std::shared_ptr<MechanicsConfigModel>>(json, "the mechanics configuration");
  if (!config || config->version.empty()) return false;
  // A tag that is already there is not added twice: "[Online]" turns version 12 into
  // "[Online]-12".
  if (!Contains(config->version, versionPrepend))
    config->version = fmt::format("{}-{}", versionPrepend, config->version);
  MechanicsState::SetCurrent(std::move(config));
  return true;
}

void DownloadService::DownloadAndCache(const std::string& url) {
  if (IsBlank(url)) return;
  MechanicsState::Get().ConfigUrl = url;
  const auto request = AddHttpGetReqToQueueCmd::Execute(url, 0);
  if (!request) return;
  request->OnComplete.Subscribe(WholeRun(), [](const std::string& json) {
    // Only an accepted text is cached, and as received: the tagged version stays in memory, so a
    // later load from disk is tagged "[Cached]" alone.
    if (LoadAndSetCurrentCmd::Execute(json, "[Online]")) CacheService::Save(json);
  });
}

void DownloadConfigCmd::Execute(const Corvane::InitCallResponse& response) {
  DownloadService::DownloadAndCache(response.ConfigUrl("mechanic_configs"));
}

}  // namespace MechnicsConfig
}  // namespace Kestrel
