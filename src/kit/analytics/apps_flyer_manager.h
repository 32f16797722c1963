// The way to the attribution service.
#pragma once

#include "kit/core/sdk.h"
#include "prelude.h"

namespace Corvane {

// TODO(trackers): the manager itself. Until then attribution events go nowhere.
struct AppsFlyerManager {
  using Values = OrderedMap<std::string, std::string>;

  static AppsFlyerManager& Instance() { return SDKCore::Service<AppsFlyerManager>(); }

  virtual ~AppsFlyerManager() = default;
  virtual void SendEvent(const std::string& /*name*/, const Values& /*values*/) {}
};

}  // namespace Corvane
