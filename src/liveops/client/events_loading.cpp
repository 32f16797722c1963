/*
 * Current events are loaded through a chain linked by SetNext, where a loader either answers
 * itself or passes the call on through BaseEventsXLoader. The request's answer does not come back
 * from the handler: a receiver reports it to the mediator, and EventsXLoader reads it there.
 * Opening chests goes another way, through the service locator and a loader found by name.
 */
#include "liveops/client/events_loading.h"

namespace Corvane::LiveOps {

// Notify compares bare addresses, and a class with several bases has a different address for each.
// Both sides must therefore convert to IEventsCurrentReceiver first, as
// OpenChestResponseDistributor does, or the report would be ignored.
EventsCurrentReceivedMediator::EventsCurrentReceivedMediator(IEventsCurrentReceiver& receiver)
    : receiver_(static_cast<const IEventsCurrentReceiver*>(&receiver)) {
  receiver.SetEventsCurrentReceivedMediator(this);
}

void EventsCurrentReceivedMediator::Notify(const void* sender, EventsAnswer value) {
  if (sender == receiver_) response_ = std::move(value);
}

// The result is the tail, not the head: a->SetNext(b)->SetNext(c) links a to b to c and gives c,
// so the caller must keep a.
std::shared_ptr<IEventsXLoader> BaseEventsXLoader::SetNext(std::shared_ptr<IEventsXLoader> next) {
  next_ = next;
  return next;
}

Task<EventsAnswer> BaseEventsXLoader::LoadDataAsync() {
  if (!next_) return CompletedTask(EventsAnswer());
  return next_->LoadDataAsync();
}

EventsXLoaderRequestTokenProgress::EventsXLoaderRequestTokenProgress(std::shared_ptr<RequestToken> initToken,
                                                                     std::shared_ptr<EventsCache> cache,
                                                                     std::shared_ptr<IServerAccessMonitor> monitor,
                                                                     std::shared_ptr<ILiveOpsLogger> logger)
    : initToken_(std::move(initToken)),
      cache_(std::move(cache)),
      monitor_(std::move(monitor)),
      logger_(std::move(logger)) {}

Task<EventsAnswer> EventsXLoaderRequestTokenProgress::LoadDataAsync() {
  if (initToken_->Free()) co_return co_await BaseEventsXLoader::LoadDataAsync();
  logger_->Log("[CRVLiveOps][Events] Token is busy.");
  const bool reached = co_await monitor_->CheckPreviousServerAccessAsync();
  if (!reached) {
    logger_->Log("[CRVLiveOps][Events] Server is not accessed.");
    // An empty cache is no answer, so a null here falls through to the wait below.
    if (EventsAnswer cached = cache_->LoadData()) {
      logger_->Log("[CRVLiveOps][Events] Return cached data.");
      co_return cached;
    }
  }
  // Free() is tested again after each wait, because the token may have been taken anew by the time
  // this coroutine resumes.
  logger_->Log("[CRVLiveOps][Events] Waiting for init request token.");
  while (!initToken_->Free()) co_await initToken_->GetTask();
  logger_->Log("[CRVLiveOps][Events] Return cached data.");
  co_return cache_->LoadData();
}

EventsXCacheUpdatingLoader::EventsXCacheUpdatingLoader(std::shared_ptr<IServerAccessMonitor> monitor,
                                                       std::shared_ptr<IRequestHandler> handler,
                                                       std::shared_ptr<ILiveOpsLogger> logger)
    : monitor_(std::move(monitor)), handler_(std::move(handler)), logger_(std::move(logger)) {}

Task<EventsAnswer> EventsXCacheUpdatingLoader::LoadDataAsync() {
  // The check is asked for before the request and awaited after it, so that its verdict covers the
  // request made in between.
  const Task<bool> verdict = monitor_->CheckServerAccessAsync();
  EventsAnswer result = co_await BaseEventsXLoader::LoadDataAsync();
  if (!co_await verdict) {
    logger_->Log("[CRVLiveOps][Events] Server is not accessed.");
    // Not awaited: the caller gets its result now, and the repeats only serve later loads.
    Forget(UpdateCache());
  }
  co_return result;
}

Task<> EventsXCacheUpdatingLoader::UpdateCache() {
  // Nothing suspends between this test and setting the flag, so overlapping loads share one loop.
  if (updating_) {
    Engine::Log::Info("[CRVLiveOps][Events] eventsXCacheUpdating is already started.");
    co_return;
  }
  logger_->Log("[CRVLiveOps][Events] Start eventsXCacheUpdating.");
  updating_ = true;
  for (bool reached = false; !reached;) {
    // The wait comes first, as a call has just missed the server. Two more misses and then a
    // success take three waits and three calls.
    co_await RealSeconds(RetryDelaySeconds);
    const Task<bool> verdict = monitor_->CheckServerAccessAsync();
    co_await handler_->InvokeAsync();
    reached = co_await verdict;
  }
  logger_->Log("[CRVLiveOps][Events] Stop eventsXCacheUpdating.");
  updating_ = false;
}

Task<EventsAnswer> EventsXLoader::LoadDataAsync() {
  // The mediator must be read after this await; before it, the mediator still holds the earlier
  // answer, or null.
  co_await handler_->InvokeAsync();
  co_return mediator_->EventsCurrentResponse();
}

void EventsLoaderResolver::AddEventsLoader(std::string name, std::shared_ptr<IDataLoader<EventsAnswer>> loader) {
  loaders_.insert_or_assign(std::move(name), std::move(loader));
}

std::shared_ptr<IDataLoader<EventsAnswer>> EventsLoaderResolver::GetEventsLoader(std::string_view name) const {
  const auto found = loaders_.find(name);
  if (found == loaders_.end()) throw std::out_of_range(fmt::format("[CRVLiveOps] No events loader \"{}\"", name));
  return found->second;
}

// No coroutine, so a service or loader that was never registered throws straight from this call,
// not through the task. The chests are added before the loader starts, since it is not given them
// itself.
Task<EventsAnswer> OpenChestsEventsDataLoader::LoadDataAsync() {
  const auto aggregator = locator_->GetService<IChestsRequestsAggregator>();
  for (const ChestRequestModel& chest : chests_) aggregator->AddChestRequest(chest);
  return locator_->GetService<EventsLoaderResolver>()
      ->GetEventsLoader(EventsLoaderResolver::OpenChestsEventsDataLoader)
      ->LoadDataAsync();
}

}  // namespace Corvane::LiveOps
