// The analytics pipeline, which carries the events of the kit's own modules (the game's own events go through the front
// end, analytics.h). It is the module `IAnalytics`. An event passes, category by category, through preprocessors,
// decorators, sinks and postprocessors, and a counter of every name turns chosen counts into milestone events.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane {

struct AnalyticsEvent;

struct IAnalyticsPreprocessor {
  virtual ~IAnalyticsPreprocessor() = default;
  virtual void ProcessEvent(AnalyticsEvent& event) = 0;
};

// Adds fields to `Data` or `Payload`.
struct IAnalyticsDecorator {
  virtual ~IAnalyticsDecorator() = default;
  virtual void DecorateEvent(AnalyticsEvent& event) = 0;
};

struct IAnalyticsSink {
  virtual ~IAnalyticsSink() = default;
  virtual void Initialize() = 0;
  virtual void SendEvent(const AnalyticsEvent& event) = 0;
};

struct IAnalytics;

// Runs after the sinks.
struct IAnalyticsPostprocessor {
  virtual ~IAnalyticsPostprocessor() = default;
  virtual void ProcessEvent(AnalyticsEvent& event, IAnalytics& pipeline) = 0;
};

template <class T>
using CategoryMap = OrderedMap<std::string, std::vector<std::shared_ptr<T>>>;
using Categories = std::vector<std::string>;

// One event, built by its sender and changed in place on its way.
struct AnalyticsEvent {
  std::string Name;
  Categories Categories;
  // Set as the event is sent: a copy of the pipeline's sinks, so that changing it affects this event alone.
  CategoryMap<IAnalyticsSink> Sinks;
  JsonObject Data;
  std::optional<JsonObject> Payload;
};

// The two text entries that the maker's backend files events under; nothing when missing or not text.
struct AnalyticsEventExtensions {
  static const JsonObject& GetReadOnlyData(const AnalyticsEvent& event) { return event.Data; }
  static std::optional<std::string> GetArgumentType(const AnalyticsEvent& event);
  static std::optional<std::string> GetArgumentValue(const AnalyticsEvent& event);
};

// How often each event name was sent over the life of the install.
struct IEventCounter {
  virtual ~IEventCounter() = default;
  virtual void IncrementCount(const std::string& eventName) = 0;
  virtual bool TryGetEventCount(const std::string& eventName, int& count) = 0;
  // Starts counting the name, whether or not new names are counted.
  virtual void SetEventCount(const std::string& eventName, int count) = 0;
};

// An event sent before `Init`.
struct NotInitializedException : std::exception {};
// A member added after `Init`.
struct AlreadyInitializedException : std::exception {};

struct IAnalytics {
  virtual ~IAnalytics() = default;

  virtual IEventCounter& EventCounter() = 0;
  // Initialises every sink once.
  virtual void Init() = 0;
  // Never throws: a failure is logged, and the event goes no further.
  virtual void SendEvent(AnalyticsEvent event) = 0;
  virtual void AddDecorators(std::vector<std::shared_ptr<IAnalyticsDecorator>> items, const Categories* categories) = 0;
  virtual void AddSinks(std::vector<std::shared_ptr<IAnalyticsSink>> items, const Categories* categories) = 0;
  virtual void AddPreprocessors(std::vector<std::shared_ptr<IAnalyticsPreprocessor>> items,
                                const Categories* categories) = 0;
  virtual void AddPostprocessors(std::vector<std::shared_ptr<IAnalyticsPostprocessor>> items,
                                 const Categories* categories) = 0;

  // The fixed events, each built here and sent through SendEvent.
  void SendSessionEndEvent(float session_length, std::string details, std::string screen_name,
                           std::string argument_value);
  void SendSessionResumeEvent(std::string state, float break_length, std::string details, std::string screen_name,
                              std::string argument_value);
  void SendSessionStartEvent(std::string state, std::string details, std::string screen_name,
                             std::string argument_value);
  void SendDeepLinkOpenedEvent(std::string details, std::string screen_name);
  void SendAdImpression();
  void SendAdImpressionInterstitial();
  void SendAdImpressionRewarded();
  void SendBatteryConsumptionEvent(std::optional<std::string> value_string, float value_float);
  void SendDataDownloadFrequencyEvent(std::optional<std::string> value_string, float value_float);
  void SendDataDownloadVolumeEvent(std::optional<std::string> value_string, float value_float);
  void SendFirstLoadTimeEvent(std::optional<std::string> value_string, float value_float);
  void SendFPSAverageEvent(std::optional<std::string> value_string, float value_float);
  void SendFPSStabilityEvent(std::optional<std::string> value_string, float value_float);
  void SendGameResumeTimeEvent(std::optional<std::string> value_string, float value_float);
  void SendInstallDownloadSizeEvent(std::optional<std::string> value_string, float value_float);
  void SendInstallStorageSizeEvent(std::optional<std::string> value_string, float value_float);
  void SendRuntimeMemoryUseEvent(std::optional<std::string> value_string, float value_float);
  void SendSubsequentLoadTimeEvent(std::optional<std::string> value_string, float value_float);
  void SendThermalStateEvent(std::optional<std::string> value_string, float value_float);

 private:
  void SendTelemetryEvent(std::string name, std::optional<std::string> value_string, float value_float);
};

}  // namespace Corvane
