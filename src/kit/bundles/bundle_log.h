// The asset-bundle module's lines in the kit's log.
#pragma once

#include "kit/core/sdk.h"
#include "prelude.h"

namespace Corvane::BundleLog {

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  SDK::Logger().Info("[CRVSDK][AssetBundles] {}", fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  SDK::Logger().Error("[CRVSDK][AssetBundles] {}", fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Corvane::BundleLog
