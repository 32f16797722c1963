// Gives a test the remote configuration of its choice, over the shipped one. `CurrentConfig` follows it with or without
// a scope; a test's own container gets the providers from `ConfigProvidersInstaller::Install`.
//
//   UseRemoteConfig(R"({"gameConfig": {"shapeScaleInBank": 0.7}})");
#pragma once

#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"

namespace Testing {

// Each key of the object replaces the shipped one whole. A second call replaces the first.
inline void UseRemoteConfig(std::string_view json) {
  Corvane::RemoteConfig& config = Corvane::SDK::RemoteConfig();
  config.SetLocalOverrides(json);
  config.Updated.Raise();
}

}  // namespace Testing
