// The asset-bundle module's lines in the kit's log.
#pragma once

#include "prelude.h"

namespace Corvane::BundleLog {

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Log::Info("[CRVSDK][AssetBundles] {}", fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Log::Error("[CRVSDK][AssetBundles] {}", fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Corvane::BundleLog
