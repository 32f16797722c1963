/*
 * Keeps one map of progress values in which the overall figure is itself an entry beside the
 * downloads. Seeding, resetting and reporting all write that map, but the overall figure is worked
 * out anew only when a reported value is 1 or more.
 */
#include "shared/content/download_state.h"

#include "shared/services/logger.h"

namespace Kestrel {

void DownloadState::AddStartingStates() {
  using namespace AssetBundleConsts;
  for (const char* key : {CrvSdk, ProgressKeySharedBundle, ProgressKeyTutorialBundle, InvisibleHandConfigProgressKey,
                          InvisibleHandConfigJourney, JourneyJsonLevels, ClassicConfigProgressKey})
    UpdateProgress(key, NotStartedValue);
}

void DownloadState::SetUpdateStates() {
  ZentrioLogger::Log("[QAV-2669][SetUpdateStates]", LogContext::DownloadState);
  Get().progress_ = {{kTotalKey, NotStartedValue}, {AssetBundleConsts::JourneyJsonLevels, NotStartedValue}};
}

void DownloadState::UpdateProgress(const std::string& key, float value) {
  auto& progress = Get().progress_;
  if (progress.empty()) progress[kTotalKey] = 0;
  progress[key] = value;
  if (value < 1) return;
  // The total is one of the entries, and the "- 1" takes it out of the count.
  const auto unfinished = std::count_if(progress.begin(), progress.end(), [](auto& entry) { return entry.second < 1; });
  // With the total and two downloads, one of them done, the size is 3 and unfinished is 2, so the
  // total becomes 1 - 1/3.
  progress[kTotalKey] = 1 - static_cast<float>(unfinished - 1) / static_cast<float>(progress.size());
}

}  // namespace Kestrel
