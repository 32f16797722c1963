// The front end's tracker for the studio's own backend. Each event it accepts becomes a numbered record that waits in
// memory and in the queue file until a batch of at most 50 has reached the server, which removes them from both; a
// failed batch is sent again every 30 s. Nothing here waits for the disk or the network, and nothing throws to the
// caller.
//
// Both analytics stacks number their records from one counter. It reaches the disk with the preferences, so at the
// start it is first taken past every id still in either queue file, and it is saved before a sent batch leaves the
// file: a killed game never gives a number twice. The opening warning takes its number as the file is loaded but
// never enters the file, so a kill before its batch is answered leaves its number, and only its, unused.
#pragma once

#include "kit/analytics/binary_queue.h"
#include "kit/analytics/event.h"
#include "kit/analytics/stat.h"
#include "prelude.h"

namespace Corvane {

class CorvaneAnalyticsTracker : public Tracking::AnalyticsTracker, public Object {
 public:
  static constexpr std::string_view QueueFileName = "crv_analytics_binary_queue",
                                    PipelineQueueFileName = "new_crv_analytics_binary_queue",
                                    EventCounterKey = "CRV_Analytics_EventCounter";
  static constexpr int BatchSize = 50;
  // Of records a queue keeps; more are refused. Offline, the file would otherwise grow for ever.
  static constexpr int MostQueued = 5000;

  // Loads the file, and sends what an earlier run left at once. Returns before either is done.
  void Init() override;
  // A lone warning record counts as nothing to send.
  bool QueueIsEmpty() const;

 protected:
  // One batch. Fails unless the server answers 200.
  virtual Task<> Send(std::vector<Stat> batch);

 private:
  void LogEventImplementation(Tracking::Event event, std::optional<DateTime> customTimestamp) override;

  Task<> Start();
  Task<> LoadQueue();
  void EnqueueStat(Stat stat);
  // Whether one more record stays within MostQueued. The first refusal of a run is logged.
  bool HasRoom();
  Task<> SendAfterDelay();
  Task<> SendLoop();
  // Every change of the file goes through here: a failure drops the file for the rest of the run.
  Task<> SaveToFile(std::function<Task<>()> change);
  void QueueWarning(std::string name, JsonObject payload, int id = 0);
  JsonObject ExceptionData(const std::exception& error) const;
  int Records() const;

  std::deque<Stat> queue_;
  std::optional<BinaryQueue> file_;
  std::vector<Stat> beforeLoad_;  // Logged before the file was read; they are numbered after what it holds.
  bool loaded_ = false, sending_ = false, refusing_ = false;
  std::set<std::string> warnings_;  // Each warning is queued once a run.
  std::string body_;
};

}  // namespace Corvane
