// Every call to the live-operations server but the consume call runs through a request handler, which owns one kind of
// call. Handlers order the calls: each has a token that is busy while its call runs, an order rule for a second call
// (dropped, or run after the first), and the tokens of other handlers that it waits for before it sends. That is how
// no trigger, events, piggy-bank or catalogue call goes out before an init call has succeeded.
#pragma once

#include "liveops/client/event_models.h"
#include "liveops/client/request_builders.h"
#include "liveops/client/server_access_monitor.h"

namespace Corvane::LiveOps {

class RequestToken {
 public:
  // Busy, or free at once when `completed`.
  explicit RequestToken(bool completed);

  // Completes when the current busy period ends.
  Task<bool> GetTask() const { return source_.GetTask(); }
  bool Free() const { return source_.Status() != TaskStatus::Pending; }
  // Waiters of an earlier busy period are not affected.
  void SetBusy() { source_ = {}; }
  void SetFree();

 private:
  CompletionSource<bool> source_;
};

enum class RequestOrder { Interruption, Waiting };

class IRequestHandler {
 public:
  virtual ~IRequestHandler() = default;
  virtual std::shared_ptr<LiveOps::RequestToken> RequestToken() const = 0;
  virtual void AddBlockingRequestToken(std::shared_ptr<LiveOps::RequestToken> token) = 0;
  // Starts the call and returns; a failure is only logged.
  virtual void Invoke() = 0;
  // Completes when this call has run, or at once when it was dropped.
  virtual Task<> InvokeAsync() = 0;
};

// Runs a task that nobody awaits, writing its failure to the engine's log.
void Forget(Task<> task);

class BaseRequestHandler : public IRequestHandler, public Object {
 public:
  BaseRequestHandler(RequestOrder order, std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IHttpClient> client,
                     std::shared_ptr<ServiceLocator> locator);

  std::shared_ptr<LiveOps::RequestToken> RequestToken() const override { return token_; }
  void AddBlockingRequestToken(std::shared_ptr<LiveOps::RequestToken> token) override;
  void Invoke() override { Forget(InvokeAsync()); }
  Task<> InvokeAsync() override;

 protected:
  virtual Task<> HandleAsync() = 0;
  LiveOpsRequest CreateRequest() const;

  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<IHttpClient> client_;
  std::shared_ptr<ServiceLocator> locator_;

 private:
  std::shared_ptr<LiveOps::RequestToken> token_ = std::make_shared<LiveOps::RequestToken>(true);
  std::vector<std::shared_ptr<LiveOps::RequestToken>> blockingTokens_;
  RequestOrder order_;
};

// On a platform that the server does not serve, nothing is sent, and the token stays free.
class PlatformBlockerRequestHandler final : public IRequestHandler {
 public:
  PlatformBlockerRequestHandler(std::shared_ptr<IRequestHandler> inner, std::shared_ptr<IPlatformProvider> platform,
                                std::shared_ptr<ILiveOpsLogger> logger)
      : inner_(std::move(inner)), platform_(std::move(platform)), logger_(std::move(logger)) {}

  std::shared_ptr<LiveOps::RequestToken> RequestToken() const override { return inner_->RequestToken(); }
  void AddBlockingRequestToken(std::shared_ptr<LiveOps::RequestToken> token) override {
    inner_->AddBlockingRequestToken(std::move(token));
  }
  void Invoke() override {
    if (IsSupported()) inner_->Invoke();
  }
  Task<> InvokeAsync() override { return IsSupported() ? inner_->InvokeAsync() : CompletedTask(); }

 private:
  bool IsSupported() const;

  std::shared_ptr<IRequestHandler> inner_;
  std::shared_ptr<IPlatformProvider> platform_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// Repeats the init call until it succeeds, waiting 5 s times the failures so far; a failure may also be an exception.
class InitRequestHandler final : public BaseRequestHandler {
 public:
  static constexpr double RetryDelaySeconds = 5;

  InitRequestHandler(std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IHttpClient> client,
                     std::shared_ptr<IResponseDistributor<InitResponseWithRequest>> distributor,
                     std::shared_ptr<ServiceLocator> locator);

 protected:
  Task<> HandleAsync() override;

 private:
  std::shared_ptr<IResponseDistributor<InitResponseWithRequest>> distributor_;
};

// Moves the client to the host that an init answer names, when that is an absolute http(s) address.
class InitResponseHostUrlOverrider final : public IResponseDistributor<InitResponseWithRequest> {
 public:
  InitResponseHostUrlOverrider(std::shared_ptr<IHttpClient> client, std::shared_ptr<ILiveOpsLogger> logger)
      : client_(std::move(client)), logger_(std::move(logger)) {}
  void Distribute(const InitResponseWithRequest& response) override;

 private:
  std::shared_ptr<IHttpClient> client_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// The catalogue, and the attributes that the server has now seen.
class InitResponseDistributor final : public IResponseDistributor<InitResponseWithRequest> {
 public:
  explicit InitResponseDistributor(std::shared_ptr<LiveOpsUser> user) : user_(std::move(user)) {}
  void Distribute(const InitResponseWithRequest& response) override;

 private:
  std::shared_ptr<LiveOpsUser> user_;
};

using EventsCache = IDataCache<std::shared_ptr<EventsCurrentResponse>>;

// An answer without events leaves no events cached.
class InitResponseEventsDistributor final : public IResponseDistributor<InitResponseWithRequest> {
 public:
  explicit InitResponseEventsDistributor(std::shared_ptr<EventsCache> cache) : cache_(std::move(cache)) {}
  void Distribute(const InitResponseWithRequest& response) override;

 private:
  std::shared_ptr<EventsCache> cache_;
};

// Told by its sender; a mediator keeps only what its own receiver reports.
template <class T>
class IMediator {
 public:
  virtual ~IMediator() = default;
  virtual void Notify(const void* sender, T value) = 0;
};

using UnconsumedRewards = std::optional<std::vector<UserReward>>;

class UnconsumedRewardsDistributor final : public IResponseDistributor<InitResponseWithRequest> {
 public:
  explicit UnconsumedRewardsDistributor(std::shared_ptr<IMediator<UnconsumedRewards>> consumer)
      : consumer_(std::move(consumer)) {}
  void Distribute(const InitResponseWithRequest& response) override {
    consumer_->Notify(this, response.Response.UnconsumedRewards);
  }

 private:
  std::shared_ptr<IMediator<UnconsumedRewards>> consumer_;
};

using EventsAnswer = std::shared_ptr<EventsCurrentResponse>;

class IEventsCurrentReceiver {
 public:
  virtual ~IEventsCurrentReceiver() = default;
  virtual void SetEventsCurrentReceivedMediator(IMediator<EventsAnswer>* mediator) = 0;
};

// Reports each answer, or the cached copy after a failure, to its mediator.
class EventsCurrentRequestHandler final : public BaseRequestHandler, public IEventsCurrentReceiver {
 public:
  EventsCurrentRequestHandler(std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IHttpClient> client,
                              std::shared_ptr<EventsCache> cache, std::shared_ptr<ServiceLocator> locator);
  void SetEventsCurrentReceivedMediator(IMediator<EventsAnswer>* mediator) override { mediator_ = mediator; }

 protected:
  Task<> HandleAsync() override;

 private:
  std::shared_ptr<EventsCache> cache_;
  IMediator<EventsAnswer>* mediator_ = nullptr;
};

// Where the piggy-bank answer goes: the piggy-bank pipeline, or two empty places in the waiting container.
class IPiggyBankSink {
 public:
  virtual ~IPiggyBankSink() = default;
  virtual void Distribute(std::shared_ptr<PiggyBankModel> model) = 0;
  // An answer without both creatives ends the waiting load with none.
  virtual void EnqueueEmpty() = 0;
};

class PiggyBankRequestHandler final : public BaseRequestHandler {
 public:
  PiggyBankRequestHandler(std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IHttpClient> client,
                          std::shared_ptr<IPiggyBankSink> sink, std::shared_ptr<ServiceLocator> locator);

 protected:
  Task<> HandleAsync() override;

 private:
  std::shared_ptr<IPiggyBankSink> sink_;
};

class LoadShopRequestHandler final : public BaseRequestHandler {
 public:
  LoadShopRequestHandler(std::shared_ptr<LiveOpsUser> user, std::shared_ptr<ILiveOpsLogger> logger,
                         std::shared_ptr<IHttpClient> client, std::shared_ptr<ServiceLocator> locator);

 protected:
  Task<> HandleAsync() override;

 private:
  std::shared_ptr<LiveOpsUser> user_;
};

// Chests of a failed call are not kept: a retry adds them again.
class OpenChestsRequestHandler final : public BaseRequestHandler {
 public:
  OpenChestsRequestHandler(std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IHttpClient> client,
                           std::shared_ptr<IResponseDistributor<EventsAnswer>> distributor,
                           std::shared_ptr<ServiceLocator> locator);

 protected:
  Task<> HandleAsync() override;

 private:
  std::shared_ptr<IResponseDistributor<EventsAnswer>> distributor_;
};

}  // namespace Corvane::LiveOps
