// How many downloads run at once, how they are retried and which go first. It is built in, not remote.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct DownloadTypeConfig {
  int maxRetries = 0;
  float maxTimeout = 0;  // Seconds.
};

struct DownloadPriorityConfig {
  std::string typeOrName;
  int priority = 0;
};

struct DownloadOrchestratorConfig {
  int maxParallelDownloads = 0;
  DownloadTypeConfig assetBundleRequests, dataRequests;
  std::vector<DownloadPriorityConfig> priorityConfig;

  // Of the first entry of that name, in any case.
  std::optional<int> PriorityOf(std::string_view typeOrName) const;
};

struct IDownloadOrchestratorConfigProvider {
  virtual ~IDownloadOrchestratorConfigProvider() = default;
  virtual const DownloadOrchestratorConfig& Get() const = 0;
};

struct StaticDownloadOrchestratorConfigProvider : IDownloadOrchestratorConfigProvider {
  const DownloadOrchestratorConfig& Get() const override;
};

}  // namespace Kestrel
