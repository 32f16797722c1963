// The pipeline's sinks for the vendors: the analytics vendor, called directly once its dependency check has found it
// available, and the two attribution services, reached through the proxy. None of them sends `Data`, except the
// attribution services' purchase and Adjust's five fields.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/analytics/pipeline.h"
#include "kit/analytics/pipeline/analytics_proxy.h"
#include "kit/core/logging.h"
#include "prelude.h"

namespace Corvane {

struct FirebaseInitializer {
  // False until the dependency check has answered.
  static bool IsFirebaseAvailable();
  static Task<> Init();
};

class FirebaseAnalyticsSink : public IAnalyticsSink, public Object {
 public:
  static constexpr std::size_t EventNameMaxLength = 40;

  FirebaseAnalyticsSink(const Logging::ILogger& logger, std::shared_ptr<IAnalyticsProxy> proxy)
      : proxy_(std::move(proxy)), logger_(logger) {}
  [[deprecated("This constructor is deprecated. Use new FirebaseAnalyticsSink(logger, proxy) instead.")]]
  explicit FirebaseAnalyticsSink(std::shared_ptr<IAnalyticsProxy> proxy)
      : FirebaseAnalyticsSink(TypedLogger(), std::move(proxy)) {}

  // The analytics logger, typed for this class.
  static const Logging::ILogger& TypedLogger();

  void Initialize() override;
  void SendEvent(const AnalyticsEvent& event) override;
  void SetUserProperty(const std::string& key, const std::string& value);

 private:
  std::shared_ptr<IAnalyticsProxy> proxy_;
  const Logging::ILogger& logger_;
};

class AppsFlyerAnalyticsSink : public IAnalyticsSink {
 public:
  explicit AppsFlyerAnalyticsSink(std::shared_ptr<IAnalyticsProxy> proxy) : proxy_(std::move(proxy)) {}

  // Reads the allow-list, here only: a later remote configuration does not change it.
  void Initialize() override;
  void SendEvent(const AnalyticsEvent& event) override;
  // Trimmed of "_" and spaces at both ends, inner spaces as "_", without apostrophes.
  static std::string AdaptedName(std::string_view name);

  std::set<std::string> EventWhitelist;

 private:
  std::shared_ptr<IAnalyticsProxy> proxy_;
};

class AdjustAnalyticsSink : public IAnalyticsSink {
 public:
  static constexpr std::array<std::string_view, 5> ForwardedFields{"screen_name", "argument_type", "argument_value",
                                                                   "game_type", "subgame"};

  explicit AdjustAnalyticsSink(std::shared_ptr<IAnalyticsProxy> proxy) : proxy_(std::move(proxy)) {}

  void Initialize() override { initialized_ = true; }
  void SendEvent(const AnalyticsEvent& event) override;

 private:
  std::shared_ptr<IAnalyticsProxy> proxy_;
  bool initialized_ = false;
};

}  // namespace Corvane
