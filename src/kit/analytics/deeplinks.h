// The links that open the app: the one it was launched with and those that reach it while it runs. Each is resolved
// by the second attribution vendor (short links expand), recorded as "DeepLink_Opened" through the analytics pipeline,
// and its query handed to the subscribers. The launch link waits for the first subscriber; links before that reach
// nobody. Nothing in the game makes one: it is there for a game to build.
#pragma once

#include "kit/analytics/pipeline.h"
#include "prelude.h"

namespace Corvane::Deeplinks {

// Each name with its values in the order that the link gives them.
using QueryParameters = OrderedMap<std::string, std::vector<std::string>>;

namespace Analytics {

class AnalyticsTracker {
 public:
  static constexpr std::string_view ScreenName = "deeplink";

  explicit AnalyticsTracker(std::shared_ptr<IAnalytics> analytics) : analytics_(std::move(analytics)) {}
  void LogDeepLinkOpened(const std::string& details);

 private:
  std::shared_ptr<IAnalytics> analytics_;
};

}  // namespace Analytics

// The settings asset "DeeplinksConfig": the web addresses and the custom schemes whose links open the app. Nothing
// reads it while the game runs; it sets up the link handling of the app's package.
struct DeeplinksConfig {
  std::vector<std::string> webLinks, deepLinks;

  void Members(JsonMembers& m);
  // Null when the asset is missing.
  static std::shared_ptr<DeeplinksConfig> Load();
};

// Percent-decoded pairs split at "&" and "="; nothing for a text that is no absolute address.
std::optional<QueryParameters> QueryOf(std::string_view link);

class Deeplinks : public Object {
 public:
  using Handler = std::function<void(const QueryParameters&)>;

  explicit Deeplinks(std::shared_ptr<IAnalytics> analytics);

  // Also processes the launch link, at the first subscription. Unsubscribe through WarmDeepLinkActivated.
  template <std::derived_from<Object> Owner>
  SubscriptionId DeepLinkActivated(Owner& owner, Handler handler) {
    const SubscriptionId id = WarmDeepLinkActivated.Subscribe(owner, std::move(handler));
    ProcessLaunchLink();
    return id;
  }

  void ProcessDeeplink(const std::string& url);

  Event<const QueryParameters&> WarmDeepLinkActivated;

 private:
  void ProcessLaunchLink();

  Analytics::AnalyticsTracker tracker_;
  bool launchLinkProcessed_ = false;
};

}  // namespace Corvane::Deeplinks
