// How often the pipeline has sent each event name over the life of the install, and the milestones those counts make.
//
// The counts file "crv_analytics_event_counts", little-endian: a version byte (1), the `enabled` byte, a 32-bit name
// count n, n length-prefixed names, then n 32-bit counts. A new name rewrites the file whole, aside and renamed; a new
// count is the one thing written in place, four bytes at its offset, so a kill never leaves a file that cannot load.
// A file that does not hold together is set aside as `*.corrupt`, and counting starts afresh.
#pragma once

#include "engine/io/random_access_file.h"
#include "kit/analytics/pipeline.h"
#include "prelude.h"

namespace Corvane {

struct IAnalyticsProxy;
class AnalyticsPipeline;

class EventCounter : public IEventCounter {
 public:
  enum class LoadState { NotLoaded, Loaded, FailedToLoad };
  static constexpr std::string_view FileName = "crv_analytics_event_counts";

  // Whether names not counted yet start counting; a file that exists says so itself.
  explicit EventCounter(bool enabled) : enabled_(enabled) {}

  void IncrementCount(const std::string& eventName) override;
  bool TryGetEventCount(const std::string& eventName, int& count) override;
  void SetEventCount(const std::string& eventName, int count) override;

  static std::filesystem::path FilePath();
  static void DeleteFile();

  LoadState loadState = LoadState::NotLoaded;

 private:
  void Load();
  std::string WholeFile();

  std::vector<std::string> names_;
  std::vector<std::int32_t> counts_;
  std::unordered_map<std::string, std::size_t> indexes_;
  std::optional<RandomAccessFile> file_;
  std::int64_t countsOffset_ = 0;
  bool enabled_;
};

// The milestone step: an event whose count is on its name's list goes to the sinks once more, renamed.
class MilestoneHelper {
 public:
  MilestoneHelper(AnalyticsPipeline& pipeline, IAnalyticsProxy& proxy) : pipeline_(pipeline), proxy_(proxy) {}

  // The server's list first, then the built-in one.
  std::optional<std::vector<int>> GetMilestonesForEvent(const std::string& eventName);
  void SendMilestoneEvent(AnalyticsEvent& event);

 private:
  AnalyticsPipeline& pipeline_;
  IAnalyticsProxy& proxy_;
  std::optional<OrderedMap<std::string, std::vector<int>>> serverMilestones_;  // Kept once the server names any.
};

}  // namespace Corvane
