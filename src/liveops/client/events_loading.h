// Loading the current events, which must work while the init call still retries, and offline. The last known events
// stay in a cache file; the head of the loaders' chain decides, by whether the server could be reached, to answer from
// it, to wait for the init call, or to ask the server. After an answer from the cache for want of the server, the
// events call repeats every second in the background until the server answers, so that the file is fresh next time.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/request_handlers.h"

namespace Corvane::LiveOps {

inline constexpr std::string_view EventXCacheFilePath = "/LiveOps/v2/eventsX.json";

// Keeps the last answer that its own receiver reported; reports of anyone else are ignored. A receiver names itself as
// an IEventsCurrentReceiver.
class EventsCurrentReceivedMediator final : public IMediator<EventsAnswer> {
 public:
  explicit EventsCurrentReceivedMediator(IEventsCurrentReceiver& receiver);

  void Notify(const void* sender, EventsAnswer value) override;
  const EventsAnswer& EventsCurrentResponse() const { return response_; }

 private:
  const void* receiver_;
  EventsAnswer response_;
};

class IEventsXLoader : public IDataLoader<EventsAnswer> {
 public:
  // Answers the loader it was given, so that a chain is built in one expression.
  virtual std::shared_ptr<IEventsXLoader> SetNext(std::shared_ptr<IEventsXLoader> next) = 0;
};

class BaseEventsXLoader : public IEventsXLoader, public Object {
 public:
  std::shared_ptr<IEventsXLoader> SetNext(std::shared_ptr<IEventsXLoader> next) override;
  // The next loader's answer, or null at the end of the chain.
  Task<EventsAnswer> LoadDataAsync() override;

 private:
  std::shared_ptr<IEventsXLoader> next_;
};

// While the init call runs, answers the cache when the first call missed the server, else waits for the init call.
class EventsXLoaderRequestTokenProgress final : public BaseEventsXLoader {
 public:
  EventsXLoaderRequestTokenProgress(std::shared_ptr<RequestToken> initToken, std::shared_ptr<EventsCache> cache,
                                    std::shared_ptr<IServerAccessMonitor> monitor,
                                    std::shared_ptr<ILiveOpsLogger> logger);
  Task<EventsAnswer> LoadDataAsync() override;

 private:
  std::shared_ptr<RequestToken> initToken_;
  std::shared_ptr<EventsCache> cache_;
  std::shared_ptr<IServerAccessMonitor> monitor_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// Starts the background updating when the call that it passes on missed the server.
class EventsXCacheUpdatingLoader final : public BaseEventsXLoader {
 public:
  static constexpr double RetryDelaySeconds = 1;

  EventsXCacheUpdatingLoader(std::shared_ptr<IServerAccessMonitor> monitor, std::shared_ptr<IRequestHandler> handler,
                             std::shared_ptr<ILiveOpsLogger> logger);
  Task<EventsAnswer> LoadDataAsync() override;

 private:
  Task<> UpdateCache();

  std::shared_ptr<IServerAccessMonitor> monitor_;
  std::shared_ptr<IRequestHandler> handler_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  bool updating_ = false;
};

// Runs its handler and answers what the mediator holds afterwards.
class EventsXLoader final : public BaseEventsXLoader {
 public:
  EventsXLoader(std::shared_ptr<IRequestHandler> handler, std::shared_ptr<EventsCurrentReceivedMediator> mediator)
      : handler_(std::move(handler)), mediator_(std::move(mediator)) {}
  Task<EventsAnswer> LoadDataAsync() override;

 private:
  std::shared_ptr<IRequestHandler> handler_;
  std::shared_ptr<EventsCurrentReceivedMediator> mediator_;
};

class EventsXDataLoader final : public IDataLoader<EventsAnswer> {
 public:
  explicit EventsXDataLoader(std::shared_ptr<IEventsXLoader> head) : head_(std::move(head)) {}
  Task<EventsAnswer> LoadDataAsync() override { return head_->LoadDataAsync(); }

 private:
  std::shared_ptr<IEventsXLoader> head_;
};

// The open-chests handler's distributor, which reports to the open-chests mediator.
class OpenChestResponseDistributor final : public IResponseDistributor<EventsAnswer>, public IEventsCurrentReceiver {
 public:
  void Distribute(const EventsAnswer& response) override {
    if (mediator_) mediator_->Notify(static_cast<IEventsCurrentReceiver*>(this), response);
  }
  void SetEventsCurrentReceivedMediator(IMediator<EventsAnswer>* mediator) override { mediator_ = mediator; }

 private:
  IMediator<EventsAnswer>* mediator_ = nullptr;
};

class EventsLoaderResolver {
 public:
  static constexpr std::string_view OpenChestsEventsDataLoader = "OpenChestsEventsDataLoader";

  void AddEventsLoader(std::string name, std::shared_ptr<IDataLoader<EventsAnswer>> loader);
  // Throws for a name that was never added.
  std::shared_ptr<IDataLoader<EventsAnswer>> GetEventsLoader(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<IDataLoader<EventsAnswer>>, std::less<>> loaders_;
};

// One opening of chests: a failed call answers null, and a repeat adds the chests again.
class OpenChestsEventsDataLoader final : public IDataLoader<EventsAnswer> {
 public:
  OpenChestsEventsDataLoader(std::vector<ChestRequestModel> chests, std::shared_ptr<ServiceLocator> locator)
      : chests_(std::move(chests)), locator_(std::move(locator)) {}
  Task<EventsAnswer> LoadDataAsync() override;

 private:
  std::vector<ChestRequestModel> chests_;
  std::shared_ptr<ServiceLocator> locator_;
};

}  // namespace Corvane::LiveOps
