// The game's one queue of downloads: configuration files, level files and asset bundles, the highest priority first. A
// request never starts in the frame that queues it, so there is time to subscribe to its handle. One that times out is
// tried again, and one that finds the game offline waits for the network, so OnFailed may be followed by more calls.
//
//   if (const auto request = AddHttpGetReqToQueueCmd::Execute(url, priority, HttpReqDuplicateStrategies::None))
//     request->OnComplete.Subscribe(*this, &Levels::Parse);  // No handle means that the address is already known.
#pragma once

#include "engine/net/http.h"
#include "prelude.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

// What happens when the source is already queued, running or parked. Replace applies to asset bundles only.
enum class HttpReqDuplicateStrategies { None, Replace, Append };

enum class HttpAssetReqTypes {
  None,
  Invalid,
  Data,
  SharedBundle,
  TutorialBundle,
  JourneyBundle,
  JourneyAwardBundle,
  FtueVideobundle,
  JourneyVideoBundle,
  GachaBundle,
  PuzzleBundle
};
ENUM_NAMES(HttpAssetReqTypes, None, Invalid, Data, SharedBundle, TutorialBundle, JourneyBundle, JourneyAwardBundle,
           FtueVideobundle, JourneyVideoBundle, GachaBundle, PuzzleBundle)

enum class HttpReqStates { None, Created, Requesting, Cancelled, Success, Failed, Offline, TimedOut, Waiting };
ENUM_NAMES(HttpReqStates, None, Created, Requesting, Cancelled, Success, Failed, Offline, TimedOut, Waiting)

struct HttpReq {
  std::string Url, AssetBundleId;
  HttpReqDuplicateStrategies DuplicateHandleStrategy = HttpReqDuplicateStrategies::None;
  int Priority = 0;
  std::string Data;  // With a body the request is a POST.
  std::map<std::string, std::string> Headers;
  HttpAssetReqTypes HttpAssetReqType = HttpAssetReqTypes::None;
  std::size_t SizeLimit = kAnswerSizeLimit;  // Of the response, for a request that is not a bundle.

  static HttpReq FromUrl(std::string url) { return {.Url = std::move(url)}; }
  // The one-field bundle request; no caller of this game makes one.
  static HttpReq FromAssetBundleId(std::string id) { return {.AssetBundleId = std::move(id)}; }
  const std::string& GetDownloadSource() const { return AssetBundleId.empty() ? Url : AssetBundleId; }
};

// A request, and how it is getting on.
struct HttpReqHandler : HttpReq {
  explicit HttpReqHandler(HttpReq request);

  Event<const std::string&> OnComplete;  // With the response's text, or the bundle's id.
  Event<const std::string&> OnFailed;
  Event<float> OnProgress;
  Event<> OnHttpReqStateChanged;

  std::string Guid = NewGuid(), Error;
  HttpReqStates HttpReqState = HttpReqStates::Created;
  int Idx = 0, Attempts = 0, MaxAttempts = 3;
  // Game seconds, of the current attempt. The time-out limits the wait for the first byte; 0 or less is no limit.
  float StartTime = 0, ElapsedTime = 0, TimeoutTimer = 0, MaxTimeout = 3;
  float Progress = 0, PreviousProgress = 0;
  std::uint64_t DownloadedBytes = 0;

  bool IsAssetBundle() const { return Url.empty() && !AssetBundleId.empty(); }
  const std::string& DownloadSource() const { return IsAssetBundle() ? AssetBundleId : Url; }
  bool DidTimeout() const { return MaxTimeout > 0 && TimeoutTimer > MaxTimeout; }
  float DownloadSpeedBytesPerSecond() const;
  float DownloadSpeedMegaBytes() const { return DownloadSpeedBytesPerSecond() / (1 << 20); }

  void Cancel() { SetHttpReqState(HttpReqStates::Cancelled); }
  void SetHttpReqState(HttpReqStates state);
  void UpdateProgress(float value);
  void SetStartingValues();
  void SetSuccessValues();
  void ResetValues();
};

using HttpReqHandlerPtr = std::shared_ptr<HttpReqHandler>;
using HttpReqHandlerList = std::vector<HttpReqHandlerPtr>;

struct HttpReqHandlerGroup {
  int TotalRequests = 0;
  // The failed ones are parked until the network returns.
  HttpReqHandlerList DownloadQueueList, ActiveDownloadsList, FailedDownloadsList, CompletedDownloads;

  bool ContainsQueuedOrActiveRequest(std::string_view source) const;
  bool ContainsFailedRequest(std::string_view source) const;
  // They stay in their lists.
  void CancelReq(const std::string& urlOrBundleId) const;
};

// Each request as it finishes, however it ended, before the orchestrator moves on: the analytics report it.
struct DownloadOrchestratorEvents : StaticState<DownloadOrchestratorEvents> {
  Event<const HttpReqHandler&> RequestCompleted;
};

class DownloadOrchestratorCtrl : public Palefern::GenericSingleton<DownloadOrchestratorCtrl> {
 public:
  HttpReqHandlerGroup DataHttpReqHandlerGroup, AssetBundleHandlerGroup;
  // Of both groups together. Bundles run one at a time.
  int MaxParallelDownloads = 0;

  // Null for a duplicate that is refused.
  HttpReqHandlerPtr SendGetReq(HttpReq request);
  bool ContainsRequest(std::string_view downloadSource) const;
  void SortAndTryStartNextDownload();
  void CancelDownloadsFromGroup(HttpReqHandlerGroup& group);
  void CancelAllDownloads();
  int GetTotalActiveDownloads() const;
  int GetTotalDownloadsQueue() const;

 private:
  void OnEnable() override;
  void OnDisable() override { CancelAllDownloads(); }
  void OnNetworkStateChanged();

  HttpReqHandlerGroup& GroupOf(const HttpReqHandler& request);
  void StartFirstOf(HttpReqHandlerGroup& group);
  Task<> StartDownloadAsync(HttpReqHandlerPtr request);
  Task<> HandleData(HttpReqHandlerPtr request);
  Task<> HandleAssetBundle(HttpReqHandlerPtr request);
  void AfterRequestCompleted(const HttpReqHandlerPtr& request);
};

struct SendHttpReqCmd {
  static HttpReqHandlerPtr Execute(HttpReq request);
};
struct AddHttpGetReqToQueueCmd : SendHttpReqCmd {
  using SendHttpReqCmd::Execute;
  static HttpReqHandlerPtr Execute(std::string url, int priority,
                                   HttpReqDuplicateStrategies strategy = HttpReqDuplicateStrategies::None);
};
struct AddAssetBundleToQueueCmd {
  static HttpReqHandlerPtr Execute(const std::string& assetBundleId, int priority,
                                   HttpReqDuplicateStrategies strategy = HttpReqDuplicateStrategies::None);
};
// These two give null for each id that is refused.
struct AddAssetBundlesToQueueCmd {
  static HttpReqHandlerList Execute(const std::vector<std::string>& assetBundleIds, int priority);
};
struct AddJourneyVideoAssetBundlesToQueueCmd {
  static HttpReqHandlerList Execute(const std::vector<std::string>& assetBundleIds, int fallbackPriority);
};

struct GetPriorityForDownloadTypeQry {
  static int Execute(std::string_view typeOrName, int fallbackPriority);
};
struct GetAssetRequestTypeQry {
  static HttpAssetReqTypes Execute(std::string_view urlOrBundleId);
};
// The last segment, without ".json".
struct GetIdFromUrlQry {
  static std::string Execute(std::string_view url);
};

}  // namespace Kestrel
