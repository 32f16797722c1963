// The ad networks beside the mediation, and the mediation's bid partner. On a phone each is the maker's plug-in around
// a vendor library; their desktop stand-ins reach no network. Each records its calls and answers on a later frame,
// never inside the call: a plug-in by sending JSON messages to the callback object that it was given, the bid partner
// through the callbacks of its request. A show plays the shared placeholder (platform/placeholder_ad.h) labelled by the
// network's role. The price at which each plug-in fills is a shipped setting, "AdNetworkStandIns". Tests make them
// fail, answer late or expire through the fields at the end of each.
#pragma once

#include "platform/placeholder_ad.h"
#include "prelude.h"

namespace Engine::Platform {

// What the plug-ins share: the callback object, the ads they hold, and the placeholder shows.
class NetworkPlugin {
 public:
  enum class Format { Interstitial, Rewarded };

  // The scene object that receives the messages, by its name.
  void SetCallbackObject(std::string name, std::function<void(const std::string& json)> messageFromNative);
  bool IsPlaying() const { return playing_.has_value(); }
  // Sends the expiry message of a loaded ad, and forgets it.
  void Expire(const std::string& adUnitId);

  std::vector<std::string> calls;
  double answerDelay = 0;                        // Real seconds after the next frame.
  float price = 10;                              // The CPM of every fill, in US dollars. A floor above it gets no fill.
  std::set<std::string> failToLoad, failToShow;  // Ad unit ids.

 protected:
  NetworkPlugin(std::string roleTerm, std::string networkName)
      : roleTerm_(std::move(roleTerm)), networkName_(std::move(networkName)) {}

  void Load(Format format, const std::string& adUnitId, float cpmFloor);
  void Show(Format format, const std::string& adUnitId);
  // An ad message: the action with the ad unit, the network and the revenue.
  Json AdMessage(std::string_view action, const std::string& adUnitId) const;
  static Json ErrorMessage(std::string_view action, const std::string& adUnitId, std::string_view error);
  void Send(Json message);

 private:
  Routine Deliver(std::string text);
  void Closed(bool finished);

  std::string roleTerm_, networkName_, callbackObject_;
  std::function<void(const std::string&)> messageFromNative_;
  std::set<std::pair<Format, std::string>> loaded_;
  std::optional<std::pair<Format, std::string>> playing_;
};

// The post-bid network: interstitials and rewarded videos, each asked for with a CPM floor.
class PostBidNetwork : public NetworkPlugin, public StaticState<PostBidNetwork> {
 public:
  // As shipped it outbids the mediation's placeholder, whose CPM is 10.
  PostBidNetwork();

  void RequestInterstitial(const std::string& adUnitId, float cpmFloor);
  void ShowInterstitial(const std::string& adUnitId);
  void RequestRewardedVideo(const std::string& adUnitId, float cpmFloor);
  void ShowRewardedVideo(const std::string& adUnitId);
};

// The network that serves interstitials through one object per ad unit, once its library has started.
class ExchangeNetwork : public NetworkPlugin, public StaticState<ExchangeNetwork> {
 public:
  static constexpr double kStartSeconds = 0.5;

  class AdUnit {
   public:
    void RequestWithCpmFloor(float cpmFloor) const;
    void Show() const;
    const std::string id;
  };

  ExchangeNetwork();

  // Starts the library, which is ready kStartSeconds of real time later.
  void Configure(std::string callbackObject, std::function<void(const std::string& json)> messageFromNative);
  bool IsInitialized() const;
  std::shared_ptr<AdUnit> GetInterstitialAdUnit(const std::string& adUnitId);

  bool neverStarts = false;
  // GetInterstitialAdUnit, or an ad unit's RequestWithCpmFloor, throws, as a broken plug-in does.
  bool adUnitThrows = false, requestThrows = false;

 private:
  std::optional<double> configuredAt_;  // Real time.
};

// The network whose ads are bought from the maker's bidding server: it gives the token that a bid request carries and
// loads an ad from the payload of a bid.
class BiddingNetwork : public NetworkPlugin, public StaticState<BiddingNetwork> {
 public:
  // What the stand-in server's payloads begin with; any other payload gets no ad.
  static constexpr std::string_view kPayloadPrefix = "quendrix-bid:";

  BiddingNetwork() : NetworkPlugin("Ads/Role/Bidding", "bidding placeholder") {}

  std::string GetBiddingToken();
  void LoadInterstitial(const std::string& adUnitId, const std::string& bidPayload);
  void ShowInterstitial(const std::string& adUnitId);

  bool tokenFails = false;  // GetBiddingToken throws, as a missing plug-in does.
};

// Takes first-party data about the player for one network. The stand-in only records it.
class FirstPartyData : public StaticState<FirstPartyData> {
 public:
  void ClearAll();
  void SetLast30DaysUserPltvUsd(double value);

  std::vector<std::string> calls;
  std::optional<double> last30DaysUserPltvUsd;
};

// The mediation's bid partner: it bids for a mediation ad unit before the mediation loads it. Its answers are opaque
// objects that go back to the mediation as they are.
class BidPartner : public StaticState<BidPartner> {
 public:
  struct Request {
    std::string slotId;
    int width = 0, height = 0;  // 0 for an interstitial.
  };

  void Initialize(const std::string& appKey);
  void EnableLogging(bool enabled);
  void EnableTesting(bool enabled);
  // Answers one of the two on a later frame.
  void LoadAd(Request request, std::function<void(std::string response)> onSuccess,
              std::function<void(std::string error)> onFailedWithError);

  std::vector<std::string> calls;
  bool testing = false;

  double answerDelay = 0;  // Real seconds after the next frame.
  bool failBids = false;
  bool initializeThrows = false;

 private:
  Routine Answer(std::function<void()> answer) const;
  int bids_ = 0;
};

}  // namespace Engine::Platform
