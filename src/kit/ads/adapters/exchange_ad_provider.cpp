/*
 * Turns requests and shows into calls on the plug-in's objects, and takes the answers back as JSON
 * messages through the callback set in InitNetwork. Initialized turns true there without regard to
 * the native library, so a request first passes EnsureNativeSdkIsInitialized and then goes on to
 * RequestFromAdUnit.
 */
#include "kit/ads/adapters/exchange_ad_provider.h"

namespace Corvane::Ads::Exchange {

using Platform::ExchangeNetwork;

Task<> ExchangeAdProvider::InitNetwork() {
  RewardedVideoAdSlot = std::make_shared<ProxyAdSlotLayout>(RewardedVideos);
  ExchangeNetwork::Get().Configure(std::string(CallbackObjectName),
                                   [this](const std::string& json) { ProcessCallback(json); });
  Initialized = true;
  co_return;
}

Task<> ExchangeAdProvider::EnsureNativeSdkIsInitialized() {
  if (IsNativeSdkInitialized()) co_return;
  const auto& log = AdsLog(LogTag);
  log.Info("Not yet initialized. Ad request will be paused.");
  const double started = Time::Get().real;
  while (!IsNativeSdkInitialized()) co_await RealSeconds(0.1);
  log.Info("Initialized after: {} seconds", Time::Get().real - started);
}

// RequestInterstitial drops the returned task, so an exception that left this method would have
// nobody to receive it.
Task<> ExchangeAdProvider::AwaitWithCallback(Task<> task, std::function<void()> callback) {
  try {
    co_await task;
    callback();
  } catch (const std::exception&) {
    AdsLog(LogTag).Exception();
  }
}

const ExchangeNetwork::AdUnit& ExchangeAdProvider::AdUnitObject(const std::string& adUnitId) {
  // The first use of an id creates its object, and later calls share it. If the creation throws,
  // the entry stays null and the next call tries again.
  auto& object = adUnitObjects_[adUnitId];
  if (!object) object = ExchangeNetwork::Get().GetInterstitialAdUnit(adUnitId);
  return *object;
}

void ExchangeAdProvider::RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) {
  // The wait can outlast both the caller's string and the provider, so the id is copied and the
  // handle is tested before the request is made.
  AwaitWithCallback(EnsureNativeSdkIsInitialized(),
                    [this, self = Handle<ExchangeAdProvider>(this), adUnitId, cpmFloor] {
                      if (self) RequestFromAdUnit(adUnitId, cpmFloor);
                    });
}

// A failed load, since the unit would otherwise wait for an answer for the rest of the run.
void ExchangeAdProvider::RequestFromAdUnit(const std::string& adUnitId, float cpmFloor) {
  try {
    AdUnitObject(adUnitId).RequestWithCpmFloor(cpmFloor);
  } catch (const std::exception& error) {
    Log().Warning(R"(Request interstitial "{}" failed: {})", adUnitId, error.what());
    InterstitialAd.FailedToLoad.RaiseGuarded(ErrorInfo{adUnitId, error.what()});
  }
}

void ExchangeAdProvider::ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) {
  interstitialCallback = std::move(callback);
  AdUnitObject(adUnitId).Show();
}

bool ExchangeAdProvider::ProcessOther(std::string_view action, const Json& message) {
  if (action != "OnInterstitialAdExpiredEvent") return false;
  InterstitialAd.Expired.RaiseGuarded(Required(message, "adUnitId"));
  return true;
}

}  // namespace Corvane::Ads::Exchange
