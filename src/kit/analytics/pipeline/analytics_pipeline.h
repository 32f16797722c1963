// The analytics pipeline and its builder. Members are added per category before `Init`, never after; an event runs
// through the processors of its categories in their order, and a failing step ends that event alone, while a failing
// sink ends nothing. The event counter is one for the process, whichever pipeline reads it first.
// The kit offers this to games; this game uses it in part.
//
// Until the counter has read its file, an event is preprocessed and decorated at once, as it stands when sent, and
// then waits in call order for the counts made before it: its sinks, postprocessors and milestone follow once they are
// known, so that a milestone reaches the sinks straight after its own event. The counts are read on the file worker
// ahead of the sinks' own queues, so the wait holds no event back from a queue file.
#pragma once

#include "kit/analytics/pipeline.h"
#include "kit/analytics/pipeline/analytics_proxy.h"
#include "kit/analytics/pipeline/event_counter.h"
#include "kit/core/logging.h"
#include "prelude.h"

namespace Corvane {

struct AnalyticsMembers {
  CategoryMap<IAnalyticsDecorator> decorators;
  CategoryMap<IAnalyticsPostprocessor> postprocessors;
  CategoryMap<IAnalyticsPreprocessor> preprocessors;
  CategoryMap<IAnalyticsSink> sinks;
};

class AnalyticsPipeline : public IAnalytics, public Object {
 public:
  AnalyticsPipeline(std::shared_ptr<IAnalyticsProxy> proxy, AnalyticsMembers members);

  Corvane::EventCounter& EventCounter() override;
  // Also starts reading the event counts, so that they are in memory before the first event needs them.
  void Init() override;
  void SendEvent(AnalyticsEvent event) override;
  void AddDecorators(std::vector<std::shared_ptr<IAnalyticsDecorator>> items, const Categories* categories) override;
  void AddSinks(std::vector<std::shared_ptr<IAnalyticsSink>> items, const Categories* categories) override;
  void AddPreprocessors(std::vector<std::shared_ptr<IAnalyticsPreprocessor>> items,
                        const Categories* categories) override;
  void AddPostprocessors(std::vector<std::shared_ptr<IAnalyticsPostprocessor>> items,
                         const Categories* categories) override;

  // Each sink of the event's categories, in order; one that throws is logged and the next is called.
  static void SendToSinks(const AnalyticsEvent& event);
  // The first sink of that class in any category, or null.
  template <class T>
  std::shared_ptr<T> FindSink() const {
    for (const auto& [category, sinks] : members_.sinks)
      for (const auto& sink : sinks)
        if (auto found = std::dynamic_pointer_cast<T>(sink)) return found;
    return nullptr;
  }

  const std::shared_ptr<IAnalyticsProxy> proxy;
  // The built-in tables, as the fixed events declare them.
  OrderedMap<std::string, std::vector<int>> AttributeMilestones;
  OrderedMap<std::string, std::string> MilestoneFormats;
  OrderedMap<std::string, bool> SendMilestonesOnly;
  MilestoneHelper milestoneHelper;

 private:
  template <class T>
  void Add(CategoryMap<T>& map, std::vector<std::shared_ptr<T>> items, const Categories* categories);
  // The sinks, the postprocessors and the milestone, once the event is counted.
  void Dispatch(AnalyticsEvent& event);

  AnalyticsMembers members_;
  bool initialized_ = false;
};

class AnalyticsBuilder {
 public:
  explicit AnalyticsBuilder(std::shared_ptr<IAnalyticsProxy> proxy) : proxy_(std::move(proxy)) {}

  // The kit's own: the tracker and game-round decorators and the four sinks under "Global", the memory decorator
  // under "MemoryInfo".
  AnalyticsBuilder& WithDefaults();
  AnalyticsBuilder& WithDecorators(std::vector<std::shared_ptr<IAnalyticsDecorator>> items,
                                   const Categories* categories);
  AnalyticsBuilder& WithSinks(std::vector<std::shared_ptr<IAnalyticsSink>> items, const Categories* categories);
  AnalyticsBuilder& WithPreprocessors(std::vector<std::shared_ptr<IAnalyticsPreprocessor>> items,
                                      const Categories* categories);
  AnalyticsBuilder& WithPostprocessors(std::vector<std::shared_ptr<IAnalyticsPostprocessor>> items,
                                       const Categories* categories);

#define CORVANE_ANALYTICS_SHORTCUTS(Category)                                                                     \
  AnalyticsBuilder& With##Category##Decorators(std::vector<std::shared_ptr<IAnalyticsDecorator>> items) {         \
    const Categories categories{#Category};                                                                       \
    return WithDecorators(std::move(items), &categories);                                                         \
  }                                                                                                               \
  AnalyticsBuilder& With##Category##Sinks(std::vector<std::shared_ptr<IAnalyticsSink>> items) {                   \
    const Categories categories{#Category};                                                                       \
    return WithSinks(std::move(items), &categories);                                                              \
  }                                                                                                               \
  AnalyticsBuilder& With##Category##Preprocessors(std::vector<std::shared_ptr<IAnalyticsPreprocessor>> items) {   \
    const Categories categories{#Category};                                                                       \
    return WithPreprocessors(std::move(items), &categories);                                                      \
  }                                                                                                               \
  AnalyticsBuilder& With##Category##Postprocessors(std::vector<std::shared_ptr<IAnalyticsPostprocessor>> items) { \
    const Categories categories{#Category};                                                                       \
    return WithPostprocessors(std::move(items), &categories);                                                     \
  }
  CORVANE_ANALYTICS_SHORTCUTS(Global)
  CORVANE_ANALYTICS_SHORTCUTS(Ads)
  CORVANE_ANALYTICS_SHORTCUTS(SessionState)
  CORVANE_ANALYTICS_SHORTCUTS(Session_Start)
  CORVANE_ANALYTICS_SHORTCUTS(Session_End)
  CORVANE_ANALYTICS_SHORTCUTS(Session_Resume)
#undef CORVANE_ANALYTICS_SHORTCUTS

  std::shared_ptr<IAnalytics> Build() const;

 private:
  std::shared_ptr<IAnalyticsProxy> proxy_;
  AnalyticsMembers members_;
};

// The kit's module registry builds the module through here.
struct SDKModule {
  // A new pipeline with the defaults, over a new proxy of the kit, at every call.
  static std::shared_ptr<IAnalytics> Analytics();
  // The module `IAnalytics`: what is registered, or else a pipeline built here at the first request and registered.
  static std::shared_ptr<IAnalytics> Registered();
};

// Logs with the tags "CRVSDK" and "Analytics".
struct LoggerFactoryExtensions {
  static const Logging::ILogger& GetAnalyticsLogger();
};

}  // namespace Corvane
