// The exchange network, "bidmachine": it serves the interstitial units that the server's slots give to it, through one
// plug-in object per ad unit. A request waits for the network's library to start, without a time limit; a show does
// not. A plug-in call of a request that throws ends it as a failed load. It has no rewarded videos: those operations do
// nothing. An expired ad arrives as a message.
#pragma once

#include "kit/ads/adapters/plugin_ad_provider.h"
#include "platform/ad_networks.h"
#include "prelude.h"

namespace Corvane::Ads::Exchange {

class ExchangeAdProvider : public PluginAdProvider {
 public:
  static constexpr std::string_view CallbackObjectName = "CorvaneBidMachineAdProviderCallbacks";

  static constexpr std::string_view LogTag = "BidMachine";

  ExchangeAdProvider() : PluginAdProvider("bidmachine", std::string(LogTag)) {}

  void RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings& settings) override;
  void ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) override;
  void RequestRewardedVideo(const std::string&, float, const IAdUnitSettings&) override {}
  void ShowRewardedVideo(const std::string&, std::function<void(bool)>) override {}

  static Task<> EnsureNativeSdkIsInitialized();
  static bool IsNativeSdkInitialized() { return Platform::ExchangeNetwork::Get().IsInitialized(); }
  // Runs the callback once the task is done; an exception of either goes to the log.
  static Task<> AwaitWithCallback(Task<> task, std::function<void()> callback);

 private:
  Task<> InitNetwork() override;
  bool ProcessOther(std::string_view action, const Json& message) override;
  const Platform::ExchangeNetwork::AdUnit& AdUnitObject(const std::string& adUnitId);
  // A plug-in call that throws ends the request as a failed load with the exception's text.
  void RequestFromAdUnit(const std::string& adUnitId, float cpmFloor);

  std::map<std::string, std::shared_ptr<Platform::ExchangeNetwork::AdUnit>> adUnitObjects_;
};

}  // namespace Corvane::Ads::Exchange
