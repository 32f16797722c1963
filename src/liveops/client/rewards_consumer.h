// Rewards that the server holds for the user come with the first successful init answer; the host reads them once,
// grants what it wants and reports by id what it consumed. A consume call is tried once and waits for nothing.
#pragma once

#include "liveops/client/request_handlers.h"

namespace Corvane::LiveOps {

class ConsumeRequestHandler {
 public:
  static constexpr std::string_view ConsumedPath = Paths::Consume;

  ConsumeRequestHandler(std::string appId, std::shared_ptr<LiveOpsUser> user, std::shared_ptr<IHttpClient> client,
                        std::shared_ptr<ILiveOpsLogger> logger)
      : appId_(std::move(appId)), user_(std::move(user)), client_(std::move(client)), logger_(std::move(logger)) {}

  Task<bool> ConsumeRewards(std::vector<std::int64_t> userRewardIds);

 private:
  std::string appId_;
  std::shared_ptr<LiveOpsUser> user_;  // For the install id, which start-up sets.
  std::shared_ptr<IHttpClient> client_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

class IRewardsConsumer {
 public:
  virtual ~IRewardsConsumer() = default;
  virtual Task<bool> ConsumeRewards(std::vector<std::int64_t> userRewardIds) = 0;
  // Null when the init answer had none.
  virtual Task<UnconsumedRewards> LoadUnconsumedRewards() = 0;
};

class RewardsConsumer final : public IRewardsConsumer, public IMediator<UnconsumedRewards> {
 public:
  explicit RewardsConsumer(std::shared_ptr<ConsumeRequestHandler> handler) : handler_(std::move(handler)) {}

  Task<bool> ConsumeRewards(std::vector<std::int64_t> userRewardIds) override {
    return handler_->ConsumeRewards(std::move(userRewardIds));
  }
  Task<UnconsumedRewards> LoadUnconsumedRewards() override { return unconsumed_.GetTask(); }
  // Only the first notification counts.
  void Notify(const void*, UnconsumedRewards rewards) override { unconsumed_.SetResult(std::move(rewards)); }

 private:
  std::shared_ptr<ConsumeRequestHandler> handler_;
  CompletionSource<UnconsumedRewards> unconsumed_;
};

class IPurchasingCommunicationProvider {
 public:
  virtual ~IPurchasingCommunicationProvider() = default;
  virtual std::shared_ptr<IRewardsConsumer> RewardsConsumer() const = 0;
};

class PurchasingCommunicationProvider final : public IPurchasingCommunicationProvider {
 public:
  explicit PurchasingCommunicationProvider(std::shared_ptr<IRewardsConsumer> consumer)
      : consumer_(std::move(consumer)) {}
  std::shared_ptr<IRewardsConsumer> RewardsConsumer() const override { return consumer_; }

 private:
  std::shared_ptr<IRewardsConsumer> consumer_;
};

}  // namespace Corvane::LiveOps
