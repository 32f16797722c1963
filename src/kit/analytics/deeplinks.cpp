/*
 * Sends the launch link and the links reported later down one path: ProcessDeeplink has the vendor
 * resolve the address, and its callback first logs the result, then raises the parsed query.
 * Logging needs no listener and no valid address; raising needs both.
 */
#include "kit/analytics/deeplinks.h"

#include "engine/net/uri.h"
#include "kit/core/json_helper.h"
#include "kit/core/sdk.h"
#include "platform/attribution.h"
#include "platform/launch.h"

namespace Corvane::Deeplinks {

void DeeplinksConfig::Members(JsonMembers& m) { JSON_FIELDS(m, webLinks, deepLinks); }

std::shared_ptr<DeeplinksConfig> DeeplinksConfig::Load() {
  return JSON::DeserializeFromResources("DeeplinksConfig", std::shared_ptr<DeeplinksConfig>(), true);
}

void Analytics::AnalyticsTracker::LogDeepLinkOpened(const std::string& details) {
  // Without an analytics object only the record is skipped; ProcessDeeplink still raises the
  // query.
  if (analytics_) analytics_->SendDeepLinkOpenedEvent(details, std::string(ScreenName));
}

std::optional<QueryParameters> QueryOf(std::string_view link) {
  const auto uri = Uri::Parse(link);
  if (!uri) return std::nullopt;
  QueryParameters parameters;
  for (const std::string& pair : Split(uri->query, "&")) {
    if (pair.empty()) continue;
    // Splitting comes before decoding, so an encoded "%26" or "%3D" stays inside its value.
    // "a=1&a=2&b" gives a the values "1" and "2", and b one empty value.
    const std::size_t equals = pair.find('=');
    std::string name = UrlDecode(pair.substr(0, equals));
    parameters[std::move(name)].push_back(equals == pair.npos ? "" : UrlDecode(pair.substr(equals + 1)));
  }
  return parameters;
}

Deeplinks::Deeplinks(std::shared_ptr<IAnalytics> analytics) : tracker_(std::move(analytics)) {
  Platform::Launch::Get().DeepLinkActivated.Subscribe(*this, [this](const std::string& url) { ProcessDeeplink(url); });
}

void Deeplinks::ProcessLaunchLink() {
  // The flag is set even when there is no launch address, so later subscriptions never look again.
  if (std::exchange(launchLinkProcessed_, true)) return;
  if (const std::string url = Platform::Launch::Get().absoluteUrl; !url.empty()) ProcessDeeplink(url);
}

void Deeplinks::ProcessDeeplink(const std::string& url) {
  Log::Info("[CRVSDK][Deeplinks] Processing deeplink url {}", url);
  Platform::AdjustVendor::Get().ProcessAndResolveDeeplink(url, [this](const std::string& resolved) {
    Log::Info("[CRVSDK][Deeplinks] Short link resolved {}", resolved);
    tracker_.LogDeepLinkOpened(resolved);
    if (const auto parameters = QueryOf(resolved); parameters && WarmDeepLinkActivated.HasListeners())
      WarmDeepLinkActivated.Raise(*parameters);
  });
}

}  // namespace Corvane::Deeplinks
