// The tracker for the analytics vendor. Nothing leaves before the vendor's dependency check says it can run, and then
// only the events that the start-up answer's allow-list names; until an answer brings a list, every event may go.
#pragma once

#include "kit/analytics/event.h"
#include "kit/core/config_providers.h"
#include "platform/analytics_vendor.h"
#include "prelude.h"

namespace Corvane {

// The start-up answer's section "firebase_config".
struct FirebaseGameServerConfig {
  std::optional<std::vector<std::string>> EventAllowlist;

  void Members(JsonMembers& m) { m("event_allowlist", EventAllowlist); }
};

// A payload as the vendor's parameters, in its order: bools as the texts "True" and "False", whole numbers as 64-bit
// integers, other numbers as doubles, texts as they are; nulls, lists and objects are left out.
Engine::Platform::AnalyticsVendor::Parameters FirebaseParameters(const JsonObject& payload);

class FirebaseAnalyticsTracker : public Tracking::AnalyticsTracker, public Object {
 public:
  static constexpr std::size_t EventNameMaxLength = 40;

  void Init() override;
  void SetUserProperty(const std::string& key, const std::string& value) override;

  static void SendAdRevenue(const std::string& adProviderName, const std::string& networkName,
                            const std::string& adUnit, const std::string& adFormat, double revenue);
  static void SendCcrtCumulativeEvent(const std::string& adProviderName, const std::string& networkName,
                                      const std::string& adUnit, const std::string& adFormat, double revenue,
                                      double threshold);
  static void SendCctrEvent(const std::string& adProviderName, const std::string& networkName,
                            const std::string& adUnit, const std::string& adFormat, double revenue,
                            double cumulativeRevenue);
  // Once the dependency check is over, whatever it found.
  static Task<std::string> GetInstanceId();
  // Completes with true once the dependency check is over.
  static Task<bool> DependencyCheck();

  // Spaces, hyphens and square brackets become underscores, and at most the first 40 characters stay.
  static std::string AdaptedName(std::string_view name);

 private:
  void LogEventImplementation(Tracking::Event event, std::optional<DateTime> customTimestamp) override;
  void ApplyConfig();

  std::shared_ptr<IConfigProvider<FirebaseGameServerConfig>> config_;
};

}  // namespace Corvane
