// The decorators that stamp fields onto every pipeline event before the sinks see it. They add keys rather than set
// them: a key already there fails the event, which the pipeline then drops.
#pragma once

#include "kit/analytics/pipeline.h"
#include "kit/analytics/pipeline/analytics_proxy.h"
#include "prelude.h"

namespace Corvane {

// "app_version", "created_at", "offline" and "session_number" in `Data`.
class AnalyticsTrackerDecorator : public IAnalyticsDecorator {
 public:
  explicit AnalyticsTrackerDecorator(std::shared_ptr<IAnalyticsProxy> proxy) : proxy_(std::move(proxy)) {}
  void DecorateEvent(AnalyticsEvent& event) override;

 private:
  std::shared_ptr<IAnalyticsProxy> proxy_;
};

// The game round in progress, which "Game_Start" begins and "Game_End" ends, as "game_round_id" in `Payload`. The
// round is the one that the front end keeps for the game's own events.
class GameRoundIdDecorator : public IAnalyticsDecorator {
 public:
  explicit GameRoundIdDecorator(std::shared_ptr<IAnalyticsProxy> proxy) : proxy_(std::move(proxy)) {}
  void DecorateEvent(AnalyticsEvent& event) override;

  std::string GameRoundId() const { return proxy_->GetAnalyticsData().GameRoundId(); }
  void SetGameRoundId(const std::string& id);

 private:
  std::shared_ptr<IAnalyticsProxy> proxy_;
};

// The device's memory, asked afresh for every event, in `Payload`.
class MemoryInfoDecorator : public IAnalyticsDecorator {
 public:
  explicit MemoryInfoDecorator(std::shared_ptr<IAnalyticsProxy> proxy) : proxy_(std::move(proxy)) {}
  void DecorateEvent(AnalyticsEvent& event) override;

  static std::int64_t ConvertToMb(std::int64_t bytes) { return bytes / 1048576; }

 private:
  std::shared_ptr<IAnalyticsProxy> proxy_;
};

}  // namespace Corvane
