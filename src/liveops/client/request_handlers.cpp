/*
 * Runs the server calls and hands their answers on to distributors, caches and the user.
 * InvokeAsync takes the handler's own token, waits for the blocking tokens, runs the HandleAsync
 * of the concrete handler and frees the token on success and on failure. The init handler returns
 * only after a success, so its token holds back the handlers that were given it. Tokens start
 * free, so init has to be invoked before the calls that are to wait for it.
 */
#include "liveops/client/request_handlers.h"

#include "engine/net/uri.h"

namespace Corvane::LiveOps {

RequestToken::RequestToken(bool completed) {
  if (completed) SetFree();
}

void RequestToken::SetFree() {
  // A waiter may make the token busy again from inside the completion.
  const CompletionSource<bool> current = source_;
  current.SetResult(true);
}

namespace {

// The coroutine takes the task by value, so its frame keeps it until it ends. The exception stops
// here because no caller is left to receive it.
Task<> ForgetTask(Task<> task) {
  try {
    co_await task;
  } catch (...) {
    LogException();
  }
}

}  // namespace

void Forget(Task<> task) { ForgetTask(std::move(task)); }

BaseRequestHandler::BaseRequestHandler(RequestOrder order, std::shared_ptr<ILiveOpsLogger> logger,
                                       std::shared_ptr<IHttpClient> client, std::shared_ptr<ServiceLocator> locator)
    : logger_(std::move(logger)), client_(std::move(client)), locator_(std::move(locator)), order_(order) {}

// Add tokens before the first call: InvokeAsync suspends while looping over this vector, and
// growing it meanwhile could invalidate the loop.
void BaseRequestHandler::AddBlockingRequestToken(std::shared_ptr<LiveOps::RequestToken> token) {
  blockingTokens_.push_back(std::move(token));
}

Task<> BaseRequestHandler::InvokeAsync() {
  if (order_ == RequestOrder::Interruption && !token_->Free()) co_return;
  while (!token_->Free()) co_await token_->GetTask();
  // No co_await stands between the last check and this line. If B and C both wait for A, the first
  // to resume takes the token, and the other finds it busy and waits again.
  token_->SetBusy();
  try {
    // The handler's own token is already busy here, so a second call made during this wait is
    // dropped or queued too. Each blocking token is awaited once and not checked again afterwards.
    for (const auto& blocking : blockingTokens_) co_await blocking->GetTask();
    co_await HandleAsync();
  } catch (...) {
    // Without this a failed call would leave the token busy, and later calls would be dropped or
    // wait forever.
    token_->SetFree();
    throw;
  }
  token_->SetFree();
}

// Handlers call this from HandleAsync, after the blocking waits, so the request holds the state at
// sending and not at invoking.
LiveOpsRequest BaseRequestHandler::CreateRequest() const {
  return locator_->GetService<ILiveOpsRequestCreator<LiveOpsRequest>>()->Create();
}

bool PlatformBlockerRequestHandler::IsSupported() const {
  const Platform platform = platform_->GetPlatform();
  if (platform != Platform::Other) return true;
  // Only Platform::Other gets this far, which is why the name in the message is fixed.
  logger_->LogError(
      fmt::format("[CRVLiveOps] Current build platform ({}) is not supported. Please switch target build "
                  "platform to IOS or Android.",
                  "Other"));
  return false;
}

// With the Interruption order, an init call made while another is running or pausing between
// attempts is dropped, as the running one already repeats itself.
InitRequestHandler::InitRequestHandler(std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IHttpClient> client,
                                       std::shared_ptr<IResponseDistributor<InitResponseWithRequest>> distributor,
                                       std::shared_ptr<ServiceLocator> locator)
    : BaseRequestHandler(RequestOrder::Interruption, std::move(logger), std::move(client), std::move(locator)),
      distributor_(std::move(distributor)) {}

Task<> InitRequestHandler::HandleAsync() {
  logger_->Log(fmt::format("[CRVLiveOps] Init \"{}\"", client_->Url()));
  for (int retries = 1;; ++retries) {
    // An exception counts as a failure too, or a fault that repeats would be retried without a pause.
    try {
      // Built again for each attempt, so a retry picks up what changed during the pause.
      LiveOpsRequest request = CreateRequest();
      const auto response =
          co_await client_->SendAsync<InitResponse, ErrorResponse>(std::string(Paths::Init), HttpMethod::Post, request);
      if (response.IsSuccessful()) {
        // The request travels with its answer so that a distributor can tell which attributes were
        // sent. An exception from a distributor lands in the catch below and leads to another init
        // call.
        distributor_->Distribute({*response.Data, std::move(request)});
        co_return;
      }
    } catch (...) {
      LogException();
    }
    // Both kinds of failure meet here, since C++ allows no co_await inside a catch block. The
    // pauses are 5, 10, 15 s and so on, without an upper limit.
    co_await RealSeconds(retries * RetryDelaySeconds);
  }
}

void InitResponseHostUrlOverrider::Distribute(const InitResponseWithRequest& response) {
  const auto& debug = response.Response.DebugResponse;
  if (!debug || debug->BaseHostOverride.empty()) return;
  const std::optional<Uri> uri = Uri::Parse(debug->BaseHostOverride);
  // The parsed form serves only for this check, which refuses an ftp scheme or a missing host, for
  // example; the client is given the text as it came.
  if (!uri || (uri->scheme != "http" && uri->scheme != "https") || uri->host.empty()) {
    logger_->LogError(fmt::format("[CRVLiveOps] Ignored base_host_override \"{}\": it is no absolute http(s) address.",
                                  debug->BaseHostOverride));
    return;
  }
  client_->SetUrl(debug->BaseHostOverride);
}

void InitResponseDistributor::Distribute(const InitResponseWithRequest& response) {
  user_->SetShop(response.Response.Shop);
  // Takes the attributes of the answered request, because the user's current ones may have changed
  // while the call was under way.
  user_->ClearSentAttributes(response.Request.Attributes);
}

void InitResponseEventsDistributor::Distribute(const InitResponseWithRequest& response) {
  const auto& events = response.Response.EventModels;
  // Null is stored and not skipped, so that an older list does not outlive an init answer without
  // events.
  cache_->CacheData(events ? std::make_shared<EventsCurrentResponse>(EventsCurrentResponse{events}) : nullptr);
}

EventsCurrentRequestHandler::EventsCurrentRequestHandler(std::shared_ptr<ILiveOpsLogger> logger,
                                                         std::shared_ptr<IHttpClient> client,
                                                         std::shared_ptr<EventsCache> cache,
                                                         std::shared_ptr<ServiceLocator> locator)
    : BaseRequestHandler(RequestOrder::Waiting, std::move(logger), std::move(client), std::move(locator)),
      cache_(std::move(cache)) {}

Task<> EventsCurrentRequestHandler::HandleAsync() {
  const auto response = co_await client_->SendAsync<EventsCurrentResponse, ErrorResponse>(
      std::string(Paths::EventsCurrent), HttpMethod::Post, CreateRequest());
  EventsAnswer answer;
  if (response.IsSuccessful()) {
    // The cache and the mediator are handed the same shared object.
    answer = std::make_shared<EventsCurrentResponse>(*response.Data);
    cache_->CacheData(answer);
  } else {
    answer = cache_->LoadData();
  }
  // The sender goes out as an untyped pointer. With two base classes, the address of the
  // IEventsCurrentReceiver part can differ from that of the handler, so the cast is needed for a
  // comparison with a receiver pointer to match. The answer may be null.
  if (mediator_) mediator_->Notify(static_cast<IEventsCurrentReceiver*>(this), answer);
}

PiggyBankRequestHandler::PiggyBankRequestHandler(std::shared_ptr<ILiveOpsLogger> logger,
                                                 std::shared_ptr<IHttpClient> client,
                                                 std::shared_ptr<IPiggyBankSink> sink,
                                                 std::shared_ptr<ServiceLocator> locator)
    : BaseRequestHandler(RequestOrder::Waiting, std::move(logger), std::move(client), std::move(locator)),
      sink_(std::move(sink)) {}

Task<> PiggyBankRequestHandler::HandleAsync() {
  const auto response = co_await client_->SendAsync<PiggyBankResponse, ErrorResponse>(
      std::string(Paths::PiggyBanks), HttpMethod::Post, CreateRequest());
  const auto& model = response.IsSuccessful() ? response.Data->PiggyBankModel : nullptr;
  // A failed call, a missing model and a missing creative all take the empty path, so the sink
  // hears of every answer exactly once.
  if (model && model->PiggyCreativeModel && model->PiggyIconCreativeModel) {
    sink_->Distribute(model);
  } else {
    sink_->EnqueueEmpty();
  }
}

LoadShopRequestHandler::LoadShopRequestHandler(std::shared_ptr<LiveOpsUser> user,
                                               std::shared_ptr<ILiveOpsLogger> logger,
                                               std::shared_ptr<IHttpClient> client,
                                               std::shared_ptr<ServiceLocator> locator)
    : BaseRequestHandler(RequestOrder::Waiting, std::move(logger), std::move(client), std::move(locator)),
      user_(std::move(user)) {}

Task<> LoadShopRequestHandler::HandleAsync() {
  logger_->Log("[CRVLiveOps] Load shop");
  // Kept in a local because its attributes are needed again after the answer.
  const LiveOpsRequest request = CreateRequest();
  const auto response = co_await client_->SendAsync<LiveOpsResponse, ErrorResponse>(std::string(Paths::Catalog),
                                                                                    HttpMethod::Post, request);
  if (response.IsSuccessful()) {
    user_->SetShop(response.Data->Shop);
    user_->ClearSentAttributes(request.Attributes);
  }
  // Written after either outcome; a failed answer leaves the earlier shop in place.
  user_->LastShopRequestWasSuccessful = response.IsSuccessful();
}

OpenChestsRequestHandler::OpenChestsRequestHandler(std::shared_ptr<ILiveOpsLogger> logger,
                                                   std::shared_ptr<IHttpClient> client,
                                                   std::shared_ptr<IResponseDistributor<EventsAnswer>> distributor,
                                                   std::shared_ptr<ServiceLocator> locator)
    : BaseRequestHandler(RequestOrder::Waiting, std::move(logger), std::move(client), std::move(locator)),
      distributor_(std::move(distributor)) {}

Task<> OpenChestsRequestHandler::HandleAsync() {
  // CreateRequest would give an envelope without chests. With OpenChestRequestCreator this step
  // also empties the pending list, and as it runs after the waits, chests added meanwhile go out
  // in the same request.
  const OpenChestRequest request = locator_->GetService<ILiveOpsRequestCreator<OpenChestRequest>>()->Create();
  const auto response = co_await client_->SendAsync<EventsCurrentResponse, ErrorResponse>(
      std::string(Paths::OpenChests), HttpMethod::Post, request);
  if (!response.IsSuccessful())
    logger_->LogError(
        fmt::format("[CRVLiveOps] OpenChestsRequestHandler failed with http status code {}.", response.HttpStatusCode));
  // Runs after a failed answer too, passing null when there is no data, so the receiver learns
  // that the call has ended.
  distributor_->Distribute(response.Data ? std::make_shared<EventsCurrentResponse>(*response.Data) : nullptr);
}

}  // namespace Corvane::LiveOps
