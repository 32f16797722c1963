#include "shared/data/download_config.h"

#include "engine/core/strings.h"

namespace Kestrel {

std::optional<int> DownloadOrchestratorConfig::PriorityOf(std::string_view typeOrName) const {
  for (const DownloadPriorityConfig& entry : priorityConfig)
    if (EqualsIgnoreCase(entry.typeOrName, typeOrName)) return entry.priority;
  return {};
}

const DownloadOrchestratorConfig& StaticDownloadOrchestratorConfigProvider::Get() const {
  static const DownloadOrchestratorConfig config{.maxParallelDownloads = 10,
                                                 .assetBundleRequests = {.maxRetries = 6, .maxTimeout = 10.54321f},
                                                 .dataRequests = {.maxRetries = 5, .maxTimeout = 5.4321f},
                                                 .priorityConfig = {{"shared", 1000},
                                                                    {"journey-rewards-bundle", 900},
                                                                    {"journey-asset-bundle", 800},
                                                                    {"journey-json-levels", 700},
                                                                    {"invisible-hand-config", 600},
                                                                    {"ftue-videos", 500},
                                                                    {"journey-videos", 450},
                                                                    {"gacha-asset-bundle", 400},
                                                                    {"puzzle-asset-bundle", 300},
                                                                    {"puzzle-gacha-configs", 200},
                                                                    {"classic-config", 100},
                                                                    {"future-journeys", 90}}};
  return config;
}

}  // namespace Kestrel
