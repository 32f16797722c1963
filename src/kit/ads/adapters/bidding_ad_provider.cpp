/*
 * Holds an auction for an interstitial and feeds the result to the plug-in. RequestBid collects
 * the token, the server's address and the advertising id, posts them as JSON and hands the payload
 * of the answer to LoadInterstitial. What becomes of the ad after that arrives as messages through
 * the callback set in InitNetwork. The two halves meet in bidResponses_, keyed by ad unit id:
 * RequestBid fills it before the load, and ConvertAdInfo reads the price from it. The Members
 * functions tie the fields to their JSON names.
 */
#include "kit/ads/adapters/bidding_ad_provider.h"

#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "kit/ads/ad_manager.h"
#include "kit/core/command_line.h"
#include "kit/core/storage.h"
#include "platform/ad_networks.h"
#include "platform/application.h"
#include "platform/device.h"

namespace Corvane::Ads::Bidding {
namespace {

using Platform::BiddingNetwork;

constexpr std::string_view kZeroIdfa = "00000000-0000-0000-0000-000000000000";

// The part of an ad unit id before its first "_".
std::string PublisherIdOf(const std::string& adUnitId) { return adUnitId.substr(0, adUnitId.find('_')); }

}  // namespace

// A missing resource is parsed as an empty object, which leaves both addresses empty.
BiddingServerConfig BiddingServerConfig::Load() {
  return ParseJsonOr<BiddingServerConfig>(Resources::Text("BiddingServerConfig").value_or("{}"), "BiddingServerConfig");
}

void BiddingServerConfig::Members(JsonMembers& m) {
  m("production_domain", ProductionDomain);
  m("staging_url", StagingUrl);
}

void ImpDataBanner::Members(JsonMembers& m) {
  m("w", Width);
  m("h", Height);
}

void ImpData::Members(JsonMembers& m) {
  m("id", Id);
  m("tagid", TagId);
  m("banner", Banner);
  m("instl", Interstitial, JsonFlags::OmitNull);
  m("secure", Secure);
  m("bidfloor", CpmFloor);
}

void AppDataPublisher::Members(JsonMembers& m) { m("id", Id); }

void AppData::Members(JsonMembers& m) {
  m("publisher", Publisher);
  m("ver", Version);
  m("bundle", Bundle);
}

void DeviceData::Members(JsonMembers& m) {
  m("lmt", Limit);
  // Width and Height start at 0, not at null, so they are sent as 0. Model and Maker start unset
  // and RequestBid does not fill them, so they are left out.
  m("w", Width, JsonFlags::OmitNull);
  m("h", Height, JsonFlags::OmitNull);
  m("ifa", IDFA);
  m("os", OS);
  m("osv", OSVersion);
  m("model", Model, JsonFlags::OmitNull);
  m("make", Maker, JsonFlags::OmitNull);
  m("dnt", DoNotTrack);
}

void RegulationsData::Members(JsonMembers& m) { m("coppa", Coppa); }
void ExtData::Members(JsonMembers& m) { m("platformid", PlatformId); }
void UserExtData::Members(JsonMembers& m) { m("consent", Consent); }

void UserData::Members(JsonMembers& m) {
  m("buyeruid", Token);
  m("ext", ExtData);
}

void NetworkBidderData::Members(JsonMembers& m) {
  m("id", Id);
  m("imp", Imp);
  m("app", App);
  m("device", Device);
  m("regs", Regulations);
  m("test", Test);
  m("at", At);
  m("tmax", TimeoutMax);
  m("cur", Currency);
  m("ext", Ext);
  m("user", User);
}

void BidderDataClass::Members(JsonMembers& m) { m("facebook", Network); }
void BiddingServerRequest::Members(JsonMembers& m) { m("bidder_data", BidderData); }
void SdkRenderingData::Members(JsonMembers& m) { m("bid_payload", BidPayload); }

void BidData::Members(JsonMembers& m) {
  m("name", Name);
  m("price", Price);
  m("cur", Currency);
  m("is_bidder", IsBidder);
  m("adunit_id", AdUnitId);
  m("sdk_rendering_data", SdkRenderingData);
}

void BiddingServerResponse::Members(JsonMembers& m) {
  m("auction_id", AuctionId);
  m("notification_data", NotificationData);
  m("bids", Bids);
}

bool BiddingAdProvider::TestMode() { return Preferences::GetInt(IsInTestModePrefsKey) == 1; }
void BiddingAdProvider::SetTestMode(bool on) { Preferences::SetInt(IsInTestModePrefsKey, on ? 1 : 0); }
std::string BiddingAdProvider::GetBiddingToken() { return BiddingNetwork::Get().GetBiddingToken(); }

std::string BiddingAdProvider::GetServerUrl() const {
  if (std::string url = CommandLine::Get("bksurl"); !url.empty()) return url;
  const BiddingServerConfig config = BiddingServerConfig::Load();
  IProxy& proxy = *adManager->Proxy;
  // The scheme is added to the production host alone; the staging address is used as the
  // configuration has it.
  return proxy.ProductionServerEnvironment() ? "https://" + config.ProductionHost(proxy.AppId()) : config.StagingUrl;
}

Task<> BiddingAdProvider::InitNetwork() {
  RewardedVideoAdSlot = std::make_shared<ProxyAdSlotLayout>(RewardedVideos);
  BiddingNetwork::Get().SetCallbackObject(std::string(CallbackObjectName),
                                          [this](const std::string& json) { ProcessCallback(json); });
  Initialized = true;
  co_return;
}

void BiddingAdProvider::RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) {
  // The task is not awaited, so the caller learns the outcome from the load events.
  RequestBid(adUnitId, cpmFloor);
}

void BiddingAdProvider::FailToLoad(const std::string& adUnitId, std::string message) {
  InterstitialAd.FailedToLoad.RaiseGuarded(ErrorInfo{adUnitId, std::move(message)});
}

// Takes the id by value, because the coroutine goes on when the caller's string may be gone.
Task<> BiddingAdProvider::RequestBid(std::string adUnitId, float cpmFloor) {
  // Turns false once the provider is destroyed, so it is tested after a wait before the request
  // goes on or an event is raised.
  const Handle<BiddingAdProvider> self(this);
  Log().Info(R"(Request interstitial "{}" cpm: {})", adUnitId, cpmFloor);
  std::optional<Http::ResponseMessage<BiddingServerResponse, BiddingServerErrorResponse>> result;
  // Whatever step fails, the unit hears of it; else it would wait for an answer for the rest of the run.
  try {
    const std::string token = GetBiddingToken();
    Http::WebHttpClient client;
    client.baseUri = GetServerUrl();
    client.timeout = BidTimeoutSeconds;
    IProxy& proxy = *adManager->Proxy;
    const std::string idfa = co_await proxy.IDFA().Get();
    if (!self) co_return;
    // This only warns: the request is still sent, and an answer without bids then ends as a failed
    // load.
    if (idfa == kZeroIdfa) Log().Warning("IDFA is zero. Bidder will not bid");
    // The counter keeps the number of the next request.
    const int counter = PreferencesEx::Increment(RequestCounterPrefsKey, 1) - 1;

    BiddingServerRequest request;
    NetworkBidderData& bid = request.BidderData.Network;
    // With 7 stored, the counter moves on to 8 and this id starts with "7-". The number is used up
    // even if sending fails.
    bid.Id = fmt::format("{}-{}", counter, proxy.GameServerExternalId());
    bid.Imp.push_back({.TagId = adUnitId, .CpmFloor = cpmFloor});
    // An ad unit id "123_456" gives the publisher "123"; an id without "_" is taken whole.
    bid.App = {.Publisher = {PublisherIdOf(adUnitId)},
               .Version = Platform::Device::Get().appVersion,
               .Bundle = std::string(Platform::kAppIdentifier)};
    bid.Device.IDFA = idfa;
    // "iOS 17.2" is sent as "17.2"; text without that prefix goes out unchanged.
    bid.Device.OSVersion = Replace(Platform::Device::Get().operatingSystem, "iOS ", "");
    bid.Test = TestMode() ? 1 : 0;
    bid.Ext.PlatformId = PublisherIdOf(adUnitId);
    bid.User.Token = token;

    // Forgets the price of the earlier bid, so that it cannot be reported as revenue if this
    // request brings none.
    bidResponses_.erase(adUnitId);
    Log().Info("Starting bidding request");
    result = co_await client.SendAsync<BiddingServerRequest, BiddingServerResponse, BiddingServerErrorResponse>(
        "/bks/auction", Http::HttpMethod::Post, std::move(request));
  } catch (const std::exception& error) {
    Log().Warning("Bidding request failed: {}", error.what());
    if (self) FailToLoad(adUnitId, error.what());
    co_return;
  }
  if (!self) co_return;
  if (!result->IsSuccessful()) {
    Log().Info("Bidding request failed");
    co_return FailToLoad(adUnitId, "Bid request failed");
  }
  const auto& bids = result->Data->Bids;
  Log().Info("Bidding request completed with {} bids", bids ? bids->size() : 0);
  if (!bids || bids->empty()) co_return FailToLoad(adUnitId, "Bidder made no bids");
  // Copied now, because the next line moves the response that bids refers to.
  const std::string payload = bids->front().SdkRenderingData.BidPayload;
  // Stored before the load, so that a load event raised during the call already finds its price.
  // Only a response with at least one bid gets here, which lets ConvertAdInfo take the first
  // without a check.
  bidResponses_[adUnitId] = std::move(*result->Data);
  try {
    BiddingNetwork::Get().LoadInterstitial(adUnitId, payload);
  } catch (const std::exception& error) {
    Log().Warning("Bidding request failed: {}", error.what());
    FailToLoad(adUnitId, error.what());
  }
}

// The price is for a thousand impressions, so a bid of 2.5 gives 0.0025 for one ad. Without a
// stored bid the revenue is -1.
AdInfo BiddingAdProvider::ConvertAdInfo(const Json& message) const {
  AdInfo info = PluginAdProvider::ConvertAdInfo(message);
  info.Revenue = -1;
  if (const auto found = bidResponses_.find(info.AdUnitId); found != bidResponses_.end())
    info.Revenue = found->second.Bids->front().Price * 0.001f;
  return info;
}

void BiddingAdProvider::ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) {
  // Kept before the show starts, so that an end reported during the call finds it.
  interstitialCallback = std::move(callback);
  BiddingNetwork::Get().ShowInterstitial(adUnitId);
}

}  // namespace Corvane::Ads::Bidding
