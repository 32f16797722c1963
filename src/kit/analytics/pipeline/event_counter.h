// How often the pipeline has sent each event name over the life of the install, and the milestones those counts make.
// The kit offers this to games; this game uses it in part.
//
// The counts file "crv_analytics_event_counts", little-endian: a version byte (1), the `enabled` byte, a 32-bit name
// count n, n length-prefixed names, then n 32-bit counts. A new name rewrites the file whole, aside and renamed; a new
// count is the one thing written in place, four bytes at its offset, so a kill never leaves a file that cannot load.
// A file that does not hold together is set aside as `*.corrupt`, and counting starts afresh.
//
// The file is read on the file worker from the moment the counter is made, so no frame waits for the disk. Counts
// given meanwhile, and the steps that read them, wait in call order and are made once it is read: none is lost, and
// none counted twice. Each then runs as it would have had the file been read in time, so what it calls is made at once.
#pragma once

#include "engine/io/random_access_file.h"
#include "kit/analytics/pipeline.h"
#include "prelude.h"

namespace Corvane {

struct IAnalyticsProxy;
class AnalyticsPipeline;

class EventCounter : public IEventCounter, public Object {
 public:
  enum class LoadState { NotLoaded, Loaded, FailedToLoad };
  static constexpr std::string_view FileName = "crv_analytics_event_counts";

  // Whether names not counted yet start counting; a file that exists says so itself. Starts reading the file.
  explicit EventCounter(bool enabled);

  void IncrementCount(const std::string& eventName) override;
  // Until the file is read nothing is known to be counted: false with 0.
  bool TryGetEventCount(const std::string& eventName, int& count) override;
  void SetEventCount(const std::string& eventName, int count) override;
  // Runs `step` once every count given before it is made: at once when nothing waits for the file.
  void AfterCounting(std::function<void()> step);

  static std::filesystem::path FilePath();
  static void DeleteFile();

  LoadState loadState = LoadState::NotLoaded;

 private:
  Routine Load();
  bool Waiting() const { return loadState == LoadState::NotLoaded; }
  void Increment(const std::string& eventName);
  void Set(const std::string& eventName, int count);
  // A new name, or a count while the file is not known to be whole, rewrites it whole, aside and renamed; the file
  // object then opens the new one. Otherwise the count is written in place.
  Routine Rewrite();
  Routine WriteInPlace(std::int64_t offset, std::int32_t count);
  std::string WholeFile();

  std::vector<std::string> names_;
  std::vector<std::int32_t> counts_;
  std::unordered_map<std::string, std::size_t> indexes_;
  std::optional<RandomAccessFile> file_;
  std::int64_t countsOffset_ = 0;
  int rewrites_ = 0;                           // Under way.
  std::deque<std::function<void()>> waiting_;  // Given before the file was read, in call order.
  bool enabled_;
};

// The milestone step: an event whose count is on its name's list goes to the sinks once more, renamed.
class MilestoneHelper {
 public:
  MilestoneHelper(AnalyticsPipeline& pipeline, IAnalyticsProxy& proxy) : pipeline_(pipeline), proxy_(proxy) {}

  // The server's list first, then the built-in one.
  std::optional<std::vector<int>> GetMilestonesForEvent(const std::string& eventName);
  // Once the event is counted: renames it and sends it to its sinks when its count is a milestone.
  void SendMilestoneEvent(AnalyticsEvent& event);

 private:
  AnalyticsPipeline& pipeline_;
  IAnalyticsProxy& proxy_;
  std::optional<OrderedMap<std::string, std::vector<int>>> serverMilestones_;  // Kept once the server names any.
};

}  // namespace Corvane
