/*
 * Simulates ad networks: requests are recorded, judged against a price and the failure settings,
 * and answered later as JSON text. A successful load puts the format and ad unit in a set, a show
 * takes them out and plays the placeholder, and the closing of the placeholder sends the last
 * messages. The concrete networks are thin fronts over this shared path. The bid partner stands
 * apart and answers through callbacks instead.
 */
#include "platform/ad_networks.h"

#include "engine/io/resources.h"

namespace Engine::Platform {
namespace {

// The CPMs at which the plug-ins fill, in US dollars: a network decides its own.
struct StandInPrices {
  void Members(JsonMembers& m) {
    m("postbid_cpm", postbid);
    m("exchange_cpm", exchange);
  }

  // With these values a floor of 11.5 is filled by the post-bid network and refused by the
  // exchange.
  float postbid = 12, exchange = 11;
};

StandInPrices Prices() {
  return ParseJsonOr<StandInPrices>(Resources::Text("AdNetworkStandIns").value_or(""), "AdNetworkStandIns");
}

struct Actions {
  std::string_view loaded, loadFailed, displayFailed, hidden, revenuePaid, reward;
};

// The two formats order the words of their display failure differently, so the names are spelled
// out rather than built from the format. The interstitial's reward is empty because Closed sends a
// reward for the rewarded format alone.
const Actions& ActionsOf(NetworkPlugin::Format format) {
  static const Actions interstitial{
      "OnInterstitialLoadedEvent",   "OnInterstitialLoadFailedEvent",    "OnInterstitialAdFailedToDisplayEvent",
      "OnInterstitialAdHiddenEvent", "OnInterstitialAdRevenuePaidEvent", ""};
  static const Actions rewarded{"OnRewardedAdLoadedEvent",        "OnRewardedAdLoadFailedEvent",
                                "OnRewardedAdDisplayFailedEvent", "OnRewardedAdHiddenEvent",
                                "OnRewardedAdRevenuePaidEvent",   "OnRewardedAdReceivedRewardEvent"};
  return format == NetworkPlugin::Format::Interstitial ? interstitial : rewarded;
}

}  // namespace

void NetworkPlugin::SetCallbackObject(std::string name, std::function<void(const std::string&)> messageFromNative) {
  callbackObject_ = std::move(name);
  messageFromNative_ = std::move(messageFromNative);
}

void NetworkPlugin::Send(Json message) { Deliver(message.Dump()); }

// The text is taken by value, so the routine owns it after the sender has returned. The receiver
// is read only at delivery: one set in the meantime gets the message, and with none the message is
// dropped.
Routine NetworkPlugin::Deliver(std::string text) {
  co_await NextFrame();
  if (answerDelay > 0) co_await RealSeconds(answerDelay);
  if (messageFromNative_) messageFromNative_(text);
}

// A CPM is the price of a thousand shows, so one show at a price of 12 reports a revenue of 0.012.
Json NetworkPlugin::AdMessage(std::string_view action, const std::string& adUnitId) const {
  return JsonObject{{"action", action},
                    {"adunit_id", adUnitId},
                    {"network_name", networkName_},
                    {"creative_id", "placeholder"},
                    {"revenue", price / 1000.0}};
}

Json NetworkPlugin::ErrorMessage(std::string_view action, const std::string& adUnitId, std::string_view error) {
  return JsonObject{{"action", action}, {"adunit_id", adUnitId}, {"error_message", error}};
}

// A forced failure is tested before the floor, and a floor equal to the price still fills. Ads are
// held in a set, so loading the same unit twice gives one ad and one show; the same id in the
// other format is a separate ad.
void NetworkPlugin::Load(Format format, const std::string& adUnitId, float cpmFloor) {
  const Actions& actions = ActionsOf(format);
  if (failToLoad.contains(adUnitId)) return Send(ErrorMessage(actions.loadFailed, adUnitId, "Internal error"));
  if (cpmFloor > price) return Send(ErrorMessage(actions.loadFailed, adUnitId, "No fill"));
  loaded_.emplace(format, adUnitId);
  Send(AdMessage(actions.loaded, adUnitId));
}

void NetworkPlugin::Show(Format format, const std::string& adUnitId) {
  const Actions& actions = ActionsOf(format);
  const auto refuse = [&](std::string_view error) { Send(ErrorMessage(actions.displayFailed, adUnitId, error)); };
  // The ad is used up here, before the later checks, so a show that is refused after this point
  // needs a new load.
  if (!loaded_.erase({format, adUnitId})) return refuse("The ad is not loaded");
  if (failToShow.contains(adUnitId)) return refuse("The ad cannot be displayed");
  const bool shown = PlaceholderAd::Get().Play({.roleTerm = roleTerm_,
                                                .rewarded = format == Format::Rewarded,
                                                .onClosed = [this](bool finished) { Closed(finished); }});
  if (!shown) return refuse("Another ad is playing");
  // Set only once the placeholder has accepted the show, so a refused one does not replace the ad
  // that is playing. Revenue is reported now, at the start, whether or not the player watches to
  // the end.
  playing_ = {format, adUnitId};
  Send(AdMessage(actions.revenuePaid, adUnitId));
}

void NetworkPlugin::Closed(bool finished) {
  if (!playing_) return;
  // Emptied before the messages go out, so IsPlaying is already false when they arrive and a
  // second close does nothing. A finished rewarded video sends its reward and then its hidden
  // message; one closed early sends only the latter.
  const auto [format, adUnitId] = *std::exchange(playing_, std::nullopt);
  if (format == Format::Rewarded && finished) Send(AdMessage(ActionsOf(format).reward, adUnitId));
  Send(AdMessage(ActionsOf(format).hidden, adUnitId));
}

// Only an interstitial is forgotten; a rewarded ad under the same id stays loaded. The ad unit
// goes under the key adUnitId here, where the ad and error messages use adunit_id.
void NetworkPlugin::Expire(const std::string& adUnitId) {
  loaded_.erase({Format::Interstitial, adUnitId});
  Send(JsonObject{{"action", "OnInterstitialAdExpiredEvent"}, {"adUnitId", adUnitId}});
}

PostBidNetwork::PostBidNetwork() : NetworkPlugin("Ads/Role/PostBid", "postbid placeholder") {
  price = Prices().postbid;
}

void PostBidNetwork::RequestInterstitial(const std::string& adUnitId, float cpmFloor) {
  calls.push_back(fmt::format("requestInterstitial {} {}", adUnitId, cpmFloor));
  Load(Format::Interstitial, adUnitId, cpmFloor);
}

void PostBidNetwork::ShowInterstitial(const std::string& adUnitId) {
  calls.push_back("showInterstitial " + adUnitId);
  Show(Format::Interstitial, adUnitId);
}

void PostBidNetwork::RequestRewardedVideo(const std::string& adUnitId, float cpmFloor) {
  calls.push_back(fmt::format("requestRewardedVideo {} {}", adUnitId, cpmFloor));
  Load(Format::Rewarded, adUnitId, cpmFloor);
}

void PostBidNetwork::ShowRewardedVideo(const std::string& adUnitId) {
  calls.push_back("showRewardedVideo " + adUnitId);
  Show(Format::Rewarded, adUnitId);
}

ExchangeNetwork::ExchangeNetwork() : NetworkPlugin("Ads/Role/Exchange", "exchange placeholder") {
  price = Prices().exchange;
}

void ExchangeNetwork::Configure(std::string callbackObject, std::function<void(const std::string&)> messageFromNative) {
  calls.push_back("configure " + callbackObject);
  SetCallbackObject(std::move(callbackObject), std::move(messageFromNative));
  configuredAt_ = Time::Get().real;
}

// Configured at 20.0 seconds, it is ready from 20.5. Configuring again restarts the wait.
bool ExchangeNetwork::IsInitialized() const {
  return configuredAt_ && !neverStarts && Time::Get().real - *configuredAt_ >= kStartSeconds;
}

// The call is recorded before the throw, so a failed attempt shows in the list too. The returned
// object holds only an id while the network holds the ads, so two objects for the same unit share
// one loaded ad.
std::shared_ptr<ExchangeNetwork::AdUnit> ExchangeNetwork::GetInterstitialAdUnit(const std::string& adUnitId) {
  calls.push_back("getInterstitialAdUnit " + adUnitId);
  if (adUnitThrows) throw std::runtime_error("The exchange network's plug-in has no ad unit class");
  return std::make_shared<AdUnit>(adUnitId);
}

void ExchangeNetwork::AdUnit::RequestWithCpmFloor(float cpmFloor) const {
  ExchangeNetwork& network = Get();
  network.calls.push_back(fmt::format("requestWithCpmFloor {} {}", id, cpmFloor));
  if (network.requestThrows) throw std::runtime_error("The exchange network's ad unit did not take the request");
  network.Load(Format::Interstitial, id, cpmFloor);
}

void ExchangeNetwork::AdUnit::Show() const {
  ExchangeNetwork& network = Get();
  network.calls.push_back("show " + id);
  network.Show(Format::Interstitial, id);
}

std::string BiddingNetwork::GetBiddingToken() {
  calls.push_back("getBiddingToken");
  if (tokenFails) throw std::runtime_error("The bidding network's plug-in is missing");
  return "stand-in-bidding-token";
}

void BiddingNetwork::LoadInterstitial(const std::string& adUnitId, const std::string& bidPayload) {
  calls.push_back(fmt::format("loadInterstitial {} {}", adUnitId, bidPayload));
  if (!bidPayload.starts_with(kPayloadPrefix))
    return Send(ErrorMessage("OnInterstitialLoadFailedEvent", adUnitId, "The bid payload is unknown"));
  // A floor of -1 lies below the default price of 10, so the floor does not refuse the ad, though
  // failToLoad still can.
  Load(Format::Interstitial, adUnitId, -1);
}

void BiddingNetwork::ShowInterstitial(const std::string& adUnitId) {
  calls.push_back("showInterstitial " + adUnitId);
  Show(Format::Interstitial, adUnitId);
}

void FirstPartyData::ClearAll() {
  calls.emplace_back("clearAll");
  // Empty means that no value is set, which differs from a value of 0.
  last30DaysUserPltvUsd.reset();
}

void FirstPartyData::SetLast30DaysUserPltvUsd(double value) {
  calls.push_back(fmt::format("setLast30DaysUserPltvUsd {}", value));
  last30DaysUserPltvUsd = value;
}

void BidPartner::Initialize(const std::string& appKey) {
  calls.push_back("Initialize " + appKey);
  if (initializeThrows) throw std::runtime_error("The bid partner's library did not start");
}

void BidPartner::EnableLogging(bool enabled) { calls.push_back(fmt::format("EnableLogging {}", enabled)); }

void BidPartner::EnableTesting(bool enabled) {
  calls.push_back(fmt::format("EnableTesting {}", enabled));
  testing = enabled;
}

Routine BidPartner::Answer(std::function<void()> answer) const {
  co_await NextFrame();
  if (answerDelay > 0) co_await RealSeconds(answerDelay);
  answer();
}

// The outcome is chosen at the call, so changing failBids afterwards does not alter a waiting
// answer. The lambdas copy what they need because the request is gone by then. Only successful
// bids are counted: a first success for slot "a" answers "bid-1 a", and the next one for it "bid-2
// a", even with a failure between them.
void BidPartner::LoadAd(Request request, std::function<void(std::string)> onSuccess,
                        std::function<void(std::string)> onFailedWithError) {
  calls.push_back(fmt::format("LoadAd {} {}x{}", request.slotId, request.width, request.height));
  if (failBids)
    Answer([onFailedWithError, slot = request.slotId] { onFailedWithError("no bid for " + slot); });
  else
    Answer([onSuccess, response = fmt::format("bid-{} {}", ++bids_, request.slotId)] { onSuccess(response); });
}

}  // namespace Engine::Platform
