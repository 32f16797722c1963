// The bidding network, "meta": its interstitials are bought without the mediation. Each request asks the maker's
// bidding server for a bid, and the network's plug-in loads the ad from the payload of the first bid; the bid's price
// is the revenue of that ad's events. A request always ends in a load event, whatever fails on the way. The rewarded
// operations do nothing.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/ads/adapters/plugin_ad_provider.h"
#include "kit/ads/http/web_http_client.h"
#include "prelude.h"

namespace Corvane::Ads::Bidding {

// The bidding server's addresses. Read from the shipped "BiddingServerConfig".
struct BiddingServerConfig {
  static BiddingServerConfig Load();
  void Members(JsonMembers& m);
  // The production host: the app id as its first label under the domain.
  std::string ProductionHost(std::string_view appId) const { return fmt::format("{}.{}", appId, ProductionDomain); }

  std::string ProductionDomain, StagingUrl;
};

// A bid request, member for member as the server reads it.
struct ImpDataBanner {
  void Members(JsonMembers& m);
  int Width = 0, Height = 0;
};

struct ImpData {
  void Members(JsonMembers& m);
  std::string Id = "wont-affect-bidding-but-cant-be-null", TagId;
  ImpDataBanner Banner;
  std::optional<int> Interstitial = 1;
  int Secure = 1;
  float CpmFloor = 0;
};

struct AppDataPublisher {
  void Members(JsonMembers& m);
  std::string Id;
};

struct AppData {
  void Members(JsonMembers& m);
  AppDataPublisher Publisher;
  std::string Version, Bundle;
};

struct DeviceData {
  void Members(JsonMembers& m);
  int Limit = 0;
  std::optional<int> Width = 0, Height = 0;
  std::string IDFA, OS = "android", OSVersion;
  std::optional<std::string> Model, Maker;
  int DoNotTrack = 0;
};

struct RegulationsData {
  void Members(JsonMembers& m);
  int Coppa = 0;
};

struct ExtData {
  void Members(JsonMembers& m);
  std::string PlatformId;
};

struct UserExtData {
  void Members(JsonMembers& m);
  int Consent = -1;
};

struct UserData {
  void Members(JsonMembers& m);
  std::string Token;
  UserExtData ExtData;
};

// The network's part of a bid request.
struct NetworkBidderData {
  void Members(JsonMembers& m);
  std::string Id;
  std::vector<ImpData> Imp;
  AppData App;
  DeviceData Device;
  RegulationsData Regulations;
  int Test = 0, At = 1, TimeoutMax = 2000;
  std::vector<std::string> Currency{"USD"};
  Bidding::ExtData Ext;
  UserData User;
};

struct BidderDataClass {
  void Members(JsonMembers& m);
  NetworkBidderData Network;
};

struct BiddingServerRequest : Http::RequestMessage {
  void Members(JsonMembers& m);
  BidderDataClass BidderData;
};

struct SdkRenderingData {
  void Members(JsonMembers& m);
  std::string BidPayload;
};

struct BidData {
  void Members(JsonMembers& m);
  std::string Name;
  float Price = 0;  // The CPM in US dollars.
  std::string Currency;
  bool IsBidder = false;
  std::string AdUnitId;
  Bidding::SdkRenderingData SdkRenderingData;
};

struct BiddingServerResponse {
  void Members(JsonMembers& m);
  std::string AuctionId, NotificationData;
  std::optional<std::vector<BidData>> Bids;  // An answer without them is no bid.
};

struct BiddingServerErrorResponse {
  void Members(JsonMembers&) {}
};

class BiddingAdProvider : public PluginAdProvider {
 public:
  static constexpr std::string_view CallbackObjectName = "CorvaneMetaAdProviderCallbacks";
  static constexpr std::string_view IsInTestModePrefsKey = "CRV_AdManager_Meta_IsInTestMode";
  static constexpr std::string_view RequestCounterPrefsKey = "MetaAdProviderRequestCounter";
  // The auction itself takes at most 2 s ("tmax"); an answer later than this is a failed request.
  static constexpr double BidTimeoutSeconds = 5;

  BiddingAdProvider() : PluginAdProvider("meta", "Meta") {}

  void RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) override;
  void ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) override;
  void RequestRewardedVideo(const std::string&, float, const IAdUnitSettings&) override {}
  void ShowRewardedVideo(const std::string&, std::function<void(bool)>) override {}

  static bool TestMode();
  static void SetTestMode(bool on);
  static std::string GetBiddingToken();
  // The launch argument "bksurl" wins over the environment's address.
  std::string GetServerUrl() const;

 private:
  Task<> InitNetwork() override;
  Task<> RequestBid(std::string adUnitId, float cpmFloor);
  AdInfo ConvertAdInfo(const Json& message) const override;
  void FailToLoad(const std::string& adUnitId, std::string message);

  std::map<std::string, BiddingServerResponse> bidResponses_;
};

}  // namespace Corvane::Ads::Bidding
