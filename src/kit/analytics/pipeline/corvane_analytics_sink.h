// The pipeline's sink for the studio's own backend, the counterpart of the front end's tracker: each event becomes a
// numbered record that waits in memory and in its own queue file until a batch of at most 50 has reached the server.
// Records are numbered from the counter that both stacks share; at its load the sink takes the counter past every id
// in either queue file, and it saves the counter before a sent batch leaves the file, so a killed game never gives a
// number twice. One sink owns a queue file: a second one over the same file keeps its records in memory only.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/analytics/binary_queue.h"
#include "kit/analytics/pipeline.h"
#include "kit/analytics/pipeline/analytics_proxy.h"
#include "kit/analytics/stat.h"
#include "kit/core/logging.h"
#include "prelude.h"

namespace Corvane {

// A pipeline record has the front end's twelve keys; its empty payload is null.
using PipelineStat = Stat;

struct CorvaneAnalyticsValidator {
  static bool ValidateEvent(const AnalyticsEvent&) { return true; }
};

class CorvaneAnalyticsSink : public IAnalyticsSink, public Object {
 public:
  static constexpr std::string_view QueueFileName = "new_crv_analytics_binary_queue";
  static constexpr int BatchSize = 50, MostQueued = 5000;

  CorvaneAnalyticsSink(const Logging::ILogger& logger, std::shared_ptr<IAnalyticsProxy> proxy);
  [[deprecated("This constructor is deprecated. Use new CorvaneAnalyticsSink(logger, proxy) instead.")]]
  explicit CorvaneAnalyticsSink(std::shared_ptr<IAnalyticsProxy> proxy);
  ~CorvaneAnalyticsSink() override;

  // Loads the queue file once, and sends what an earlier run left at once. Returns before either is done.
  void Initialize() override;
  void SendEvent(const AnalyticsEvent& event) override;
  bool QueueIsEmpty() const { return queue_.empty(); }
  std::size_t QueueLength() const { return queue_.size() + beforeLoad_.size(); }

  const std::shared_ptr<IAnalyticsProxy> Proxy;

 private:
  Task<> Load();
  Task<> StartAfresh(std::filesystem::path path);
  void Enqueue(PipelineStat record);
  // Whether one more record stays within MostQueued. The first refusal of a run is logged.
  bool HasRoom();
  Task<> SendAfterDelay();
  Task<> SendLoop();
  Task<> Save(std::function<Task<>()> change);
  PipelineStat Convert(const AnalyticsEvent& event) const;

  const Logging::ILogger& logger_;
  std::deque<PipelineStat> queue_;
  std::vector<PipelineStat> beforeLoad_;  // Sent before the file was read; numbered after what it holds.
  std::optional<BinaryQueue> file_;
  std::filesystem::path owned_;  // The queue file that this sink holds, once it holds one.
  bool initialized_ = false, loaded_ = false, sending_ = false, refusing_ = false;
  std::string body_;
};

}  // namespace Corvane
