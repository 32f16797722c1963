/*
 * Queues downloads, runs them, and retries or parks those that do not get through. `SendGetReq`
 * puts a request in the data or the bundle group; `SortAndTryStartNextDownload` moves it from the
 * queue to the active list, and `StartDownloadAsync` drives it frame by frame until
 * `AfterRequestCompleted` files it and starts the next. `HttpReqState` is the shared signal: a
 * running loop notices a cancel when it next looks there. Parked requests sit in
 * `FailedDownloadsList` and return to the queue when a network change finds the game online.
 * Callers hear the outcome through the request's own events.
 */
#include "shared/content/download_orchestrator.h"

#include "engine/io/json_in_background.h"
#include "engine/net/http.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/sdk.h"
#include "shared/content/download_state.h"
#include "shared/content/network_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {
namespace {

using enum HttpReqStates;

const DownloadOrchestratorConfig& Config() {
  return GameServerConfigsProviderSingleton::Providers().Resolve<IDownloadOrchestratorConfigProvider>()->Get();
}

void Trace(std::string_view step, std::string_view text) {
  ZentrioLogger::Log(fmt::format("[JQ][DownloadOrchestratorCtrl][{}] -> {}", step, text));
}

bool HasSource(const HttpReqHandlerList& list, std::string_view source) {
  return std::any_of(list.begin(), list.end(), [&](auto& request) { return request->DownloadSource() == source; });
}

float GameTime() { return static_cast<float>(Time::Get().now); }

}  // namespace

HttpReqHandler::HttpReqHandler(HttpReq request) : HttpReq(std::move(request)) {
  const DownloadTypeConfig& limits = IsAssetBundle() ? Config().assetBundleRequests : Config().dataRequests;
  MaxAttempts = limits.maxRetries;
  MaxTimeout = limits.maxTimeout;
}

float HttpReqHandler::DownloadSpeedBytesPerSecond() const {
  return ElapsedTime > 0 ? static_cast<float>(DownloadedBytes) / ElapsedTime : 0;
}

void HttpReqHandler::SetHttpReqState(HttpReqStates state) {
  HttpReqState = state;
  OnHttpReqStateChanged.RaiseGuarded();
}

void HttpReqHandler::UpdateProgress(float value) {
  PreviousProgress = std::exchange(Progress, value);
  OnProgress.RaiseGuarded(value);
}

// Runs once per attempt: counts it and restarts the clocks, which a retry would otherwise inherit
// from the attempt that timed out.
void HttpReqHandler::SetStartingValues() {
  SetHttpReqState(Requesting);
  ++Attempts;
  ElapsedTime = TimeoutTimer = 0;
  StartTime = GameTime();
}

void HttpReqHandler::SetSuccessValues() {
  SetHttpReqState(Success);
  UpdateProgress(1);
}

// Gives a request that is being parked its full number of attempts again; the state is left as it
// is.
void HttpReqHandler::ResetValues() {
  Attempts = 0;
  ElapsedTime = TimeoutTimer = 0;
}

bool HttpReqHandlerGroup::ContainsQueuedOrActiveRequest(std::string_view source) const {
  return HasSource(DownloadQueueList, source) || HasSource(ActiveDownloadsList, source);
}

bool HttpReqHandlerGroup::ContainsFailedRequest(std::string_view source) const {
  return HasSource(FailedDownloadsList, source);
}

void HttpReqHandlerGroup::CancelReq(const std::string& urlOrBundleId) const {
  // Copies, since a listener may queue or cancel.
  for (const HttpReqHandlerList& list : {DownloadQueueList, ActiveDownloadsList, FailedDownloadsList})
    for (const auto& request : list)
      if (request->DownloadSource() == urlOrBundleId) request->Cancel();
}

void DownloadOrchestratorCtrl::OnEnable() {
  Listen(this, NetworkEvents::Get().OnNetworkStateChanged, &DownloadOrchestratorCtrl::OnNetworkStateChanged);
}

// Each list is swapped for an empty one before its requests go back to the queue. Their attempts
// were already reset when they were parked.
void DownloadOrchestratorCtrl::OnNetworkStateChanged() {
  if (!NetworkState::IsKnownOnline()) return;
  for (HttpReqHandlerGroup* group : {&DataHttpReqHandlerGroup, &AssetBundleHandlerGroup})
    for (const auto& parked : std::exchange(group->FailedDownloadsList, {})) group->DownloadQueueList.push_back(parked);
  SortAndTryStartNextDownload();
}

HttpReqHandlerPtr DownloadOrchestratorCtrl::SendGetReq(HttpReq request) {
  using Strategies = HttpReqDuplicateStrategies;
  // For a source that is already queued, active or parked: `Append` adds a second request, `None`
  // returns null, and any other strategy replaces a bundle's request but still returns null for
  // plain data.
  if (ContainsRequest(request.GetDownloadSource()) && request.DuplicateHandleStrategy != Strategies::Append) {
    if (request.DuplicateHandleStrategy == Strategies::None || request.AssetBundleId.empty()) return nullptr;
    AssetBundleHandlerGroup.CancelReq(request.AssetBundleId);
    // A source is parked only once, and that place now belongs to the new request.
    std::erase_if(AssetBundleHandlerGroup.FailedDownloadsList,
                  [&](auto& parked) { return parked->AssetBundleId == request.AssetBundleId; });
  }

  const auto handler = std::make_shared<HttpReqHandler>(std::move(request));
  HttpReqHandlerGroup& group = GroupOf(*handler);
  handler->Idx = group.TotalRequests++;
  group.DownloadQueueList.push_back(handler);
  SortAndTryStartNextDownload();
  return handler;
}

bool DownloadOrchestratorCtrl::ContainsRequest(std::string_view downloadSource) const {
  for (const HttpReqHandlerGroup* group : {&DataHttpReqHandlerGroup, &AssetBundleHandlerGroup})
    if (group->ContainsQueuedOrActiveRequest(downloadSource) || group->ContainsFailedRequest(downloadSource))
      return true;
  return false;
}

// Each list is emptied before its requests are cancelled, so a listener that queues or cancels
// meanwhile does not disturb the loop.
void DownloadOrchestratorCtrl::CancelDownloadsFromGroup(HttpReqHandlerGroup& group) {
  for (HttpReqHandlerList* list : {&group.DownloadQueueList, &group.ActiveDownloadsList, &group.FailedDownloadsList})
    for (const auto& request : std::exchange(*list, {})) request->Cancel();
}

void DownloadOrchestratorCtrl::CancelAllDownloads() {
  CancelDownloadsFromGroup(DataHttpReqHandlerGroup);
  CancelDownloadsFromGroup(AssetBundleHandlerGroup);
}

int DownloadOrchestratorCtrl::GetTotalActiveDownloads() const {
  return static_cast<int>(DataHttpReqHandlerGroup.ActiveDownloadsList.size() +
                          AssetBundleHandlerGroup.ActiveDownloadsList.size());
}

int DownloadOrchestratorCtrl::GetTotalDownloadsQueue() const {
  return static_cast<int>(DataHttpReqHandlerGroup.DownloadQueueList.size() +
                          AssetBundleHandlerGroup.DownloadQueueList.size());
}

HttpReqHandlerGroup& DownloadOrchestratorCtrl::GroupOf(const HttpReqHandler& request) {
  return request.IsAssetBundle() ? AssetBundleHandlerGroup : DataHttpReqHandlerGroup;
}

void DownloadOrchestratorCtrl::SortAndTryStartNextDownload() {
  HttpReqHandlerGroup &bundles = AssetBundleHandlerGroup, &data = DataHttpReqHandlerGroup;
  // The stable sort keeps requests of equal priority in their order in the queue.
  for (HttpReqHandlerList* queue : {&bundles.DownloadQueueList, &data.DownloadQueueList})
    std::stable_sort(queue->begin(), queue->end(), [](auto& a, auto& b) { return a->Priority > b->Priority; });

  MaxParallelDownloads = Config().maxParallelDownloads;
  // Bundles load one at a time and ignore the limit, while data requests count bundles too. With a
  // limit of 3, a running bundle leaves room for 2 data requests; with 3 data requests running, a
  // bundle still starts as the fourth.
  if (!bundles.DownloadQueueList.empty() && bundles.ActiveDownloadsList.empty()) StartFirstOf(bundles);
  while (!data.DownloadQueueList.empty() && GetTotalActiveDownloads() < MaxParallelDownloads) StartFirstOf(data);
}

void DownloadOrchestratorCtrl::StartFirstOf(HttpReqHandlerGroup& group) {
  const HttpReqHandlerPtr request = group.DownloadQueueList.front();
  group.DownloadQueueList.erase(group.DownloadQueueList.begin());
  // Listed as active before it starts, since the caller's loop counts this list to know when to
  // stop.
  group.ActiveDownloadsList.push_back(request);
  StartDownloadAsync(request);
}

// The request is taken by value, so it lives across the waits even after the lists let it go.
Task<> DownloadOrchestratorCtrl::StartDownloadAsync(HttpReqHandlerPtr request) {
  // This frame lets the caller of `SendGetReq` subscribe before anything can complete or fail.
  co_await NextFrame();
  const bool isBundle = request->IsAssetBundle();
  if (IsOfflineQry::Execute()) {
    request->SetHttpReqState(Offline);
    AfterRequestCompleted(request);
    request->OnFailed.RaiseGuarded(fmt::format("request failed due to being offline. {}: {}",
                                               isBundle ? "AssetBundle" : "URL", request->DownloadSource()));
    co_return;
  }

  try {
    if (isBundle)
      co_await HandleAssetBundle(request);
    else if (request->HttpReqState != HttpReqStates::Cancelled)
      co_await HandleData(request);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(
        isBundle ? fmt::format("[QAV-2228][JQ][DownloadOrchestratorCtrl][HandleAssetBundle] -> {} -> {}",
                               request->AssetBundleId, error.what())
                 : fmt::format("[JQ][DownloadOrchestratorCtrl][StartDownloadAsync] -> Error -> {}", error.what()));
  }
  // Reached after an exception as well: otherwise the request would stay on the active list and
  // hold its slot, which for a bundle would block the ones queued behind it.
  AfterRequestCompleted(request);
}

// Sends one attempt and polls it each frame until the call ends, then passes the text or the error
// to the listeners. Data in the request makes it a POST, no data a GET.
Task<> DownloadOrchestratorCtrl::HandleData(HttpReqHandlerPtr request) {
  request->SetStartingValues();
  const HttpCall call = Http::Get().Send({.url = request->Url,
                                          .method = request->Data.empty() ? "GET" : "POST",
                                          .headers = {request->Headers.begin(), request->Headers.end()},
                                          .body = request->Data,
                                          .sizeLimit = request->SizeLimit});
  // Ends the call, not the loop: the aborting branches wait for no frame, so the loop relies on an
  // aborted call being done. A state that is already set is not set again, which spares listeners
  // a repeat.
  const auto abort = [&](HttpReqStates state, std::string_view why) {
    call.Abort();
    if (request->HttpReqState != state) request->SetHttpReqState(state);
    Trace("StartDownloadAsync", why);
  };

  while (!call.IsDone()) {
    request->ElapsedTime = GameTime() - request->StartTime;
    request->DownloadedBytes = call.DownloadedBytes();
    // The time-out measures the wait for the first byte: once any arrive the timer stands still,
    // however long the rest takes.
    if (request->DownloadedBytes == 0) request->TimeoutTimer = request->ElapsedTime;

    if (request->DidTimeout()) {
      abort(TimedOut, "TimedOut");
    } else if (IsOfflineQry::Execute()) {
      abort(Offline, "went offline");
    } else if (request->HttpReqState == HttpReqStates::Cancelled) {
      abort(HttpReqStates::Cancelled, "cancelled");
    } else if (!IsActiveAndEnabled()) {
      abort(HttpReqStates::Cancelled, "Cancelled -> request.Url: " + request->Url + ", ");
    } else {
      request->UpdateProgress(call.Progress());
      co_await NextFrame();
    }
  }

  HttpResponse response = call.Response().Result();
  // Most listeners parse the text as JSON, which takes longer than a frame for a large one: that is done first, and
  // each listener's parse of the text reads the one tree.
  const auto body = std::make_shared<const std::string>(std::move(response.body));
  std::optional<JsonParse> parse;
  // The request may be cancelled during this wait; the next line then turns the success into an
  // abort, so `OnComplete` is not raised.
  if (response.Succeeded() && body->size() >= kParsedInBackgroundFrom) parse = co_await ParseOffTheFrame(body);
  if (parse && request->HttpReqState == HttpReqStates::Cancelled) response.error = HttpResponse::kAborted;
  if (response.error.empty()) {
    request->SetSuccessValues();
    request->DownloadedBytes = body->size();
    {
      // Scoped to the `Raise`, so that the tree is on offer while the listeners run and no longer.
      std::optional<JsonParsedAhead> ahead;
      if (parse) ahead.emplace(*body, *std::exchange(parse, std::nullopt));
      request->OnComplete.Raise(*body);
    }
  } else {
    request->Error = response.error;
    // `Cancelled` has to survive, since `AfterRequestCompleted` goes by it to make no new attempt.
    // A time-out becomes `Failed` here and is still recognised there through `DidTimeout`.
    if (request->HttpReqState != HttpReqStates::Cancelled) request->SetHttpReqState(Failed);
    request->OnFailed.Raise(request->Error);
  }
}

// Watches a download that the bundle manager carries out. The tests in the loop go in order of
// precedence: cancelled, offline, done, timed out.
Task<> DownloadOrchestratorCtrl::HandleAssetBundle(HttpReqHandlerPtr request) {
  const std::string& id = request->AssetBundleId;
  Corvane::AssetBundleManager& bundles = Corvane::SDK::AssetBundles();
  request->SetStartingValues();
  const Task<> download = bundles.DownloadBundle(id);

  while (true) {
    request->ElapsedTime = GameTime() - request->StartTime;
    // Stops watching without raising `OnFailed`; the manager's download is not aborted here.
    if (request->HttpReqState == HttpReqStates::Cancelled) {
      request->Error = "Cancelled";
      co_return;
    }
    if (IsOfflineQry::Execute()) {
      request->Error = "WentOffline";
      request->SetHttpReqState(Offline);
      break;
    }
    if (download.IsDone()) break;

    request->UpdateProgress(bundles.BundleProgress(id));
    if (request->Progress == 0) request->TimeoutTimer = request->ElapsedTime;
    // Asked again because a listener of the progress just raised may have cancelled the request,
    // and the new state would overwrite that.
    if (request->HttpReqState != HttpReqStates::Cancelled)
      request->SetHttpReqState(request->DidTimeout() ? TimedOut : Waiting);
    if (request->HttpReqState == TimedOut) break;
    co_await NextFrame();
  }

  const char* status = download.IsDone() ? "RanToCompletion" : "Running";
  // The failure mark is asked first, since a task that has ended need not have succeeded. Without
  // that mark, a finished download counts as a success even if the loop left because the network
  // went.
  if (bundles.IsBundleFailed(id)) {
    request->Error = "IsBundleFailed is true";
    request->OnFailed.Raise(fmt::format("{} IsBundleFailed. Status: {}", id, status));
  } else if (download.IsDone()) {
    request->SetHttpReqState(Success);
    request->OnComplete.Raise(id);
  } else {
    request->Error = fmt::format("Status: {}", status);
    request->OnFailed.Raise(fmt::format("{} IsBundleFailed. Status: {}, State: {}", id, status, request->HttpReqState));
  }
}

void DownloadOrchestratorCtrl::AfterRequestCompleted(const HttpReqHandlerPtr& request) {
  // Raised while the request is still on the active list, and after each attempt, failed ones
  // included.
  DownloadOrchestratorEvents::Get().RequestCompleted.Raise(*request);
  HttpReqHandlerGroup& group = GroupOf(*request);
  std::erase(group.ActiveDownloadsList, request);

  const HttpReqStates state = request->HttpReqState;
  // A cancelled request makes no further attempt, so its time-out would send it round for ever.
  const bool timedOut = request->DidTimeout() && state != HttpReqStates::Cancelled;
  // With a `MaxAttempts` of 3, the first and second time-outs queue the request again, and the
  // third parks it with `Attempts` back at 0. A request that ends as `Offline` is parked at once,
  // whatever its count.
  if (state == Offline || (timedOut && request->Attempts >= request->MaxAttempts)) {
    request->ResetValues();
    if (!group.ContainsFailedRequest(request->DownloadSource())) group.FailedDownloadsList.push_back(request);
  } else if (timedOut && !group.ContainsQueuedOrActiveRequest(request->DownloadSource())) {
    group.DownloadQueueList.push_back(request);
  }

  if (state == Success)
    group.CompletedDownloads.push_back(request);
  else if (state != Offline)
    Trace("AfterRequestCompleted", EnumName(state));
  SortAndTryStartNextDownload();
}

HttpReqHandlerPtr SendHttpReqCmd::Execute(HttpReq request) {
  return DownloadOrchestratorCtrl::Instance().SendGetReq(std::move(request));
}

HttpReqHandlerPtr AddHttpGetReqToQueueCmd::Execute(std::string url, int priority, HttpReqDuplicateStrategies strategy) {
  return Execute({.Url = std::move(url), .DuplicateHandleStrategy = strategy, .Priority = priority});
}

HttpReqHandlerPtr AddAssetBundleToQueueCmd::Execute(const std::string& assetBundleId, int priority,
                                                    HttpReqDuplicateStrategies strategy) {
  ZentrioLogger::Log(fmt::format("[JQ][20-Dec-Downloads][AddAssetBundleToQueueCmd] -> assetBundleId: {}, priority: {}",
                                 assetBundleId, priority));
  return SendHttpReqCmd::Execute({.AssetBundleId = assetBundleId,
                                  .DuplicateHandleStrategy = strategy,
                                  .Priority = priority,
                                  .HttpAssetReqType = GetAssetRequestTypeQry::Execute(assetBundleId)});
}

// A refused id leaves a null in the list, so the results line up with the ids.
HttpReqHandlerList AddAssetBundlesToQueueCmd::Execute(const std::vector<std::string>& assetBundleIds, int priority) {
  HttpReqHandlerList requests;
  for (const std::string& id : assetBundleIds) requests.push_back(AddAssetBundleToQueueCmd::Execute(id, priority));
  return requests;
}

HttpReqHandlerList AddJourneyVideoAssetBundlesToQueueCmd::Execute(const std::vector<std::string>& assetBundleIds,
                                                                  int fallbackPriority) {
  return AddAssetBundlesToQueueCmd::Execute(
      assetBundleIds, GetPriorityForDownloadTypeQry::Execute(AssetBundleConsts::JourneyVideos, fallbackPriority));
}

int GetPriorityForDownloadTypeQry::Execute(std::string_view typeOrName, int fallbackPriority) {
  return Config().PriorityOf(typeOrName).value_or(fallbackPriority);
}

// The order decides when several parts match: a journey id with both "rewards" and "videos" is an
// award bundle, and one with "shared" never reaches the test for the shared bundle.
HttpAssetReqTypes GetAssetRequestTypeQry::Execute(std::string_view urlOrBundleId) {
  using Types = HttpAssetReqTypes;
  const auto has = [&](std::string_view part) { return Contains(urlOrBundleId, part); };
  if (urlOrBundleId.empty()) return Types::Invalid;
  if (has("lumivo-journey-")) {
    if (has("awards") || has("rewards")) return Types::JourneyAwardBundle;
    return has("videos") ? Types::JourneyVideoBundle : Types::JourneyBundle;
  }
  if (has("ftue-")) return Types::FtueVideobundle;
  if (has("gacha-")) return Types::GachaBundle;
  if (has("grandprize-") || has("puzzle-")) return Types::PuzzleBundle;
  if (has("shared")) return Types::SharedBundle;
  return has("tutorial") ? Types::TutorialBundle : Types::None;
}

// Takes what follows the last slash: "levels/12.json" gives "12". Without a slash `rfind` gives
// `npos`, and adding 1 wraps to 0, which keeps the whole text.
std::string GetIdFromUrlQry::Execute(std::string_view url) {
  const std::string_view name = url.substr(url.rfind('/') + 1);
  return name.ends_with(".json") ? Replace(name, ".json", "") : std::string(name);
}

}  // namespace Kestrel
