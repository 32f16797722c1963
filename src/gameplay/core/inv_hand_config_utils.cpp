/*
 * Turns addresses of difficulty files into GET requests on the shared download queue.
 * LoadInvHandConfig hands one text to its caller, while DownloadConfigs stores a batch through
 * InvisibleHandConfigState, which it also asks first what is already at hand.
 */
#include "gameplay/core/inv_hand_config_utils.h"

#include "gameplay/core/invisible_hand_config_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/network_state.h"
#include "shared/palefern/utils.h"
#include "shared/services/logger.h"

namespace Kestrel {

void InvHandConfigUtils::LoadInvHandConfig(const std::string& url, Callback successCb, Callback failedCb) {
  // Offline neither callback runs, so a caller must not wait for one.
  if (IsOfflineQry::Execute()) return;
  if (url.empty()) return failedCb("URL IsNullOrEmpty");
  const auto request = AddHttpGetReqToQueueCmd::Execute(url, std::numeric_limits<int>::max());
  // This failure is reported before the function returns, unlike those that come through the
  // request.
  if (!request) return failedCb("Request already exists: " + url);
  request->OnComplete.Subscribe(WholeRun(), std::move(successCb));
  request->OnFailed.Subscribe(WholeRun(), std::move(failedCb));
}

bool InvHandConfigUtils::DownloadConfigs(const std::vector<std::string>& urls) {
  if (IsOfflineQry::Execute()) return false;
  for (const std::string& given : urls) {
    // Lookup, request and storage all use this sanitized form.
    const std::string url = Palefern::StringExtensions::SanitizeUrl(given);
    if (url.empty() || InvisibleHandConfigState::GetInvHandConfigDataFromUrl(url)) continue;
    const auto request = AddHttpGetReqToQueueCmd::Execute(url, 0);
    // Requests queued earlier in the loop stay queued; the addresses after this one are not looked
    // at.
    if (!request) return false;
    // The address is captured by value because the callback runs after this loop has moved on.
    request->OnComplete.Subscribe(WholeRun(), [url](const std::string& json) {
      if (!json.empty()) InvisibleHandConfigState::AddInvisibleHandConfigDataAndSave(url, json, true);
    });
  }
  return true;
}

void InvHandConfigUtils::LoadInvHandOverridesOnline() {
  std::vector<std::string> urls;
  for (const auto& range : InvisibleHandConfigState::Get().ClassicDdaConfig.configRanges) {
    if (range.url.empty()) continue;
    ZentrioLogger::Log("DDA Config URL: " + range.url);
    urls.push_back(range.url);
  }
  DownloadConfigs(urls);
}

}  // namespace Kestrel
